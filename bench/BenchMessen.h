#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

// Runs the candidate and the baseline alternately, so that both meet the same load of the
// machine, and returns the fastest time of each, in milliseconds. PELKO_BENCH_SWAP=1 lets
// the baseline go first in every round. Both return a count, so that their work is kept.
inline std::pair<double, double> messen(const std::function<int()> &kandidat,
                                        const std::function<int()> &basis, int runs)
{
    const bool tauschen = qEnvironmentVariableIntValue("PELKO_BENCH_SWAP") == 1;
    double best[2] = {1e300, 1e300};
    int sink = 0;
    for (int i = 0; i < runs; ++i) {
        for (int step = 0; step < 2; ++step) {
            const int which = tauschen ? 1 - step : step;
            QElapsedTimer timer;
            timer.start();
            sink += which == 0 ? kandidat() : basis();
            best[which] = std::min(best[which], timer.nsecsElapsed() / 1e6);
        }
    }
    if (sink == -1)
        std::printf("%d\n", sink);
    return {best[0], best[1]};
}
