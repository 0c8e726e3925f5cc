// Reading records field by field, writing and deleting them, and every SDK
// call of a read and of a write failing once.

#include "DataFixture.h"

#include <QSet>

using namespace DataFixture;

// Checks the calendar service against a simulated phone: a test stores entries through the
// fixture, calls CCalendarUILogic and compares what comes back with what the phone holds
// afterwards. Slots ending in _data supply rows of columns, which is why the occurrence list is
// made a metatype here. Single tests cover reading, adding, changing and deleting; two sweeps at
// the end then let one SDK call fail at each position where an operation makes it. Phone and
// service are state shared by the whole process, so a test begins with a fresh phone and ends by
// destroying the service and counting what was left open.
Q_DECLARE_METATYPE(QList<DataFixture::Occurrence>)

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, so a row cannot see the entries of the
    // one before.
    void init() { freshPhone(); }
    void cleanup()
    {
        // Faults go first: one that is still armed could otherwise hit a call made while the
        // service is being destroyed.
        SimPhone_ClearFaults();
        CCalendarUILogic::Destroy();
        // Counted after Destroy, so what the service itself still held is not taken for a leak. A
        // read or write that forgot a release fails here even when its results were right.
        QCOMPARE(SimPhone_OpenHandles(), 0);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
    }

    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row that was added.
    void occurrenceReaders_data();
    void occurrenceReaders();
    void recordsFromRecList();
    void recordInGroup();
    void emptyStore();
    void groupsOfType0();
    void groupOfAnotherType();
    void getRecord();
    void addRecord_data();
    void addRecord();
    void cutToMaxLength_data();
    void cutToMaxLength();
    void addRecordResults_data();
    void addRecordResults();
    void updateRecord();
    void updateWithoutProfileKeepsTheEntry();
    void delRecord();
    void readFaults_data();
    void readFaults();
    void writeFaults_data();
    void writeFaults();
};

void TestRecords::occurrenceReaders_data()
{
    // After name and values an occurrence takes two numbers and a parameter. They may be left out
    // and then read back as -1, -1 and an empty text.
    QTest::addColumn<QList<Occurrence>>("stored");
    QTest::addColumn<QStringList>("vcal");  // getRecordByFieldNameVcal on "title"
    QTest::addColumn<QStringList>("every"); // getRecordByFieldName on "title"

    // How describe() shows an untouched detail. getRecordByFieldName appends one for the
    // occurrence it tried and did not find, so its list is one longer than the number of stored
    // occurrences: two titles give three details.
    const QString empty = QStringLiteral("/-1/-1//[]");
    // Stored with 5 as its second number and read back with -1: neither reader passes the subType
    // on, while type 2 and the parameter survive.
    QTest::newRow("one value") << QList<Occurrence>{{"title", {"Lunch"}, 2, 5, "CHARSET=UTF-8"}}
                               << QStringList{"title/2/-1/CHARSET=UTF-8/[Lunch]"}
                               << QStringList{"title/2/-1/CHARSET=UTF-8/[Lunch]", empty};
    // The location between the two titles must not end the search, and 1 has to stay with First
    // and 4 with Second.
    QTest::newRow("two occurrences") << QList<Occurrence>{{"title", {"First"}, 1},
                                                          {"location", {"Room"}},
                                                          {"title", {"Second"}, 4}}
                                     << QStringList{"title/1/-1//[First]", "title/4/-1//[Second]"}
                                     << QStringList{"title/1/-1//[First]", "title/4/-1//[Second]", empty};
    // Values of one occurrence stay together in one detail, whereas two occurrences of a name give
    // two details.
    QTest::newRow("three values") << QList<Occurrence>{{"title", {"a", "b", "c"}, 3}}
                                  << QStringList{"title/3/-1//[a,b,c]"} << QStringList{"title/3/-1//[a,b,c]", empty};
    QTest::newRow("field absent") << QList<Occurrence>{{"location", {"Room"}}} << QStringList{} << QStringList{empty};
    // An occurrence without values ends neither search. The Vcal reader drops it, the other keeps
    // a blank detail in its place, so a blank detail alone does not tell a caller that nothing
    // follows.
    QTest::newRow("occurrence without values")
        << QList<Occurrence>{{"title", {}}, {"title", {"After"}}} << QStringList{"title/-1/-1//[After]"}
        << QStringList{empty, "title/-1/-1//[After]", empty};
    // One empty text is still a value, so the detail keeps its name and the Vcal reader returns it
    // too. In the row above the list of values itself was empty.
    QTest::newRow("empty value kept") << QList<Occurrence>{{"title", {""}}} << QStringList{"title/-1/-1//[]"}
                                      << QStringList{"title/-1/-1//[]", empty};
}

// Both readers, on a record handle and on the current record of a set.
void TestRecords::occurrenceReaders()
{
    QFETCH(QList<Occurrence>, stored);
    QFETCH(QStringList, vcal);
    QFETCH(QStringList, every);
    const int id = storeRecord(stored);
    QVERIFY(id > 0);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();

    for (bool isRecordSet : {false, true}) {
        void *handle = nullptr;
        if (isRecordSet) {
            QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &handle), 0);
            // A set has to stand on a record before fields are read from it; a handle to a single
            // record needs no such step.
            QCOMPARE(KOVA_CalSrv_RecordSet_MoveFirst(handle), 0);
        } else {
            QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &handle), 0);
        }
        CalendarRecord record;
        record.iid = id;
        QCOMPARE(logic->getRecordByFieldNameVcal(handle, isRecordSet, QStringLiteral("title"), &record), 0);
        QList<CalendarRecordDetail> details;
        QCOMPARE(logic->getRecordByFieldName(handle, isRecordSet, QStringLiteral("title"), details), 0);
        if (isRecordSet)
            KOVA_CalSrv_RecordSet_Release(handle);
        else
            KOVA_CalSrv_Record_Release(handle);

        // Compared after the release: a failing QCOMPARE leaves the function at once and would
        // otherwise keep the handle open, adding a second failure in cleanup.
        QCOMPARE(describe(record.details), vcal);
        QCOMPARE(describe(details), every);
    }
}

void TestRecords::recordsFromRecList()
{
    // Stored out of profile order; read back in profile order, without the
    // fields the record does not have, subType left out.
    const int first = storeRecord({{"endtime", {"20240105T093000Z"}},
                                   {"title", {"Dentist"}, 1, 9},
                                   {"alarm", {"20240105T090000Z", "20240105T091500Z"}}});
    const int second = storeRecord({{"location", {"Office"}}, {"title", {"Review"}}, {"title", {"Second title"}}});
    QVERIFY(first > 0 && second > first);

    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    // The blank record is there so that the clearing on a null set can be seen.
    QList<CalendarRecord> records{CalendarRecord()};
    QCOMPARE(logic->getRecordsFromRecList(0, nullptr, records), 1);
    QVERIFY(records.isEmpty()); // cleared even so

    void *set = nullptr;
    QCOMPARE(KOVA_CalSrv_RecordSet_Get(0, &set), 0);
    QCOMPARE(logic->getRecordsFromRecList(0, set, records), 0);
    QCOMPARE(SimPhone_OpenHandles(), 1); // the set stays the caller's
    KOVA_CalSrv_RecordSet_Release(set);

    // The set is released by now, so the records must not depend on it.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).iid, first);
    // The 9 stored with Dentist comes back as -1, and both alarm values stay in one detail.
    QCOMPARE(describe(records.at(0).details), QStringList({"title/1/-1//[Dentist]", "endtime/-1/-1//[20240105T093000Z]",
                                                           "alarm/-1/-1//[20240105T090000Z,20240105T091500Z]"}));
    QCOMPARE(records.at(1).iid, second);
    // Both titles come before the location that was stored ahead of them: all occurrences of one
    // profile field are taken before the next field is looked at.
    QCOMPARE(describe(records.at(1).details),
             QStringList({"title/-1/-1//[Review]", "title/-1/-1//[Second title]", "location/-1/-1//[Office]"}));
}

void TestRecords::recordInGroup()
{
    const int id = storeRecord({{"title", {"Standup"}}, {"location", {"Room 4"}}});
    QVERIFY(storeEntry(QStringLiteral("Other")) > id);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarRecord> records{CalendarRecord()};
    // Type 0 with group 0 reads the whole store. The blank record in the list is replaced, not
    // added to, so two entries give a size of 2 and not 3.
    QCOMPARE(logic->GetRecordInGroup(records, 0, 0), 0);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).iid, id);
    // One detail per occurrence tried: the value, then the empty stop detail,
    // for each profile field.
    const QStringList got = describe(records.at(0).details);
    QCOMPARE(got.size(), 12); // title and location give two each, eight fields one
    QCOMPARE(got.at(0), QStringLiteral("title/-1/-1//[Standup]"));
    QCOMPARE(got.at(1), QStringLiteral("/-1/-1//[]"));
    // Nothing is stored for this field, so its stop detail stands alone and location begins at
    // index 3.
    QCOMPARE(got.at(2), QStringLiteral("/-1/-1//[]")); // summary
    QCOMPARE(got.at(3), QStringLiteral("location/-1/-1//[Room 4]"));
    // The read has also set the count kept for type 0.
    QCOMPARE(logic->GetRecordCountEntry(0), 2);
}

void TestRecords::emptyStore()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    // The 9 here and the id 77 below are marks that no stored entry accounts for; both must still
    // be there after the read.
    logic->UpdateCalCapacity(0, 9);
    CalendarRecord kept;
    kept.iid = 77;
    QList<CalendarRecord> records{kept};
    // An empty store counts as success, yet neither the list nor the kept count is touched. A
    // caller who wants an empty list in this case has to clear it beforehand.
    QCOMPARE(logic->GetRecordInGroup(records, 0, 0), 0);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().iid, 77);
    QCOMPARE(logic->GetRecordCountEntry(0), 9);
}

void TestRecords::groupsOfType0()
{
    QVERIFY(storeEntry(QStringLiteral("Entry")) > 0);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarField> fields;
    QCOMPARE(logic->GetAllFields(fields, 0), 0);
    QList<CalendarRecord> records;
    // Both methods refuse group 1 of type 0 with the result 1, and the call count below shows that
    // the phone is not even asked for its groups.
    QCOMPARE(logic->getRecordInRoot(records, 0, 1, fields), 1);
    QCOMPARE(logic->GetRecordInGroup(records, 0, 1), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetGroupList"), 0);
}

void TestRecords::groupOfAnotherType()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    int a = -1;
    int b = -1;
    int c = -1;
    QCOMPARE(logic->AddRecord(1, {detail("title", {"Birthday"})}, a), 0);
    QCOMPARE(logic->AddRecord(1, {detail("title", {"Anniversary"}), detail("location", {"Home"})}, b), 0);
    QCOMPARE(logic->AddRecord(1, {detail("title", {"Not in the group"})}, c), 0);
    int group = -1;
    QCOMPARE(SimPhone_AddGroup(1, "Family", &group), 0);
    // Members are added as b, then a, and compared as a set, so the test does not fix the order in
    // which a group is read.
    QCOMPARE(SimPhone_AddGroupMember(group, b), 0);
    QCOMPARE(SimPhone_AddGroupMember(group, a), 0);

    QList<CalendarRecord> records{CalendarRecord()};
    QCOMPARE(logic->GetRecordInGroup(records, 1, group), 0);
    // The third entry of type 1 is left out, and so is the blank record the list began with.
    QCOMPARE(records.size(), 2);
    QSet<int> ids{records.at(0).iid, records.at(1).iid};
    QCOMPARE(ids, QSet<int>({a, b}));
    for (const CalendarRecord &r : std::as_const(records)) {
        // getRecordByFieldName per field: the value and the stop detail.
        QCOMPARE(r.details.first().name, QStringLiteral("title"));
        // The title has one occurrence, so index 1 is already its stop detail: reading by group
        // fills a record the same way as reading the whole store.
        QCOMPARE(r.details.at(1), CalendarRecordDetail());
        QCOMPARE(valuesOf(r, "location"), r.iid == b ? QStringLiteral("Home") : QString());
    }

    records.clear();
    QCOMPARE(logic->GetRecordInGroup(records, 1, group + 40), 1); // no such group
    // The second argument is the number of calls let through first: one member is read, then
    // fetching the other returns 1.
    SimPhone_FailCall("KOVA_CalSrv_GetRecordByID", 1, 1);
    QCOMPARE(logic->GetRecordInGroup(records, 1, group), 1);
    QCOMPARE(records.size(), 1); // read before the failure
}

void TestRecords::getRecord()
{
    const int id = storeRecord({{"location", {"Hall"}}, {"title", {"Concert"}}});
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<QString> values;
    QCOMPARE(logic->GetRecord(0, id, values), 0);
    // Title comes before location as in the profile, although Hall was stored first. Fields the
    // entry lacks leave no empty text in the list.
    QCOMPARE(values, QList<QString>({"Concert", "Hall"}));

    values.clear();
    QCOMPARE(logic->GetRecord(0, id + 100, values), 1);
    QVERIFY(values.isEmpty());

    // The first value gets through and the second is refused. Concert then stays in the list, so a
    // caller must go by the result and not by whether the list holds something.
    SimPhone_FailCall("KOVA_CalSrv_Record_GetFieldValue", 1, 1);
    QCOMPARE(logic->GetRecord(0, id, values), 1);
    QCOMPARE(values, QList<QString>({"Concert"}));
}

void TestRecords::addRecord_data()
{
    QTest::addColumn<QList<CalendarRecordDetail>>("details");
    // What AddRecord returns: 0 for a stored entry, -1 where the details leave nothing to store.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("title");    // stored title values
    QTest::addColumn<QString>("location"); // stored location values
    QTest::addColumn<QString>("account");

    const QString longTitle(200, QLatin1Char('x'));
    // One character that takes two UTF-16 units, which is how QString counts length.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\x89");
    const QString pairAtCut = QString(127, QLatin1Char('y')) + emoji; // the pair spans units 128 and 129

    QTest::newRow("plain") << QList<CalendarRecordDetail>{detail("title", {"Trip"}), detail("location", {"Rome"})} << 0
                           << "Trip"
                           << "Rome"
                           << "";
    // The phone's profile allows a title 128 units, so the last 72 of these 200 are dropped and
    // the add still succeeds.
    QTest::newRow("cut to maxLength") << QList<CalendarRecordDetail>{detail("title", {longTitle})} << 0
                                      << QString(128, QLatin1Char('x')) << ""
                                      << "";
    // A plain cut at 128 would keep the first half of the pair, so the cut goes one unit further
    // back and 127 are stored.
    QTest::newRow("pair not split") << QList<CalendarRecordDetail>{detail("title", {pairAtCut})} << 0
                                    << QString(127, QLatin1Char('y')) << ""
                                    << "";
    // 126 + 2 = 128 units fit exactly: the extra step back is taken only when the cut would really
    // divide a pair.
    QTest::newRow("pair that fits") << QList<CalendarRecordDetail>{detail("title", {QString(126, 'y') + emoji})} << 0
                                    << QString(126, 'y') + emoji << ""
                                    << "";
    // An empty text and an empty list of values both count as nothing to write, and an entry made
    // of nothing is refused. An update with only empty values is sent all the same, see
    // updateRecord.
    QTest::newRow("all values empty") << QList<CalendarRecordDetail>{detail("title", {""}), detail("location", {})}
                                      << -1 << ""
                                      << ""
                                      << "";
    // Names outside the profile are dropped; with no other detail left, the outcome is the same as
    // for empty values.
    QTest::newRow("only unknown fields") << QList<CalendarRecordDetail>{detail("colour", {"red"})} << -1 << ""
                                         << ""
                                         << "";
    QTest::newRow("account written") << QList<CalendarRecordDetail>{detail("title", {"A"}),
                                                                    detail("x_account", {"Work"})}
                                     << 0 << "A"
                                     << ""
                                     << "Work";
    // Two details of one name become two occurrences, which valuesOf joins with a bar. Values
    // within one occurrence are joined with a comma.
    QTest::newRow("two details of a name")
        << QList<CalendarRecordDetail>{detail("title", {"One"}), detail("title", {"Two"})} << 0 << "One|Two"
        << ""
        << "";
}

void TestRecords::addRecord()
{
    QFETCH(QList<CalendarRecordDetail>, details);
    QFETCH(int, result);
    QFETCH(QString, title);
    QFETCH(QString, location);
    QFETCH(QString, account);
    const QList<CalendarRecordDetail> original = details;
    // Shared with the caller's list, the texts are read and never written
    // (the worker adds lists the GUI thread holds too): a null one stays null.
    QList<bool> nullTexts;
    for (const CalendarRecordDetail &d : std::as_const(details))
        nullTexts << d.param.isNull();

    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    int newId = -1;
    QCOMPARE(logic->AddRecord(0, details, newId), result);
    QCOMPARE(details, original); // the caller's list is not changed
    // The == of QString treats a null and an empty text as equal, so the comparison above cannot
    // see one turning into the other. This loop can.
    for (qsizetype i = 0; i < details.size(); ++i)
        QCOMPARE(details.at(i).param.isNull(), nullTexts.at(i));
    const QList<CalendarRecord> stored = readBack();
    if (result != 0) {
        QVERIFY(stored.isEmpty());
        // Refused before the phone is asked to store anything, so no incomplete entry is left
        // behind.
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_AddNew"), 0);
        return;
    }
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().iid, newId);
    QCOMPARE(valuesOf(stored.first(), "title"), title);
    QCOMPARE(valuesOf(stored.first(), "location"), location);
    QCOMPARE(valuesOf(stored.first(), "x_account"), account);
}

void TestRecords::cutToMaxLength_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("counted");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("shorter") << 10 << "abc"
                             << "abc" << 1;
    QTest::newRow("exact") << 3 << "abc"
                           << "abc" << 1;
    QTest::newRow("cut") << 2 << "abc"
                         << "ab" << 1;
    // The cut leaves an empty text, and an empty text is not counted as a value.
    QTest::newRow("limit 0 empties") << 0 << "abc"
                                     << "" << 0;
    // A limit below zero means no limit, which the location field of the test relies on too.
    QTest::newRow("negative keeps whole") << -1 << QString(300, 'z') << QString(300, 'z') << 1;
    // Three units would be a, b and half a pair, so the text ends after two.
    QTest::newRow("cut before a pair") << 3 << ("ab" + emoji) << "ab" << 1;
    // Stepping back from 1 leaves nothing, and the result is the same as with a limit of 0.
    QTest::newRow("pair alone at limit 1") << 1 << emoji << "" << 0;
    QTest::newRow("pair kept") << 4 << ("ab" + emoji) << ("ab" + emoji) << 1;
}

// The cut of createCalRecSetValues with a profile of our own, written to the
// phone and read back.
void TestRecords::cutToMaxLength()
{
    QFETCH(int, maxLength);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(int, counted);
    // Only the title carries the limit under test. The location has none and must come through
    // whole, whatever happens to the title.
    CalendarField title;
    title.name = QStringLiteral("title");
    title.maxLength = maxLength;
    CalendarField location;
    location.name = QStringLiteral("location");
    location.maxLength = -1;

    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    void *record = nullptr;
    int valueCount = 0;
    // The call fills in both the record handle and the count. The handle then belongs to the test,
    // which has to release it once the entry is stored.
    QVERIFY(logic->createCalRecSetValues(0, record, {detail("title", {value}), detail("location", {"Kept"})},
                                         {title, location}, valueCount));
    // Kept adds one to the count of the title: 2 when the title is written, 1 when the cut has
    // emptied it.
    QCOMPARE(valueCount, counted + 1);
    int id = -1;
    QCOMPARE(KOVA_CalSrv_Record_AddNew(record, &id), 0);
    QCOMPARE(KOVA_CalSrv_Record_Release(record), 0);
    const QList<CalendarRecord> back = readBack();
    QCOMPARE(back.size(), 1);
    QCOMPARE(valuesOf(back.first(), "title"), stored);
    QCOMPARE(valuesOf(back.first(), "location"), QStringLiteral("Kept"));
}

void TestRecords::addRecordResults_data()
{
    QTest::addColumn<int>("sdkResult");
    QTest::addColumn<int>("result");
    // 20 reaches the caller unchanged, so a full calendar can be told from other failures; 7 and 6
    // both become -1.
    QTest::newRow("store full passes through") << 20 << 20;
    QTest::newRow("store error") << 7 << -1;
    QTest::newRow("not connected") << 6 << -1;
}

void TestRecords::addRecordResults()
{
    QFETCH(int, sdkResult);
    QFETCH(int, result);
    SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", 0, sdkResult);
    int newId = -1;
    QCOMPARE(CCalendarUILogic::Instance()->AddRecord(0, {detail("title", {"Trip"})}, newId), result);
    QCOMPARE(SimPhone_RecordCount(), 0);
}

void TestRecords::updateRecord()
{
    const int id = storeRecord({{"title", {"Old"}}, {"location", {"Here"}}});
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    // The 4 + 300 units are cut to the same 128 as in an add.
    QCOMPARE(logic->UpdateRecord(0, id, {detail("title", {"New " + QString(300, 'n')}), detail("summary", {"Notes"})}),
             0);
    QList<CalendarRecord> stored = readBack();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().iid, id);
    QCOMPARE(valuesOf(stored.first(), "title").size(), 128);
    QCOMPARE(valuesOf(stored.first(), "summary"), QStringLiteral("Notes"));
    QCOMPARE(valuesOf(stored.first(), "location"), QString()); // the whole entry is written again

    // All values empty: still sent.
    QCOMPARE(logic->UpdateRecord(0, id, {detail("title", {""})}), 0);
    // Both updates went to the phone. What an add refuses is wanted here, because sending empty
    // values is how an entry gets its fields emptied.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Update"), 2);
    QCOMPARE(valuesOf(readBack().first(), "title"), QString());

    QCOMPARE(logic->UpdateRecord(0, id + 50, {detail("title", {"Nobody"})}), 1);
}

void TestRecords::updateWithoutProfileKeepsTheEntry()
{
    const int id = storeRecord({{"title", {"Keep me"}}});
    // Details are matched against the profile. Going on without it would leave no values to write,
    // and as an update writes the whole entry again, the stored one could come out blank. So the
    // result is 1 and Update is not called.
    SimPhone_FailCall("KOVA_CalSrv_GetProfile", 0, 6);
    QCOMPARE(CCalendarUILogic::Instance()->UpdateRecord(0, id, {detail("title", {"Changed"})}), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Update"), 0);
    QCOMPARE(valuesOf(readBack().first(), "title"), QStringLiteral("Keep me"));
}

void TestRecords::delRecord()
{
    const int a = storeEntry(QStringLiteral("A"));
    const int b = storeEntry(QStringLiteral("B"));
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QCOMPARE(logic->DelRecord(0, a), 0);
    // The entry is already gone; deleting nothing is reported as 1, just like the refused delete
    // below.
    QCOMPARE(logic->DelRecord(0, a), 1);
    SimPhone_FailCall("KOVA_CalSrv_Record_Delete", 0, 7);
    QCOMPARE(logic->DelRecord(0, b), 1);
    QCOMPARE(SimPhone_RecordCount(), 1);
    QCOMPARE(readBack().first().iid, b);
}

// ------------------------------------------------------------ fault sweeps

namespace {

void storeThree()
{
    // The first entry has two values in one occurrence and the second has two occurrences of a
    // field, so the sweeps also fail calls in the middle of a record.
    storeRecord({{"title", {"One"}}, {"alarm", {"20240105T090000Z", "20240105T091500Z"}}});
    storeRecord({{"title", {"Two"}}, {"location", {"Park"}}, {"location", {"Gate"}}});
    storeRecord({{"title", {"Three"}}, {"endtime", {"20240106T100000Z"}}});
}

// Every position of a call that the operation makes, each failing once:
// prepare() reads what it needs first, then the fault is armed and run()
// does the operation and checks it.
template <class Prepare, class Run> void sweep(const QString &call, Prepare prepare, Run run)
{
    const QByteArray name = call.toLatin1();
    // How often the call is made when nothing fails.
    DataFixture::freshPhone();
    storeThree();
    auto before = prepare();
    // Reset after prepare(), whose own calls would otherwise shift the positions counted for the
    // operation.
    SimPhone_ResetCallCounts();
    run(false, 0, before);
    // Three calls in this clean run mean three failing runs, with skip at 0, 1 and 2.
    const int made = SimPhone_CallCount(name.constData());
    // With a call name that is not used the loop below would not run at all and the sweep would
    // pass without testing anything.
    QVERIFY2(made > 0, qPrintable(call + " is not made"));
    for (int skip = 0; skip < made; ++skip) {
        DataFixture::freshPhone();
        storeThree();
        before = prepare();
        SimPhone_ResetCallCounts();
        // Armed after prepare(), so it cannot go off there. The first skip calls succeed and the
        // next one returns 1.
        SimPhone_FailCall(name.constData(), skip, 1);
        run(true, skip, before);
        // A QCOMPARE inside run() only leaves the lambda. Without this question the sweep would go
        // on and bury the position that failed first.
        if (QTest::currentTestFailed()) {
            qWarning("failing call %s at position %d", name.constData(), skip);
            return;
        }
        QVERIFY(SimPhone_CallCount(name.constData()) > skip); // the fault fired in this run
        QCOMPARE(SimPhone_OpenHandles(), 0);
        // A refused end leaves the phone's transaction open; nothing else may.
        if (call != QLatin1String("KOVA_CalSrv_EndTransaction"))
            QCOMPARE(SimPhone_TransactionDepth(), 0);
    }
    // Clears what the last failing run left, above all a transaction kept open by a refused end,
    // which cleanup would count.
    DataFixture::freshPhone();
}

} // namespace

void TestRecords::readFaults_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("result");   // of GetRecordInGroup
    QTest::addColumn<bool>("allRead"); // all three records come back whole
    QTest::newRow("GetProfile") << "KOVA_CalSrv_GetProfile" << 1 << false;
    QTest::newRow("ProfileRelease") << "KOVA_CalSrv_ProfileRelease" << 1 << false;
    QTest::newRow("RecordSet_Get") << "KOVA_CalSrv_RecordSet_Get" << 1 << false;
    QTest::newRow("MoveFirst") << "KOVA_CalSrv_RecordSet_MoveFirst" << 1 << false;
    QTest::newRow("GetCurrentID") << "KOVA_CalSrv_RecordSet_GetCurrentID" << 1 << false;
    // "no more values" for that occurrence: the read goes on
    QTest::newRow("GetValueByField") << "KOVA_CalSrv_RecordSet_GetValueByField" << 0 << false;
    // A refused step is taken for the end of the set: the read reports success although entries
    // after it may be missing.
    QTest::newRow("MoveNext") << "KOVA_CalSrv_RecordSet_MoveNext" << 0 << false;
    // The records are complete by then, so the result stands. The sweep still finds no open
    // handle, so the refused release has to be made good.
    QTest::newRow("RecordSet_Release") << "KOVA_CalSrv_RecordSet_Release" << 0 << true;
    QTest::newRow("BeginTransaction") << "KOVA_CalSrv_BeginTransaction" << 0 << true;
    QTest::newRow("EndTransaction") << "KOVA_CalSrv_EndTransaction" << 0 << true;
}

void TestRecords::readFaults()
{
    QFETCH(QString, call);
    QFETCH(int, result);
    QFETCH(bool, allRead);
    QList<CalendarRecord> expected;
    // There is nothing to read beforehand; the 0 only gives the third parameter of run() a value.
    sweep(
        call, [] { return 0; },
        [&](bool failing, int skip, int) {
            QList<CalendarRecord> records;
            const int rc = CCalendarUILogic::Instance()->GetRecordInGroup(records, 0, 0);
            if (!failing) {
                QCOMPARE(rc, 0);
                QCOMPARE(records.size(), 3);
                // The clean run comes first in a sweep, so this is filled before a failing run is
                // compared with it.
                expected = records;
                return;
            }
            QVERIFY2(rc == result, qPrintable(QStringLiteral("position %1 gave %2").arg(skip).arg(rc)));
            if (allRead)
                QCOMPARE(records, expected);
            else
                QVERIFY(records.size() <= expected.size());
            // A failing read leaves the phone's store as it was.
            QCOMPARE(SimPhone_RecordCount(), 3);
        });
}

void TestRecords::writeFaults_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("addResult");
    QTest::addColumn<int>("updateResult");
    QTest::newRow("GetProfile") << "KOVA_CalSrv_GetProfile" << -1 << 1;
    QTest::newRow("ProfileRelease") << "KOVA_CalSrv_ProfileRelease" << -1 << 1;
    QTest::newRow("CreateNew") << "KOVA_CalSrv_Record_CreateNew" << -1 << 1;
    QTest::newRow("SetValueType") << "KOVA_CalSrv_Record_SetValueType" << -1 << 1;
    QTest::newRow("SetFieldValue") << "KOVA_CalSrv_Record_SetFieldValue" << -1 << 1;
    QTest::newRow("SetValue") << "KOVA_CalSrv_Record_SetValue" << -1 << 1;
    // Only the add makes this call, so its fault cannot reach the update; the next row is the
    // reverse.
    QTest::newRow("AddNew") << "KOVA_CalSrv_Record_AddNew" << -1 << 0;
    QTest::newRow("Update") << "KOVA_CalSrv_Record_Update" << 0 << 1;
    // A refused release is tried again; the write itself went through.
    QTest::newRow("Record_Release") << "KOVA_CalSrv_Record_Release" << 0 << 0;
}

// Add one entry, then change the first one; the call failing at each of its
// positions hits one of the two. A failed write leaves the store as it was.
void TestRecords::writeFaults()
{
    QFETCH(QString, call);
    QFETCH(int, addResult);
    QFETCH(int, updateResult);
    const QByteArray name = call.toLatin1();
    // Two alarm values, so that calls made for each value have more than one position to fail at.
    const QList<CalendarRecordDetail> entry{detail("title", {"Added"}), detail("alarm", {"20240107T080000Z", "x"}),
                                            detail("location", {"Lab"})};
    int hits = 0;
    sweep(
        call,
        [] {
            const QList<CalendarRecord> before = readBack();
            CCalendarUILogic::Destroy(); // the write reads the profile itself
            return before;
        },
        [&](bool failing, int skip, const QList<CalendarRecord> &before) {
            CCalendarUILogic *logic = CCalendarUILogic::Instance();
            int newId = -1;
            const int added = logic->AddRecord(0, entry, newId);
            // Asked before the update runs, as its calls raise the same count. If the add makes
            // three of these calls, skip 0 to 2 hit the add and skip 3 hits the update.
            const bool addHit = failing && SimPhone_CallCount(name.constData()) > skip;
            const int updated = logic->UpdateRecord(0, before.first().iid, {detail("title", {"Changed"})});
            const QList<CalendarRecord> after = readBack();
            const int expectedAdd = addHit ? addResult : 0;
            const int expectedUpdate = failing && !addHit ? updateResult : 0;
            QCOMPARE(added, expectedAdd);
            QCOMPARE(updated, expectedUpdate);
            // An add that returned 0 has stored exactly one entry, a failed one none.
            QCOMPARE(after.size(), before.size() + (added == 0 ? 1 : 0));
            if (added == 0) {
                QCOMPARE(after.last().iid, newId);
                QCOMPARE(valuesOf(after.last(), "title"), QStringLiteral("Added"));
                QCOMPARE(valuesOf(after.last(), "alarm"), QStringLiteral("20240107T080000Z,x"));
            }
            // A refused update must leave the old title, not an empty or partly written one.
            QCOMPARE(valuesOf(after.first(), "title"),
                     updated == 0 ? QStringLiteral("Changed") : valuesOf(before.first(), "title"));
            if (failing)
                ++hits;
        });
    // Counts the failing runs that got through their checks, so a sweep that compared nothing
    // cannot pass.
    QVERIFY(hits > 0);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
