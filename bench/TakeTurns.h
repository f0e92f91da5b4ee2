#pragma once
// Two versions of one piece of work measured side by side: every iteration runs both, taking
// turns at going first, so that a change of the machine's load while the benchmark runs touches
// both alike and their ratio stays put. Each version's time is taken on its own, on the steady
// clock or on the calling thread's CPU clock.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>

namespace tavix::bench {

// The CPU time the calling thread has used: what a piece of work costs on one core, however
// busy the machine is with others.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

struct TurnTimes {
    double firstNs = 0;   // mean time of one run of the first version
    double secondNs = 0;  // of the second
};

template <class Clock = std::chrono::steady_clock, class First, class Second>
TurnTimes takeTurns(benchmark::State& state, First&& first, Second&& second) {
    typename Clock::duration firstTime{}, secondTime{};
    std::int64_t turns = 0;
    for (auto _ : state) {
        const bool firstGoesFirst = (turns++ & 1) == 0;
        const auto start = Clock::now();
        firstGoesFirst ? first() : second();
        const auto middle = Clock::now();
        firstGoesFirst ? second() : first();
        const auto end = Clock::now();
        (firstGoesFirst ? firstTime : secondTime) += middle - start;
        (firstGoesFirst ? secondTime : firstTime) += end - middle;
    }
    const auto mean = [&](typename Clock::duration total) {
        return turns == 0 ? 0.0 : std::chrono::duration<double, std::nano>(total).count() / double(turns);
    };
    return {mean(firstTime), mean(secondTime)};
}

}  // namespace tavix::bench
