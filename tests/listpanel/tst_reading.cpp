// Reading from the phone, refresh, search, filters and the current record.

#include "PanelFixture.h"

#include <QLabel>

// QtTest calls init() before and cleanup() after every data row, so no test starts from another's
// list, search or selection. A test puts entries on the simulated phone through f, reads them with
// f.load() or UpdateList(), then compares model, proxy, view and signals. A spy made after load()
// counts later events only; one made before it also sees the clearing at the start.
class TestReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readFillsListInOrder();
    void emptyPhone();
    void failedRead_data();
    void failedRead();
    void refreshKeepsSearch();
    void searchEveryKeystroke();
    void filters_data();
    void filters();
    void saveMakesRowCurrent_data();
    void saveMakesRowCurrent();
    void twoSelectedRows();
    void clickOnSelectedRowAnnouncesAgain();
    void readRequestedWhileReading_data();
    void readRequestedWhileReading();
    void destroyedWhileReading_data();
    void destroyedWhileReading();
    void widgetTreeAndNames();

private:
    // One fixture object serves the whole suite, so whatever it holds between rows has to be
    // renewed by setUp() and tearDown().
    PanelFixture f;
};

// A failed check here keeps the row's body from running, so the tests can use f's pointers without
// testing them.
void TestReading::init()
{
    QVERIFY(f.setUp());
}

// Runs even when a failed check made the test body return early, so the worker and the handles are
// checked after failing rows as well.
void TestReading::cleanup()
{
    QVERIFY2(f.tearDown(), "worker still busy or SDK handles left open");
}

void TestReading::readFillsListInOrder()
{
    f.addNumbered(5);
    QSignalSpy exist(f.model, &CalendarListModel::signCalendarExist);
    QSignalSpy detail(f.panel, &CCalendarUIList::CalendarDetialChange);
    QSignalSpy editDelete(f.panel, &CCalendarUIList::signEditDeleteCalendar);
    QSignalSpy progress(f.panel, &CCalendarUIList::SetProgressPossion);
    QSignalSpy threadFinish(f.panel, &CCalendarUIList::signOnCalendarThreadFinish);
    // Earlier rows of the same process may have opened busy boxes, so the test compares the
    // difference and not the total.
    const int busyBefore = CommonUtils::BusyMessageCount();

    // UpdateList() returns before the records are in the model. The checks up to waitIdle() see
    // the started run, those after it the finished one.
    f.panel->UpdateList(true);
    // At once: the list is empty, the busy box shows the animation, the search
    // box takes no focus.
    QCOMPARE(f.model->rowCount(), 0);
    // The one announcement so far comes from emptying the list and says false. The batch adds a
    // true later, which is why last() is checked further down.
    QCOMPARE(exist.count(), 1);
    QCOMPARE(exist.first().first().toBool(), false);
    QTRY_VERIFY(CommonUtils::IsBusyMessageShown());
    QCOMPARE(CommonUtils::BusyMessageText(), T("IDS_CORE_REFRESH_TEXT"));
    QVERIFY2(f.panel->findChild<QWidget *>(QStringLiteral("Core_BusyMessage_Image")),
             "refresh animation not found or not readable");
    QCOMPARE(f.search->focusPolicy(), Qt::NoFocus);

    // Runs the event loop until the worker is done and its results are delivered; the comparisons
    // below depend on both.
    QVERIFY(f.waitIdle());
    QCOMPARE(f.shownTitles(), (QStringList{"Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5"}));
    QCOMPARE(exist.last().first().toBool(), true);
    // The first shown record is announced and editable.
    QVERIFY(detail.count() >= 1);
    QCOMPARE(f.currentIid(), f.shownIids().first());
    QCOMPARE(editDelete.last().first().toBool(), true);
    QCOMPARE(threadFinish.count(), 1);
    // The run ends with the closing progress call, busy box closed, search usable.
    QCOMPARE(progress.count(), 1);
    // All four arguments are compared as one list, so a change in any of them fails here.
    QCOMPARE(progress.first(), (QList<QVariant>{-1, false, QString(), true}));
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
    QCOMPARE(CommonUtils::BusyMessageCount(), busyBefore + 1);
    QCOMPARE(f.search->focusPolicy(), Qt::StrongFocus);
    // No message was put to the user during a read that went well.
    QCOMPARE(f.requests.size(), 0);
}

// With no entry on the phone the run must still end properly: the list stays empty, the busy box
// closes and no warning appears.
void TestReading::emptyPhone()
{
    QSignalSpy counts(f.model, &CalendarListModel::signRecordsCount);
    QSignalSpy exist(f.model, &CalendarListModel::signCalendarExist);
    QVERIFY(f.load());
    QCOMPARE(f.model->rowCount(), 0);
    // The clearing at the start told that nothing exists; no batch followed.
    QCOMPARE(exist.count(), 1);
    QCOMPARE(exist.first().first().toBool(), false);
    // The two numbers are the rows in the model and the rows the proxy lets through, here 0 and 0.
    QCOMPARE(counts.first(), (QList<QVariant>{0, 0}));
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
    QCOMPARE(f.requests.size(), 0);
}

void TestReading::failedRead_data()
{
    QTest::addColumn<QByteArray>("call");
    // The number of message requests expected, 1 or 0; failedRead() also uses it to decide whether
    // to check the message itself.
    QTest::addColumn<int>("warnings");
    // The store refuses its record set: the user is told once.
    QTest::newRow("record set refused") << QByteArray("KOVA_CalSrv_RecordSet_Get") << 1;
    // Iteration cannot start: the list stays empty, no warning.
    QTest::newRow("move first refused") << QByteArray("KOVA_CalSrv_RecordSet_MoveFirst") << 0;
}

void TestReading::failedRead()
{
    QFETCH(QByteArray, call);
    QFETCH(int, warnings);
    f.addNumbered(3);
    // The test never lifts this failure. The second load() at the end expects all 3 records, so it
    // relies on the failure being used up by the first read.
    SimPhone_FailCall(call.constData(), 0, KOVA_ERR_STORE);
    // load() is expected to succeed although the read fails: it stands for a run that came to its
    // end, not for records received.
    QVERIFY(f.load());
    QCOMPARE(f.model->rowCount(), 0);
    QCOMPARE(f.requests.size(), warnings);
    if (warnings) {
        const MessageRequest &r = f.requests.first();
        QCOMPARE(r.icon, QMessageBox::Warning);
        QCOMPARE(r.parent, f.panel);
        QCOMPARE(r.title, T("IDS_CORE_PROMPT"));
        QCOMPARE(r.text, T("IDS_CORE_REFRESH_FAIL"));
        // Title and text are expected translated, through T(), but the button is expected as its
        // bare text id.
        QCOMPARE(r.button1, QStringLiteral("IDS_CORE_OK"));
        QVERIFY(r.button2.isEmpty());
        QCOMPARE(r.flags, Qt::Popup | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    }
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
    QCOMPARE(f.search->focusPolicy(), Qt::StrongFocus);
    // Nothing is retried, and the next refresh reads normally.
    QVERIFY(f.load());
    QCOMPARE(f.model->rowCount(), 3);
}

// A refresh replaces the rows but must leave the search text and its effect in place. The match
// ignores case, and the number in each entry sets its place: 2, 3 and 5 give Board MEETING, Team
// meeting, Meeting notes, while Dentist with 1 is filtered out.
void TestReading::refreshKeepsSearch()
{
    f.add({"Team meeting", "Room 1", 3, ""});
    f.add({"Dentist", "Main street", 1, ""});
    f.add({"Board MEETING", "", 2, ""});
    QVERIFY(f.load());
    f.search->setText(QStringLiteral("meeting"));
    QCOMPARE(f.shownTitles(), (QStringList{"Board MEETING", "Team meeting"}));

    f.add({"Meeting notes", "", 5, ""});
    f.panel->RefreshCalendar();
    QVERIFY(f.waitIdle());
    QCOMPARE(f.search->text(), QStringLiteral("meeting"));
    // The model holds all 4 entries while the proxy shows 3, because the search hides rows and
    // does not remove them.
    QCOMPARE(f.model->rowCount(), 4);
    QCOMPARE(f.shownTitles(), (QStringList{"Board MEETING", "Team meeting", "Meeting notes"}));
    QCOMPARE(f.currentIid(), f.shownIids().first());
}

void TestReading::searchEveryKeystroke()
{
    f.add({"Lunch", "Cafe", 2, ""});
    f.add({"Launch party", "Roof", 3, ""});
    f.add({"Call bank", "", 1, ""});
    QVERIFY(f.load());
    QSignalSpy counts(f.model, &CalendarListModel::signRecordsCount);
    QSignalSpy editDelete(f.panel, &CCalendarUIList::signEditDeleteCalendar);

    struct Step
    {
        QString text;
        int found;
        QString first;
    };
    // "L" is found in all three titles, also inside "Call", and Call bank comes first because its
    // number is 1. "La" leaves Launch party and "Lax" nothing; going back to "La" and "" must
    // bring rows back. "cafe roof" finds an entry if either word matches, and looks at the place
    // too: Lunch by Cafe, Launch party by Roof. No step repeats the text before it, as each must
    // cause a search.
    const QList<Step> steps = {{"L", 3, "Call bank"},     {"La", 1, "Launch party"}, {"Lax", 0, ""},
                               {"La", 1, "Launch party"}, {"", 3, "Call bank"},      {"cafe roof", 2, "Lunch"}};
    for (const Step &step : steps) {
        // Cleared for each step, so that the counts of exactly 1 below belong to this keystroke
        // alone.
        counts.clear();
        editDelete.clear();
        f.search->setText(step.text); // each change is one keystroke's search
        QCOMPARE(counts.count(), 1);
        // The first number stays 3 in every step, since searching does not change the model; only
        // the second follows the search.
        QCOMPARE(counts.first(), (QList<QVariant>{3, step.found}));
        QCOMPARE(f.proxy->rowCount(), step.found);
        QCOMPARE(editDelete.count(), 1);
        QCOMPARE(editDelete.first().first().toBool(), step.found > 0);
        if (step.found > 0) {
            QCOMPARE(f.shownTitles().first(), step.first);
            QCOMPARE(f.currentIid(), f.shownIids().first());
        } else {
            QCOMPARE(f.currentIid(), -1); // the detail is cleared
        }
    }
}

void TestReading::filters_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("shown");
    // The order expected without a filter: the entries are added with -3, -1, 2 and 4 for Done a,
    // Done b, Pending a and Pending b. Negative ones count as done, positive ones as pending.
    const QStringList all{"Done a", "Done b", "Pending a", "Pending b"};
    QTest::newRow("all") << 0 << "" << all;
    QTest::newRow("pending") << 1 << "" << QStringList{"Pending a", "Pending b"};
    QTest::newRow("done") << 2 << "" << QStringList{"Done a", "Done b"};
    // A type other than 1 and 2 must not hide anything.
    QTest::newRow("other type is all") << 7 << "" << all;
    QTest::newRow("account") << 0 << "a@example.com" << QStringList{"Done a", "Pending a"};
    QTest::newRow("account and pending") << 1 << "b@example.com" << QStringList{"Pending b"};
    QTest::newRow("empty account is all accounts") << 0 << "" << all;
}

void TestReading::filters()
{
    QFETCH(int, recordType);
    QFETCH(QString, account);
    QFETCH(QStringList, shown);
    f.add({"Pending b", "", 4, "b@example.com"});
    f.add({"Done a", "", -3, "a@example.com"});
    f.add({"Pending a", "", 2, "a@example.com"});
    f.add({"Done b", "", -1, "b@example.com"});
    QVERIFY(f.load());
    // Narrow first, so that the choice below lets rows in again.
    f.panel->SetRecortType(recordType == 1 ? 2 : 1);
    // No entry has this account, so nothing is shown whatever the type. The type set before
    // differs from the tested one in every row, so both setters below have to make a real change.
    f.panel->SetAccountInformation(QStringLiteral("nobody"));
    QCOMPARE(f.proxy->rowCount(), 0);

    QSignalSpy counts(f.model, &CalendarListModel::signRecordsCount);
    f.panel->SetRecortType(recordType);
    f.panel->SetAccountInformation(account);
    QCOMPARE(f.shownTitles(), shown);
    QVERIFY(f.shownInOrder());
    // Only the last report counts: after the type alone is set, the account "nobody" still hides
    // every row. The total stays 4 and the second number is what both filters let through
    // together.
    QCOMPARE(counts.last(), (QList<QVariant>{4, int(shown.size())}));
    QCOMPARE(f.currentIid(), f.shownIids().first());
}

void TestReading::saveMakesRowCurrent_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<bool>("savedIsCurrent");
    QTest::newRow("no filter") << "" << true;
    QTest::newRow("search the saved record does not match") << "Entry" << false;
    QTest::newRow("search the saved record matches") << "Saved" << true;
}

void TestReading::saveMakesRowCurrent()
{
    QFETCH(QString, searchText);
    QFETCH(bool, savedIsCurrent);
    f.addNumbered(4);
    QVERIFY(f.load());
    f.search->setText(searchText);
    // Another row is selected before the save, so the saved record can become current only through
    // the save. With the search "Saved" no entry is shown yet at this point.
    f.select({2});
    QSignalSpy detail(f.panel, &CCalendarUIList::CalendarDetialChange);

    // What the detail panel does after the phone stored a new entry.
    const int id = PanelFixture::add({"Saved record", "", 10, ""});
    CalendarRecord saved;
    saved.iid = id;
    CalendarRecordDetail title;
    title.name = QStringLiteral("title");
    title.values = {QStringLiteral("Saved record")};
    CalendarRecordDetail end;
    // The end text is made from the same 10 as the phone's entry, so the added row sorts where a
    // read would place it.
    end.name = QStringLiteral("endtime");
    end.values = {endText(10)};
    saved.details = {title, end};
    // The record goes straight into the model without a new read, so the change of current row has
    // to come from the insertion.
    f.model->AddRecord(saved, -1, true);

    QVERIFY(detail.count() >= 1);
    QVERIFY(f.shownInOrder());
    if (savedIsCurrent) {
        QCOMPARE(f.currentIid(), id);
        QCOMPARE(f.selectedIids(), QList<int>{id});
        // Without a search the four numbered entries come first, so the new row has index 4. With
        // "Saved" it is the only row and has index 0.
        QCOMPARE(f.shownIids().indexOf(id), searchText.isEmpty() ? 4 : 0);
    } else {
        QVERIFY(!f.shownIids().contains(id));
        QCOMPARE(f.currentIid(), f.shownIids().first());
        // The selection never holds a row of another record.
        QVERIFY(!f.selectedIids().contains(id));
    }
}

void TestReading::twoSelectedRows()
{
    f.addNumbered(4);
    QVERIFY(f.load());
    QSignalSpy count(f.panel, &CCalendarUIList::signalsSelectCount);
    QSignalSpy editDelete(f.panel, &CCalendarUIList::signEditDeleteCalendar);
    QSignalSpy detail(f.panel, &CCalendarUIList::CalendarDetialChange);
    // Kept from before the selection changes, so that the expected ids do not depend on what the
    // panel does next.
    const QList<int> shown = f.shownIids();

    // With two rows selected the detail stays with the upper one, row 1, but editing is off
    // because it needs exactly one row.
    f.select({1, 3});
    QCOMPARE(count.last().first().toInt(), 2);
    QCOMPARE(editDelete.last().first().toBool(), false);
    QCOMPARE(f.currentIid(), shown.at(1));
    QVERIFY(detail.count() >= 1);

    // Taking row 1 out leaves row 3 as the only selected one, so the current record must move
    // there and editing comes back.
    f.view->selectionModel()->select(f.proxy->index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QCOMPARE(count.last().first().toInt(), 1);
    QCOMPARE(editDelete.last().first().toBool(), true);
    QCOMPARE(f.currentIid(), shown.at(3));

    f.view->selectionModel()->clearSelection();
    QCOMPARE(count.last().first().toInt(), 0);
    QCOMPARE(editDelete.last().first().toBool(), false);
}

// The first click changes the selection, the second does not. The announcement therefore has two
// sources, and the exact counts 1 and 2 show that a single click never triggers both.
void TestReading::clickOnSelectedRowAnnouncesAgain()
{
    f.addNumbered(3);
    QVERIFY(f.load());
    QSignalSpy detail(f.panel, &CCalendarUIList::CalendarDetialChange);
    const QRect row = f.view->visualRect(f.proxy->index(1, 0));
    QVERIFY(row.isValid());
    const QPoint inRow(row.left() + 60, row.center().y()); // off the check-box strip

    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, inRow);
    QCOMPARE(detail.count(), 1); // the selection changed: announced once
    QCOMPARE(f.currentIid(), f.shownIids().at(1));

    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, inRow);
    QCOMPARE(detail.count(), 2); // same row again: announced by the click
    // The second click must leave the row selected and not toggle it off.
    QCOMPARE(f.selectedIids(), QList<int>{f.shownIids().at(1)});
}

void TestReading::readRequestedWhileReading_data()
{
    QTest::addColumn<int>("moment");
    QTest::newRow("right after the start") << 0;
    QTest::newRow("while reading the records") << 1;
    QTest::newRow("batch and finish still queued") << 2;
    // Also the run the refresh may start gets to its end before anything
    // of the first is delivered.
    QTest::newRow("both runs done before delivery") << 3;
}

// A refresh comes at four different moments of a running read. Whatever the timing, the final list
// must be one complete copy of the store, and the busy box and search box must return to their
// idle state.
void TestReading::readRequestedWhileReading()
{
    QFETCH(int, moment);
    const int n = 60;
    const QList<int> ids = PanelFixture::addNumbered(n);
    // Every total the model reports while rows exist must be the whole store:
    // never a partial batch, never two batches in one list.
    QList<int> totals;
    // Context object of the connection. It is declared after totals and so destroyed before it,
    // which disconnects the lambda before the list it writes to is gone, also when a check returns
    // early.
    QObject guard;
    connect(f.model, &CalendarListModel::signRecordsCount, &guard, [&totals](int total, int) { totals.append(total); });
    // The panel uses the same worker object, so waiting on it here waits for the panel's own run.
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    QueuedCounter accounts(worker, &CCalendarUIThread::signalStartReadAccount);
    // The slower 200 microseconds per call keep the 60 records from being read before the refresh
    // arrives in the middle of the run.
    SimPhone_SetLatencyMicros(moment == 1 ? 200 : 20);

    f.panel->UpdateList(true);
    if (moment == 1)
        QVERIFY(accounts.wait(10000)); // the read has begun, records still ahead
    if (moment >= 2)
        QVERIFY(worker->WaitOperation(30000)); // the thread is done; nothing of it delivered yet
    // For moments 2 and 3 the test has only blocked in WaitOperation() without running the event
    // loop, so the first run's queued signals are still undelivered when this call is made.
    f.panel->RefreshCalendar();
    if (moment == 3)
        QVERIFY(worker->WaitOperation(30000));
    QVERIFY(f.waitIdle());

    QCOMPARE(f.model->rowCount(), n);
    const QList<int> shown = f.modelIids();
    // Together with the row count of 60 this shows that every id is there exactly once: a
    // duplicate would leave the set too small.
    QCOMPARE(QSet<int>(shown.begin(), shown.end()), QSet<int>(ids.begin(), ids.end()));
    for (int total : totals)
        QVERIFY2(total == 0 || total == n, qPrintable(QStringLiteral("list held %1 rows").arg(total)));
    QTRY_VERIFY(!CommonUtils::IsBusyMessageShown());
    QCOMPARE(f.search->focusPolicy(), Qt::StrongFocus);
}

void TestReading::destroyedWhileReading_data()
{
    QTest::addColumn<bool>("batchQueued");
    QTest::newRow("while the worker reads") << false;
    QTest::newRow("with the batch still queued") << true;
}

void TestReading::destroyedWhileReading()
{
    QFETCH(bool, batchQueued);
    PanelFixture::addNumbered(40);
    // Without latency the worker can finish with its batch undelivered; with 200 microseconds it
    // is still reading the 40 entries when the page is deleted.
    SimPhone_SetLatencyMicros(batchQueued ? 0 : 200);
    f.panel->UpdateList(true);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    // A quick read may be over already; its results are still queued.
    if (batchQueued)
        QVERIFY(worker->WaitOperation(30000));
    else
        QVERIFY(worker->IsOperationRunning());
    delete f.page; // the panel stops and releases the worker
    // Both pointers are cleared so that tearDown() does not meet objects that went with the page.
    f.page = nullptr;
    f.panel = nullptr;
    // Checked at once and not with QTRY, so the deletion itself must have waited for the worker
    // thread to end.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QVERIFY(!CommonUtils::IsBusyMessageShown());
    // A new panel reads normally.
    SimPhone_SetLatencyMicros(0);
    // The fixture is closed and set up again by hand in the middle of the test; cleanup() later
    // closes this second panel.
    QVERIFY(f.tearDown());
    QVERIFY(f.setUp());
    PanelFixture::addNumbered(3);
    QVERIFY(f.load());
    QCOMPARE(f.model->rowCount(), 3);
}

void TestReading::widgetTreeAndNames()
{
    // The host's skin and the page find these by name.
    QCOMPARE(f.view->objectName(), QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList"));
    QCOMPARE(f.proxy->objectName(), QStringLiteral("CalendarUIPlugin_CalendarUIList_ModelCalendar"));
    auto *frame = f.panel->findChild<QFrame *>(QStringLiteral("CalendarUIPlugin_CalendarUIList_WidgetCalendarList"));
    QVERIFY(frame);
    QCOMPARE(f.view->parentWidget(), frame);
    auto *layout = qobject_cast<QVBoxLayout *>(f.panel->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("CalendarUIPlugin_CalendarUIList_LayoutMainFrame"));
    // The content panel's bar above the list.
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), f.bar);
    QCOMPARE(layout->itemAt(1)->widget(), frame);
    // The view reads from the proxy and the proxy from the model. The other tests rely on this
    // chain when they compare shown rows with all rows.
    QCOMPARE(f.view->model(), f.proxy);
    QCOMPARE(f.proxy->sourceModel(), f.model);
    QVERIFY(f.view->isHeaderHidden());
    QCOMPARE(f.view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Setting the language must also reach the label inside the search box, which is looked up by
    // name.
    f.panel->SetLanguage();
    QCOMPARE(f.search->findChild<QLabel *>(QStringLiteral("CalendarUIPlugin_SearchTextLabel"))->toolTip(),
             T("IDS_CORE_SEARCH"));
}

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
