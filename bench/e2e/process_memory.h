#pragma once
// Memory of a process and all its descendants (the program and its
// QtWebEngineProcess children), read from /proc.
#include <QList>
#include <QtGlobal>

namespace kestrova::e2e {

struct TreeMemory {
    int processes = 0;
    qint64 rssKiB = 0; // sum of resident sets (shared pages counted in each)
    qint64 pssKiB = 0; // sum of proportional sets (shared pages split): the tree's real share
};

TreeMemory MeasureProcessTree(qint64 rootPid);

} // namespace kestrova::e2e
