#pragma once
// Where the program keeps its files.
#include <QString>

namespace kestrova {

// The directory of the running executable.
QString ExecutableDirectory();
// The data directory for "kestrova.ini" and "KestrovaProfile.dat":
// $KESTROVA_DATA_DIR when set; otherwise the executable's directory when it
// can be written; otherwise the per-user data directory (created on demand).
QString DataDirectory();
// The program's private temporary directory (mode 0700, made once per run,
// removed when the process exits), under $XDG_RUNTIME_DIR when usable, else
// under the system's temporary directory. Empty when no directory could be made.
QString PrivateTempDirectory();
// The file that stands for the rewritten list page "C:\Temp.html".
QString TempPagePath();
// The address the program uses for that page: "file://C:\Temp.html". The
// rendering layer maps it to TempPagePath() when it loads the page and maps the
// file back to this address in every event, so the page is recognised by the
// substrings "C:\Temp.html" and "Temp.html" of its URL.
QString TempPageUrl();
// True when the address is that page's (it holds "C:\Temp.html").
bool IsTempPageAddress(const QString &address);

} // namespace kestrova
