// The phone's calendar store through the SDK: what is written reads back
// (fields, occurrences, values, types, params), ids are never reused, updates
// replace the whole record, result codes follow the SDK's rules.
#include "SdkTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sdktest;

// Lets an Entry travel through a Qt Test data table, as the column type and in QFETCH. The macro
// has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(sdktest::Entry)

class TestSdkStore : public QObject
{
    Q_OBJECT

private:
    // The fields read back by tests that do not bring their own list. A field missing here goes
    // unseen in their comparisons.
    QList<QByteArray> m_names;

    // Names in the order of their first appearance, each once. An entry with two alarm occurrences
    // yields "alarm" a single time; listed twice, its occurrences would be read twice.
    static QList<QByteArray> namesOf(const Entry &e)
    {
        QList<QByteArray> names;
        for (const Field &f : e) {
            if (!names.contains(f.name))
                names << f.name;
        }
        return names;
    }

    // Ids of type-0 records in record-set order.
    static QList<int> ids() { return readAll({}).keys(); }

private slots:
    void initTestCase() { m_names = {"title", "location", "alarm"}; }
    void init() { QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK); }
    // The handle count comes first because closing sets it to zero. This also covers releases
    // whose result a test does not check.
    void cleanup()
    {
        QCOMPARE(SimPhone_OpenHandles(), 0);
        SimPhone_Close();
    }

    void roundTrip_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::newRow("one value per field") << Entry{field("title", {"Dentist"}), field("location", {"Main St. 4"}),
                                                      field("starttime", {"20100615T083000Z"}), field("allday", {"0"})};
        // Two field() items of the same name make two occurrences with one value each. The next
        // row has one occurrence with three values, and reading back must keep the two shapes
        // apart.
        QTest::newRow("two occurrences of a field")
            << Entry{field("title", {"A"}), field("alarm", {"20100615T080000Z"}), field("alarm", {"20100615T081500Z"})};
        QTest::newRow("three values in one occurrence")
            << Entry{field("alarm", {"20100615T080000Z", "20100615T081500Z", "20100615T082500Z"})};
        // Type 0, sub-type 0 and an empty param are given outright, since a field without them is
        // stored with type -1; both forms must survive.
        QTest::newRow("types, sub-types and params")
            << Entry{field("title", {"Typed"}, 3, 7, "CHARSET=UTF-8"), field("location", {"x"}, 0, 0, "")};
        // Empty values at the start and the end must keep their positions and not be trimmed away.
        QTest::newRow("empty values are kept") << Entry{field("title", {""}), field("alarm", {"", "b", ""})};
        // An occurrence can exist with no value at all, which is different from one empty value,
        // and it must not swallow the field after it.
        QTest::newRow("occurrence without values") << Entry{field("title", {}), field("location", {"after"})};
        // Characters outside the BMP take two UTF-16 units in the SDK's texts, so a copy that
        // handles single units as characters would damage them.
        QTest::newRow("CJK, right-to-left and characters outside the BMP")
            << Entry{field("title", {QString::fromUtf8("项目评审 😀 اجتماع")}),
                     field("summary", {QString::fromUtf8("Zeile 1\r\nZeile 2 \xF0\x9F\x8E\x89")})};
        QTest::newRow("a field the profile does not list") << Entry{field("x_custom", {"kept"}, 5, 1, "p")};
    }
    void roundTrip()
    {
        QFETCH(Entry, entry);
        int id = 0;
        QCOMPARE(addEntry(entry, &id), KOVA_OK);
        QVERIFY(id > 0);
        const QList<QByteArray> names = namesOf(entry);

        const QMap<int, Entry> all = readAll(names);
        // Exactly the new record, under the id that the add reported.
        QCOMPARE(all.keys(), QList<int>{id});
        QCOMPARE(describe(all.value(id)), describe(entry));

        // By id the record handle reports type and param, no sub-type.
        void *record = nullptr;
        QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &record), KOVA_OK);
        QVERIFY(record);
        // The flag leaves the sub-type out on both sides, because the record look-up has no output
        // for it.
        QCOMPARE(describe(readFields(record, false, names), false), describe(entry, false));
        QCOMPARE(KOVA_CalSrv_Record_Release(record), KOVA_OK);
    }

    void valueLookupResultCodes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("value");
        // Two codes keep the ends apart. "No more values" means the occurrence exists but the
        // index is outside it; "no occurrence" means there is no such occurrence or no such field.
        // A reader can therefore end its value loop on the first and its occurrence loop on the
        // second.
        QTest::newRow("first value") << QByteArray("title") << 0 << 0 << int(KOVA_OK) << "T";
        QTest::newRow("past the values") << QByteArray("title") << 0 << 1 << int(KOVA_ERR_NO_MORE_VALUES) << "";
        // A negative index is treated like one past the end, not as a bad argument; negative
        // occurrences follow the same pattern.
        QTest::newRow("negative index") << QByteArray("title") << 0 << -1 << int(KOVA_ERR_NO_MORE_VALUES) << "";
        QTest::newRow("past the occurrences") << QByteArray("title") << 1 << 0 << int(KOVA_ERR_NO_OCCURRENCE) << "";
        QTest::newRow("negative occurrence") << QByteArray("title") << -1 << 0 << int(KOVA_ERR_NO_OCCURRENCE) << "";
        QTest::newRow("field not on the record") << QByteArray("repeat") << 0 << 0 << int(KOVA_ERR_NO_OCCURRENCE) << "";
        QTest::newRow("field names are case-sensitive")
            << QByteArray("Title") << 0 << 0 << int(KOVA_ERR_NO_OCCURRENCE) << "";
        // The record has the alarm occurrences {a1} and {a2, a3}, so occurrence 1, index 1 is a3,
        // and index 2 in the next row is already past the end.
        QTest::newRow("second occurrence, second value") << QByteArray("alarm") << 1 << 1 << int(KOVA_OK) << "a3";
        QTest::newRow("second occurrence, past its values")
            << QByteArray("alarm") << 1 << 2 << int(KOVA_ERR_NO_MORE_VALUES) << "";
    }
    void valueLookupResultCodes()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, occurrence);
        QFETCH(int, index);
        QFETCH(int, expected);
        QFETCH(QString, value);
        int id = 0;
        QCOMPARE(addEntry({field("title", {"T"}), field("alarm", {"a1"}), field("alarm", {"a2", "a3"})}, &id), KOVA_OK);
        void *set = nullptr;
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &set), KOVA_OK);
        void *record = nullptr;
        QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &record), KOVA_OK);
        // The same look-up through the set and through the record handle must agree; only the set
        // version reports a sub-type. The set needs no move first: it stands on its first record,
        // the only one here.
        for (bool viaSet : {true, false}) {
            // 99 is a marker that a failed look-up has to leave unchanged.
            int type = 99;
            int subType = 99;
            KOVA_WCHAR *param = nullptr;
            KOVA_WCHAR *text = nullptr;
            const int r = viaSet ? KOVA_CalSrv_RecordSet_GetValueByField(set, name.constData(), occurrence, index,
                                                                         &type, &subType, &param, &text)
                                 : KOVA_CalSrv_Record_GetValueByField(record, name.constData(), occurrence, index,
                                                                      &type, &param, &text);
            QCOMPARE(r, expected);
            if (r == KOVA_OK) {
                // The type that a field gets when the entry does not name one.
                QCOMPARE(type, -1);
                QVERIFY(param); // an empty param is still a text
                QCOMPARE(take(param), QString(""));
                QCOMPARE(take(text), value);
            } else {
                // A failure hands out no text, so there is nothing for the caller to take over.
                QVERIFY(!param && !text);
                QCOMPARE(type, 99);
            }
        }
        KOVA_CalSrv_RecordSet_Release(set);
        KOVA_CalSrv_Record_Release(record);
    }

    void fieldValueIsFirstValueOfFirstOccurrence()
    {
        int id = 0;
        QCOMPARE(addEntry({field("alarm", {"first", "second"}), field("alarm", {"third"}), field("title", {})}, &id),
                 KOVA_OK);
        void *record = nullptr;
        QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &record), KOVA_OK);
        KOVA_WCHAR *text = nullptr;
        QCOMPARE(KOVA_CalSrv_Record_GetFieldValue(record, "alarm", &text), KOVA_OK);
        QCOMPARE(take(text), QString("first"));
        // Fields without a value succeed without a text.
        QCOMPARE(KOVA_CalSrv_Record_GetFieldValue(record, "title", &text), KOVA_OK);
        QVERIFY(!text);
        QCOMPARE(KOVA_CalSrv_Record_GetFieldValue(record, "location", &text), KOVA_OK);
        QVERIFY(!text);
        QCOMPARE(KOVA_CalSrv_Record_Release(record), KOVA_OK);
    }

    void idsAreNeverReused()
    {
        // A file is needed here because a memory store would not survive the close.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray path = dir.filePath("phone.db").toLocal8Bit();
        // Replaces the memory phone that init() opened.
        QCOMPARE(SimPhone_Open(path.constData()), KOVA_OK);
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        QCOMPARE(addEntry({field("title", {"a"})}, &a), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"b"})}, &b), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"c"})}, &c), KOVA_OK);
        QCOMPARE(QList<int>({a, b, c}), QList<int>({1, 2, 3}));
        // Deleting the highest id is the telling case: taking the largest stored id plus one would
        // hand out 3 again, but the next add must give 4.
        QCOMPARE(KOVA_CalSrv_Record_Delete(c, 0), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"d"})}, &d), KOVA_OK);
        QCOMPARE(d, 4);
        // With 4 gone too, the file holds only 1 and 2 when it is closed. The 5 after reopening
        // shows that the last id given out is kept in the store itself.
        QCOMPARE(KOVA_CalSrv_Record_Delete(d, 0), KOVA_OK);
        // ... also after the phone was reopened.
        SimPhone_Close();
        QCOMPARE(SimPhone_Open(path.constData()), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"e"})}, &e), KOVA_OK);
        QCOMPARE(e, 5);
        QCOMPARE(ids(), QList<int>({1, 2, 5}));
        // A second delete of the same id fails and leaves the other records alone.
        QVERIFY(KOVA_CalSrv_Record_Delete(c, 0) != KOVA_OK); // gone already
        QCOMPARE(SimPhone_RecordCount(), 3);
    }

    void updateReplacesTheWholeRecord()
    {
        int id = 0;
        QCOMPARE(addEntry({field("title", {"old"}), field("location", {"room"}), field("alarm", {"x", "y"})}, &id),
                 KOVA_OK);
        void *record = nullptr;
        // The new content sets only a title. Location and alarm must be gone after the update; a
        // merge would have kept them.
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(0, &record), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_SetValueType(record, "title", -1, -1, u""), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_SetFieldValue(record, "title", u"new"), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_SetValue(record, "title"), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_Update(record, id), KOVA_OK);
        QCOMPARE(describe(readAll(m_names).value(id)), describe({field("title", {"new"})}));
        // The handle can still be used after an update, but an unknown id is refused and no record
        // is created for it.
        QVERIFY(KOVA_CalSrv_Record_Update(record, id + 100) != KOVA_OK);
        QCOMPARE(SimPhone_RecordCount(), 1);
        QCOMPARE(KOVA_CalSrv_Record_Release(record), KOVA_OK);
        // A record of another calendar type is not there for this one.
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(1, &record), KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_Update(record, id) != KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_Release(record), KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_Delete(id, 1) != KOVA_OK);
        // The variable still holds the released address, so the null below was written by the
        // failing call.
        QVERIFY(KOVA_CalSrv_GetRecordByID(id, 1, &record) != KOVA_OK);
        QVERIFY(!record);
    }

    void valuesGoToTheOpenOccurrenceOnly()
    {
        // Writing a field takes three steps: SetValueType opens an occurrence, SetFieldValue adds
        // a value to it, and SetValue closes it. The refused calls here break that order at
        // different points, and none of them may leave a trace in the stored record.
        void *record = nullptr;
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(0, &record), KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_SetFieldValue(record, "title", u"no occurrence") != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_SetValue(record, "title") != KOVA_OK);
        // A null param is accepted when opening an occurrence.
        QCOMPARE(KOVA_CalSrv_Record_SetValueType(record, "title", -1, -1, nullptr), KOVA_OK);
        // The title is open, not the location; a value goes in only under the name of the open
        // occurrence.
        QVERIFY(KOVA_CalSrv_Record_SetFieldValue(record, "location", u"other field") != KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_SetFieldValue(record, "title", u"kept"), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_SetValue(record, "title"), KOVA_OK);
        // After closing, another value needs a new SetValueType call first.
        QVERIFY(KOVA_CalSrv_Record_SetFieldValue(record, "title", u"closed") != KOVA_OK);
        // Names with a space and empty names are refused.
        QVERIFY(KOVA_CalSrv_Record_SetValueType(record, "bad name", -1, -1, nullptr) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_Record_SetValueType(record, "", -1, -1, nullptr) != KOVA_OK);
        int id = 0;
        QCOMPARE(KOVA_CalSrv_Record_AddNew(record, &id), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_Record_Release(record), KOVA_OK);
        // Only the one value that was accepted is stored.
        QCOMPARE(describe(readAll(m_names).value(id)), describe({field("title", {"kept"})}));
    }

    void recordSetIsASnapshot()
    {
        int a = 0, b = 0, c = 0;
        QCOMPARE(addEntry({field("title", {"a"})}, &a), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"b"})}, &b), KOVA_OK);
        void *set = nullptr;
        // The set fixes its list of ids now: c, added next, is not in it, and b keeps its place
        // after being deleted.
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &set), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"c"})}, &c), KOVA_OK);
        int count = 0;
        QCOMPARE(KOVA_CalSrv_RecordSet_GetCount(set, &count), KOVA_OK);
        QCOMPARE(count, 2);
        QCOMPARE(KOVA_CalSrv_RecordSet_MoveFirst(set), KOVA_OK);
        // Deleted while the set stands on the record before it, so the next move has to step onto
        // an id that no longer exists.
        QCOMPARE(KOVA_CalSrv_Record_Delete(b, 0), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_RecordSet_MoveNext(set), KOVA_OK);
        int id = 0;
        QCOMPARE(KOVA_CalSrv_RecordSet_GetCurrentID(set, &id), KOVA_OK);
        QCOMPARE(id, b);
        // The deleted record still has its place in the set, but no fields.
        QCOMPARE(readFields(set, true, m_names).size(), 0);
        // Moving past the end fails each time, and after that the set has no current record: no id
        // and no fields.
        QVERIFY(KOVA_CalSrv_RecordSet_MoveNext(set) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_RecordSet_MoveNext(set) != KOVA_OK);
        QVERIFY(KOVA_CalSrv_RecordSet_GetCurrentID(set, &id) != KOVA_OK);
        QCOMPARE(readFields(set, true, m_names).size(), 0);
        // A set that ran past its end can be read again from the start.
        QCOMPARE(KOVA_CalSrv_RecordSet_MoveFirst(set), KOVA_OK);
        QCOMPARE(describe(readFields(set, true, m_names)), describe({field("title", {"a"})}));
        QCOMPARE(KOVA_CalSrv_RecordSet_Release(set), KOVA_OK);
    }

    void readingManyRecordsInOrder()
    {
        // More records than one chunk of the set, with gaps and another type in between.
        QList<int> expected;
        // Each seventh entry, from i = 3 on, is of type 1; of the others, the multiples of 5 are
        // deleted. So 5 is deleted, 6 stays, and 10 stays as type 1 and is not expected in the
        // type 0 read. That leaves 206 expected entries.
        for (int i = 0; i < 300; ++i) {
            int id = 0;
            QCOMPARE(addEntry({field("title", {QString::number(i)}), field("alarm", {"x", QString::number(i)})}, &id,
                              i % 7 == 3 ? 1 : 0),
                     KOVA_OK);
            if (i % 7 != 3 && i % 5 == 0)
                QCOMPARE(KOVA_CalSrv_Record_Delete(id, 0), KOVA_OK);
            else if (i % 7 != 3)
                expected << i;
        }
        const QMap<int, Entry> all = readAll(m_names);
        QCOMPARE(all.size(), expected.size());
        int k = 0;
        // The map runs by rising id, and ids rise with i, so the k-th record must hold the k-th
        // expected number. Checking the alarm as well shows that values were not mixed up between
        // records.
        for (auto it = all.begin(); it != all.end(); ++it, ++k) {
            QCOMPARE(valuesOf(it.value(), "title"), QStringList{QString::number(expected[k])});
            QCOMPARE(valuesOf(it.value(), "alarm"), QStringList({"x", QString::number(expected[k])}));
        }
    }

    void emptyStoreGivesNullSet()
    {
        // A marker, to see that the call really writes null. An empty store is a success without a
        // set, so callers must test the handle before using it, and there is none to release.
        void *set = reinterpret_cast<void *>(0x1);
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &set), KOVA_OK);
        QVERIFY(!set);
        QCOMPARE(SimPhone_RecordCount(), 0);
    }

    void fullStoreRefusesAdd()
    {
        int capacity = 0, second = -1;
        QCOMPARE(KOVA_CalSrv_GetCapacity(0, &capacity, &second), KOVA_OK);
        QCOMPARE(capacity, 2000);
        QCOMPARE(second, 0);
        // The second number is only reported back here; it is the first that limits the adds
        // below.
        SimPhone_SetCapacity(2, 5);
        QCOMPARE(KOVA_CalSrv_GetCapacity(0, &capacity, &second), KOVA_OK);
        QCOMPARE(capacity, 2);
        QCOMPARE(second, 5);
        int id = 0;
        QCOMPARE(addEntry({field("title", {"1"})}, &id), KOVA_OK);
        // A type 1 record takes a place as well: with one record of each type, a capacity of 2 is
        // used up.
        QCOMPARE(addEntry({field("title", {"2"})}, &id, 1), KOVA_OK);
        // The refused add must leave the caller's id as it is.
        id = -1;
        QCOMPARE(addEntry({field("title", {"3"})}, &id), KOVA_ERR_STORE_FULL);
        QCOMPARE(id, -1);
        QCOMPARE(SimPhone_RecordCount(), 2);
        // Id 1 is the first record of this store. Deleting it frees one place, so the same add now
        // succeeds.
        QCOMPARE(KOVA_CalSrv_Record_Delete(1, 0), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"3"})}, &id), KOVA_OK);
    }

    void groupsOfTheSecondCalendarType()
    {
        void *groups = reinterpret_cast<void *>(0x1);
        // For type 0 the group list is an error, while type 1 without groups is a success with a
        // null handle. The handle is null both times, so only the result tells the two apart.
        QVERIFY(KOVA_CalSrv_GetGroupList(0, &groups) != KOVA_OK);
        QVERIFY(!groups);
        QCOMPARE(KOVA_CalSrv_GetGroupList(1, &groups), KOVA_OK);
        QVERIFY(!groups); // no groups yet

        int r1 = 0, r2 = 0, r0 = 0, family = 0, work = 0;
        QCOMPARE(addEntry({field("title", {"one"})}, &r1, 1), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"two"})}, &r2, 1), KOVA_OK);
        QCOMPARE(addEntry({field("title", {"type 0"})}, &r0, 0), KOVA_OK);
        QCOMPARE(SimPhone_AddGroup(1, "Family", &family), KOVA_OK);
        QCOMPARE(SimPhone_AddGroup(1, "Work", &work), KOVA_OK);
        // The refused call gets the address of work, which must keep the id of the Work group for
        // the look-up further down.
        QVERIFY(SimPhone_AddGroup(0, "None", &work) != KOVA_OK);
        // Added as r2, then r1, but expected as r1, r2 below: members come back in id order, not
        // in the order of adding.
        QCOMPARE(SimPhone_AddGroupMember(family, r2), KOVA_OK);
        QCOMPARE(SimPhone_AddGroupMember(family, r1), KOVA_OK);
        QVERIFY(SimPhone_AddGroupMember(family, r0) != KOVA_OK); // other type
        QVERIFY(SimPhone_AddGroupMember(family + 100, r1) != KOVA_OK);

        QCOMPARE(KOVA_CalSrv_GetGroupList(1, &groups), KOVA_OK);
        QVERIFY(groups);
        int count = -1;
        int *ids = nullptr;
        QCOMPARE(KOVA_CalSrv_GetAddrInGroupByID(groups, family, &count, &ids), KOVA_OK);
        // The ids are copied into a list before the next call reuses the pointer.
        QCOMPARE(QList<int>(ids, ids + count), QList<int>({r1, r2}));
        // A group without members is a success with a count of 0; only an unknown group id is an
        // error.
        QCOMPARE(KOVA_CalSrv_GetAddrInGroupByID(groups, work, &count, &ids), KOVA_OK);
        QCOMPARE(count, 0);
        QVERIFY(KOVA_CalSrv_GetAddrInGroupByID(groups, family + 100, &count, &ids) != KOVA_OK);
        QCOMPARE(KOVA_CalSrv_GroupSet_Release(groups), KOVA_OK);

        // A deleted record leaves its groups.
        QCOMPARE(KOVA_CalSrv_Record_Delete(r1, 1), KOVA_OK);
        // The list is fetched anew after the deletion, because the earlier group set has been
        // released.
        QCOMPARE(KOVA_CalSrv_GetGroupList(1, &groups), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_GetAddrInGroupByID(groups, family, &count, &ids), KOVA_OK);
        QCOMPARE(QList<int>(ids, ids + count), QList<int>({r2}));
        QCOMPARE(KOVA_CalSrv_GroupSet_Release(groups), KOVA_OK);
        QCOMPARE(readAll({"title"}, 1).keys(), QList<int>({r2}));
    }

    void directStoreAccess()
    {
        int id = 0;
        // Builds a record in the store without a record handle, so a test can create data that the
        // normal writing steps would not lead to.
        QCOMPARE(SimPhone_CreateRecord(&id), KOVA_OK);
        // The text is split at each \x1F into "a", an empty value and "c". The literal is written
        // in two pieces because c is a hex digit and would otherwise be read as part of the
        // escape.
        QCOMPARE(SimPhone_AddFieldValues(id, "title", 2, 3, u"P",
                                         u"a\x1F\x1F"
                                         u"c"),
                 KOVA_OK);
        // A null text adds an occurrence without values; the empty text in the next call adds an
        // occurrence with one empty value.
        QCOMPARE(SimPhone_AddFieldValues(id, "title", -1, -1, nullptr, nullptr), KOVA_OK);
        QCOMPARE(SimPhone_AddFieldValues(id, "location", -1, -1, nullptr, u""), KOVA_OK);
        QVERIFY(SimPhone_AddFieldValues(id + 1, "title", -1, -1, nullptr, u"x") != KOVA_OK);
        QVERIFY(SimPhone_AddFieldValues(id, nullptr, -1, -1, nullptr, u"x") != KOVA_OK);
        QCOMPARE(describe(readAll({"title", "location"}).value(id)),
                 describe({field("title", {"a", "", "c"}, 2, 3, "P"), field("title", {}), field("location", {""})}));

        // Odd data a phone may hold: a field with a thousand occurrences.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(SimPhone_AddFieldValues(id, "alarm", -1, -1, nullptr, u"20100615T083000Z"), KOVA_OK);
        // Each call made its own occurrence, and a reader must not stop at a lower limit.
        QCOMPARE(readAll({"alarm"}).value(id).size(), 1000);
    }

    void callsWithoutAStoreFail()
    {
        SimPhone_Close();
        // -1 means that no store is open; an open but empty store gives 0.
        QCOMPARE(SimPhone_RecordCount(), -1);
        void *h = nullptr;
        int id = 0;
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_ERR_NOT_CONNECTED);
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &h), KOVA_ERR_NOT_CONNECTED);
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(0, &h), KOVA_ERR_NOT_CONNECTED);
        QCOMPARE(KOVA_CalSrv_Record_Delete(1, 0), KOVA_ERR_NOT_CONNECTED);
        QCOMPARE(SimPhone_CreateRecord(&id), KOVA_ERR_NOT_CONNECTED);
        QCOMPARE(SimPhone_SeedSample(3, 1), KOVA_ERR_NOT_CONNECTED);
        QVERIFY(!h);
        // A failed open leaves the phone without a store, so the record count stays at -1.
        QVERIFY(SimPhone_Open("/nonexistent-dir/phone.db") != KOVA_OK);
        QVERIFY(SimPhone_Open(nullptr) != KOVA_OK);
        QCOMPARE(SimPhone_RecordCount(), -1);
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK); // for cleanup()
    }

    void unknownCalendarTypesAreRefused()
    {
        void *h = nullptr;
        // Only 0 and 1 are calendar types. The values tried lie far above, below and just past
        // that range, and the store is open, so the refusal is about the type alone.
        QCOMPARE(KOVA_CalSrv_RecordSet_Get(7, &h), KOVA_ERR_INVALID_ARG);
        QCOMPARE(KOVA_CalSrv_Record_CreateNew(-1, &h), KOVA_ERR_INVALID_ARG);
        QCOMPARE(KOVA_CalSrv_BeginTransaction(2), KOVA_ERR_INVALID_ARG);
        QVERIFY(!h);
    }
};

QTEST_GUILESS_MAIN(TestSdkStore)
#include "tst_sdk_store.moc"
