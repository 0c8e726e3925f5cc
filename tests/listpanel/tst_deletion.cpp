// Deleting from the phone: confirmation, progress, one result per record,
// stops, operations that meet a running one, and a phone pulled out.

#include "PanelFixture.h"

namespace {

using Position = QList<QVariant>; // delPossion, delResult, name, finished

// Builds the argument list a QSignalSpy records for one SetProgressPossion emission, so that a
// single QCOMPARE checks all four values and their order.
Position position(int pos, bool result, const QString &name, bool finished)
{
    return {pos, result, name, finished};
}

// The emission that closes a run. The last record's own emission also has finished set, so a run
// of one record gives two: (1, true, text, true) and then this one, told apart by position -1.
const Position kRunEnd = position(-1, false, QString(), true);

// Where the selection ends when results are applied one at a time: each
// deleted shown row hands it to the row above it (or the first row).
int neighbourOneByOne(QList<int> shown, const QList<QPair<bool, int>> &results)
{
    // Stays -1 as long as no successful result has left a shown row to hand the selection to.
    int current = -1;
    for (const auto &result : results) {
        if (!result.first)
            continue;
        // For a record that is not shown, p is -1: nothing is removed and qMax(0, -2) picks the
        // first shown row. With rows A B C D and results for C, then A, C (p = 2) hands over to B,
        // and A (p = 0) also ends on B, by then the first row.
        const int p = int(shown.indexOf(result.second));
        if (p >= 0)
            shown.removeAt(p);
        // Looked up after the removal: index p - 1 is still the row above, and 0 is already the
        // new first row. Once the list is empty, the previous value is kept.
        if (!shown.isEmpty())
            current = shown.at(qMax(0, p - 1));
    }
    return current;
}

// Composes the progress text the panel is expected to send, with two spaces before the figures.
// The singular key depends on the total, not on how many are done: deleting(1, 3) uses the plural
// text and ends in "1/3".
QString deleting(int done, int total)
{
    const QString key = total == 1 ? T("IDS_STR_DELETING") : T("IDS_STR_DELETINGS");
    return key + QStringLiteral("  %1/%2").arg(done).arg(total);
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around every test and every data row,
// so each row starts with a new page, an empty simulated phone and no collected results.
class TestDeletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deleteOneSelected();
    void deleteThreeSecondRefused();
    void cancelledConfirmation();
    void deleteKey_data();
    void deleteKey();
    void deleteFromDetailPanel();
    void lastVisibleRowDeleted();
    void stopDuringDeletion();
    void deletionConfirmedDuringRead();
    void deletionConfirmedDuringDeletion();
    void phonePulledOut_data();
    void phonePulledOut();
    void manyDeletionsKeepOrderWithoutResort();
    void resultsAppliedAsOneBurst_data();
    void resultsAppliedAsOneBurst();
    void burstsEndAsOneByOne_data();
    void burstsEndAsOneByOne();

private:
    // The worker's results, in order, collected on the GUI thread.
    QList<QPair<bool, int>> collectResults();
    // Pairs of success flag and record iid, appended by the connection made in init() in the order
    // the worker reports them. Tests that call onDeleteResult() themselves do not fill it.
    QList<QPair<bool, int>> m_results;
    // One fixture object serves all tests; setUp() and tearDown() create and delete its widgets,
    // so pointers taken from it must not be kept from one test to the next.
    PanelFixture f;
};

void TestDeletion::initTestCase()
{
    // Device events reach the data service's signal (used by phonePulledOut).
    CCalendarUILogic::Instance()->RegisterCallbacks();
}

void TestDeletion::init()
{
    // Has to come first, because it creates the panel that the connection below uses as its
    // context.
    QVERIFY(f.setUp());
    m_results.clear();
    // The panel as context does two things: the lambda runs on the GUI thread although the worker
    // emits elsewhere, so m_results needs no lock, and the connection ends when tearDown() deletes
    // the panel, so connections do not pile up on the worker from test to test.
    connect(CCalendarUIThread::GetInstace(), &CCalendarUIThread::delResult, f.panel, [this](bool ok, int iid) {
        m_results.append({ok, iid});
    });
}

void TestDeletion::cleanup()
{
    // Runs after a failed test as well, so a deletion still under way is waited for here before
    // the page goes.
    QVERIFY2(f.tearDown(), "worker still busy or SDK handles left open");
}

void TestDeletion::deleteOneSelected()
{
    f.addNumbered(3);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    f.select({0});
    // The spies are created after load(), so their counts cover the deletion alone.
    QSignalSpy show(f.panel, &CCalendarUIList::ShowProgress);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);

    emit f.panel->signalDelCalendar(); // the content panel's delete button
    // The counts below are compared without a retry, so the panel must stay busy until the last
    // progress signal of the run has been delivered.
    QVERIFY(f.waitIdle());

    QCOMPARE(f.requests.size(), 1);
    const MessageRequest &r = f.requests.first();
    QCOMPARE(r.icon, QMessageBox::Question);
    QCOMPARE(r.parent, f.panel);
    QCOMPARE(r.title, T("IDS_CORE_PROMPT"));
    QCOMPARE(r.text, T("IDS_STR_DELETE_ITEM"));
    // The buttons are passed as text keys, whereas title and text have already gone through T().
    QCOMPARE(r.button1, QStringLiteral("IDS_CORE_OK"));
    QCOMPARE(r.button2, QStringLiteral("IDS_CORE_CANCEL"));
    QVERIFY(r.button3.isEmpty());
    QCOMPARE(r.flags, Qt::Popup | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);

    QCOMPARE(show.count(), 1);
    QCOMPARE(show.first(), (QList<QVariant>{0, 1, T("IDS_STR_DELETING")}));
    QCOMPARE(pos.count(), 2);
    QCOMPARE(pos.at(0), position(1, true, deleting(1, 1), true));
    QCOMPARE(pos.at(1), kRunEnd);

    QCOMPARE(f.shownIids(), shown.mid(1));
    QVERIFY(!PanelFixture::phoneIids().contains(shown.first()));
    // The new first row becomes current and selected.
    QCOMPARE(f.currentIid(), shown.at(1));
    QCOMPARE(f.selectedIids(), QList<int>{shown.at(1)});
}

void TestDeletion::deleteThreeSecondRefused()
{
    f.addNumbered(5);
    QVERIFY(f.load());
    f.select({1, 2, 3});
    // The 1 lets one call through before the failure: the first and third deletions succeed and
    // only the second is refused, as the progress results below show.
    SimPhone_FailCall("KOVA_CalSrv_Record_Delete", 1, KOVA_ERR_FAILED);
    QSignalSpy show(f.panel, &CCalendarUIList::ShowProgress);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);

    emit f.panel->signalDelCalendar();
    QVERIFY(f.waitIdle());

    QCOMPARE(f.requests.size(), 1);
    QCOMPARE(f.requests.first().text, T("IDS_STR_DELETE_ITEMS"));
    QCOMPARE(show.count(), 1);
    QCOMPARE(show.first(), (QList<QVariant>{0, 3, T("IDS_STR_DELETINGS")}));
    QCOMPARE(pos.count(), 4);
    QCOMPARE(pos.at(0), position(1, true, deleting(1, 3), false));
    // A refused record still advances the count to 2/3 and does not end the run; only its result
    // flag differs.
    QCOMPARE(pos.at(1), position(2, false, deleting(2, 3), false));
    QCOMPARE(pos.at(2), position(3, true, deleting(3, 3), true));
    QCOMPARE(pos.at(3), kRunEnd);

    QCOMPARE(m_results.size(), 3);
    const QList<int> shown = f.shownIids();
    QCOMPARE(shown.size(), 3);
    // Which record came second is read from the collected results, so the test does not depend on
    // the order in which the selected rows are worked through.
    QVERIFY(shown.contains(m_results.at(1).second)); // the refused one stays
    QVERIFY(!shown.contains(m_results.at(0).second));
    QVERIFY(!shown.contains(m_results.at(2).second));
    QCOMPARE(PanelFixture::phoneIids(), QSet<int>(shown.begin(), shown.end()));
    QVERIFY(f.shownInOrder());
    // One row, the current one, is selected.
    QCOMPARE(f.selectedIids(), QList<int>{f.currentIid()});
}

void TestDeletion::cancelledConfirmation()
{
    f.addNumbered(3);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    f.select({0, 2});
    // The box is still asked for, but the answer must stop everything after it: no progress
    // display, no worker run, no call to the phone. setUp() puts the answer back to Ok for the
    // next test.
    f.answer = QMessageBox::Cancel;
    QSignalSpy show(f.panel, &CCalendarUIList::ShowProgress);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);
    SimPhone_ResetCallCounts();

    emit f.panel->signalDelCalendar();
    QVERIFY(f.waitIdle());
    QCOMPARE(f.requests.size(), 1);
    QCOMPARE(show.count(), 0);
    QCOMPARE(pos.count(), 0);
    QVERIFY(!f.panel->IsWorkerBusy());
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Delete"), 0);
    QCOMPARE(f.shownIids(), shown);
}

void TestDeletion::deleteKey_data()
{
    QTest::addColumn<QList<int>>("rows");
    // Number of confirmation boxes the key has to raise; with nothing selected there is nothing to
    // ask about.
    QTest::addColumn<int>("boxes");
    QTest::newRow("nothing selected") << QList<int>{} << 0;
    QTest::newRow("one selected") << QList<int>{1} << 1;
}

void TestDeletion::deleteKey()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, boxes);
    f.addNumbered(3);
    QVERIFY(f.load());
    f.select(rows);
    // Both rows answer Cancel, so the test ends at the box and the worker can be expected idle
    // right after the key click.
    f.answer = QMessageBox::Cancel;
    SimPhone_ResetCallCounts();
    f.view->setFocus();
    QTest::keyClick(f.view, Qt::Key_Delete);
    QCOMPARE(f.requests.size(), boxes);
    QVERIFY(!f.panel->IsWorkerBusy());
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Delete"), 0);
}

void TestDeletion::deleteFromDetailPanel()
{
    f.addNumbered(4);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    // Rows 0 and 1 are selected while row 3 is deleted by its iid. Both must survive, which shows
    // that the request follows the iid and not the selection.
    f.select({0, 1});

    f.panel->onDeleteRecordsByID(99999); // not in the list: nothing happens
    QCOMPARE(f.requests.size(), 0);

    f.panel->onDeleteRecordsByID(shown.at(3));
    QVERIFY(f.waitIdle());
    QCOMPARE(f.requests.size(), 1);
    QCOMPARE(f.requests.first().text, T("IDS_STR_DELETE_ITEM"));
    QCOMPARE(m_results, (QList<QPair<bool, int>>{{true, shown.at(3)}}));
    QCOMPARE(f.shownIids(), shown.mid(0, 3));
    QCOMPARE(PanelFixture::phoneIids(), QSet<int>(shown.begin(), shown.begin() + 3));
}

void TestDeletion::lastVisibleRowDeleted()
{
    f.add({"Alpha", "", 1, ""});
    f.add({"Unique one", "", 2, ""});
    f.add({"Gamma", "", 3, ""});
    QVERIFY(f.load());
    f.search->setText(QStringLiteral("unique"));
    // Checked without a retry, so the filter must already be applied when setText() returns. The
    // lower-case search text finds "Unique one", so case does not count.
    QCOMPARE(f.proxy->rowCount(), 1);
    f.select({0});
    QSignalSpy exist(f.model, &CalendarListModel::signCalendarExist);

    emit f.panel->signalDelCalendar();
    QVERIFY(f.waitIdle());
    QCOMPARE(f.proxy->rowCount(), 0);
    QCOMPARE(f.model->rowCount(), 2);
    QVERIFY(exist.count() >= 1);
    // False although two entries are left in the model: the signal reflects what the search leaves
    // visible, not what the model holds.
    QCOMPARE(exist.last().first().toBool(), false);
    QVERIFY(f.selectedIids().isEmpty());
}

void TestDeletion::stopDuringDeletion()
{
    const QList<int> ids = PanelFixture::addNumbered(50);
    QVERIFY(f.load());
    f.view->selectionModel()->select(QItemSelection(f.proxy->index(0, 0), f.proxy->index(39, 0)),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Slows the phone so that the stop arrives with records still to delete. Set after load(),
    // which keeps the read quick.
    SimPhone_SetLatencyMicros(5000);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);

    emit f.panel->signalDelCalendar();
    // Returns at the first progress signal, which proves that the deletion is running before it is
    // stopped.
    QVERIFY(pos.wait(20000));
    CCalendarUIThread::StopRuningOperation(); // the progress display's cancel
    QVERIFY(f.waitIdle());

    QVERIFY(m_results.size() < 40);
    // How many records go before the stop takes effect varies from run to run, so the expected
    // rest is worked out from the reported results instead of a fixed number.
    QSet<int> expected(ids.begin(), ids.end());
    for (const auto &result : std::as_const(m_results)) {
        // A stop must not show up as failed records; those not reached are simply not reported.
        QVERIFY(result.first);
        expected.remove(result.second);
    }
    const QList<int> shown = f.modelIids();
    QCOMPARE(QSet<int>(shown.begin(), shown.end()), expected);
    QCOMPARE(PanelFixture::phoneIids(), expected);
    // The closing signal has to come after a stop too, not only when all records were handled.
    QCOMPARE(pos.last(), kRunEnd);
}

void TestDeletion::deletionConfirmedDuringRead()
{
    f.addNumbered(5);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    f.select({0, 1});
    // Keeps the read going while the box is answered. The responder calls onMessage before it
    // returns Ok, so the deletion is confirmed when the refresh has already been requested.
    SimPhone_SetLatencyMicros(300);
    // While the box asks, the list is read again (a refresh from elsewhere).
    f.onMessage = [this](const MessageRequest &) { f.panel->RefreshCalendar(); };
    // Both signals write into one log because their relative order matters, which two separate
    // spies would not record.
    QStringList log;
    // Declared after log and therefore destroyed before it, which cuts the connections while the
    // list they write to still exists.
    QObject guard;
    connect(f.model, &CalendarListModel::signRecordsCount, &guard,
            [&log](int total, int found) { log << QStringLiteral("count %1 %2").arg(total).arg(found); });
    connect(f.panel, &CCalendarUIList::ShowProgress, &guard,
            [&log](int, int max, const QString &) { log << QStringLiteral("progress %1").arg(max); });

    emit f.panel->signalDelCalendar();
    QVERIFY(f.waitIdle());

    // Not dropped: it ran after the read had filled the list again.
    QCOMPARE(log.count(QStringLiteral("progress 2")), 1);
    // Needed besides the comparison below: indexOf() gives -1 for an absent entry, and -1 would
    // pass as "earlier".
    QVERIFY(log.indexOf(QStringLiteral("count 5 5")) >= 0);
    QVERIFY(log.indexOf(QStringLiteral("count 5 5")) < log.indexOf(QStringLiteral("progress 2")));
    QCOMPARE(m_results, (QList<QPair<bool, int>>{{true, shown.at(0)}, {true, shown.at(1)}}));
    QCOMPARE(f.shownIids(), shown.mid(2));
    QCOMPARE(PanelFixture::phoneIids(), QSet<int>(shown.begin() + 2, shown.end()));
    // The message may close a little after the worker turns idle, hence the retry.
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
}

void TestDeletion::deletionConfirmedDuringDeletion()
{
    f.addNumbered(10);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    f.select({0, 1, 2});
    SimPhone_SetLatencyMicros(3000);
    QSignalSpy show(f.panel, &CCalendarUIList::ShowProgress);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);

    emit f.panel->signalDelCalendar();
    // Makes sure that the next request really meets a running deletion and is not just a second
    // run after a finished one.
    QVERIFY(f.panel->IsWorkerBusy());
    f.panel->onDeleteRecordsByID(shown.at(9)); // from the detail panel, meanwhile
    QVERIFY(f.waitIdle());

    QCOMPARE(show.count(), 2);
    QCOMPARE(show.at(0), (QList<QVariant>{0, 3, T("IDS_STR_DELETINGS")}));
    QCOMPARE(show.at(1), (QList<QVariant>{0, 1, T("IDS_STR_DELETING")}));
    // Three records and an end signal for the first run, then one record and an end signal for the
    // second. The runs must not be merged or interleaved.
    QCOMPARE(pos.count(), 6);
    QCOMPARE(pos.at(2), position(3, true, deleting(3, 3), true));
    QCOMPARE(pos.at(3), kRunEnd);
    QCOMPARE(pos.at(4), position(1, true, deleting(1, 1), true));
    QCOMPARE(pos.at(5), kRunEnd);
    // Rows 0 to 2 went in the first run and row 9 in the second, which leaves the six rows 3 to 8.
    QCOMPARE(f.shownIids(), shown.mid(3, 6));
    QCOMPARE(PanelFixture::phoneIids(), QSet<int>(shown.begin() + 3, shown.begin() + 9));
}

void TestDeletion::phonePulledOut_data()
{
    QTest::addColumn<bool>("duringDeletion");
    QTest::newRow("during a read") << false;
    QTest::newRow("during a deletion") << true;
}

void TestDeletion::phonePulledOut()
{
    QFETCH(bool, duringDeletion);
    const QList<int> ids = PanelFixture::addNumbered(40);
    QVERIFY(f.load());
    // What the plug-in does on a disconnection.
    QObject plugin;
    QueuedCounter events(CCalendarUILogic::Instance(), &CCalendarUILogic::signalDeviceConnected);
    // The local context object ends this connection with the test; the sender is a shared instance
    // that lives on. The handler also runs on reconnection, where it only makes the list available
    // again.
    connect(CCalendarUILogic::Instance(), &CCalendarUILogic::signalDeviceConnected, &plugin, [this](bool connected) {
        f.panel->SetCalendarListDeviceAvaible(connected);
        if (!connected) {
            f.panel->UpdateList(false);
            CCalendarUIThread::StopRuningOperation();
            f.model->ClearAllCalendar();
        }
    });

    if (duringDeletion) {
        f.view->selectionModel()->select(QItemSelection(f.proxy->index(0, 0), f.proxy->index(29, 0)),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        SimPhone_SetLatencyMicros(3000);
        QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);
        emit f.panel->signalDelCalendar();
        QVERIFY(pos.wait(20000));
    } else {
        SimPhone_SetLatencyMicros(500);
        // This signal comes from the worker's thread, hence the queued counter. It is created
        // before the read starts, so the emission cannot be overlooked.
        QueuedCounter accounts(CCalendarUIThread::GetInstace(), &CCalendarUIThread::signalStartReadAccount);
        f.panel->UpdateList(true);
        QVERIFY(accounts.wait(20000));
    }
    SimPhone_SetConnected(0);
    // wait() starts from the count at its entry, yet a signal emitted during the line above still
    // counts, because queued delivery needs the event loop that wait() runs.
    QVERIFY(events.wait());
    QVERIFY(f.waitIdle());
    QTRY_COMPARE(f.model->rowCount(), 0); // the list empties and stays empty
    QVERIFY(f.waitIdle());
    // Compared again once idle, since rows the worker delivers late would otherwise fill the
    // emptied list again unnoticed.
    QCOMPARE(f.model->rowCount(), 0);
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());

    // Plugged in again: exactly what was not deleted is still there.
    SimPhone_SetLatencyMicros(0);
    SimPhone_SetConnected(1);
    SimPhone_WaitEventsDelivered();
    QSet<int> expected(ids.begin(), ids.end());
    for (const auto &result : std::as_const(m_results)) {
        // Records whose deletion failed because the phone was gone are still stored, so only
        // successful results reduce the expected set.
        if (result.first)
            expected.remove(result.second);
    }
    if (!duringDeletion)
        QVERIFY(m_results.isEmpty());
    QVERIFY(f.load());
    const QList<int> shown = f.modelIids();
    QCOMPARE(QSet<int>(shown.begin(), shown.end()), expected);
    // The set comparison above hides duplicates; equal sizes rule out an entry listed twice.
    QCOMPARE(shown.size(), expected.size());
}

void TestDeletion::manyDeletionsKeepOrderWithoutResort()
{
    const QList<int> ids = PanelFixture::addNumbered(300);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    f.view->selectionModel()->select(QItemSelection(f.proxy->index(0, 0), f.proxy->index(149, 0)),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Each result re-sorts; rows only leave, so the order must not be redone.
    QSignalSpy layouts(f.proxy, &QAbstractItemModel::layoutChanged);

    emit f.panel->signalDelCalendar();
    QVERIFY(f.waitIdle());
    QCOMPARE(m_results.size(), 150);
    // QSortFilterProxyModel emits layoutChanged when it sorts again, so zero means that none of
    // the 150 results caused a sort.
    QCOMPARE(layouts.count(), 0);
    QCOMPARE(f.shownIids(), shown.mid(150));
    // Everything above old row 150 is gone, so it is now the first row and takes over as current.
    QCOMPARE(f.currentIid(), shown.at(150));
    QCOMPARE(f.selectedIids(), QList<int>{shown.at(150)});
    QCOMPARE(SimPhone_RecordCount(), 150);

    // A change that can break the order is still sorted.
    f.panel->SortCalendar(1);
    // Argument 1 reverses the list, bringing the last entry to the top; 0 below restores the order
    // that load() produced.
    QCOMPARE(f.shownIids().first(), shown.last());
    f.panel->SortCalendar(0);
    QCOMPARE(f.shownIids(), shown.mid(150));
}


void TestDeletion::resultsAppliedAsOneBurst_data()
{
    QTest::addColumn<QString>("search");
    // Rows of the model (read order), and whether the phone took each.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<bool>>("taken");
    // Six results but three removals: rows 3 to 5, row 12, and rows 20 and 21.
    QTest::newRow("adjacent and apart") << QString() << QList<int>{3, 4, 5, 12, 20, 21} << QList<bool>(6, true);
    QTest::newRow("last refused") << QString() << QList<int>{8, 2, 15} << QList<bool>{true, true, false};
    QTest::newRow("hidden by the search")
        << QStringLiteral("Entry 1") << QList<int>{0, 11, 12, 25, 13} << QList<bool>(5, true);
    QTest::newRow("the first row") << QString() << QList<int>{0, 29} << QList<bool>{true, true};
}

void TestDeletion::resultsAppliedAsOneBurst()
{
    QFETCH(QString, search);
    QFETCH(QList<int>, rows);
    QFETCH(QList<bool>, taken);
    f.addNumbered(30);
    QVERIFY(f.load());
    if (!search.isEmpty())
        f.search->setText(search);
    // These results are made up without the worker, so the phone keeps all 30 records and only the
    // model, the view and the signals are checked. The iids are looked up before anything is
    // removed, while the row numbers still fit.
    QList<QPair<bool, int>> results;
    for (int i = 0; i < rows.size(); ++i)
        results.append({taken.at(i), f.modelIids().at(rows.at(i))});
    const QList<int> shownBefore = f.shownIids();
    // Calculated on the rows left by the search, because the selection can only move to a row that
    // is shown.
    const int expectedCurrent = neighbourOneByOne(shownBefore, results);
    const QList<int> before = f.modelIids();
    QSet<int> expectedRows(before.begin(), before.end());
    for (const auto &result : std::as_const(results)) {
        if (result.first)
            expectedRows.remove(result.second);
    }
    // Done before the signals are connected, so that what this selection announces is not counted
    // as part of the burst.
    f.select({1, 2});

    QList<int> announced; // what the detail panel is told to show
    QObject guard;
    connect(f.panel, &CCalendarUIList::CalendarDetialChange, &guard, [&] { announced << f.currentIid(); });
    QSignalSpy counts(f.model, &CalendarListModel::signRecordsCount);
    QSignalSpy removals(f.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy deleted(f.panel, &CCalendarUIList::signRecordsDeleted);
    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);
    // The results as the worker's queue delivers them: all there at once.
    for (const auto &result : std::as_const(results))
        f.panel->onDeleteResult(result.first, result.second);
    QCOMPARE(f.model->rowCount(), 30); // nothing applied before the queue is through
    // Progress is still sent once per result, even though the rows are removed together. No
    // closing signal is expected, as no worker run takes place.
    QTRY_COMPARE(pos.count(), results.size());

    const QList<int> left = f.modelIids();
    QCOMPARE(QSet<int>(left.begin(), left.end()), expectedRows);
    QCOMPARE(deleted.count(), 1);
    // Adjacent rows of the model went in one removal.
    QList<int> sorted;
    for (int i = 0; i < rows.size(); ++i) {
        if (taken.at(i))
            sorted << rows.at(i);
    }
    std::sort(sorted.begin(), sorted.end());
    int runs = 0;
    // Counts the starts of unbroken sequences. Rows 0, 11, 12, 25, 13 sort to 0, 11, 12, 13, 25;
    // sequences start at 0, 11 and 25, so three removals are expected.
    for (int i = 0; i < sorted.size(); ++i)
        runs += (i == 0 || sorted.at(i) != sorted.at(i - 1) + 1) ? 1 : 0;
    QCOMPARE(removals.count(), runs);
    // The detail is told only of the record the last result left current
    // (as one result at a time would have); the count is told the final
    // figure only, not once per record.
    QVERIFY(!announced.isEmpty());
    // Compared as a set: the same record may be announced more than once, but no other record in
    // between.
    QCOMPARE(QSet<int>(announced.begin(), announced.end()), QSet<int>{expectedCurrent});
    QVERIFY(counts.count() <= 2);
    for (const QList<QVariant> &count : std::as_const(counts))
        QCOMPARE(count.at(1).toInt(), f.proxy->rowCount());
    QCOMPARE(f.currentIid(), expectedCurrent);
    QCOMPARE(f.selectedIids(), QList<int>{expectedCurrent});
    // The progress signals must keep the order and outcome of the single results, including a
    // refused one.
    for (int i = 0; i < results.size(); ++i)
        QCOMPARE(pos.at(i).at(1).toBool(), results.at(i).first);
    QVERIFY(f.shownInOrder());
}

void TestDeletion::burstsEndAsOneByOne_data()
{
    // Shown rows whose entries go, and where the results are cut into the
    // bursts the panel gets (sizes; the rest is the last burst).
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("bursts");
    QList<int> firstTwenty;
    for (int row = 0; row < 20; ++row)
        firstTwenty << row;
    QTest::newRow("one at a time") << QList<int>{4, 5, 6, 15} << QList<int>{1, 1, 1};
    // Twenty results cut into 7 and the remaining 13; the row below gives 1, 12 and 7.
    QTest::newRow("a block, in two") << firstTwenty << QList<int>{7};
    QTest::newRow("a block, a first small burst") << firstTwenty << QList<int>{1, 12};
    QTest::newRow("apart, in three") << QList<int>{0, 9, 3, 27, 28, 14, 21} << QList<int>{2, 2};
    // The test makes row 10 current, so the first burst already removes the view's current row,
    // and the second has to go on from the row that replaced it.
    QTest::newRow("the current row early") << QList<int>{10, 11, 2, 3} << QList<int>{2};
}

// However the results are cut into bursts, the page ends as it does when
// they come one at a time: the same rows, the same current entry and
// selection, and the view's current row on a row still shown.
void TestDeletion::burstsEndAsOneByOne()
{
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, bursts);
    f.addNumbered(30);
    QVERIFY(f.load());
    const QList<int> shown = f.shownIids();
    QList<QPair<bool, int>> results;
    for (int row : std::as_const(rows))
        results.append({true, shown.at(row)});
    // For rows 4, 5, 6, 15 the first three results each hand over to row 3. Row 15 has by then
    // moved up to index 12, and the one above it is old row 14, the expected end.
    const int expectedCurrent = neighbourOneByOne(shown, results);
    QList<int> expectedShown = shown;
    for (const auto &result : std::as_const(results))
        expectedShown.removeOne(result.second);
    f.select({10, 11});
    // select() leaves the view's current index alone, so it is set here; NoUpdate keeps both
    // selected rows as they are.
    f.view->selectionModel()->setCurrentIndex(f.proxy->index(10, 0), QItemSelectionModel::NoUpdate);

    QSignalSpy pos(f.panel, &CCalendarUIList::SetProgressPossion);
    QSignalSpy applied(f.panel, &CCalendarUIList::signRecordsDeleted);
    QSignalSpy details(f.panel, &CCalendarUIList::CalendarDetialChange);
    int sent = 0;
    for (int size : std::as_const(bursts)) {
        for (int i = 0; i < size && sent < results.size(); ++i, ++sent)
            f.panel->onDeleteResult(results.at(sent).first, results.at(sent).second);
        // Waits until the burst has been applied before the next one is sent; otherwise the queue
        // would join them into one.
        QTRY_COMPARE(pos.count(), sent);
    }
    while (sent < results.size()) {
        f.panel->onDeleteResult(results.at(sent).first, results.at(sent).second);
        ++sent;
    }
    QTRY_COMPARE(pos.count(), results.size());

    QCOMPARE(f.shownIids(), expectedShown);
    QCOMPARE(f.currentIid(), expectedCurrent);
    QCOMPARE(f.selectedIids(), QList<int>{expectedCurrent});
    // The detail is told once per burst, not once more for the selection.
    QVERIFY(applied.count() > 0);
    QCOMPARE(details.count(), applied.count());
    // The view's own current index is separate from the entry the panel reports, and has to be
    // checked for itself after its row was removed.
    const QModelIndex current = f.view->currentIndex();
    QVERIFY(current.isValid());
    QVERIFY(expectedShown.contains(current.data(RecordIIDRole).toInt()));
    QVERIFY(f.shownInOrder());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDeletion)
#include "tst_deletion.moc"
