#pragma once
// Runs the platform probe program with extra environment variables and returns
// its "name=value" lines.
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kestrova::test {

struct ProbeResult {
    bool finished = false;
    int exitCode = -1;
    QMap<QString, QString> values;
};

ProbeResult RunPlatformProbe(const QStringList &arguments, const QProcessEnvironment &environment);

} // namespace kestrova::test
