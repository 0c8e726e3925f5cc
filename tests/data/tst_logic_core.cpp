// The data service object: singleton life, device events from the simulator's
// thread, device status, capacity and counts.

#include "DataFixture.h"

#include <QMutex>
#include <QSignalSpy>
#include <QThread>

using namespace DataFixture;

// Drives the singleton data service against a simulated phone and checks what it returns, signals
// and stores. Before a test runs, any old service is destroyed and a phone with neutral settings
// is opened; afterwards the service goes first, and then the phone must have no handle open.
// Faults are armed ahead of the call they should hit, and call counts show how far the service
// got. Phone events arrive on the simulator's thread, so a test waits for their delivery and then
// runs this thread's event queue before it reads what its receiver collected.
class TestLogicCore : public QObject
{
    Q_OBJECT

private slots:
    void init() { freshPhone(); }
    void cleanup()
    {
        // Destroyed before the handles are counted, so that whatever the service gives back at its
        // end no longer counts as open.
        CCalendarUILogic::Destroy();
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    void deviceEvents_data();
    void deviceEvents();
    void failingRegistrationDoesNotStopTheOthers();
    void destroyUnregistersAndIsRepeatable();
    void instanceAfterDestroyIsFresh();
    void isDevAvailable_data();
    void isDevAvailable();
    void capacity_data();
    void capacity();
    void count_data();
    void count();
};

void TestLogicCore::deviceEvents_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("statusFails");
    QTest::addColumn<bool>("shuttingDown");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected"); // "t" / "f" per signalDeviceConnected

    QTest::newRow("6014 ready") << 6014 << 3 << false << false << 1 << "t";
    QTest::newRow("6014 not ready") << 6014 << 1 << false << false << 1 << "f";
    QTest::newRow("6014 status query fails") << 6014 << 3 << true << false << 0 << "";
    // The status is 3, as in the first row, yet "f" is expected: a ready status does not turn 6016
    // into a connect.
    QTest::newRow("6016") << 6016 << 3 << false << false << 1 << "f";
    QTest::newRow("6014 shutting down") << 6014 << 3 << false << true << 0 << "";
    QTest::newRow("6016 shutting down") << 6016 << 0 << false << true << 0 << "";
    // Handled, hence result 1, but without a signal. 7001 below is just as silent, so only the
    // result tells the two apart.
    QTest::newRow("6630 adb reconnect") << 6630 << 3 << false << false << 1 << "";
    QTest::newRow("other event") << 7001 << 3 << false << false << 0 << "";
}

// Each case twice: through the simulator's own thread (queued into this one)
// and called directly on this thread (delivered at once).
void TestLogicCore::deviceEvents()
{
    QFETCH(int, event);
    QFETCH(int, status);
    QFETCH(bool, statusFails);
    QFETCH(bool, shuttingDown);
    QFETCH(int, result);
    QFETCH(QString, expected);

    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QString received;
    QList<QThread *> deliveredOn;
    QMutex emitMutex;
    QList<QThread *> emittedOn;
    // Lives on this thread, so an emission from the simulator's thread is queued to it. Declared
    // after received and deliveredOn, it is destroyed before them, and its connection ends while
    // they still exist.
    QObject receiver;
    connect(logic, &CCalendarUILogic::signalDeviceConnected, &receiver, [&](bool connected) {
        received += connected ? QLatin1Char('t') : QLatin1Char('f');
        deliveredOn << QThread::currentThread();
    });
    // The direct connection runs this lambda on whichever thread emits, which is how the test
    // learns that thread. The list is therefore written on one thread and read on another and
    // needs the mutex.
    connect(
        logic, &CCalendarUILogic::signalDeviceConnected, logic,
        [&](bool) {
            // A receiver on the emitting thread may reach the service again.
            QVERIFY(CCalendarUILogic::Instance() == logic);
            QMutexLocker locker(&emitMutex);
            emittedOn << QThread::currentThread();
        },
        Qt::DirectConnection);
    logic->RegisterCallbacks();

    // Status, shutdown flag and fault are all set before the event is raised, because the callback
    // may run on the other thread at once.
    SimPhone_SetDevStatus(status);
    CommonUtils::SetShuttingDown(shuttingDown);
    if (statusFails)
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 0, 1);
    SimPhone_RaiseEvent(event);
    // Without this wait the queue could be flushed before the callback had emitted anything, and
    // an expected "t" or "f" would be missed.
    SimPhone_WaitEventsDelivered();
    // Whatever the callback emitted is posted by now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(received, expected);
    for (QThread *t : std::as_const(deliveredOn))
        QCOMPARE(t, QThread::currentThread());
    {
        QMutexLocker locker(&emitMutex);
        // This check has to come before the direct call below, which emits on this very thread and
        // would add it to the list.
        for (QThread *t : std::as_const(emittedOn))
            QVERIFY2(t != QThread::currentThread(), "the event must come from the simulator's thread");
    }

    received.clear();
    // An armed failure serves one call, and the event above has used it up, so the direct call
    // needs its own.
    if (statusFails)
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 0, 1);
    QCOMPARE(CCalendarUILogic::OnDeviceMgrInitEvent(event, nullptr), result);
    QCOMPARE(received, expected);
    // A failed comparison returns before this line; freshPhone() resets the flag as well, so the
    // next test does not inherit it.
    CommonUtils::SetShuttingDown(false);
}

void TestLogicCore::failingRegistrationDoesNotStopTheOthers()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QString received;
    QObject receiver;
    connect(logic, &CCalendarUILogic::signalDeviceConnected, &receiver,
            [&](bool connected) { received += connected ? QLatin1Char('t') : QLatin1Char('f'); });
    SimPhone_FailCall("KOVA_DevSrv_RegisterDevInitEventCallback", 0, 1);
    logic->RegisterCallbacks();
    // One call to each of the three shows both that the refusal did not end the sequence and that
    // the refused registration was not tried again.
    QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_RegisterDevInitEventCallback"), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_RegisterDevMgrCallback"), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RegisterCallback"), 1);

    // 6014 comes through the device-init service, which refused; 6016
    // through the device manager, which took the callback.
    SimPhone_SetConnected(1);
    SimPhone_SetConnected(0);
    SimPhone_WaitEventsDelivered();
    // A result of "tf" would mean that the refused callback was reached after all. The signal is
    // queued to this thread, and the retry loop runs the events that deliver it.
    QTRY_COMPARE(received, QStringLiteral("f"));
}

void TestLogicCore::destroyUnregistersAndIsRepeatable()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    int delivered = 0;
    QObject receiver;
    connect(logic, &CCalendarUILogic::signalDeviceConnected, &receiver, [&](bool) { ++delivered; });
    logic->RegisterCallbacks();
    SimPhone_FailCall("KOVA_DevSrv_UnRegisterDevInitEventCallback", 0, 1);
    CCalendarUILogic::Destroy();
    // The second call finds no service. The counts of 1 below cover both calls, so it must not
    // unregister anything again.
    CCalendarUILogic::Destroy();
    // A refused unregistration does not stop the next two.
    QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_UnRegisterDevInitEventCallback"), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_UnRegisterDevMgrCallback"), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_UnRegisterCallback"), 1);

    // The device-init callback stayed registered: its event finds no service
    // and must do no harm.
    SimPhone_SetConnected(1);
    SimPhone_SetConnected(0);
    SimPhone_WaitEventsDelivered();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(delivered, 0);
    // Takes back the callback that the refused call left registered, so that it does not outlive
    // this test.
    KOVA_DevSrv_UnRegisterDevInitEventCallback(&CCalendarUILogic::OnDeviceMgrInitEvent);
}

void TestLogicCore::instanceAfterDestroyIsFresh()
{
    CCalendarUILogic *first = CCalendarUILogic::Instance();
    QCOMPARE(CCalendarUILogic::Instance(), first);
    QCOMPARE(first->GetRecordCountEntry(0), 0);
    first->UpdateCalCapacity(0, 42);
    QList<CalendarField> fields;
    QCOMPARE(first->GetAllFields(fields, 0), 0);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 1);

    CCalendarUILogic::Destroy();
    // The new object may get the old one's address, so the pointers are not compared. The entry of
    // 0 instead of 42 and the second profile read are what prove it new.
    CCalendarUILogic *second = CCalendarUILogic::Instance();
    QVERIFY(second);
    QCOMPARE(second->GetRecordCountEntry(0), 0);
    fields.clear();
    QCOMPARE(second->GetAllFields(fields, 0), 0);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 2); // a new object reads the profile again
}

void TestLogicCore::isDevAvailable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("available");
    QTest::newRow("ready") << 3 << false << true;
    QTest::newRow("initialising") << 2 << false << false;
    QTest::newRow("absent") << 0 << false << false;
    // Keeps status 3, so that only the failed query can explain the answer false.
    QTest::newRow("query fails") << 3 << true << false;
}

void TestLogicCore::isDevAvailable()
{
    QFETCH(int, status);
    QFETCH(bool, fails);
    QFETCH(bool, available);
    SimPhone_SetDevStatus(status);
    if (fails)
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 0, 6);
    QCOMPARE(CCalendarUILogic::Instance()->IsDevAvailable(), available);
}

// Three results are told apart: 0 when the capacity was stored, -1 when the phone reported less
// than 1, and 1 when the SDK call failed, whatever its code (here 6).
void TestLogicCore::capacity_data()
{
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("entry");
    // The entry is 42 before each call, so that "unchanged" shows.
    QTest::newRow("capacity stored") << 2000 << 0 << 0 << 2000;
    QTest::newRow("capacity 1") << 1 << 0 << 0 << 1;
    QTest::newRow("capacity 0") << 0 << 0 << -1 << 42;
    QTest::newRow("negative capacity") << -3 << 0 << -1 << 42;
    QTest::newRow("SDK fails") << 2000 << 6 << 1 << 42;
}

void TestLogicCore::capacity()
{
    QFETCH(int, reported);
    QFETCH(int, failure);
    QFETCH(int, result);
    QFETCH(int, entry);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    logic->UpdateCalCapacity(0, 42);
    SimPhone_SetCapacity(reported, 7);
    if (failure)
        SimPhone_FailCall("KOVA_CalSrv_GetCapacity", 0, failure);
    int capacity = -99;
    int second = -99;
    QCOMPARE(logic->GetCapacity(0, capacity, second), result);
    QCOMPARE(logic->GetRecordCountEntry(0), entry);
    // The caller gets the reported number even when it is rejected: for -3 the result is -1 and
    // the entry stays 42, but capacity is -3. After an SDK failure the two outputs are left
    // unchecked.
    if (!failure) {
        QCOMPARE(capacity, reported);
        QCOMPARE(second, 7);
    }
}

void TestLogicCore::count_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("failingCall");
    QTest::addColumn<int>("result");
    QTest::newRow("empty store") << 0 << "" << 0;
    QTest::newRow("three entries") << 3 << "" << 3;
    QTest::newRow("no record set") << 3 << "KOVA_CalSrv_RecordSet_Get" << -1;
    QTest::newRow("count refused") << 3 << "KOVA_CalSrv_RecordSet_GetCount" << -1;
    // The refusal does not spoil the count already obtained: 3 still comes back, and cleanup()
    // still demands that no handle is open.
    QTest::newRow("release refused once") << 3 << "KOVA_CalSrv_RecordSet_Release" << 3;
}

void TestLogicCore::count()
{
    QFETCH(int, records);
    QFETCH(QString, failingCall);
    QFETCH(int, result);
    for (int i = 0; i < records; ++i)
        QVERIFY(storeEntry(QStringLiteral("Entry %1").arg(i)) > 0);
    // Armed only after the entries are stored, so that the fault is left for GetCount.
    if (!failingCall.isEmpty())
        SimPhone_FailCall(failingCall.toLatin1().constData(), 0, 1);
    QCOMPARE(CCalendarUILogic::Instance()->GetCount(0), result);
    // cleanup() checks that the set went back to the phone
}

QTEST_GUILESS_MAIN(TestLogicCore)
#include "tst_logic_core.moc"
