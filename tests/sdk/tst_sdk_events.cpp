// Device events of the simulated phone: delivered on the simulator's thread,
// routed to one service's callbacks, in order, and stopped by unregistering.
#include "SdkTestUtil.h"

#include <QtTest>

#include <mutex>
#include <thread>

namespace {

// Records which callback received each simulated device event, on which thread and with what
// device status. init() registers one instance of record() with each of three services; these
// append to a shared list under g_mutex while the simulator's thread delivers. Tests raise events
// and read the list through deliveries(), which first waits for the queue to drain. cleanup()
// unregisters, drains and clears, in that order, so nothing carries over to the next test.
struct Delivery
{
    // The registration that received the event, as set in init(): 0 for device init, 1 for the
    // device manager, 2 for the calendar service.
    int list;
    int event;
    bool onCallerThread;
    // Device status as read from inside the callback; -1 if the query stored nothing.
    int statusSeen;
};

// Guards g_deliveries, which the event thread appends to and the test thread copies and clears.
// g_testThread needs no lock: it is set once, before the first callback is registered.
std::mutex g_mutex;
QList<Delivery> g_deliveries;
std::thread::id g_testThread;

// Each List value yields a separate function with its own address, so one body can serve three
// registrations and still tell them apart.
template <int List> int record(int event, void *data)
{
    Q_UNUSED(data);
    int status = -1;
    // Queried before the lock is taken, so no SDK call runs while g_mutex is held.
    KOVA_DevSrv_GetDevStatus(&status); // callbacks may call the SDK
    std::lock_guard<std::mutex> lock(g_mutex);
    g_deliveries << Delivery{List, event, std::this_thread::get_id() == g_testThread, status};
    return 1;
}

// Waits on the event thread itself: must not block.
int waitsInCallback(int event, void *)
{
    SimPhone_WaitEventsDelivered();
    // Only 5000 raises a follow-up; 5001 does not, which ends the chain.
    if (event == 5000)
        SimPhone_RaiseEvent(event + 1);
    return 1;
}

// Returns a copy of everything received since the last cleanup(), so sizes and indexes are
// cumulative within a test. The wait has to come before the lock: record() needs the same mutex to
// finish, and waiting while holding it would deadlock.
QList<Delivery> deliveries()
{
    SimPhone_WaitEventsDelivered();
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_deliveries;
}

} // namespace

class TestSdkEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_testThread = std::this_thread::get_id(); }
    void init()
    {
        QCOMPARE(KOVA_DevSrv_RegisterDevInitEventCallback(record<0>), KOVA_OK);
        QCOMPARE(KOVA_DevSrv_RegisterDevMgrCallback(record<1>), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_RegisterCallback(record<2>), KOVA_OK);
    }
    void cleanup()
    {
        // Results are ignored because unregisterStopsDelivery() has already removed record<0> by
        // the time this runs.
        KOVA_DevSrv_UnRegisterDevInitEventCallback(record<0>);
        KOVA_DevSrv_UnRegisterDevMgrCallback(record<1>);
        KOVA_CalSrv_UnRegisterCallback(record<2>);
        // Lets callbacks still in progress finish before the list is cleared; a late one would
        // otherwise show up in the next test.
        SimPhone_WaitEventsDelivered();
        std::lock_guard<std::mutex> lock(g_mutex);
        g_deliveries.clear();
    }

    void connectAndPullOut()
    {
        SimPhone_SetConnected(1);
        QList<Delivery> got = deliveries();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].event, KOVA_EVENT_DEV_DEVICE_INIT_FINISH);
        QCOMPARE(got[0].list, 0);
        QVERIFY(!got[0].onCallerThread);
        // The new status must already be visible while the event is being delivered, not just
        // afterwards.
        QCOMPARE(got[0].statusSeen, KOVA_DEV_STATUS_READY);
        int status = 0;
        QCOMPARE(KOVA_DevSrv_GetDevStatus(&status), KOVA_OK);
        QCOMPARE(status, KOVA_DEV_STATUS_READY);

        SimPhone_SetConnected(0);
        got = deliveries();
        // The connect event is still in the list, so the disconnect is the second entry.
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[1].event, KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
        QCOMPARE(got[1].list, 1);
        QVERIFY(!got[1].onCallerThread);
        QCOMPARE(got[1].statusSeen, 0);
        QCOMPARE(KOVA_DevSrv_GetDevStatus(&status), KOVA_OK);
        QCOMPARE(status, 0);

        // A status set without an event changes what is reported, nothing else.
        SimPhone_SetDevStatus(5);
        QCOMPARE(KOVA_DevSrv_GetDevStatus(&status), KOVA_OK);
        QCOMPARE(status, 5);
        QCOMPARE(deliveries().size(), 2);
    }

    void eventsGoToOneService_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("list");
        QTest::newRow("ready") << int(KOVA_EVENT_DEV_DEVICE_INIT_FINISH) << 0;
        QTest::newRow("disconnected") << int(KOVA_EVENT_DEV_DEVICE_DISCONNECTED) << 1;
        QTest::newRow("adb socket reconnect") << int(KOVA_EVENT_DEVICE_ADB_SOCKET_RETCON) << 1;
        // An event number outside the device ones above goes to the calendar callback.
        QTest::newRow("anything else") << 1234 << 2;
    }
    void eventsGoToOneService()
    {
        QFETCH(int, event);
        QFETCH(int, list);
        SimPhone_RaiseEvent(event);
        const QList<Delivery> got = deliveries();
        // A size of exactly one also proves that the other two callbacks were not called.
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].event, event);
        QCOMPARE(got[0].list, list);
        QVERIFY(!got[0].onCallerThread);
    }

    void eventsArriveInOrder()
    {
        QList<int> raised;
        // Consecutive numbers make any loss, repeat or swap among the 200 events visible in the
        // comparison below.
        for (int i = 0; i < 200; ++i) {
            raised << 7000 + i;
            SimPhone_RaiseEvent(7000 + i);
        }
        QList<int> seen;
        for (const Delivery &d : deliveries())
            seen << d.event;
        QCOMPARE(seen, raised);
    }

    void unregisterStopsDelivery()
    {
        QCOMPARE(KOVA_DevSrv_UnRegisterDevInitEventCallback(record<0>), KOVA_OK);
        // Connecting raises the init event, whose only callback was just removed. The single
        // delivery expected below is the disconnect, so the init event must not be passed to
        // another service instead.
        SimPhone_SetConnected(1);
        SimPhone_RaiseEvent(KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
        const QList<Delivery> got = deliveries();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].event, KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
        // Unknown, repeated and null callbacks are refused.
        QVERIFY(KOVA_DevSrv_UnRegisterDevInitEventCallback(record<0>) != KOVA_OK);
        // record<0> was registered only for device init; each service keeps its own list, so the
        // device manager does not know it.
        QVERIFY(KOVA_DevSrv_UnRegisterDevMgrCallback(record<0>) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_UnRegisterCallback(nullptr) != KOVA_OK);
        QVERIFY(KOVA_DevSrv_RegisterDevMgrCallback(record<1>) != KOVA_OK); // already registered
        QVERIFY(KOVA_DevSrv_RegisterDevMgrCallback(nullptr) != KOVA_OK);
        SimPhone_SetConnected(0);
    }

    void callbackMayWaitAndRaise()
    {
        // Joins record<2> on the same service, which keeps logging the events this callback
        // receives and raises.
        QCOMPARE(KOVA_CalSrv_RegisterCallback(waitsInCallback), KOVA_OK);
        SimPhone_RaiseEvent(5000);
        // Waiting before unregistering ensures that the callback has handled 5000, and so raised
        // 5001, while still registered.
        SimPhone_WaitEventsDelivered();
        QCOMPARE(KOVA_CalSrv_UnRegisterCallback(waitsInCallback), KOVA_OK);
        QList<int> seen;
        for (const Delivery &d : deliveries())
            seen << d.event;
        QCOMPARE(seen, QList<int>({5000, 5001}));
    }
};

QTEST_GUILESS_MAIN(TestSdkEvents)
#include "tst_sdk_events.moc"
