/*
 * Measures how much resident memory grows per entry when the page is filled with a large list. A
 * start with a small list first brings up what is needed once, then the page is emptied, the phone
 * is reseeded and the baseline is taken. Each run plugs the phone in, refreshes twice, measures
 * after every read and pulls the phone out again. All readings are compared with that one
 * baseline, so memory that is kept from one run to the next counts against the later ones.
 */
#include "HostMemoryBench.h"

#include "BenchReport.h"
#include "BenchSupport.h"
#include "HostFixture.h"

#include "PhoneSession.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <limits>

namespace bench {

namespace {
constexpr int kEntries = 100000;
constexpr int kWaitMs = 10 * 60 * 1000;
constexpr double kTargetBytes = 800;

// Waits for a read that inserts rows to fill the page with every entry.
bool waitForRead(HostFixture &page, const std::function<bool()> &start)
{
    // A refresh begins with the page already full, so the row count could satisfy the wait before
    // anything was read. Requiring at least one insertion or reset after the start rules that out.
    int inserted = 0;
    QAbstractItemModel *rows = page.rows();
    const QMetaObject::Connection a =
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, rows, [&inserted] { ++inserted; });
    const QMetaObject::Connection b =
        QObject::connect(rows, &QAbstractItemModel::modelReset, rows, [&inserted] { ++inserted; });
    // The connections are made before start() runs, so rows that arrive during that call are
    // counted too. If start() fails, there is no wait.
    const bool done = start() && page.waitFor(
                                     [&] {
                                         return inserted > 0 && page.shownCount() == kEntries &&
                                                HostFixture::pageIdle() && page.detailShowsFirstRow();
                                     },
                                     kWaitMs);
    // Both lambdas refer to the local counter, so they must be disconnected before this function
    // returns.
    QObject::disconnect(a);
    QObject::disconnect(b);
    page.paint();
    return done;
}
} // namespace

void benchHostMemory(int runs, Report &report)
{
    HostFixture page;
    // Fonts, images, the worker and the window come up with a small list.
    if (!report.check(page.start(200), QStringLiteral("the host window did not come up")))
        return;
    QString error;
    if (!report.check(page.plug(false) &&
                          page.waitFor([&] { return HostFixture::pageIdle() && page.shownCount() == 0; }, kWaitMs),
                      QStringLiteral("pulling the phone out did not empty the page")))
        return;
    // Reseeding happens while the phone is unplugged and before the baseline, so the larger store
    // does not count as memory held by the page.
    if (!report.check(page.host().phone()->reseed(kEntries, error), QStringLiteral("reseeding failed: %1").arg(error)))
        return;
    page.paint();
    trimHeap();
    // The phone's own store is in both measurements.
    const std::size_t empty = residentBytes();

    // lowest() is the most negative double, so even a reading below the baseline replaces it;
    // min() would be a small positive number and would hide such a reading.
    double worst = std::numeric_limits<double>::lowest();
    for (int run = 0; run < runs; ++run) {
        const bool plugged = waitForRead(page, [&] { return page.plug(true); });
        if (!report.check(plugged, QStringLiteral("plugging in did not fill the page")))
            return;
        // The first pass measures the read that plugging in caused; the other two press Refresh
        // first.
        for (int read = 0; read < 3; ++read) {
            if (read > 0) {
                const bool refreshed = waitForRead(
                    page, [&] { return page.host().click(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh")); });
                if (!report.check(refreshed, QStringLiteral("Refresh did not fill the page again")))
                    return;
            }
            trimHeap();
            const std::size_t held = residentBytes();
            // Both sizes become doubles before the subtraction, because an unsigned difference
            // would wrap if less were held than at the start. Growth of 80,000,000 bytes over
            // 100,000 entries gives 800 bytes per entry.
            const double perEntry = (double(held) - double(empty)) / kEntries;
            note(QStringLiteral("memory run %1 read %2: %3 bytes per entry (resident %4 MB, empty page %5 MB)")
                     .arg(run + 1)
                     .arg(read + 1)
                     .arg(perEntry, 0, 'f', 0)
                     .arg(double(held) / 1048576.0, 0, 'f', 1)
                     .arg(double(empty) / 1048576.0, 0, 'f', 1));
            worst = std::max(worst, perEntry);
        }
        if (!report.check(page.plug(false) &&
                              page.waitFor([&] { return HostFixture::pageIdle() && page.shownCount() == 0; }, kWaitMs),
                          QStringLiteral("pulling the phone out did not empty the page")))
            return;
    }
    report.check(residentBytes() > 0, QStringLiteral("resident memory could not be read"));
    report.figure("bytes_per_entry_100k", worst, kTargetBytes, 0, true);
}

} // namespace bench
