#pragma once
// Numbers in text read the way the C library's atoi reads them, which is how
// the forum's pages, the deny-list file and pop-up sizes were always read.
#include <QStringView>

namespace kestrova {

// The decimal number at the start of `text`: leading blanks (those isspace()
// knows), an optional sign, then ASCII digits, anything after them ignored;
// 0 when there are none. Values past the 32-bit range saturate.
qint32 ParseLeadingInt(QStringView text);

} // namespace kestrova
