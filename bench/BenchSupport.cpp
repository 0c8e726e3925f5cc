/*
 * Supplies the measuring tools: process CPU time, medians and paired ratios, resident memory, a
 * seeded phone and a bounded wait on the event loop. Output is flushed line by line, figures to
 * standard output and remarks to standard error.
 */
#include "BenchSupport.h"

#include "SimulatedPhone.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace bench {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the two middle values: 1, 2, 4, 9 gives 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::vector<double> Paired::ratios() const
{
    std::vector<double> result;
    for (std::size_t i = 0; i < measured.size() && i < baseline.size(); ++i) {
        // A pair without a positive baseline has no ratio and is left out, so the result can be
        // shorter than the runs.
        if (baseline[i] > 0.0)
            result.push_back(measured[i] / baseline[i]);
    }
    return result;
}

double Paired::ratio() const
{
    return median(ratios());
}

double Paired::worstRatio() const
{
    const std::vector<double> all = ratios();
    return all.empty() ? 0.0 : *std::max_element(all.begin(), all.end());
}

std::size_t residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, hence the page size below.
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    return std::size_t(fields.at(1).toULongLong()) * std::size_t(sysconf(_SC_PAGESIZE));
}

void trimHeap()
{
    malloc_trim(0);
}

bool seedStore(int count)
{
    if (SimPhone_Open(":memory:") != 0)
        return false;
    SimPhone_ClearFaults();
    SimPhone_SetLatencyMicros(0);
    if (SimPhone_SeedSample(count, kSeed) != 0)
        return false;
    SimPhone_SetConnected(1);
    // Pending events are waited out here, before the caller starts a clock.
    SimPhone_WaitEventsDelivered();
    return SimPhone_RecordCount() == count;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&timedOut] { timedOut = true; });
    // The timer's event also wakes the blocked processEvents() call below, so the loop ends even
    // when nothing else happens.
    guard.start(timeoutMs);
    while (!done() && !timedOut)
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition met just as the time ran out still counts.
    return done();
}

void printFigure(const char *name, double value, int decimals)
{
    std::printf("%s: %.*f\n", name, decimals, value);
    std::fflush(stdout);
}

void note(const QString &text)
{
    std::fprintf(stderr, "# %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace bench
