#pragma once
// The median the benchmarks report: the middle run, or the mean of the two
// middle ones.
#include <QList>
#include <algorithm>

namespace kestrova::e2e {

inline double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace kestrova::e2e
