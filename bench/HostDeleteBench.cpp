/*
 * Times deleting picked rows in the real window against bare SDK deletes of the same ids on a
 * store seeded alike. deleteThroughWindow() picks the rows, notes their ids, presses delete and
 * waits until page, phone and status bar agree, then checks the outcome and runs the bare loop.
 * benchHostDelete() pairs the times of each run and also sets a 20,000-entry list against a
 * 10,000-entry one for the same 2000 deletions. A step that fails leaves a time at -1, which ends
 * the remaining runs.
 */
#include "HostDeleteBench.h"

#include "BenchReport.h"
#include "BenchSupport.h"
#include "HostFixture.h"
#include "SdkBaselines.h"

#include "Change.h"
#include "SimulatedPhone.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// Ten minutes in milliseconds, an upper limit for a wait that ends as soon as its condition holds.
constexpr int kWaitMs = 10 * 60 * 1000;
constexpr double kDeleteRatioTarget = 1.5;
// Deleting the same number of rows from a list twice as long may take at most a fifth longer.
constexpr double kScalingTarget = 1.2;

QString pageText(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("CalendarUIPlugin"));
}

// Times of one deletion; -1 means that the part was not reached or did not complete.
struct Run
{
    double pageMs = -1;
    double phoneMs = -1;
};

// Picks the first count shown rows as a user does: a click on the first, a
// shift-click on the last; every row (count < 0) by the select-all box.
bool pick(HostFixture &page, int count)
{
    QTreeView *view = page.view();
    if (count < 0) {
        const int all = page.shownCount();
        return page.host().click(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")) &&
               page.waitFor([&] { return view->selectionModel()->selectedRows().size() == all; }, kWaitMs);
    }
    QAbstractItemModel *rows = page.rows();
    auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = rows->index(row, 0);
        // A row far down has no place in the viewport until it is scrolled to and laid out, and
        // visualRect() below needs that place for the click.
        view->scrollTo(index);
        page.paint();
        page.host().click(view->viewport(), view->visualRect(index).center(), modifiers);
    };
    clickRow(0, Qt::NoModifier);
    // The shift-click extends the selection from row 0: a count of 2000 clicks row 1999.
    clickRow(count - 1, Qt::ShiftModifier);
    return page.waitFor([&] { return view->selectionModel()->selectedRows().size() == count; }, kWaitMs);
}

// The selected rows deleted through the window (count < 0: all of them), then
// the phone's own time for the same ids on a fresh store of the same entries.
Run deleteThroughWindow(int entries, int count, const char *name, Report &report)
{
    Run run;
    std::vector<int> ids;
    {
        // The block ends the window's life before the store is seeded again for the bare loop, so
        // no page is attached while the phone's own time is taken.
        HostFixture page;
        if (!report.check(page.start(entries),
                          QStringLiteral("%1: the window did not come up").arg(QLatin1String(name))))
            return run;
        if (!report.check(pick(page, count),
                          QStringLiteral("%1: the rows could not be picked").arg(QLatin1String(name))))
            return run;
        QTreeView *view = page.view();
        // Taken before the deletion, while the rows can still be asked; the bare loop uses the
        // same ids in the same order.
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            ids.push_back(index.data(kIidRole).toInt());
        const int deleted = int(ids.size());
        const int left = entries - deleted;
        // Painting left over from the selection is done now, before the paint counters below
        // exist.
        page.paint();

        auto *status = page.host().find<QLabel>(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
        QWidget *cancel = page.host().widget(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"));
        const QString doneText = pageText("IDS_STR_ENTRIES_DELETED").arg(deleted);
        if (!report.check(status && cancel, QStringLiteral("%1: the status bar is not there").arg(QLatin1String(name))))
            return run;
        PaintCount statusPaints(status);
        PaintCount listPaints(view->viewport());
        SimPhone_ResetCallCounts();
        QElapsedTimer clock;
        // The clock starts when the prompt appears, so the work between the click and the prompt
        // is not timed. The handler has to be in place before the click. If no prompt comes, the
        // clock stays invalid and the wait below cannot succeed.
        page.host().onPrompt([&](const MessageRequest &) { clock.start(); });
        if (!report.check(page.host().click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")),
                          QStringLiteral("%1: no delete button to press").arg(QLatin1String(name))))
            return run;
        // Over once the list, the phone, the status bar and the detail say so;
        // the costlier looks come last.
        const bool done = page.waitFor(
            [&] {
                if (!clock.isValid() || page.shownCount() != left || SimPhone_RecordCount() != left ||
                    !HostFixture::pageIdle() || !status || !status->isVisible() || status->text() != doneText ||
                    !cancel || cancel->isVisible())
                    return false;
                // With nothing left there is no row to select and no detail to compare.
                if (left == 0)
                    return true;
                // Otherwise one remaining row must be selected and the detail panel must show its
                // title.
                const QModelIndexList selected = view->selectionModel()->selectedRows();
                return selected.size() == 1 && page.detailTitle() == selected.first().data(kTitleRole).toString();
            },
            kWaitMs);
        page.paint();
        // Read after the paint, so the final drawing is part of the page's time. The counts below
        // are taken before the checks, which may cause work of their own.
        const double ms = clock.isValid() ? msSince(clock) : -1.0;
        const int pageDeletes = SimPhone_CallCount("KOVA_CalSrv_Record_Delete");
        const int statusPaintsTimed = statusPaints.count();
        const int listPaintsTimed = listPaints.count();
        if (!report.check(done,
                          QStringLiteral("%1: the page did not show the end of the deletion").arg(QLatin1String(name))))
            return run;

        // From here on a failed check is recorded but does not end the run, so the time is still
        // kept and the other checks still report.
        report.check(statusPaintsTimed > 0 && listPaintsTimed > 0,
                     QStringLiteral("%1: the status bar or the list was not painted in the timed part")
                         .arg(QLatin1String(name)));
        // What is left on the page is what is left on the phone.
        QList<int> shown = page.shownIds();
        // The page lists entries in its display order, so both sides are sorted by id before they
        // are compared.
        std::sort(shown.begin(), shown.end());
        const QList<int> stored = sortedStoredIds();
        report.check(shown == stored, QStringLiteral("%1: %2 rows shown, %3 stored, or other ones")
                                          .arg(QLatin1String(name))
                                          .arg(shown.size())
                                          .arg(stored.size()));
        const QString countText =
            left == 0 ? pageText("IDS_STR_NOCALENDAR")
                      : pageText("IDS_STR_CALENDARCOUNTS").replace(QStringLiteral("%d"), QString::number(left));
        report.check(
            page.host().shownText(QStringLiteral("CalendarUIPlugin_LabelRecordCount")) == countText,
            QStringLiteral("%1: the count shows '%2'")
                .arg(QLatin1String(name), page.host().shownText(QStringLiteral("CalendarUIPlugin_LabelRecordCount"))));
        // One SDK call per entry: more would mean repeated deletes, fewer that entries went
        // another way than in the bare loop.
        report.check(pageDeletes == deleted, QStringLiteral("%1: the page made %2 Record_Delete calls for %3 entries")
                                                 .arg(QLatin1String(name))
                                                 .arg(pageDeletes)
                                                 .arg(deleted));
        run.pageMs = ms;
    }
    // The same deletions as bare SDK calls on a store generated alike.
    if (!report.check(seedStore(entries),
                      QStringLiteral("%1: the bare store could not be seeded").arg(QLatin1String(name))))
        return run;
    SimPhone_ResetCallCounts();
    QElapsedTimer clock;
    clock.start();
    // Only this call lies between starting and reading the clock; seeding and counting stay
    // outside.
    const int refused = bareDelete(ids);
    run.phoneMs = msSince(clock);
    const int bareDeletes = SimPhone_CallCount("KOVA_CalSrv_Record_Delete");
    report.check(refused == 0 && bareDeletes == int(ids.size()) && SimPhone_RecordCount() == entries - int(ids.size()),
                 QStringLiteral("%1: the bare loop did not delete the same entries").arg(QLatin1String(name)));
    SimPhone_Close();
    return run;
}

void remark(const char *name, int run, const Run &r)
{
    // The floor of 0.001 ms keeps the division from a zero time.
    note(QStringLiteral("%1 run %2: page %3 ms, phone %4 ms, ratio %5")
             .arg(QLatin1String(name))
             .arg(run + 1)
             .arg(r.pageMs, 0, 'f', 1)
             .arg(r.phoneMs, 0, 'f', 1)
             .arg(r.pageMs / std::max(r.phoneMs, 0.001), 0, 'f', 2));
}

} // namespace

void benchHostDelete(int runs, Report &report)
{
    // Each pair measured within a second or two: the machine's slow phases
    // last longer, so they hit both sides of a pair alike.
    Paired of2k, ofAll, scaling;
    bool complete = true;
    for (int run = 0; run < runs && complete; ++run) {
        const Run of10k = deleteThroughWindow(10000, 2000, "delete 2000 of 10000", report);
        const Run of20k = deleteThroughWindow(20000, 2000, "delete 2000 of 20000", report);
        const Run all = deleteThroughWindow(10000, -1, "delete all 10000", report);
        // The bare time of the 20,000-entry run is not asked for, because none of the three ratios
        // uses it.
        complete = of10k.pageMs > 0 && of10k.phoneMs > 0 && of20k.pageMs > 0 && all.pageMs > 0 && all.phoneMs > 0;
        if (!complete)
            break;
        remark("delete 2000 of 10000", run, of10k);
        remark("delete 2000 of 20000", run, of20k);
        remark("delete all 10000", run, all);
        of2k.add(of10k.pageMs, of10k.phoneMs);
        ofAll.add(all.pageMs, all.phoneMs);
        // Page time against page time: 120 ms with 20,000 entries beside 100 ms with 10,000 gives
        // 1.2.
        scaling.add(of20k.pageMs, of10k.pageMs);
    }
    // Incomplete runs give no figures at all, only this failed check, so medians of fewer pairs
    // than asked for are not reported.
    if (!report.check(complete, QStringLiteral("the deletion runs did not complete")))
        return;
    note(QStringLiteral("deletion: medians of %1 paired ratios; the worst single runs %2, %3, %4")
             .arg(runs)
             .arg(of2k.worstRatio(), 0, 'f', 2)
             .arg(ofAll.worstRatio(), 0, 'f', 2)
             .arg(scaling.worstRatio(), 0, 'f', 2));
    report.figure("delete_ratio_2k_of_10k", of2k.ratio(), kDeleteRatioTarget, 2);
    report.figure("delete_ratio_all_10k", ofAll.ratio(), kDeleteRatioTarget, 2);
    report.figure("delete_size_scaling", scaling.ratio(), kScalingTarget, 2);
}

} // namespace bench
