// Prints what the platform pieces answer in this process, one "name=value"
// line each, for the tests that need a process of their own.
//   platform_probe paths         executable directory (before and after the
//                                application object), data directory,
//                                private temporary directory (a file is left in it)
//   platform_probe ansi TEXT     code page name and TEXT in it as hex
#include "platform/code_page.h"
#include "platform/data_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

static void Print(const char *name, const QString &value)
{
    std::printf("%s=%s\n", name, value.toUtf8().constData());
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    // Before the application object exists the directory comes from /proc.
    const QString earlyExecutableDirectory = kestrova::ExecutableDirectory();
    QCoreApplication app(argc, argv); // also takes the locale from the environment
    if (std::strcmp(argv[1], "paths") == 0) {
        Print("early_executable_dir", earlyExecutableDirectory);
        Print("executable_dir", kestrova::ExecutableDirectory());
        Print("data_dir", kestrova::DataDirectory());
        Print("temp_dir", kestrova::PrivateTempDirectory());
        QFile page(kestrova::TempPagePath());
        if (!page.open(QIODevice::WriteOnly) || page.write("<html></html>") <= 0)
            return 3;
        return 0;
    }
    if (std::strcmp(argv[1], "ansi") == 0 && argc >= 3) {
        Print("codepage", QString::fromLatin1(kestrova::AnsiCodePageName()));
        Print("hex", QString::fromLatin1(kestrova::ToAnsi(QString::fromUtf8(argv[2])).toHex()));
        Print("back", kestrova::FromAnsi(kestrova::ToAnsi(QString::fromUtf8(argv[2]))));
        return 0;
    }
    return 2;
}
