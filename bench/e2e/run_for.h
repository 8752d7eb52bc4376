#pragma once
// Lets the program under measurement run for a while: the benchmarks' settling
// time before a memory reading, and the random moment of a kill. (Tests never
// wait for a time; they wait for what happens.)
#include <QEventLoop>
#include <QTimer>

namespace kestrova::e2e {

inline void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kestrova::e2e
