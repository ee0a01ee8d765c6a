#pragma once
// Timing helpers of the benchmark tools.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

// Milliseconds of the fastest of `runs` timed steps, each after an untimed
// `prepare`. A step that fails ends the program (status 2) with a message
// naming `tool`.
inline double fastestMs(const char* tool, int runs, const std::function<void()>& prepare,
                        const std::function<bool()>& step)
{
    double fastest = 1e30;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        if (!step()) {
            std::fprintf(stderr, "%s: a run failed\n", tool);
            std::exit(2);
        }
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// The best of `runs` runs of `work`, in milliseconds.
inline double bestOf(int runs, const std::function<void()>& work)
{
    return fastestMs("bench", runs, [] {}, [&] {
        work();
        return true;
    });
}

} // namespace bench
