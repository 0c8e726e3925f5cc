/*
 * Prints figures and failed checks as they come and counts the misses, which exitCode() turns into
 * the program's result. Neither a miss nor a failed check stops the run; the caller decides that.
 */
#include "BenchReport.h"

#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

void Report::figure(const char *name, double value, double target, int decimals, bool mustBePositive)
{
    // The unrounded value is compared: 1.204 against 1.2 prints as 1.20 and is still a miss, while
    // exactly 1.2 passes.
    const bool missed = value > target || (mustBePositive && value <= 0.0);
    if (missed)
        ++m_misses;
    std::printf("%s: %.*f (target <= %.*f%s)%s\n", name, decimals, value, decimals, target,
                mustBePositive ? ", above 0" : "", missed ? " MISSED" : "");
    std::fflush(stdout);
}

void Report::info(const char *name, double value, int decimals)
{
    printFigure(name, value, decimals);
}

bool Report::check(bool ok, const QString &what)
{
    if (!ok) {
        ++m_failedChecks;
        std::fprintf(stderr, "CHECK FAILED: %s\n", what.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    return ok;
}

int Report::exitCode() const
{
    if (m_misses || m_failedChecks) {
        note(QStringLiteral("%1 figure(s) missed the target, %2 check(s) failed").arg(m_misses).arg(m_failedChecks));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace bench
