#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace quizmoor::bench {

// The best of runs timings of work, in seconds. release runs before each run,
// untimed, to free what the previous run made.
inline double bestSeconds(int runs, const std::function<void()>& work, const std::function<void()>& release)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        release();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

} // namespace quizmoor::bench
