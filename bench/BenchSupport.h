#pragma once

// Small helpers of the benchmark: clocks, medians, resident memory, a
// seeded simulated phone, and waiting on the event loop without sleeping.

#include <QElapsedTimer>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace bench {

// Every store is generated from this seed, so that runs see the same entries.
constexpr unsigned kSeed = 20100615;

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1.0e6;
}

// CPU time of every thread of this process so far, in milliseconds.
double processCpuMs();

double median(std::vector<double> values);

// A measured figure beside its baseline, pair by pair from the same runs.
struct Paired
{
    std::vector<double> measured;
    std::vector<double> baseline;

    void add(double m, double b)
    {
        measured.push_back(m);
        baseline.push_back(b);
    }
    double measuredMedian() const { return median(measured); }
    double baselineMedian() const { return median(baseline); }
    // Median of the per-run ratios: a slow phase of the machine hits both
    // sides of a pair alike.
    double ratio() const;
    // The largest per-run ratio, for the remarks.
    double worstRatio() const;
    std::vector<double> ratios() const;
};

// Resident set in bytes (/proc/self/statm); 0 when unreadable.
std::size_t residentBytes();
// Hands freed heap pages back to the system, so that the resident set shows
// what is held rather than what was once touched.
void trimHeap();

// A fresh in-memory phone, plugged in, holding count generated entries.
bool seedStore(int count);

// Runs the event loop until done() holds or timeoutMs passes; true when done.
// Blocks on the event dispatcher between events (no polling sleeps).
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// One "NAME: VALUE" line on standard output, flushed at once.
void printFigure(const char *name, double value, int decimals);
// A remark for the reader on standard error ("# ..."), not parsed.
void note(const QString &text);

} // namespace bench
