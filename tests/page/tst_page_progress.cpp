// Progress through the host's status bar and window grey-out, and the page's
// answer to the phone coming and going.

#include "PageHost.h"

#include "Change.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {
// Stored as int, the type in which a model's data function takes its role.
constexpr int kCheckStateRole = Qt::CheckStateRole;

// Reads the counter of the one shared mediator: 0 means the window is free, 1 that a progress
// holds it grey. As it outlives each page, a lock that is not given back would carry over into the
// next test.
int lockDepth()
{
    return GrayWindowAndProgessBarMeditor::GetInstace()->LockDepth();
}

// n entries "Entry 1".."Entry n"; odd ones still to come, even ones past.
void seed(int n)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= n; ++i) {
        const QDateTime start = now.addDays(i % 2 ? i : -i);
        Phone::add({QStringLiteral("Entry %1").arg(i), QStringLiteral("Room %1").arg(i), QStringLiteral("Phone"), start,
                    start.addSecs(3600)});
    }
}
} // namespace

// Covers two paths. Progress goes from the worker's reports through ShowProgress and
// SetProgressPosition to the host's bar and the window lock. Phone events go through
// onDeviceConnected to the toolbar and the list. Some tests drive the real worker, others call the
// private slots by name to fix the exact order of reports.
class PageProgressTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { Phone::open(); }
    void cleanup()
    {
        // Also needed when a test fails after slowing the phone down, or the tests that follow
        // would run slowly too.
        SimPhone_SetLatencyMicros(0);
        Phone::close();
        // Checked after each test, so a lock left behind is blamed on the test that left it.
        QCOMPARE(lockDepth(), 0);
    }

    void deletionDrivesTheStatusBar_data();
    void deletionDrivesTheStatusBar();
    void cancelStopsARunningDeletion();
    void positionMinusOneChangesOnlyTheText();
    void reportsInOneGoReachTheBarOnce_data();
    void reportsInOneGoReachTheBarOnce();
    void withoutStatusBarThePageStillDeletes();
    void disconnectionEmptiesTheListOnceAfterAConnection();
    void toolbarFollowsDeviceAndSelection();
    void eventWhileHiddenWaitsForTheNextShow();
};

// One entry gets the singular texts and a false flag, several get the plural texts and a true one.
// The flag is what the bar must receive when it is shown.
void PageProgressTest::deletionDrivesTheStatusBar_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("progressText");
    QTest::newRow("one") << 1 << false << T("IDS_STR_DELETE_ITEM") << T("IDS_STR_DELETING");
    QTest::newRow("five") << 5 << true << T("IDS_STR_DELETE_ITEMS") << T("IDS_STR_DELETINGS");
}

// Follows one deletion from the selection through the question and the progress to the closed bar,
// then compares the list with the phone. The order of checks matches the order in which the page
// does these things.
void PageProgressTest::deletionDrivesTheStatusBar()
{
    QFETCH(int, count);
    QFETCH(bool, counted);
    QFETCH(QString, question);
    QFETCH(QString, progressText);
    seed(6);
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(6));
    // Drops what loading may have sent to the bar, so that everything counted below belongs to the
    // deletion.
    host.statusBar.calls.clear();

    const QStringList doomed = host.shownTitles().mid(0, count);
    host.selectTitles(doomed);
    QTRY_COMPARE(host.view()->selectionModel()->selectedRows().size(), count);
    QPushButton *remove = host.button("CalendarUIPlugin_ButtonCalendarDelete");
    QVERIFY(remove->isEnabled());

    QList<int> depthsDuringProgress;
    // Notes the lock depth at the moment of each position report, since by the end of the run the
    // lock is gone again.
    host.statusBar.onValue = [&](int) { depthsDuringProgress << lockDepth(); };
    // The load has already ended a run, so the wait is for one more than the current number.
    const int runs = host.runsEnded();
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(host.waitRunsEnded(runs + 1));

    QCOMPARE(host.messages.size(), 1);
    QCOMPARE(host.messages.first().icon, QMessageBox::Question);
    QCOMPARE(host.messages.first().text, question);

    const QList<FakeStatusBar::Call> shows = host.statusBar.of(QStringLiteral("show"));
    QCOMPARE(shows.size(), 1);
    QCOMPARE(shows.first().a, 0);
    // The range runs from 0 to the number of entries, so the final position equals the upper end.
    QCOMPARE(shows.first().b, count);
    QCOMPARE(shows.first().text, progressText);
    QCOMPARE(shows.first().flag, counted);
    QCOMPARE(shows.first().reserved, 0);
    // The bar must also have been handed a cancel callback; cancelStopsARunningDeletion calls it.
    QVERIFY(host.statusBar.cancel);

    QList<int> positions;
    for (const FakeStatusBar::Call &call : host.statusBar.of(QStringLiteral("value"))) {
        positions << call.a;
    }
    // Reports that come in one go reach the bar once, the latest of them.
    QVERIFY(!positions.isEmpty());
    // Looks for a neighbouring pair where the first is not smaller than the second and expects
    // none. So 1, 3, 5 passes, as reports may be skipped, but 2, 2 or 3, 2 fails.
    QVERIFY(std::adjacent_find(positions.cbegin(), positions.cend(), std::greater_equal<int>()) == positions.cend());
    QCOMPARE(positions.last(), count);
    // Exactly one lock during every report: as many ones as there were positions.
    QCOMPARE(depthsDuringProgress, QList<int>(positions.size(), 1));
    // The counter is added after two spaces, for example "  5/5" for five entries. A single entry
    // gets "  1/1" as well, although its flag is false.
    const QString lastText = progressText + QStringLiteral("  %1/%2").arg(count).arg(count);
    QVERIFY(!host.statusBar.of(QStringLiteral("text")).isEmpty());
    QVERIFY(std::any_of(host.statusBar.calls.cbegin(), host.statusBar.calls.cend(), [&](const FakeStatusBar::Call &c) {
        return c.op == QLatin1String("text") && c.text == lastText;
    }));
    const QList<FakeStatusBar::Call> closes = host.statusBar.of(QStringLiteral("close"));
    QVERIFY(!closes.isEmpty());
    // More than one close is allowed, because both the last item and the end of the run may finish
    // the progress. Each must carry the same arguments.
    for (const FakeStatusBar::Call &close : closes) {
        QCOMPARE(close.a, 0);
        QCOMPARE(close.b, 1);
        QCOMPARE(close.text, QStringLiteral("|"));
        QCOMPARE(close.reserved, 0);
    }
    QCOMPARE(lockDepth(), 0);

    QCOMPARE(host.rows()->rowCount(), 6 - count);
    const QStringList left = Phone::titles();
    // The list could look right while the phone still holds the entries, so the phone is asked
    // separately.
    QCOMPARE(left.size(), 6 - count);
    for (const QString &title : doomed) {
        QVERIFY2(!left.contains(title), qPrintable(title));
    }
    // Keys are usable again: the Delete key asks to delete (and is told no).
    host.answer = [](const MessageRequest &) { return int(QMessageBox::Cancel); };
    host.selectTitles({host.shownTitles().first()});
    QTest::keyClick(host.view(), Qt::Key_Delete);
    QTRY_COMPARE(host.messages.size(), 2);
    QCOMPARE(host.messages.last().text, T("IDS_STR_DELETE_ITEM"));
    QCOMPARE(host.rows()->rowCount(), 6 - count);
}

// Cancels from inside the first progress report, while the worker is busy. The run still has to
// end in the normal way, with the lock released and the bar closed.
void PageProgressTest::cancelStopsARunningDeletion()
{
    seed(40);
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(40));

    QTest::mouseClick(host.find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")), Qt::LeftButton);
    QTRY_COMPARE(host.view()->selectionModel()->selectedRows().size(), 40);
    // 20 milliseconds of delay, set after the load, leave the cancel time to take effect before
    // all 40 entries are gone.
    SimPhone_SetLatencyMicros(20000);
    // The user presses the status bar's cancel button once it shows the first entries gone.
    bool pressed = false;
    host.statusBar.onValue = [&](int) {
        // exchange returns the old value, so the first report presses cancel and the later ones do
        // nothing.
        if (!std::exchange(pressed, true)) {
            QCOMPARE(host.statusBar.cancel(), 0);
        }
    };
    const int runs = host.runsEnded();
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
    // A longer limit than the default wait, because the run is slowed down on purpose.
    QVERIFY(host.waitRunsEnded(runs + 1, 60000));
    SimPhone_SetLatencyMicros(0);

    const int shown = host.rows()->rowCount();
    // Between 1 and 38 left: at least two entries were deleted and at least one was spared.
    QVERIFY2(shown > 0 && shown < 39, qPrintable(QString::number(shown)));
    // What the list shows is what the phone holds.
    QCOMPARE(SimPhone_RecordCount(), shown);
    QCOMPARE(lockDepth(), 0);
    QVERIFY(!host.statusBar.of(QStringLiteral("close")).isEmpty());
}

// Position -1 leaves the bar's value alone, and the finished flag closes the bar and gives back
// the lock if one is held. The slots are private, so they are called by name; as they run in this
// thread, the lock depth can be checked straight after each call.
void PageProgressTest::positionMinusOneChangesOnlyTheText()
{
    PageHost host;
    QVERIFY(host.init());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("unlock")));

    // A finishing report without a start: nothing to give back, no warning.
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "SetProgressPosition", Q_ARG(int, -1), Q_ARG(bool, false),
                                      Q_ARG(QString, QString()), Q_ARG(bool, true)));
    QCOMPARE(lockDepth(), 0);
    QCOMPARE(host.statusBar.of(QStringLiteral("close")).size(), 1);

    QVERIFY(QMetaObject::invokeMethod(host.plugin, "ShowProgress", Q_ARG(int, 0), Q_ARG(int, 3),
                                      Q_ARG(QString, QStringLiteral("Working"))));
    QCOMPARE(lockDepth(), 1);
    // A progress that starts over does not grey the window twice.
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "ShowProgress", Q_ARG(int, 0), Q_ARG(int, 3),
                                      Q_ARG(QString, QStringLiteral("Working"))));
    QCOMPARE(lockDepth(), 1);
    // Later counts start from zero here, so the first close above is not among them.
    host.statusBar.calls.clear();

    QVERIFY(QMetaObject::invokeMethod(host.plugin, "SetProgressPosition", Q_ARG(int, -1), Q_ARG(bool, true),
                                      Q_ARG(QString, QStringLiteral("only the text")), Q_ARG(bool, false)));
    // Reports are passed on to the bar later than the call itself, hence the waiting. A single
    // call of kind "text" shows that no value was sent with -1.
    QTRY_COMPARE(host.statusBar.calls.size(), 1);
    QCOMPARE(host.statusBar.calls.first().op, QStringLiteral("text"));
    QCOMPARE(host.statusBar.calls.first().text, QStringLiteral("only the text"));

    QVERIFY(QMetaObject::invokeMethod(host.plugin, "SetProgressPosition", Q_ARG(int, 2), Q_ARG(bool, true),
                                      Q_ARG(QString, QStringLiteral("two")), Q_ARG(bool, false)));
    // The earlier text plus a value and a text for this report make three, with the value sent
    // before its text.
    QTRY_COMPARE(host.statusBar.calls.size(), 3);
    QCOMPARE(host.statusBar.calls.at(1).op, QStringLiteral("value"));
    QCOMPARE(host.statusBar.calls.at(1).a, 2);

    // The last item and the run's own end both finish: one lock, one release.
    for (int i = 0; i < 2; ++i) {
        // First round: position 3 and finished. Second round: -1 and finished. The depth must stay
        // at 0 after the second instead of going below, while each round closes the bar, which
        // gives the two closes counted below.
        QVERIFY(QMetaObject::invokeMethod(host.plugin, "SetProgressPosition", Q_ARG(int, i ? -1 : 3),
                                          Q_ARG(bool, i == 0), Q_ARG(QString, QString()), Q_ARG(bool, true)));
        QCOMPARE(lockDepth(), 0);
    }
    QCOMPARE(host.statusBar.of(QStringLiteral("close")).size(), 2);
}

void PageProgressTest::reportsInOneGoReachTheBarOnce_data()
{
    // What follows fifty reports of a run within the same pass of the event loop.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("depth");
    // Only the last of the fifty survives. When the run ends in the same go, 60 replaces 50 and
    // must reach the bar before the close. When a new progress begins, the waiting 50 is dropped,
    // and as -1 carries no position no value is sent. The depth is 1 where a progress is still
    // open.
    QTest::newRow("the run goes on") << "nothing" << QStringList{"value 50", "text item 50"} << 1;
    QTest::newRow("the run ends in the same go") << "end" << QStringList{"value 60", "text item 60", "close |"} << 0;
    QTest::newRow("a new progress, a text only") << "new progress" << QStringList{"show Again", "text item -1"} << 1;
}

void PageProgressTest::reportsInOneGoReachTheBarOnce()
{
    QFETCH(QString, then);
    QFETCH(QStringList, expected);
    QFETCH(int, depth);
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "ShowProgress", Q_ARG(int, 0), Q_ARG(int, 60),
                                      Q_ARG(QString, QStringLiteral("Working"))));
    // Removes the first progress's own show call, which the expected lists do not contain.
    host.statusBar.calls.clear();
    auto report = [&](int position, bool finished) {
        QVERIFY(QMetaObject::invokeMethod(
            host.plugin, "SetProgressPosition", Q_ARG(int, position), Q_ARG(bool, position % 7 != 0),
            Q_ARG(QString, QStringLiteral("item %1").arg(position)), Q_ARG(bool, finished)));
    };
    // No events are processed inside this loop, so all fifty reports are waiting when the next
    // step is taken.
    for (int position = 1; position <= 50; ++position)
        report(position, false);
    if (then == QLatin1String("end")) {
        report(60, true);
    } else if (then == QLatin1String("new progress")) {
        QVERIFY(QMetaObject::invokeMethod(host.plugin, "ShowProgress", Q_ARG(int, 0), Q_ARG(int, 3),
                                          Q_ARG(QString, QStringLiteral("Again"))));
        report(-1, false);
    }
    QCoreApplication::processEvents();
    // A second pass catches anything that the first one put in the queue, such as a repeated
    // report.
    QCoreApplication::processEvents();

    // The latest position and text, once; nothing of a run after its close,
    // nothing of an earlier progress in a new one.
    QStringList seen;
    for (const FakeStatusBar::Call &call : std::as_const(host.statusBar.calls))
        seen << call.op + QLatin1Char(' ') + (call.op == QLatin1String("value") ? QString::number(call.a) : call.text);
    QCOMPARE(seen, expected);
    QCOMPARE(lockDepth(), depth);
    // Rows that leave a progress open have to end it, or cleanup would find the lock still held.
    if (depth > 0)
        report(-1, true);
    QCOMPARE(lockDepth(), 0);
}

// The host offers no status bar here. The deletion must run all the same, and the window must not
// be greyed at all.
void PageProgressTest::withoutStatusBarThePageStillDeletes()
{
    seed(3);
    PageHost host(true, false);
    QVERIFY(host.init());
    // Listens for any change of the lock. Looking at the depth alone at the end would miss a lock
    // that was taken and given back.
    QSignalSpy locks(GrayWindowAndProgessBarMeditor::GetInstace(), &GrayWindowAndProgessBarMeditor::lockChanged);
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(3));

    // The second and third of three titles, so exactly one entry remains.
    const QStringList doomed = host.shownTitles().mid(1, 2);
    host.selectTitles(doomed);
    const int runs = host.runsEnded();
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
    QVERIFY(host.waitRunsEnded(runs + 1));

    QCOMPARE(host.rows()->rowCount(), 1);
    QCOMPARE(Phone::titles().size(), 1);
    QVERIFY(!doomed.contains(Phone::titles().first()));
    QVERIFY(host.statusBar.calls.isEmpty());
    QCOMPARE(locks.count(), 0);
}

// The list is emptied by a disconnection only if a connection came before it. The model's signal
// is counted, because an already empty list would not show a second emptying.
void PageProgressTest::disconnectionEmptiesTheListOnceAfterAConnection()
{
    seed(3);
    PageHost host;
    QVERIFY(host.init());
    QSignalSpy cleared(host.sourceRows(), SIGNAL(signCalendarExist(bool)));

    // Gone before ever being there: nothing to empty.
    SimPhone_RaiseEvent(KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
    // The event is first delivered by the phone, then handled in this thread's event loop. Both
    // steps are needed before "nothing happened" means anything.
    SimPhone_WaitEventsDelivered();
    QCoreApplication::processEvents();
    QCOMPARE(cleared.count(), 0);

    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(3));
    // Hidden before the phone goes, so that a read started by the disconnection would count as an
    // error below.
    host.ui->Hide();
    cleared.clear();
    const int runs = host.runsEnded();

    Phone::setConnected(false);
    QTRY_COMPARE(host.rows()->rowCount(), 0);
    QVERIFY(!cleared.isEmpty());
    // The last signal must say that no calendar is left.
    QCOMPARE(cleared.last().first().toBool(), false);

    cleared.clear();
    SimPhone_RaiseEvent(KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
    SimPhone_WaitEventsDelivered();
    QCoreApplication::processEvents();
    QCOMPARE(cleared.count(), 0);
    // Hidden: no read was asked for.
    QCOMPARE(host.runsEnded(), runs);
    // Emptying the list must not delete anything on the phone.
    QCOMPARE(Phone::titles().size(), 3);
}

// Five buttons follow the device alone, while the delete button needs both a device and a
// selection. The first part goes through the phone and the list, the last part calls the slots
// directly.
void PageProgressTest::toolbarFollowsDeviceAndSelection()
{
    seed(5);
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));
    QPushButton *remove = host.button("CalendarUIPlugin_ButtonCalendarDelete");
    QPushButton *all = host.button("CalendarUIPlugin_ButtonAll");
    const QList<QPushButton *> followers = {
        host.button("ImageUIPlugin_ImageAddButton"), host.button("CalendarUIPlugin_ButtonCalendarRefresh"),
        host.button("CalendarUIPlugin_ButtonPending"), host.button("CalendarUIPlugin_ButtonDone"), all};
    for (QPushButton *button : followers) {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
    // "All" is the pressed one of the three filter buttons after loading, and it is released again
    // while the phone is away.
    QVERIFY(all->isDown());
    QVERIFY(!remove->isEnabled());

    host.selectTitles(host.shownTitles().mid(0, 3));
    QTRY_VERIFY(remove->isEnabled());

    Phone::setConnected(false);
    QTRY_VERIFY(!remove->isEnabled());
    for (QPushButton *button : followers) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(!all->isDown());
    QCOMPARE(host.rows()->rowCount(), 0);

    // Back again: the list is read anew; the old selection went with its rows.
    QVERIFY(host.connectAndLoad(5));
    for (QPushButton *button : followers) {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(all->isDown());
    // Goes through the source model and not the filtered view, so a check mark left on a row the
    // filter hides would be found too.
    for (int r = 0; r < host.sourceRows()->rowCount(); ++r) {
        QCOMPARE(host.sourceRows()->index(r, 0).data(kCheckStateRole).toInt(), int(Qt::Unchecked));
    }
    QVERIFY(!remove->isEnabled());
    host.selectTitles(host.shownTitles().mid(1, 3));
    QTRY_VERIFY(remove->isEnabled());

    // The rule itself: a selection of 3 with the phone gone, then back.
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "slotSelectCount", Q_ARG(int, 3)));
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "onDeviceConnected", Q_ARG(bool, false)));
    QVERIFY(!remove->isEnabled());
    // Selecting while the phone is gone must not enable the button, but the number is remembered.
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "slotSelectCount", Q_ARG(int, 3)));
    QVERIFY(!remove->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(host.plugin, "onDeviceConnected", Q_ARG(bool, true)));
    // The button comes back without a new selection report, because the last count was 3.
    QVERIFY(remove->isEnabled());
    // The direct connect call started a read on the shown page. Waiting for its end keeps the host
    // from being destroyed in the middle of it.
    QVERIFY(host.waitRunsEnded(host.runsEnded() + 1));
}

// The first show happens without a phone, so there is nothing to read. A connection while hidden
// updates the buttons only; the read is postponed to the next show, without ResetShowState being
// called.
void PageProgressTest::eventWhileHiddenWaitsForTheNextShow()
{
    seed(3);
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    host.ui->Hide();

    Phone::setConnected(true);
    QTRY_VERIFY(host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 0);
    QCOMPARE(host.rows()->rowCount(), 0);

    QVERIFY(host.show());
    QVERIFY(host.waitRunsEnded(1));
    QTRY_COMPARE(host.rows()->rowCount(), 3);
    // The postponed read happens once, not once for the connection and again for the show.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 1);
}

// A main function of its own, so this test program shares no language, lock or phone state with
// the other one.
QTEST_MAIN(PageProgressTest)
#include "tst_page_progress.moc"
