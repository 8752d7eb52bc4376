#pragma once
// Memory and CPU time of a process and all its descendants (the program and
// its QtWebEngineProcess children), read from /proc.
#include <QList>
#include <QtGlobal>

namespace kestrova::e2e {

struct TreeMemory {
    int processes = 0;
    qint64 rssKiB = 0; // sum of resident sets (shared pages counted in each)
    qint64 pssKiB = 0; // sum of proportional sets (shared pages split): the tree's real share
};

TreeMemory MeasureProcessTree(qint64 rootPid);

// CPU time the process and its descendants have used so far, in ms (user
// and system, in clock ticks of 10 ms): the program's own and its engine
// processes'.
struct TreeCpu {
    double rootMs = 0;
    double othersMs = 0;
};
TreeCpu MeasureTreeCpu(qint64 rootPid);

} // namespace kestrova::e2e
