#pragma once
// The scale bench's parts and the figures they collect (milliseconds or MiB
// per run, by list size and name).
#include <QList>
#include <QMap>
#include <QString>
#include <cstdio>
#include <map>
#include <utility>

#include "../e2e/median.h"

namespace kestrova::bench {

class Figures {
public:
    void add(int size, const char *name, double value);
    QList<double> runs(int size, const QString &name) const;
    double median(int size, const QString &name) const;
    // The names in the order they were first added.
    QStringList names() const { return m_names; }
    bool has(int size, const QString &name) const { return m_values.contains({size, name}); }

private:
    QMap<std::pair<int, QString>, QList<double>> m_values;
    QStringList m_names;
};

using e2e::Median;

void MeasureInProcess(int size, int runs, Figures &figures);
void MeasureImportPreview(int runs, Figures &figures);
// The real program against the demo forum, sizes alternating in each run.
void MeasureProgram(const QList<int> &sizes, int runs, Figures &figures);

} // namespace kestrova::bench
