/*
 * Times single keystrokes in the search box and checks the rows after each one against a filter
 * written out plainly here. The stored rows are read once, and the same list of keystrokes is
 * replayed in every run; it ends with an empty box, so each run starts from the full list. Paint
 * counters on the count label and the list show that the drawing fell inside the timed part. A
 * last pass repeats a few of the keystrokes with a row selected and only adds a note, leaving the
 * figure as it was.
 */
#include "HostSearchBench.h"

#include "BenchReport.h"
#include "BenchSupport.h"
#include "HostFixture.h"
#include "SdkBaselines.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// The letters are converted with toLatin1(), which gives 0 for a character outside Latin-1, and 0
// in a Keystroke means that the key code is used. The word must therefore stay within Latin-1.
const QString kWord = QStringLiteral("meeting");

struct Keystroke
{
    // When this is 0, key is pressed instead; otherwise key is ignored.
    char letter; // typed as text when set
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString what; // for the remarks
};

// One keystroke until the page is laid out and painted, in milliseconds.
double pressAndPaint(HostFixture &page, QLineEdit *box, const Keystroke &key)
{
    QElapsedTimer clock;
    clock.start();
    if (key.letter)
        QTest::keyClick(box, key.letter, key.modifiers);
    else
        QTest::keyClick(box, key.key, key.modifiers);
    // Nothing here waits between the key and the paint. A filter that put its work off to a later
    // turn of the event loop would leave the old rows in place, and the row check after the
    // keystroke would report them.
    page.paint();
    return msSince(clock);
}

// For a word of seven letters this gives 23 keystrokes: seven typed, seven deleted, seven typed
// again, then select all and one backspace. Code below relies on the last two entries being the
// selection and the clearing.
QList<Keystroke> keystrokes()
{
    QList<Keystroke> keys;
    auto typeWord = [&keys](const QString &prefix) {
        // The remark holds the text in the box after the key, so the third letter is noted as
        // 'mee'.
        for (int i = 0; i < kWord.size(); ++i)
            keys.append({kWord.at(i).toLatin1(), Qt::Key_unknown, Qt::NoModifier,
                         prefix + QStringLiteral("'%1'").arg(kWord.left(i + 1))});
    };
    typeWord(QStringLiteral("typing "));
    // Counting down gives the text left after each backspace: the first is 'meetin' and the last
    // is empty.
    for (int i = kWord.size() - 1; i >= 0; --i)
        keys.append({0, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("deleting to '%1'").arg(kWord.left(i))});
    typeWord(QStringLiteral("typing again "));
    keys.append({0, Qt::Key_A, Qt::ControlModifier, QStringLiteral("selecting all")});
    keys.append({0, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("clearing the box")});
    return keys;
}

// The ids a plain search gives: the text (one word) in the title or the location.
QList<int> plainFilter(const std::vector<StoredRow> &store, const QString &text)
{
    // An empty text matches every row. The ids are sorted because the page shows its rows in time
    // order, so both sides need a common order to be compared.
    QList<int> ids;
    for (const StoredRow &row : store) {
        if (text.isEmpty() || row.title.contains(text, Qt::CaseInsensitive) ||
            row.location.contains(text, Qt::CaseInsensitive))
            ids.append(row.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

void benchHostSearch(int entries, const char *label, double targetMs, int runs, Report &report)
{
    HostFixture page;
    if (!report.check(page.start(entries),
                      QStringLiteral("the host window did not come up with %1 entries").arg(entries)))
        return;
    QLineEdit *box = page.searchBox();
    if (!report.check(box && box->isVisible(), QStringLiteral("the search box is not shown")))
        return;
    // This copy serves as the reference for every check below, so the store must not change while
    // the benchmark runs.
    const std::vector<StoredRow> store = storedRows();
    if (!report.check(int(store.size()) == entries, QStringLiteral("the store holds %1 entries").arg(store.size())))
        return;

    // What a paint costs when nothing changed, for the reader of the figures.
    double paintOnly = 0.0;
    // The slowest of five repaints is kept, to match the keystroke figure, which is a worst case
    // as well.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        page.repaintList();
        paintOnly = std::max(paintOnly, msSince(clock));
    }
    note(QStringLiteral("search of %1: a paint with nothing changed takes up to %2 ms")
             .arg(entries)
             .arg(paintOnly, 0, 'f', 1));

    // The count above the list changes with most keystrokes: its paint shows
    // that the timed part includes what the window paints.
    auto *countLabel = page.host().find<QLabel>(QStringLiteral("CalendarUIPlugin_LabelRecordCount"));
    if (!report.check(countLabel, QStringLiteral("the record count is not shown")))
        return;
    PaintCount countPaints(countLabel);
    // Rows that change are painted in the timed part too.
    PaintCount listPaints(page.view()->viewport());

    const QList<Keystroke> keys = keystrokes();
    double worst = 0.0;
    QString worstWhat;
    for (int run = 0; run < runs; ++run) {
        page.host().click(box);
        page.paint();
        int mismatches = 0;
        double clearing = 0.0;
        double slowest = 0.0;
        for (const Keystroke &key : keys) {
            // These values are taken before the clock starts, so that the checks after the key can
            // tell a change from no change.
            const QString countBefore = countLabel->text();
            const int paintsBefore = countPaints.count();
            const int rowsBefore = page.shownCount();
            const int listPaintsBefore = listPaints.count();
            const double ms = pressAndPaint(page, box, key);
            // A paint is required only if the text changed; a keystroke that leaves the count as
            // it was may leave the label unpainted.
            report.check(countLabel->text() == countBefore || countPaints.count() > paintsBefore,
                         QStringLiteral("search of %1: the new count was not painted in the timed part").arg(entries));
            // Only a change in the number of rows is noticed here. A different set of the same
            // size is covered by the comparison of ids further down.
            report.check(page.shownCount() == rowsBefore || listPaints.count() > listPaintsBefore,
                         QStringLiteral("search of %1: the new rows were not painted in the timed part").arg(entries));
            if (ms > worst) {
                worst = ms;
                worstWhat = key.what;
            }
            slowest = std::max(slowest, ms);
            // Comparing addresses works because the loop variable is a reference into the constant
            // list, so only its final entry, the clearing backspace, matches.
            if (&key == &keys.last())
                clearing = ms;

            // What the page shows against the plain filter (not timed).
            QList<int> shown = page.shownIds();
            std::sort(shown.begin(), shown.end());
            const QList<int> expected = plainFilter(store, box->text());
            // The ids prove the right set of rows, but sorting them has lost the order, so the
            // order on the page is checked separately, along with the detail panel.
            if (shown != expected || !page.shownInOrder() || !page.detailShowsFirstRow()) {
                ++mismatches;
                report.check(
                    false,
                    QStringLiteral("search of %1 for '%2': %3 rows shown, %4 expected%5")
                        .arg(entries)
                        .arg(box->text())
                        .arg(shown.size())
                        .arg(expected.size())
                        .arg(page.detailShowsFirstRow() ? QString() : QStringLiteral(", detail not the first row")));
            }
        }
        // Text left in the box would go in front of the next run's typing and change every filter
        // in it.
        report.check(box->text().isEmpty(), QStringLiteral("the search box was not cleared"));
        note(QStringLiteral("search of %1 run %2: slowest keystroke %3 ms, clearing the box %4 ms%5")
                 .arg(entries)
                 .arg(run + 1)
                 .arg(slowest, 0, 'f', 1)
                 .arg(clearing, 0, 'f', 1)
                 .arg(mismatches ? QStringLiteral(", %1 keystrokes with wrong rows").arg(mismatches) : QString()));
    }
    note(QStringLiteral("search of %1: the slowest keystroke was %2").arg(entries).arg(worstWhat));

    // The first letter and the clearing again with the last row ticked: rows
    // that go above a selection leave one run at a time, as the views need.
    // A note beside the figure, which the issue defines without a selection.
    QTreeView *list = page.view();
    QAbstractItemModel *shownRows = page.rows();
    if (report.check(list && shownRows && shownRows->rowCount() > 0, QStringLiteral("no rows to tick"))) {
        const QModelIndex last = shownRows->index(shownRows->rowCount() - 1, 0);
        // The row has to be scrolled into view and laid out before visualRect() is asked for it,
        // or the click could land outside the viewport.
        list->scrollTo(last);
        page.paint();
        page.host().click(list->viewport(), list->visualRect(last).center());
        page.paint();
        report.check(list->selectionModel()->isRowSelected(last.row(), QModelIndex()),
                     QStringLiteral("search of %1: the last row was not ticked").arg(entries));
        page.host().click(box);
        page.paint();
        QStringList times;
        // These are the first letter, the selection of all text and the clearing backspace, at
        // positions 0, 21 and 22 of the 23. Select all has to come before the backspace, which
        // would otherwise delete only one letter.
        for (const Keystroke &key : {keys.first(), keys.at(keys.size() - 2), keys.last()}) {
            times << QStringLiteral("%1 %2 ms").arg(key.what).arg(pressAndPaint(page, box, key), 0, 'f', 1);
            QList<int> shown = page.shownIds();
            std::sort(shown.begin(), shown.end());
            report.check(
                shown == plainFilter(store, box->text()) && page.shownInOrder(),
                QStringLiteral("search of %1 with a ticked row for '%2': wrong rows").arg(entries).arg(box->text()));
        }
        note(QStringLiteral("search of %1 with the last row ticked: %2")
                 .arg(entries)
                 .arg(times.join(QStringLiteral(", "))));
    }
    // The worst value covers the keystrokes of all the runs; the times with a ticked row never
    // enter it.
    report.figure((QByteArray("keystroke_worst_ms_") + label).constData(), worst, targetMs, 1);
}

} // namespace bench
