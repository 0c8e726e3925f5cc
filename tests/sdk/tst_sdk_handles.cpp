// Handles of the simulated phone: counted while open, released once, and a
// bad, stale or foreign handle is refused instead of crashing.
#include "SdkTestUtil.h"

#include <QtTest>

using namespace sdktest;

// Handles of each kind are opened through open() and closed through release(), while
// SimPhone_OpenHandles() shows whether a call really created or dropped one. The refusal tests
// pass null, stale, foreign or wrong-kind handles and null pointers, then check that outputs,
// records and the handle count stayed as they were. init() stores one entry of each calendar type
// and a group, because an empty store or an empty group list gives a null handle and open() would
// have nothing to return.
class TestSdkHandles : public QObject
{
    Q_OBJECT

private:
    // The kinds say how a handle is obtained. New and stored records are opened by different calls
    // but released by the same one.
    enum HandleKind { RecordSetHandle, NewRecordHandle, StoredRecordHandle, GroupSetHandle, ProfileHandle };

    // Set again by init() for each data row: a type 0 record for look-ups by id.
    int m_recordId = 0;
    // A type 1 record, since only that type takes groups.
    int m_groupRecordId = 0;

    // Opens one handle of a kind; null on failure.
    void *open(int kind)
    {
        // The result codes are dropped here; callers judge success by the pointer alone.
        void *h = nullptr;
        switch (kind) {
        case RecordSetHandle:
            KOVA_CalSrv_RecordSet_Get(0, &h);
            return h;
        case NewRecordHandle:
            KOVA_CalSrv_Record_CreateNew(0, &h);
            return h;
        case StoredRecordHandle:
            KOVA_CalSrv_GetRecordByID(m_recordId, 0, &h);
            return h;
        case GroupSetHandle:
            // Groups are listed for calendar type 1; type 0 is refused.
            KOVA_CalSrv_GetGroupList(1, &h);
            return h;
        // ProfileHandle lands here. The address of the entry array serves as the handle, and the
        // entry count is not needed.
        default: {
            KOVA_CAL_FIELD_PROFILE *entries = nullptr;
            int count = 0;
            KOVA_CalSrv_GetProfile(0, &entries, &count);
            return entries;
        }
        }
    }

    int release(int kind, void *h)
    {
        switch (kind) {
        case RecordSetHandle:
            return KOVA_CalSrv_RecordSet_Release(h);
        case NewRecordHandle:
        case StoredRecordHandle:
            return KOVA_CalSrv_Record_Release(h);
        case GroupSetHandle:
            return KOVA_CalSrv_GroupSet_Release(h);
        default: {
            // ProfileRelease takes the address of the pointer and nulls it on success. Only this
            // local copy is cleared, so the caller keeps the stale address and can try to release
            // it a second time.
            auto *entries = static_cast<KOVA_CAL_FIELD_PROFILE *>(h);
            return KOVA_CalSrv_ProfileRelease(0, &entries);
        }
        }
    }

private slots:
    void init()
    {
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"Dentist"})}, &m_recordId), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"Grouped"})}, &m_groupRecordId, 1), KOVA_OK);
        int group = 0;
        // The group has to exist before a member can be added, and the member must be a record of
        // the group's own type.
        QCOMPARE(SimPhone_AddGroup(1, "Family", &group), KOVA_OK);
        QCOMPARE(SimPhone_AddGroupMember(group, m_groupRecordId), KOVA_OK);
    }
    // Handles are not checked here; the tests compare the count themselves, and closing drops what
    // a test that stopped early left open.
    void cleanup() { SimPhone_Close(); }

    void openAndReleaseAreCounted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("record set") << int(RecordSetHandle);
        QTest::newRow("new record") << int(NewRecordHandle);
        QTest::newRow("stored record") << int(StoredRecordHandle);
        QTest::newRow("group set") << int(GroupSetHandle);
        QTest::newRow("profile") << int(ProfileHandle);
    }
    void openAndReleaseAreCounted()
    {
        QFETCH(int, kind);
        QCOMPARE(SimPhone_OpenHandles(), 0);
        void *a = open(kind);
        // A second handle of the same kind shows that each open makes its own object, and that
        // releasing one leaves the other usable.
        void *b = open(kind);
        QVERIFY(a && b && a != b);
        QCOMPARE(SimPhone_OpenHandles(), 2);
        QCOMPARE(release(kind, a), KOVA_OK);
        QCOMPARE(SimPhone_OpenHandles(), 1);
        // A second release of the same handle is refused and changes nothing.
        QVERIFY(release(kind, a) != KOVA_OK);
        QCOMPARE(SimPhone_OpenHandles(), 1);
        QCOMPARE(release(kind, b), KOVA_OK);
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    void badHandlesAreRefused_data()
    {
        // The numbers are the case labels of the switch in the test; 0 has no case there and keeps
        // the null pointer.
        QTest::addColumn<int>("which");
        QTest::newRow("null") << 0;
        QTest::newRow("address of a local") << 1;
        QTest::newRow("released record set") << 2;
        QTest::newRow("released record") << 3;
        QTest::newRow("record used as a set") << 4;
        QTest::newRow("set used as a record") << 5;
    }
    void badHandlesAreRefused()
    {
        QFETCH(int, which);
        int local = 42;
        // These two stay open for the whole test. They act as the wrong-kind handle in rows 4 and
        // 5, and in the other rows they show that a refused call does not drop somebody else's
        // handle.
        void *keepRecord = open(NewRecordHandle);
        void *keepSet = open(RecordSetHandle);
        void *bad = nullptr;
        switch (which) {
        case 1:
            // Readable memory that was never handed out as a handle; the check for 42 at the end
            // shows that nothing was written to it.
            bad = &local;
            break;
        case 2:
            bad = open(RecordSetHandle);
            QCOMPARE(release(RecordSetHandle, bad), KOVA_OK);
            break;
        case 3:
            bad = open(NewRecordHandle);
            QCOMPARE(release(NewRecordHandle, bad), KOVA_OK);
            break;
        case 4:
            bad = keepRecord;
            break;
        case 5:
            bad = keepSet;
            break;
        }
        // This is 2 in each row: the two kept handles, as the extra one of rows 2 and 3 has been
        // released already.
        const int handlesBefore = SimPhone_OpenHandles();
        int n = 0;
        // -7 is a marker, so that a call which writes a type despite failing is noticed.
        int type = -7;
        int subType = -7;
        KOVA_WCHAR *param = nullptr;
        KOVA_WCHAR *value = nullptr;
        int *ids = nullptr;
        // In row 5 the handle is a real record set, so the set calls would succeed and release it;
        // row 4 is the same case for the record calls. The other rows go through both blocks.
        const bool asSet = which != 5;
        const bool asRecord = which != 4;
        if (asSet) {
            QVERIFY(KOVA_CalSrv_RecordSet_GetCount(bad, &n) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_RecordSet_MoveFirst(bad) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_RecordSet_MoveNext(bad) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_RecordSet_GetCurrentID(bad, &n) != KOVA_OK);
            // "No such occurrence", so that a reader's occurrence loop ends.
            QCOMPARE(KOVA_CalSrv_RecordSet_GetValueByField(bad, "title", 0, 0, &type, &subType, &param, &value),
                     KOVA_ERR_NO_OCCURRENCE);
            QVERIFY(KOVA_CalSrv_RecordSet_Release(bad) != KOVA_OK);
        }
        if (asRecord) {
            // The record look-up ends a reader's loop with the same code as the set look-up.
            QCOMPARE(KOVA_CalSrv_Record_GetValueByField(bad, "title", 0, 0, &type, &param, &value),
                     KOVA_ERR_NO_OCCURRENCE);
            QVERIFY(KOVA_CalSrv_Record_GetFieldValue(bad, "title", &value) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_SetValueType(bad, "title", -1, -1, u"") != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_SetFieldValue(bad, "title", u"x") != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_SetValue(bad, "title") != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_AddNew(bad, &n) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_Update(bad, m_recordId) != KOVA_OK);
            QVERIFY(KOVA_CalSrv_Record_Release(bad) != KOVA_OK);
        }
        // Neither a record nor a record set is a group set, so these two calls must refuse the
        // handle in all rows.
        QVERIFY(KOVA_CalSrv_GroupSet_Release(bad) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetAddrInGroupByID(bad, 1, &n, &ids) != KOVA_OK);
        QVERIFY(!param && !value && !ids);
        QCOMPARE(type, -7); // untouched on failure
        QCOMPARE(local, 42);
        QCOMPARE(SimPhone_OpenHandles(), handlesBefore);
        // Only the two entries from init(): neither AddNew nor any other refused call stored
        // something.
        QCOMPARE(SimPhone_RecordCount(), 2);
        release(NewRecordHandle, keepRecord);
        release(RecordSetHandle, keepSet);
    }

    void nullOutPointersAreRefused()
    {
        // Valid handles, so that the null argument is the only reason left for a refusal.
        void *set = open(RecordSetHandle);
        void *record = open(StoredRecordHandle);
        void *groups = open(GroupSetHandle);
        int n = 0;
        int type = 0;
        KOVA_WCHAR *text = nullptr;
        KOVA_CAL_FIELD_PROFILE *entries = nullptr;
        int *ids = nullptr;
        QVERIFY(KOVA_CalSrv_RecordSet_Get(0, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_RecordSet_GetCount(set, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_RecordSet_GetCurrentID(set, nullptr) != KOVA_OK);
        // Value look-ups report a null argument as "no such occurrence" too, not as a separate
        // error, so a reading loop stops instead of running on.
        QCOMPARE(KOVA_CalSrv_RecordSet_GetValueByField(set, "title", 0, 0, &type, &n, &text, nullptr),
                 KOVA_ERR_NO_OCCURRENCE);
        // Here the field name is null. Param and value may share one variable because a refused
        // look-up writes neither; the check for null text below relies on that.
        QCOMPARE(KOVA_CalSrv_RecordSet_GetValueByField(set, nullptr, 0, 0, &type, &n, &text, &text),
                 KOVA_ERR_NO_OCCURRENCE);
        QVERIFY(KOVA_CalSrv_GetRecordByID(m_recordId, 0, nullptr) != KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_GetValueByField(record, "title", 0, 0, nullptr, &text, &text),
                 KOVA_ERR_NO_OCCURRENCE);
        QVERIFY(KOVA_CalSrv_Record_GetFieldValue(record, "title", nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_CreateNew(0, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_AddNew(record, nullptr) != KOVA_OK);
        // This call and the next pass a null input, a field name and a value text, where most
        // others lack an output pointer.
        QVERIFY(KOVA_CalSrv_Record_SetValueType(record, nullptr, -1, -1, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_SetFieldValue(record, "title", nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetGroupList(1, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetAddrInGroupByID(groups, 1, nullptr, &ids) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetAddrInGroupByID(groups, 1, &n, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetProfile(0, nullptr, &n) != KOVA_OK);
        // With no place for the count the profile must not be handed out either; entries is
        // checked for null further down.
        QVERIFY(KOVA_CalSrv_GetProfile(0, &entries, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_ProfileRelease(0, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_ProfileRelease(0, &entries) != KOVA_OK); // *entries null
        QVERIFY(KOVA_CalSrv_GetCapacity(0, nullptr, &n) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetCapacity(0, &n, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetAccount(0, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_ContentCodingJudge(u"abc", 3, 1, 0, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_ContentCodingJudge(nullptr, 3, 1, 0, reinterpret_cast<short *>(&n)) != KOVA_OK);
        QVERIFY(KOVA_DevSrv_GetDevStatus(nullptr) != KOVA_OK);
        QVERIFY(KOVA_DevSrv_GetProductType(nullptr) != KOVA_OK);
        QVERIFY(!text && !entries && !ids);
        // Just the three handles opened at the top: a refused open must not leave behind a handle
        // that nobody can release.
        QCOMPARE(SimPhone_OpenHandles(), 3);
        QCOMPARE(release(RecordSetHandle, set), KOVA_OK);
        QCOMPARE(release(StoredRecordHandle, record), KOVA_OK);
        QCOMPARE(release(GroupSetHandle, groups), KOVA_OK);
    }

    void profileReleaseChecksTypeAndClearsPointer()
    {
        KOVA_CAL_FIELD_PROFILE *entries = nullptr;
        int count = 0;
        QCOMPARE(KOVA_CalSrv_GetProfile(0, &entries, &count), KOVA_OK);
        // Copy of the address, to show that the refused release leaves the caller's pointer as it
        // was.
        KOVA_CAL_FIELD_PROFILE *const kept = entries;
        // The profile was read for type 0, so a release for type 1 is refused and the handle stays
        // counted.
        QVERIFY(KOVA_CalSrv_ProfileRelease(1, &entries) != KOVA_OK);
        QCOMPARE(entries, kept);
        QCOMPARE(SimPhone_OpenHandles(), 1);
        QCOMPARE(KOVA_CalSrv_ProfileRelease(0, &entries), KOVA_OK);
        QVERIFY(!entries);
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    void closeDropsEveryHandle()
    {
        void *set = open(RecordSetHandle);
        void *record = open(StoredRecordHandle);
        QCOMPARE(SimPhone_OpenHandles(), 2);
        SimPhone_Close();
        QCOMPARE(SimPhone_OpenHandles(), 0);
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        // Handles of the closed store are stale in the new one.
        int n = 0;
        // A store is open again at this point, so the refusal comes from the stale handle and not
        // from a missing connection.
        QVERIFY(KOVA_CalSrv_RecordSet_GetCount(set, &n) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_Release(record) != KOVA_OK);
    }
};

QTEST_GUILESS_MAIN(TestSdkHandles)
#include "tst_sdk_handles.moc"
