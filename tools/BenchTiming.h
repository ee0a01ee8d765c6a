#pragma once
// Timing helper of the benchmark tools.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace bench {

// The best of `runs` runs of `work`, in milliseconds.
inline double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace bench
