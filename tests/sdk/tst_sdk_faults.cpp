// Fault injection and call counting of the simulated phone.
#include "SdkTestUtil.h"

#include <QtTest>

using namespace sdktest;

// Each test arms faults by SDK call name, giving the number of calls to let through and the result
// to force, then makes the calls and checks their results, the stored records and the call counts.
// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// on an empty in-memory phone with no faults and zero counts. Faults and counts belong to the
// simulated phone, not to a handle, so helpers such as addEntry() and readAll() use them up as
// well.
class TestSdkFaults : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK); }
    // The handle count is read before closing, because closing drops open handles and would hide a
    // leak.
    void cleanup()
    {
        // The row that skips 10 calls leaves its fault armed; clear it before the next test.
        SimPhone_ClearFaults();
        QCOMPARE(SimPhone_OpenHandles(), 0);
        SimPhone_Close();
    }

    void skipThenFailOnce_data()
    {
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("result");
        QTest::newRow("first call") << 0 << int(KOVA_ERR_STORE);
        QTest::newRow("second call") << 1 << int(KOVA_ERR_STORE_FULL);
        QTest::newRow("fourth call, odd result") << 3 << -5;
        QTest::newRow("beyond the calls made") << 10 << 1;
    }
    void skipThenFailOnce()
    {
        QFETCH(int, skip);
        QFETCH(int, result);
        // With skip 3 and result -5, adds 0 to 2 return KOVA_OK, add 3 returns -5, and adds 4 and
        // 5 succeed again.
        SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", skip, result);
        QList<int> results;
        for (int i = 0; i < 6; ++i) {
            int id = -1;
            results << addEntry({field("title", {QString::number(i)})}, &id);
        }
        QList<int> expected(6, KOVA_OK);
        if (skip < 6)
            expected[skip] = result;
        QCOMPARE(results, expected);
        // The refused add stores nothing, so 5 of 6 entries remain; with skip 10 the fault never
        // fires and all 6 do.
        QCOMPARE(SimPhone_RecordCount(), skip < 6 ? 5 : 6);
        // A call answered by a fault still counts.
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_AddNew"), 6);
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_CreateNew"), 6);
    }

    void faultsOfOneCallFireInTurn()
    {
        // The fault armed first waits for its skip while the other two fire: 7, 8, then a normal 0
        // that uses up the skip, then 9, then 0 again.
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 1, 9);
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 0, 7);
        SimPhone_FailCall("KOVA_DevSrv_GetDevStatus", 0, 8);
        SimPhone_FailCall("KOVA_Get_SUMMARY", 0, 0); // the summary call succeeds with non-zero
        int status = 0;
        QList<int> results;
        for (int i = 0; i < 5; ++i)
            results << KOVA_DevSrv_GetDevStatus(&status);
        // The skip counts successful calls only.
        QCOMPARE(results, QList<int>({7, 8, 0, 9, 0}));
        QCOMPARE(KOVA_Get_SUMMARY(3), 0);
        // The forced 0 was used up by the call before.
        QVERIFY(KOVA_Get_SUMMARY(3) != 0);
    }

    void failingCallHasNoEffect()
    {
        int id = 0;
        // Add the entry before arming: addEntry() calls Record_CreateNew itself and would consume
        // that fault.
        QCOMPARE(addEntry({field("title", {"x"})}, &id), KOVA_OK);
        for (const char *call : {"KOVA_CalSrv_RecordSet_Get", "KOVA_CalSrv_GetRecordByID",
                                 "KOVA_CalSrv_Record_CreateNew", "KOVA_CalSrv_GetGroupList"})
            SimPhone_FailCall(call, 0, KOVA_ERR_FAILED);
        SimPhone_FailCall("KOVA_CalSrv_GetProfile", 0, KOVA_ERR_FAILED);
        SimPhone_FailCall("KOVA_CalSrv_Record_Delete", 0, KOVA_ERR_FAILED);
        SimPhone_FailCall("KOVA_CalSrv_BeginTransaction", 0, KOVA_ERR_FAILED);
        // Starting from a non-null pointer shows that the failing call wrote null and did not just
        // leave the variable alone.
        void *h = reinterpret_cast<void *>(0x1);
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &h), KOVA_ERR_FAILED);
        QVERIFY(!h);
        h = reinterpret_cast<void *>(0x1);
        QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &h), KOVA_ERR_FAILED);
        QVERIFY(!h);
        h = reinterpret_cast<void *>(0x1);
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(0, &h), KOVA_ERR_FAILED);
        QVERIFY(!h);
        h = reinterpret_cast<void *>(0x1);
        QCOMPARE(KOVA_CalSrv_GetGroupList(1, &h), KOVA_ERR_FAILED);
        QVERIFY(!h);
        KOVA_CAL_FIELD_PROFILE *entries = reinterpret_cast<KOVA_CAL_FIELD_PROFILE *>(0x10);
        int count = 5;
        QCOMPARE(KOVA_CalSrv_GetProfile(0, &entries, &count), KOVA_ERR_FAILED);
        QVERIFY(!entries);
        QCOMPARE(count, 0);
        QCOMPARE(KOVA_CalSrv_Record_Delete(id, 0), KOVA_ERR_FAILED);
        // The entry is still there, so the forced failure came before any deletion.
        QCOMPARE(SimPhone_RecordCount(), 1);
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_ERR_FAILED);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    // A failing value look-up ends one occurrence early; the next call answers again.
    void failingValueLookupOnce()
    {
        int id = 0;
        QCOMPARE(addEntry({field("title", {"T"}), field("alarm", {"a", "b"})}, &id), KOVA_OK);
        // Look-ups that answer with their own error use up the skip too: here ok, 4 and 3 make the
        // three.
        SimPhone_FailCall("KOVA_CalSrv_RecordSet_GetValueByField", 3, KOVA_ERR_FAILED);
        // The order of the names decides which look-up fails; with alarm first the fault would hit
        // another one.
        const Entry e = readAll({"title", "alarm"}).value(id);
        // title: (0,0) ok, (0,1) 4, (1,0) 3; alarm (0,0) fails -> an empty occurrence, then (1,0) 3.
        QCOMPARE(describe(e), describe({field("title", {"T"}), field("alarm", {})}));
        QCOMPARE(describe(readAll({"title", "alarm"}).value(id)),
                 describe({field("title", {"T"}), field("alarm", {"a", "b"})}));
    }

    void clearedFaultsDoNotFire()
    {
        SimPhone_FailCall("KOVA_CalSrv_GetCapacity", 0, KOVA_ERR_FAILED);
        SimPhone_ClearFaults();
        int capacity = 0, second = 0;
        QCOMPARE(KOVA_CalSrv_GetCapacity(0, &capacity, &second), KOVA_OK);
        // Open clears faults too.
        SimPhone_FailCall("KOVA_CalSrv_GetCapacity", 0, KOVA_ERR_FAILED);
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_GetCapacity(0, &capacity, &second), KOVA_OK);
    }

    void callCounts()
    {
        int status = 0;
        KOVA_DevSrv_GetDevStatus(&status);
        KOVA_DevSrv_GetDevStatus(nullptr); // refused calls count too
        KOVA_Get_SUMMARY(3);
        QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_GetDevStatus"), 2);
        QCOMPARE(SimPhone_CallCount("KOVA_Get_SUMMARY"), 1);
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Delete"), 0);
        // An unknown name gives -1 and a known call not yet made gives 0, so a misspelt name
        // cannot pass for an unused call.
        QCOMPARE(SimPhone_CallCount("KOVA_NoSuchCall"), -1);
        QCOMPARE(SimPhone_CallCount(nullptr), -1);
        SimPhone_ResetCallCounts();
        QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_GetDevStatus"), 0);
        KOVA_DevSrv_GetDevStatus(&status);
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        QCOMPARE(SimPhone_CallCount("KOVA_DevSrv_GetDevStatus"), 0);
    }
};

QTEST_GUILESS_MAIN(TestSdkFaults)
#include "tst_sdk_faults.moc"
