#pragma once
// Clocks and verdicts of the benchmarks. Every figure is the best of several rounds taken in
// turn, so load from other processes hits each side alike; the ratios are what to read.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double Now() {
    static const LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(freq.QuadPart);
}

// Microseconds per call of `f`, averaged over `n` calls.
template <class F>
double PerCall(int n, F&& f) {
    const double start = Now();
    for (int i = 0; i < n; ++i) f();
    return (Now() - start) * 1e6 / n;
}

constexpr int kRounds = 9;

// The best of `rounds` rounds of each of `costs`, the rounds taken in turn.
template <class... F>
std::vector<double> BestOfRounds(int rounds, F&&... costs) {
    std::vector<double> best(sizeof...(F), 1e300);
    for (int round = 0; round < rounds; ++round) {
        size_t i = 0;
        ((best[i] = std::min(best[i], costs()), ++i), ...);
    }
    return best;
}

template <class... F>
std::vector<double> BestOf(F&&... costs) {
    return BestOfRounds(kRounds, std::forward<F>(costs)...);
}

// The ratios measured against their goals; each is printed as "ratio R (goal <= G) ok|OVER".
class Goals {
public:
    // Prints the ratio and its verdict (no newline); false when the ratio is over its goal.
    bool Check(double ratio, double goal) {
        const bool ok = ratio <= goal;
        std::printf("ratio %.2f (goal <= %.1f) %s", ratio, goal, ok ? "ok" : "OVER");
        if (!ok) m_met = false;
        return ok;
    }
    // The ratio of `cost` to `base` against `goal`, and the line's end; a negative cost is a
    // measurement that failed for the reason `why`, and counts as missed.
    void CheckCosts(double base, double cost, double goal, const char* why) {
        if (base > 0 && cost > 0) {
            Check(cost / base, goal);
        } else {
            m_met = false;
            std::printf("(FAILED: %s)", why);
        }
        std::printf("\n");
    }
    // A measurement that could not be taken counts as missed.
    void Fail() { m_met = false; }
    bool AllMet() const { return m_met; }

private:
    bool m_met = true;
};

}  // namespace bench
