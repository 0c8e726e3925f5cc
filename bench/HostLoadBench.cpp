/*
 * Times how long the page takes to fill after the phone is plugged in and pairs each time with a
 * bare read of the same fields. Each run empties the page first, then takes both measurements,
 * with the order swapped from run to run. The SDK call counters are shared by both sides, so each
 * side resets them before it starts and copies them before the other one runs. The timed result is
 * then checked for paints, row order, contents and equal call counts before the pair goes into the
 * final figure.
 */
#include "HostLoadBench.h"

#include "BenchReport.h"
#include "BenchSupport.h"
#include "HostFixture.h"
#include "SdkBaselines.h"

#include "SimulatedPhone.h"

#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace bench {

namespace {
constexpr int kWaitMs = 10 * 60 * 1000;
constexpr double kLoadRatioTarget = 1.3;

// The page with every stored entry in it, exactly once.
bool showsEveryStoredEntry(const HostFixture &page)
{
    QList<int> shown = page.shownIds();
    std::sort(shown.begin(), shown.end());
    // Comparing sorted lists catches missing and repeated rows alike: 1, 2, 2 against a store of
    // 1, 2, 3 has the right length but still differs.
    return shown == sortedStoredIds();
}
} // namespace

void benchHostLoad(int entries, const char *label, int runs, Report &report)
{
    HostFixture page;
    if (!report.check(page.start(entries),
                      QStringLiteral("the host window did not come up with %1 entries").arg(entries)))
        return;
    const QList<QByteArray> fields = profileFieldNames();
    if (!report.check(!fields.isEmpty(), QStringLiteral("the phone's field profile could not be read")))
        return;

    Paired loads;
    for (int run = 0; run < runs; ++run) {
        // The page emptied by pulling the phone out (not timed).
        if (!report.check(page.plug(false) &&
                              page.waitFor([&] { return HostFixture::pageIdle() && page.shownCount() == 0; }, kWaitMs),
                          QStringLiteral("pulling the phone out did not empty the page")))
            return;
        page.paint();
        trimHeap();

        // Bare and page in turns, so that a slow phase of the machine does not hit one side only.
        double bareMs = -1.0;
        QMap<QByteArray, int> bareCalls;
        // The counters are reset outside the timed stretch and read after the clock has been
        // taken, so bookkeeping does not add to the bare time.
        auto bare = [&] {
            SimPhone_ResetCallCounts();
            QElapsedTimer clock;
            clock.start();
            const int visited = bareRead(fields);
            bareMs = msSince(clock);
            bareCalls = callCounts(readCallNames());
            report.check(visited == entries,
                         QStringLiteral("the bare read visited %1 of %2 entries").arg(visited).arg(entries));
        };
        // Runs with an odd index read bare first, the others after the page. Exactly one of the
        // two calls happens in each run, so bareMs and bareCalls are set before they are compared
        // below.
        if (run % 2 == 1)
            bare();

        auto *title = page.host().find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
        if (!report.check(title, QStringLiteral("the detail panel's title is not there")))
            return;
        // The counters are made after the emptied page was painted, so they start at zero for the
        // load. They go at the end of each run, while the page and its widgets still live.
        PaintCount titlePaints(title);
        PaintCount listPaints(page.view()->viewport());
        SimPhone_ResetCallCounts();
        QElapsedTimer clock;
        clock.start();
        if (!report.check(page.plug(true), QStringLiteral("the host's plug-in entry is not there")))
            return;
        // The row count alone is not enough: the worker may still be finishing, or the detail
        // panel may not have caught up with the first row.
        const bool done = page.waitFor(
            [&] { return page.shownCount() == entries && HostFixture::pageIdle() && page.detailShowsFirstRow(); },
            kWaitMs);
        page.paint();
        const double pageMs = msSince(clock);
        // Counts are copied before the bare read of an even run resets them and before the checks
        // below can cause more calls or paints.
        const QMap<QByteArray, int> pageCalls = callCounts(readCallNames());
        const int titlePaintsTimed = titlePaints.count();
        const int listPaintsTimed = listPaints.count();
        if (!report.check(
                done, QStringLiteral("load of %1: the page did not show every entry and the first one").arg(entries)))
            return;

        if (run % 2 == 0)
            bare();
        report.check(
            titlePaintsTimed > 0 && listPaintsTimed > 0,
            QStringLiteral("load of %1: the detail or the list was not painted in the timed part").arg(entries));
        report.check(page.shownInOrder(), QStringLiteral("load of %1: rows not in end-time order").arg(entries));
        report.check(showsEveryStoredEntry(page),
                     QStringLiteral("load of %1: shown rows differ from the store").arg(entries));
        const QString differences = countDifferences(pageCalls, bareCalls);
        report.check(differences.isEmpty(),
                     QStringLiteral("load of %1: SDK calls of page/bare differ: %2").arg(entries).arg(differences));

        // The lower bound keeps the division defined if the bare read measures as zero. A page
        // time of 130 ms against 100 ms bare gives 1.30, which is the target.
        const double ratio = pageMs / std::max(bareMs, 0.001);
        loads.add(pageMs, bareMs);
        note(QStringLiteral("load of %1 run %2: page %3 ms, bare read %4 ms, ratio %5")
                 .arg(entries)
                 .arg(run + 1)
                 .arg(pageMs, 0, 'f', 1)
                 .arg(bareMs, 0, 'f', 1)
                 .arg(ratio, 0, 'f', 2));
    }
    note(QStringLiteral("load of %1: median of %2 paired ratios, the worst single run %3")
             .arg(entries)
             .arg(runs)
             .arg(loads.worstRatio(), 0, 'f', 2));
    report.figure((QByteArray("load_ratio_") + label).constData(), loads.ratio(), kLoadRatioTarget, 2);
}

} // namespace bench
