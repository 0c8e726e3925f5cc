#pragma once

// The figures of one benchmark program with their targets, and its own
// checks: the program fails when a figure misses its target or a check fails.

#include <QString>

namespace bench {

class Report
{
public:
    // "NAME: VALUE (target <= TARGET)" on standard output; a value above the
    // target, or not above zero when it must be, is a miss.
    void figure(const char *name, double value, double target, int decimals, bool mustBePositive = false);
    // A figure that is only compared with what an earlier run gave.
    void info(const char *name, double value, int decimals);
    // A failed check of the benchmark's own (results, counts): reported and fatal for the exit code.
    bool check(bool ok, const QString &what);

    int misses() const { return m_misses; }
    int failedChecks() const { return m_failedChecks; }
    // Non-zero when any figure missed its target or any check failed.
    int exitCode() const;

private:
    int m_misses = 0;
    int m_failedChecks = 0;
};

} // namespace bench
