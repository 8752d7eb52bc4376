// Private-profile (".ini") files as read from disk.
#include "fuzz_input.h"
#include "platform/private_profile.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kestrova::fuzz::FuzzInput input(data, size);
    // A buffer of 0 to 39 characters that counts a terminator: a returned value may hold at most
    // one character fewer.
    const int bufferChars = input.choice() % 40;
    const QString section = input.text();
    const QString key = input.text();
    // Named by the process id, so parallel fuzzing jobs each write their own file.
    static const QString path = QDir::tempPath() + QStringLiteral("/kestrova-ini-fuzz-%1.ini").arg(::getpid());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input.rest());
    }
    const kestrova::PrivateProfileReader reader(path);
    // The fuzzed section and two fixed ones, each asked for its listed keys plus the fuzzed key.
    for (const QString &name : {section, QStringLiteral("Settings"), QStringLiteral("Hosts")}) {
        QStringList keys = reader.Keys(name);
        keys << key;
        for (const QString &k : keys) {
            const QString value = reader.GetString(name, k, QStringLiteral("default"), bufferChars);
            // The default string is exempt from the length check.
            if (bufferChars > 0 && value.size() > bufferChars - 1 && value != QStringLiteral("default"))
                __builtin_trap();
        }
    }
    return 0;
}
