// The list view: selection, per-row check state and select-all state in step;
// the check-box strip; the Delete key; reading and setting the selection.

#include "ListFixture.h"

#include "CalendarListView.h"

#include "Change.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace ListFixture;

namespace {
// The view as the list panel sets it up, over the page's model.
struct Page
{
    // Declared before the view, so it is destroyed after it: the view goes first, while the proxy
    // and model it points to still exist.
    List list{List::Shared};
    std::unique_ptr<CalendarListView> view;

    explicit Page(bool rightToLeft = false, int rows = 5)
    {
        // The layout direction is a static switch shared by the whole process, so it is raised
        // just around the constructor and put back at once. What runs later then sees left to
        // right, unless it sets the switch itself.
        Change::SetRightToLeftLayout(rightToLeft);
        view = std::make_unique<CalendarListView>();
        Change::SetRightToLeftLayout(false);
        view->SetSortFilterModel(list.proxy.get());
        view->setModel(list.proxy.get());
        view->setAlternatingRowColors(true);
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(360, 400);
        QList<CalendarRecord> records;
        // Records are numbered from 1 while rows count from 0, so in ascending order row r shows
        // IID r + 1. With the default five rows the dates run from 2 to 6 January 2010.
        for (int i = 1; i <= rows; ++i)
            records.append(entry(i, QStringLiteral("entry %1").arg(i), QStringLiteral("place %1").arg(i), "Work",
                                 stamp(QDateTime(QDate(2010, 1, 1), QTime(10, 0), Qt::UTC).addDays(i))));
        list.load(records);
        view->show();
    }

    // Rows are proxy rows throughout: after a sort or search the same number may stand for another
    // record.
    QModelIndex row(int proxyRow) const { return list.proxy->index(proxyRow, 0); }
    // The rectangle is in viewport coordinates, which is what click() and send() expect.
    QRect rect(int proxyRow) const { return view->visualRect(row(proxyRow)); }

    // The selection model gives no promise about order, so the rows are sorted; otherwise a
    // comparison would depend on the order in which rows were picked.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Proxy rows whose check state is Checked.
    QList<int> checkedRows() const
    {
        // Read through the proxy and not from the selection, so that comparing it with
        // selectedRows() shows whether ticks and selection agree. Ticks on rows hidden by a search
        // do not appear here.
        QList<int> rows;
        for (int r = 0; r < list.proxy->rowCount(); ++r) {
            if (row(r).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                rows.append(r);
        }
        return rows;
    }
    void click(const QPoint &pos) { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, pos); }
    // The last argument is the set of buttons held after the event: left for a press or a drag,
    // none for a release. A move is caused by no button, hence NoButton as its own button. The
    // event is delivered before the call returns, so the selection can be checked straight away.
    void send(QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(view->viewport()->mapToGlobal(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
};
} // namespace

// Each test builds its own Page, so no selection, sort or search carries over. A slot with a _data
// twin runs once for each row of that table.
class TestListView : public QObject
{
    Q_OBJECT
private slots:
    void checkStripTogglesOneRow_data();
    void checkStripTogglesOneRow();
    void dragSelectsOnlyOverTheText();
    void deleteKey_data();
    void deleteKey();
    void selectAllState();
    void clearSelectUnticksEverything_data();
    void clearSelectUnticksEverything();
    void tickChangesAreAnnounced_data();
    void tickChangesAreAnnounced();
    void selectionReadBack();
    void setViewSelectIndex();
    void relaysAndEdit();
};

void TestListView::checkStripTogglesOneRow_data()
{
    QTest::addColumn<bool>("builtRightToLeft");
    QTest::addColumn<bool>("switchedLater");
    QTest::newRow("left to right") << false << false;
    QTest::newRow("right to left") << true << false;
    // The strip keeps the side it had when the view was built.
    QTest::newRow("left to right, then a right-to-left language") << false << true;
}

void TestListView::checkStripTogglesOneRow()
{
    QFETCH(bool, builtRightToLeft);
    QFETCH(bool, switchedLater);
    Page page(builtRightToLeft);
    // The switch is raised only while the view handles the language change. The click positions
    // below still follow builtRightToLeft, so a strip that moved to the other side would fail the
    // checks.
    if (switchedLater) {
        Change::SetRightToLeftLayout(true);
        page.view->SetLanguage();
        Change::SetRightToLeftLayout(false);
    }
    // The strip's inner edge, inside and one pixel beyond, for a row.
    auto inside = [&](int r) {
        const QRect rect = page.rect(r);
        // The strip is 23 pixels wide counting both ends: left to left + 22, or right - 22 to
        // right when mirrored. QRect::right() is the last pixel inside the rectangle, so both
        // sides use the same offset.
        return QPoint(builtRightToLeft ? rect.right() - 22 : rect.left() + 22, rect.center().y());
    };
    auto beyond = [&](int r) {
        const QRect rect = page.rect(r);
        return QPoint(builtRightToLeft ? rect.right() - 23 : rect.left() + 23, rect.center().y());
    };

    // A click past the strip replaces the selection, while a click on it adds or removes that one
    // row. The steps give {0}, {0, 2}, {0, 2, 3}, {0, 3} and finally {4}, with the ticks
    // following.
    page.click(beyond(0));
    QCOMPARE(page.selectedRows(), QList<int>({0}));
    page.click(inside(2));
    QCOMPARE(page.selectedRows(), QList<int>({0, 2}));
    QCOMPARE(page.checkedRows(), QList<int>({0, 2}));
    page.click(QPoint(inside(3).x(), page.rect(3).top())); // edges belong to the strip
    QCOMPARE(page.selectedRows(), QList<int>({0, 2, 3}));
    page.click(inside(2));
    QCOMPARE(page.selectedRows(), QList<int>({0, 3}));
    QCOMPARE(page.checkedRows(), QList<int>({0, 3}));
    page.click(beyond(4));
    QCOMPARE(page.selectedRows(), QList<int>({4}));
    QCOMPARE(page.checkedRows(), QList<int>({4}));
}

void TestListView::dragSelectsOnlyOverTheText()
{
    Page page;
    // 100 pixels in is well past the strip, so the press selects row 0 as an ordinary click on the
    // text would.
    const QPoint start(page.rect(0).left() + 100, page.rect(0).center().y());
    page.send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    page.send(QEvent::MouseMove, QPoint(page.rect(2).left() + 5, page.rect(2).center().y()), Qt::LeftButton);
    QCOMPARE(page.selectedRows(), QList<int>({0})); // over a check box: swallowed
    // Same row as the move before, but over the text. The selection now runs from the pressed row
    // to the row under the mouse, so row 1 is included although no event was sent over it.
    page.send(QEvent::MouseMove, QPoint(start.x(), page.rect(2).center().y()), Qt::LeftButton);
    QCOMPARE(page.selectedRows(), QList<int>({0, 1, 2}));
    page.send(QEvent::MouseButtonRelease, QPoint(start.x(), page.rect(2).center().y()), Qt::NoButton);
    QCOMPARE(page.checkedRows(), QList<int>({0, 1, 2}));
}

void TestListView::deleteKey_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("emitted");
    // The key needs all three conditions. Each later row turns off one of them and leaves the
    // other two on, so each is shown to block the signal by itself.
    QTest::newRow("all given") << true << true << true << true;
    QTest::newRow("no phone") << false << true << true << false;
    QTest::newRow("keys off") << true << false << true << false;
    QTest::newRow("nothing selected") << true << true << false << false;
}

void TestListView::deleteKey()
{
    QFETCH(bool, device);
    QFETCH(bool, keys);
    QFETCH(bool, selected);
    QFETCH(bool, emitted);
    Page page;
    page.view->SetDeviceAvaibleFlag(device);
    page.view->SetKeyEnabledFlag(keys);
    if (selected)
        page.view->selectionModel()->select(page.row(1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Called after the selection is made, because the answer read on the next line has to reflect
    // it. That answer follows the selection alone: it is true even in the rows without a device or
    // with keys off.
    page.view->SetRightButtonAvaible();
    QCOMPARE(page.view->IsDeleteAvaible(), selected);

    QSignalSpy deletes(page.view.get(), &CalendarListView::signDeleteRecords);
    // NoUpdate makes row 1 current without selecting it, so the "nothing selected" case stays as
    // it is. It also fixes where the Down key starts: from row 1 to row 2.
    page.view->selectionModel()->setCurrentIndex(page.row(1), QItemSelectionModel::NoUpdate);
    QTest::keyClick(page.view.get(), Qt::Key_Delete);
    QCOMPARE(deletes.count(), emitted ? 1 : 0);
    QTest::keyClick(page.view.get(), Qt::Key_Down); // other keys keep working
    QCOMPARE(page.view->currentIndex().row(), 2);
}

void TestListView::selectAllState()
{
    Page page;
    QSignalSpy states(page.view.get(), &CalendarListView::signSelectedCountNumChange);
    // Needs at least one recorded signal, since last() on an empty list is not allowed; each use
    // follows a selection change.
    auto last = [&] { return states.last().first().value<Qt::CheckState>(); };

    // One row of five is neither none nor all, hence the partial state.
    page.view->selectionModel()->select(page.row(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(last(), Qt::PartiallyChecked);
    page.view->setFocus();
    QTest::keyClick(page.view.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(last(), Qt::Checked);
    QCOMPARE(page.checkedRows(), QList<int>({0, 1, 2, 3, 4}));
    // All that are shown: a search hiding rows makes the same selection "all".
    page.view->clearSelection();
    QCOMPARE(last(), Qt::Unchecked);
    page.list.proxy->setFilterRegExp(QStringLiteral("2"));
    page.view->selectAll();
    QCOMPARE(last(), Qt::Checked);

    // With no rows, zero selected equals zero shown, so a bare comparison of the two counts would
    // report Checked. The expected state is Unchecked. The update is called directly because an
    // empty list has no selection change to set it off.
    Page empty(false, 0);
    QSignalSpy emptyStates(empty.view.get(), &CalendarListView::signSelectedCountNumChange);
    empty.view->UpdateSelectedCountState();
    QCOMPARE(emptyStates.last().first().value<Qt::CheckState>(), Qt::Unchecked);
}

void TestListView::clearSelectUnticksEverything_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("first record shown") << QString();
    QTest::newRow("first record filtered out") << QStringLiteral("3");
}

void TestListView::clearSelectUnticksEverything()
{
    QFETCH(QString, search);
    Page page;
    page.list.proxy->setFilterRegExp(search);
    page.view->selectAll();
    // Makes sure there is something to untick; otherwise the checks after ClearSelect() would pass
    // without it doing anything.
    QVERIFY(!page.checkedRows().isEmpty());
    page.view->ClearSelect();
    QVERIFY(page.selectedRows().isEmpty());
    QVERIFY(page.checkedRows().isEmpty());
    // Lifting the search brings hidden rows back into checkedRows(), so a tick left on one of them
    // would show up now.
    page.list.proxy->setFilterRegExp(QString());
    QVERIFY(page.checkedRows().isEmpty());
}

void TestListView::tickChangesAreAnnounced_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    // Of 40 rows, this picks 5 to 39, which is 35 rows in one run. The next case picks 1, 4, 7 and
    // so on up to 37, 13 rows with gaps between them.
    QTest::newRow("a block") << QString() << 5 << 1;
    QTest::newRow("every third row") << QString() << 1 << 3;
    QTest::newRow("every row") << QString() << 0 << 1;
    QTest::newRow("searched, every other row") << QStringLiteral("1") << 0 << 2;
}

// Picking or letting go many rows at once ticks exactly those rows, and the
// view hears of each changed row in one notice.
void TestListView::tickChangesAreAnnounced()
{
    QFETCH(QString, search);
    QFETCH(int, from);
    QFETCH(int, step);
    Page page(false, 40);
    page.list.proxy->sort(0, Qt::DescendingOrder); // shown rows no longer in model order
    page.list.proxy->setFilterRegExp(search);
    QItemSelection picked;
    QList<int> expected;
    for (int r = from; r < page.list.proxy->rowCount(); r += step) {
        // Each row is its own range, but all are handed over in one select() call below, so the
        // view has a single selection change to answer.
        picked.select(page.row(r), page.row(r));
        expected << r;
    }
    // With fewer than two rows, the count of one notice would prove nothing.
    QVERIFY(expected.size() > 1);

    QSignalSpy changes(page.list.proxy.get(), &QAbstractItemModel::dataChanged);
    // A row counts as announced when a notice covers it and names the check-state role. One notice
    // for scattered rows has to span the gaps too, for example 1 to 37, so it cannot tell which
    // rows were ticked; checkedRows() settles that. An empty role list, which Qt takes as "all
    // roles", would not count here.
    auto announced = [&](int row) {
        for (const QList<QVariant> &change : std::as_const(changes)) {
            const QModelIndex top = change.at(0).toModelIndex();
            const QModelIndex bottom = change.at(1).toModelIndex();
            if (change.at(2).value<QList<int>>().contains(Qt::CheckStateRole) && top.row() <= row &&
                row <= bottom.row())
                return true;
        }
        return false;
    };
    page.view->selectionModel()->select(picked, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(page.checkedRows(), expected);
    QCOMPARE(changes.size(), 1);
    for (int r : std::as_const(expected))
        QVERIFY2(announced(r), qPrintable(QString::number(r)));

    // Emptied so that the next count covers the clearing alone.
    changes.clear();
    page.view->selectionModel()->clearSelection();
    QVERIFY(page.checkedRows().isEmpty());
    QCOMPARE(changes.size(), 1);
    for (int r : std::as_const(expected))
        QVERIFY2(announced(r), qPrintable(QString::number(r)));
}

void TestListView::selectionReadBack()
{
    Page page;
    page.list.proxy->sort(0, Qt::DescendingOrder); // proxy rows 0.. show records 5, 4, ...
    // Leftover values show that this getter empties both lists first, even when nothing is
    // selected.
    QStringList titles{"stale"};
    QList<int> ids{99};
    page.view->GetSelectedCalendarIID(&titles, &ids);
    QVERIFY(titles.isEmpty() && ids.isEmpty());
    QList<CalendarRecord> records;
    page.view->GetSelectedCalendarRecord(&records);
    QVERIFY(records.isEmpty());

    page.view->selectionModel()->select(page.row(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    page.view->selectionModel()->select(page.row(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // The invalid index already in the list must survive, so the results start at position 1.
    QModelIndexList indexes{QModelIndex()};
    page.view->GetSelectedIndexes(&indexes);
    QCOMPARE(indexes.size(), 3); // appended
    // The indexes returned belong to the source model, not the proxy. In descending order proxy
    // row 0 is record 5, model row 4, and proxy row 3 is record 2, model row 1.
    for (const QModelIndex &index : indexes.mid(1))
        QCOMPARE(index.model(), page.list.model);
    QCOMPARE(indexes.at(1).row(), 4); // record 5 is the model's last row
    QCOMPARE(indexes.at(2).row(), 1);

    page.view->GetSelectedCalendarIID(&titles, &ids);
    QCOMPARE(ids, QList<int>({5, 2}));
    QCOMPARE(titles, QStringList({"entry 5", "entry 2"}));
    page.view->GetSelectedCalendarRecord(&records);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).iid, 5);
    QCOMPARE(records.at(1).iid, 2);
}

void TestListView::setViewSelectIndex()
{
    Page page(false, 40);
    page.list.proxy->sort(0, Qt::AscendingOrder);
    page.view->selectionModel()->select(page.row(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // SetViewSelectIndex() is given a source model index. Record 25 then appears at proxy row 24
    // in ascending order, and the earlier selection of row 0 is replaced.
    const QModelIndex record25 = page.list.model->index(page.list.model->FindRowByIID(25), 0);
    page.view->SetViewSelectIndex(record25);
    QCOMPARE(page.selectedRows(), QList<int>({24}));
    QCOMPARE(page.checkedRows(), QList<int>({24}));
    // Row 24 can reach the top only if the rows after it fill the view. Here 24 to 39 are left;
    // with far fewer records the list could not scroll that far.
    QCOMPARE(page.view->indexAt(QPoint(10, 2)).data(RecordIIDRole).toInt(), 25); // scrolled to the top

    // A record the search hides: nothing of another record is left selected.
    page.list.proxy->setFilterRegExp(QStringLiteral("1"));
    // A shown row is selected first, so there is something that must be dropped when the hidden
    // record is asked for.
    page.view->selectionModel()->select(page.row(0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(page.checkedRows(), QList<int>({0}));
    page.view->SetViewSelectIndex(page.list.model->index(page.list.model->FindRowByIID(25), 0));
    QVERIFY(page.selectedRows().isEmpty());
    QVERIFY(page.checkedRows().isEmpty());
    page.view->SetViewSelectIndex(QModelIndex());
    QVERIFY(page.selectedRows().isEmpty());
}

void TestListView::relaysAndEdit()
{
    Page page;
    QSignalSpy deletes(page.view.get(), &CalendarListView::signDeleteRecords);
    QSignalSpy updates(page.view.get(), &CalendarListView::updateCalendar);
    QSignalSpy edits(page.view.get(), &CalendarListView::editCalendar);
    emit page.view->signalDelCalendar();
    emit page.view->signalUptCalendar();
    QCOMPARE(deletes.count(), 1);
    QCOMPARE(updates.count(), 1);
    // The relayed update signal carries true as its argument.
    QCOMPARE(updates.first().first().toBool(), true);

    // With nothing selected no edit is requested. Row 2 then gives 3, the record's IID and not its
    // row.
    page.view->onEditCalendarContent();
    QCOMPARE(edits.count(), 0);
    page.view->selectionModel()->select(page.row(2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    page.view->onEditCalendarContent();
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edits.first().first().toInt(), 3);
}

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
