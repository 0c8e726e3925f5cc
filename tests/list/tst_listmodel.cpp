// The list model: rows built from records, add/update/delete by iid, signals.

#include "ListFixture.h"

#include "Change.h"
#include "PluginText.h"

#include "CalendarRecordPack.h"

#include <QSignalSpy>
#include <QTest>

using namespace ListFixture;

namespace {
// Loads records into CalendarListModel through the List fixture, changes them by iid and compares
// the rows, the stored records and the signals with what is expected. The rows are read through
// item roles, the stored records through the model's getters, and the filtered or sorted order
// through the proxy that the fixture attaches. Signals are gathered as short texts by Recorder, so
// one list comparison covers their number, order and arguments. Where a change can be made in two
// ways, singly or in bulk, both are run on equal data and must end in the same state. The expected
// state texts come from the same text table the program uses, and expected times follow the local
// time zone.
QString pending()
{
    return T("IDS_STR_TIPS_RECORDTYPE_PENDING");
}
QString done()
{
    return T("IDS_STR_TIPS_RECORDTYPE_DONE");
}

// Builds the expected time text in the zone of the machine running the test, so no zone is fixed
// in the tables. Seconds are dropped: 08:30:59 UTC reads as 08:30 where local time is UTC.
QString localText(const QDateTime &utc)
{
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Every signal of the model, in emission order.
struct Recorder
{
    // One text per signal, such as "count 4 3" for four rows of which three are found. Booleans
    // appear as 1 or 0.
    QStringList events;
    // The connections belong to the model and capture this Recorder, so the model must not send
    // these signals once the Recorder is gone. Declaring it after the List gives that order.
    // Signals sent before it is built are not recorded.
    explicit Recorder(CalendarListModel *model)
    {
        QObject::connect(model, &CalendarListModel::signCalendarExist, model,
                         [this](bool b) { events << QStringLiteral("exist %1").arg(b); });
        QObject::connect(model, &CalendarListModel::signRecordsCount, model,
                         [this](int all, int found) { events << QStringLiteral("count %1 %2").arg(all).arg(found); });
        QObject::connect(model, &CalendarListModel::signSetCurrentIndex, model,
                         [this](const QModelIndex &index, bool b) {
                             // An invalid index is written as -99, because -1 is already the iid
                             // of a record that has not been given one.
                             events << QStringLiteral("current %1 %2")
                                           .arg(index.isValid() ? index.data(RecordIIDRole).toInt() : -99)
                                           .arg(b);
                         });
    }
};
} // namespace

// The slots do not depend on each other's rows: those that change a model build a List of their
// own, and singletonHasOneColumn alone touches the shared instance. A slot ending in _data fills
// the table for the slot of the same name.
class TestListModel : public QObject
{
    Q_OBJECT
private slots:
    void rowValues_data();
    void rowValues();
    void allDayShowsTheSameDayInEveryZone();
    void allDayRowShowsItsLastDay();
    void batchBuildsRowsInOrder();
    void batchSkipsRecordWithoutIidAndFields();
    void emptyOrMissingBatchChangesNothing();
    void addRecordUpdatesKnownIid();
    void addRecordInsertsNewIidAtTop();
    void addRecordOfEmptyRecord();
    void deleteProposesNeighbour_data();
    void deleteProposesNeighbour();
    void clearEmptyModelStillSignals();
    void lookups();
    void selectedRecordsFollowIndexes_data();
    void selectedRecordsFollowIndexes();
    void singletonHasOneColumn();
    void burstDeletionLeavesWhatOneByOneLeaves_data();
    void burstDeletionLeavesWhatOneByOneLeaves();
    void burstRowsReadRightBetweenRuns_data();
    void burstRowsReadRightBetweenRuns();
    void writesFollowItemRules_data();
    void writesFollowItemRules();
    void packsLoadAsOneBatch_data();
    void packsLoadAsOneBatch();
    void unfinishedReadShowsNothing();
    void timeTextsReadBackAsWritten_data();
    void timeTextsReadBackAsWritten();
};

void TestListModel::rowValues_data()
{
    QTest::addColumn<CalendarRecord>("rec");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("timeText");
    QTest::addColumn<bool>("isPending");

    const QDateTime past(QDate(2010, 6, 15), QTime(8, 30), Qt::UTC);
    // Taken once while the table is filled, before the first row runs. The rows that expect a
    // pending state need their end time to be still ahead when they are reached.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Stored times have whole seconds, so the milliseconds are dropped here too; otherwise the
    // moment and its stamp would differ.
    const QDateTime thisSecond = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
    // Two seconds ahead of the current second: at least one second in the future.
    const QDateTime soon = thisSecond.addSecs(2);
    // The time of day is deliberately not midnight: the all-day row can then show that 13:45 is
    // replaced by 00:00 while the date stays.
    const QDateTime allDayEnd(QDate(2010, 3, 2), QTime(13, 45), Qt::UTC);

    // The search text is title and location joined without a separator. Account and end time are
    // not part of it.
    QTest::newRow("plain")
        << record(7, {{"title", "Dentist"}, {"location", "Main St"}, {"x_account", "Phone"}, {"endtime", stamp(past)}})
        << "Dentist"
        << "Main St"
        << "DentistMain St"
        << "Phone" << localText(past) << false;
    // The three fields join the search text in their stored order, giving "AlphaRoomBeta", while
    // the title role takes the last title.
    QTest::newRow("last title wins, all in search")
        << record(1, {{"title", "Alpha"}, {"location", "Room"}, {"title", "Beta"}}) << "Beta"
        << "Room"
        << "AlphaRoomBeta" << QString() << QString() << false;
    // The valueless fields are appended by hand because record() gives each field one value. They
    // follow a real title, which would be lost if an empty one overwrote it.
    CalendarRecord noValues = record(2, {{"title", "Keep"}});
    noValues.details.append(field("title", {}));
    noValues.details.append(field("endtime", {}));
    QTest::newRow("fields without values change nothing")
        << noValues << "Keep" << QString() << "Keep" << QString() << QString() << false;
    // With repeated accounts the first one counts, the reverse of the rule for titles.
    QTest::newRow("first account decides") << record(3, {{"x_account", "Work"}, {"x_account", "Home"}}) << QString()
                                           << QString() << QString() << "Work" << QString() << false;
    // The valueless account is put in front of "Home". The expected account is empty: the first
    // field decides even when it holds nothing, and the later one is not a fallback.
    CalendarRecord emptyAccount = record(4, {{"x_account", "Home"}});
    emptyAccount.details.prepend(field("x_account", {}));
    QTest::newRow("first account without value")
        << emptyAccount << QString() << QString() << QString() << QString() << QString() << false;
    QTest::newRow("all-day: end date and midnight")
        << record(5, {{"allday", "1"}, {"endtime", stamp(allDayEnd)}}) << QString() << QString() << QString()
        << QString() << allDayEnd.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")) + " 00:00" << false;
    // The flag's value matters and not just its presence: with "0" the entry keeps its time of
    // day.
    QTest::newRow("allday 0 shows the time") << record(6, {{"allday", "0"}, {"endtime", stamp(past)}}) << QString()
                                             << QString() << QString() << QString() << localText(past) << false;
    CalendarRecord allDayNoValue = record(8, {{"endtime", stamp(past)}});
    allDayNoValue.details.append(field("allday", {}));
    QTest::newRow("allday without value is not all-day")
        << allDayNoValue << QString() << QString() << QString() << QString() << localText(past) << false;
    QTest::newRow("one second ahead is pending") << record(9, {{"endtime", stamp(soon)}}) << QString() << QString()
                                                 << QString() << QString() << localText(soon) << true;
    // The text shows midnight of the day, a moment no later than the stored end. The state is
    // still pending, so it must come from the stored time and not from the text shown.
    QTest::newRow("all-day pending by its stored time")
        << record(10, {{"allday", "1"}, {"endtime", stamp(soon)}}) << QString() << QString() << QString() << QString()
        << soon.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")) + " 00:00" << true;
    // The boundary of the state: an end has to lie after the current moment to be pending, and one
    // equal to it counts as done.
    QTest::newRow("ending now is done") << record(11, {{"endtime", stamp(thisSecond)}}) << QString() << QString()
                                        << QString() << QString() << localText(thisSecond) << false;
    QTest::newRow("no end is done") << record(12, {{"title", "x"}}) << "x" << QString() << "x" << QString() << QString()
                                    << false;
    // This end is in the displayed form and not the stored one. It cannot be read, so the time
    // text is empty and the state falls back to done.
    QTest::newRow("unreadable end") << record(13, {{"endtime", "2010-06-15 08:30"}}) << QString() << QString()
                                    << QString() << QString() << QString() << false;
    // The shape is right but month 99 does not exist. The all-day flag must not turn such an end
    // into a text like " 00:00".
    QTest::newRow("unreadable all-day end") << record(14, {{"allday", "1"}, {"endtime", "99999999T999999Z"}})
                                            << QString() << QString() << QString() << QString() << QString() << false;
    QTest::newRow("markup kept as text") << record(15, {{"title", "<b>x</b>"}, {"location", "<img src=a>"}})
                                         << "<b>x</b>"
                                         << "<img src=a>"
                                         << "<b>x</b><img src=a>" << QString() << QString() << false;
}

void TestListModel::rowValues()
{
    QFETCH(CalendarRecord, rec);
    QFETCH(QString, title);
    QFETCH(QString, location);
    QFETCH(QString, search);
    QFETCH(QString, account);
    QFETCH(QString, timeText);
    QFETCH(bool, isPending);

    // Both ways of building a row give the same values.
    for (bool single : {false, true}) {
        // A new List for each pass; in a model that already held the iid, AddRecord would update
        // the row and not build one.
        List list;
        // The first pass goes through AddRecords, the second through AddRecord, which inserts
        // since the iid is new to this model.
        if (single)
            list.model->AddRecord(rec, -1, true);
        else
            list.load({rec});
        QCOMPARE(list.model->rowCount(), 1);
        const QModelIndex row = list.model->index(0, 0);
        QCOMPARE(row.data(RecordIIDRole).toInt(), rec.iid);
        QCOMPARE(row.data(TitleRole).toString(), title);
        QCOMPARE(row.data(LocationRole).toString(), location);
        QCOMPARE(row.data(SearchTextRole).toString(), search);
        QCOMPARE(row.data(AccountRole).toString(), account);
        QCOMPARE(row.data(TimeTextRole).toString(), timeText);
        QCOMPARE(row.data(StateRole).toString(), isPending ? pending() : done());
        QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The texts live in roles of their own. The display role stays empty, so a view that draws
        // it on its own would show nothing.
        QCOMPARE(row.data(Qt::DisplayRole).toString(), QString());
    }
}

void TestListModel::allDayShowsTheSameDayInEveryZone()
{
    // An entry for 1 March is stored ending at local midnight of 2 March.
    const QDateTime end(QDate(2010, 3, 2), QTime(0, 0), Qt::LocalTime);
    // The date has to be taken after converting to local time. At UTC+2 this end is stored as
    // 20100301T220000Z, and reading the date from that text would give 1 March, not 2 March.
    List list;
    list.load({record(1, {{"allday", "1"}, {"endtime", stamp(end)}})});
    QCOMPARE(list.model->index(0, 0).data(TimeTextRole).toString(), QStringLiteral("2010-03-02 00:00"));
}

void TestListModel::allDayRowShowsItsLastDay()
{
    // An entry for 1 March ends at local midnight of 2 March: the row shows
    // 1 March and keeps sorting by the stored end.
    const QDateTime end(QDate(2010, 3, 2), QTime(0, 0), Qt::LocalTime);
    List list;
    // Both records end at the same moment and differ in the all-day flag alone, so the date-only
    // text can be traced to that flag.
    list.load({record(1, {{"allday", "1"}, {"endtime", stamp(end)}}), record(2, {{"endtime", stamp(end)}})});
    const QModelIndex allDay = list.model->index(0, 0);
    QCOMPARE(allDay.data(TimeShownRole).toString(), QStringLiteral("2010-03-01"));
    QCOMPARE(allDay.data(TimeTextRole).toString(), QStringLiteral("2010-03-02 00:00"));
    QVERIFY(!list.model->index(1, 0).data(TimeShownRole).isValid());

    // Saved as a timed entry, the row shows its time again.
    list.model->AddRecord(record(1, {{"allday", "0"}, {"endtime", stamp(end)}}), -1, true);
    // AddRecord updates the existing row here, so the date-only text from the earlier version has
    // to be removed; a leftover would hide the time.
    QVERIFY(!list.model->index(0, 0).data(TimeShownRole).isValid());
    list.model->AddRecord(record(2, {{"allday", "1"}, {"endtime", stamp(end)}}), -1, true);
    QCOMPARE(list.model->index(1, 0).data(TimeShownRole).toString(), QStringLiteral("2010-03-01"));
}

void TestListModel::batchBuildsRowsInOrder()
{
    // The Recorder and the spy are attached before the load, as the signals sent during the load
    // are what is tested.
    List list;
    Recorder recorder(list.model);
    QSignalSpy inserted(list.model, &QAbstractItemModel::rowsInserted);
    // The iids are out of order on purpose: the rows must keep the order of the batch and not be
    // sorted by iid.
    list.load({entry(30, "c"), entry(10, "a"), entry(20, "b")});

    QCOMPARE(list.rows(), QList<int>({30, 10, 20}));
    QCOMPARE(inserted.count(), 1); // the batch goes in at once
    QCOMPARE(recorder.events, QStringList({"exist 1", "count 3 3"}));
    QList<CalendarRecord> stored;
    list.model->GetAllRecords(&stored);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).iid, 30);
    QCOMPARE(stored.at(2).details.first().values.first(), QStringLiteral("b"));
}

void TestListModel::batchSkipsRecordWithoutIidAndFields()
{
    List list;
    Recorder recorder(list.model);
    CalendarRecord empty;                           // iid -1, no fields
    CalendarRecord newEntry = entry(-1, "unsaved"); // no iid but fields: still a row
    // One of the four records has neither iid nor fields. Lacking just one of the two does not
    // drop a record, so "unsaved" becomes a row with iid -1.
    list.load({entry(1, "a"), empty, entry(2, "b"), newEntry});

    QCOMPARE(list.rows(), QList<int>({1, 2, -1}));
    QList<CalendarRecord> stored;
    list.model->GetAllRecords(&stored);
    // The skipped record must be missing from the store as well; otherwise the positions of store
    // and rows would drift apart after a load.
    QCOMPARE(stored.size(), list.model->rowCount()); // store and rows agree
    QCOMPARE(stored.at(1).iid, 2);
    QCOMPARE(recorder.events, QStringList({"exist 1", "count 3 3"}));

    List onlyEmpty;
    Recorder emptyRecorder(onlyEmpty.model);
    // A batch with one unusable record still announces its result, unlike a batch of no records,
    // which sends nothing.
    onlyEmpty.load({CalendarRecord()});
    QCOMPARE(onlyEmpty.model->rowCount(), 0);
    onlyEmpty.model->GetAllRecords(&stored);
    QVERIFY(stored.isEmpty());
    QCOMPARE(emptyRecorder.events, QStringList({"exist 0", "count 0 0"}));
}

void TestListModel::emptyOrMissingBatchChangesNothing()
{
    List list;
    list.load({entry(1, "a")});
    // Built after the first load so that its signals do not count; the list of events must stay
    // empty from here on.
    Recorder recorder(list.model);
    list.load({});
    list.model->AddRecords(nullptr);
    QCOMPARE(list.rows(), QList<int>({1}));
    QVERIFY(recorder.events.isEmpty());
}

void TestListModel::addRecordUpdatesKnownIid()
{
    List list;
    list.load({entry(1, "a"), entry(2, "b"), entry(3, "c")});
    // The row is checked before the update, to show that replacing a record keeps the user's check
    // mark.
    list.model->setData(list.model->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    Recorder recorder(list.model);

    const CalendarRecord changed = entry(2, "renamed", "hall", "Work");
    list.model->AddRecord(changed, -1, true);

    QCOMPARE(list.rows(), QList<int>({1, 2, 3}));
    const QModelIndex row = list.model->index(1, 0);
    QCOMPARE(row.data(TitleRole).toString(), QStringLiteral("renamed"));
    QCOMPARE(row.data(SearchTextRole).toString(), QStringLiteral("renamedhall"));
    QCOMPARE(row.data(AccountRole).toString(), QStringLiteral("Work"));
    QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    CalendarRecord stored;
    list.model->GetRecordByIID(2, &stored);
    QCOMPARE(stored, changed);
    QList<CalendarRecord> all;
    list.model->GetAllRecords(&all);
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(1), changed); // replaced where it was
    // The last number is the flag passed to AddRecord, handed on with the row that was updated.
    // The total stays at 3.
    QCOMPARE(recorder.events, QStringList({"exist 1", "count 3 3", "current 2 1"}));
}

void TestListModel::addRecordInsertsNewIidAtTop()
{
    List list;
    list.load({entry(1, "a"), entry(2, "b")});
    // Checks the row that is about to move down. The mark must travel with iid 1 to row 1 and not
    // stay at row 0 for the new entry.
    list.model->setData(list.model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // A search is in force: the new row must be tested with its real texts.
    list.proxy->setFilterRegExp(QStringLiteral("fresh"));
    Recorder recorder(list.model);

    list.model->AddRecord(entry(9, "fresh"), -1, false);

    QCOMPARE(list.rows(), QList<int>({9, 1, 2}));
    QCOMPARE(list.model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(list.model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(list.shown(), QList<int>({9}));
    QList<CalendarRecord> all;
    list.model->GetAllRecords(&all);
    // The row goes to the top but the record goes to the end of the store, so after an insertion
    // row numbers cannot be used as positions in the store.
    QCOMPARE(all.last().iid, 9); // appended to the store
    // Both counts are 3 although the search shows a single row: after an insertion the second
    // number is not the proxy's row count.
    QCOMPARE(recorder.events, QStringList({"exist 1", "count 3 3", "current 9 0"}));
}

void TestListModel::addRecordOfEmptyRecord()
{
    List list;
    Recorder recorder(list.model);
    // The record has neither iid nor fields, so no row is made. The three signals are sent all the
    // same, with an invalid index as there is no row to point to.
    list.model->AddRecord(CalendarRecord(), -1, true);
    QCOMPARE(list.model->rowCount(), 0);
    QCOMPARE(recorder.events, QStringList({"exist 0", "count 0 0", "current -99 1"}));

    list.load({entry(4, "d")});
    recorder.events.clear();
    list.model->AddRecord(CalendarRecord(), -1, true);
    QCOMPARE(list.rows(), QList<int>({4}));
    // With a row present, the same call points to that row, and the counts stay as they were.
    QCOMPARE(recorder.events, QStringList({"exist 1", "count 1 1", "current 4 1"}));
}

void TestListModel::deleteProposesNeighbour_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QList<int>>("shownAfter");
    QTest::addColumn<QStringList>("events");

    // Rows sorted by end time: 4, 2, 3, 1 are shown in that order; 5 has no "x".
    QTest::newRow("first visible") << "x" << 4 << QList<int>({2, 3, 1})
                                   << QStringList({"current 2 1", "exist 1", "count 4 3"});
    // Entry 3 is shown between 2 and 1, and the one above it, 2, is proposed. The signal for it
    // comes before those with the new counts.
    QTest::newRow("middle visible") << "x" << 3 << QList<int>({4, 2, 1})
                                    << QStringList({"current 2 1", "exist 1", "count 4 3"});
    // With nothing below it, the last shown entry also passes the selection to the one above, here
    // 3.
    QTest::newRow("last visible") << "x" << 1 << QList<int>({4, 2, 3})
                                  << QStringList({"current 3 1", "exist 1", "count 4 3"});
    // Entry 5 does not match the search and so has no shown neighbour; the first shown entry, 4,
    // is proposed. The total falls from 5 to 4 while the found count stays at 4.
    QTest::newRow("hidden row") << "x" << 5 << QList<int>({4, 2, 3, 1})
                                << QStringList({"current 4 1", "exist 1", "count 4 4"});
    // Nothing is removed and no entry is proposed, but the existence and count signals are still
    // sent with the unchanged numbers.
    QTest::newRow("unknown iid") << "x" << 77 << QList<int>({4, 2, 3, 1}) << QStringList({"exist 1", "count 5 4"});
    // Only entry 3 matches "only". After its removal four rows remain in the model, yet existence
    // is 0, because it follows the rows found and not the total.
    QTest::newRow("last remaining") << "only" << 3 << QList<int>() << QStringList({"exist 0", "count 4 0"});
}

void TestListModel::deleteProposesNeighbour()
{
    QFETCH(QString, search);
    QFETCH(int, deleted);
    QFETCH(QList<int>, shownAfter);
    QFETCH(QStringList, events);

    List list;
    // The end times give the shown order 4, 2, 3, 1, 5, which differs from the load order. A
    // neighbour taken from the model's rows would therefore be a different one.
    list.load({entry(1, "x1", {}, {}, "20100104T000000Z"), entry(2, "x2", {}, {}, "20100102T000000Z"),
               entry(3, "x3 only", {}, {}, "20100103T000000Z"), entry(4, "x4", {}, {}, "20100101T000000Z"),
               entry(5, "y5", {}, {}, "20100105T000000Z")});
    list.proxy->setFilterRegExp(search);
    list.proxy->sort(0, Qt::AscendingOrder);
    Recorder recorder(list.model);

    list.model->DeleteRecord(deleted);

    QCOMPARE(list.shown(), shownAfter);
    QCOMPARE(recorder.events, events);
    // A new record has iid -1, and a lookup that finds nothing leaves it so; that is how the
    // deletion is seen in the store.
    CalendarRecord stored;
    list.model->GetRecordByIID(deleted, &stored);
    QCOMPARE(stored.iid, -1);
}

void TestListModel::clearEmptyModelStillSignals()
{
    List list;
    Recorder recorder(list.model);
    list.model->ClearAllCalendar();
    QCOMPARE(recorder.events, QStringList({"exist 0", "count 0 0"}));

    list.load({entry(1, "a"), entry(2, "b")});
    recorder.events.clear();
    list.model->ClearAllCalendar();
    QCOMPARE(list.model->rowCount(), 0);
    // Clearing removes the rows but must keep the one column that the indexes in these tests refer
    // to.
    QCOMPARE(list.model->columnCount(), 1);
    // Starts with an outdated entry to show that GetAllRecords replaces the contents of the list,
    // even when it has nothing to put there.
    QList<CalendarRecord> all{entry(9, "stale")};
    list.model->GetAllRecords(&all);
    QVERIFY(all.isEmpty());
    QCOMPARE(recorder.events, QStringList({"exist 0", "count 0 0"}));
}

void TestListModel::lookups()
{
    List list;
    list.load({entry(1, "first"), entry(2, "b")});
    // Updates an existing record, so the lookup below must return the new version and not the one
    // from the batch.
    list.model->AddRecord(entry(1, "first, changed"), -1, true);

    // Filled in beforehand so that a lookup of an unknown iid can be seen to leave the caller's
    // record as it was.
    CalendarRecord out = entry(-1, "untouched");
    list.model->GetRecordByIID(42, &out);
    QCOMPARE(out, entry(-1, "untouched"));
    list.model->GetRecordByIID(1, &out);
    QCOMPARE(out, entry(1, "first, changed"));

    // Null out-parameters are refused, not written through.
    list.model->GetRecordByIID(1, nullptr);
    list.model->GetAllRecords(nullptr);
    list.model->GetAllSelectRecords({list.model->index(0, 0)}, nullptr);
    // A null proxy is refused as well: the one set by the fixture stays in place, as the next
    // check shows.
    list.model->SetSortFilterModel(nullptr);
    QCOMPARE(list.model->GetSortFilterModel(), list.proxy.get());

    QSignalSpy counts(list.model, &CalendarListModel::signRecordsCount);
    // The caller supplies just the found count. The model adds its own total, giving 2 and 1.
    list.model->SendRecourdCountSign(1);
    QCOMPARE(counts.takeFirst(), QVariantList({2, 1}));
}

void TestListModel::selectedRecordsFollowIndexes_data()
{
    QTest::addColumn<int>("rowCount");
    // Few indexes are looked up one by one, many through a table: same result.
    QTest::newRow("few") << 4;
    QTest::newRow("many") << 40;
}

void TestListModel::selectedRecordsFollowIndexes()
{
    QFETCH(int, rowCount);
    List list;
    QList<CalendarRecord> batch;
    for (int i = 0; i < rowCount; ++i)
        batch.append(entry(100 + i, QStringLiteral("t%1").arg(i), {}, {},
                           stamp(QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC).addDays(rowCount - i))));
    // Each entry ends a day earlier than the one before. With four rows, iid 100 ends last and iid
    // 103 first.
    list.load(batch);
    list.proxy->sort(0, Qt::AscendingOrder); // proxy order is the reverse of the model's

    QModelIndexList indexes;
    for (int row = 0; row < list.proxy->rowCount(); ++row)
        indexes.append(list.proxy->index(row, 0));
    // Placed among the valid indexes, so the test fails if it ends the loop early or adds an empty
    // record.
    indexes.insert(1, QModelIndex()); // no record behind it

    // GetAllSelectRecords appends to the list it is given, unlike GetAllRecords, so "kept" must
    // stay in first place.
    QList<CalendarRecord> out{entry(1, "kept")};
    list.model->GetAllSelectRecords(indexes, &out);
    QCOMPARE(out.size(), rowCount + 1);
    QCOMPARE(out.first().iid, 1);
    // These are proxy indexes and have to be mapped to the model first. With four rows the iids
    // must come out as 103, 102, 101, 100; using the proxy's row numbers directly would give the
    // reverse.
    for (int i = 0; i < rowCount; ++i)
        QCOMPARE(out.at(i + 1).iid, 100 + rowCount - 1 - i);
}

void TestListModel::singletonHasOneColumn()
{
    // The empty row count holds as long as no other slot puts rows into the shared instance. It
    // has no parent, so no other object deletes it.
    CalendarListModel *model = CalendarListModel::GetInstance();
    QCOMPARE(CalendarListModel::GetInstance(), model);
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!model->parent());
}

void TestListModel::burstDeletionLeavesWhatOneByOneLeaves_data()
{
    // Rows 1..40 in model order; the proxy shows them by end time, which
    // runs against the model order for every other row.
    QTest::addColumn<QList<int>>("iids");
    QTest::addColumn<int>("runs"); // row removals the burst takes
    QList<int> contiguous, scattered, reversed, mixed;
    for (int iid = 10; iid <= 30; ++iid)
        contiguous << iid;
    // Gives 1, 4, 7 up to 40. No two of these 14 rows touch, so each takes a removal of its own.
    for (int iid = 1; iid <= 40; iid += 3)
        scattered << iid;
    // The same rows as an ascending list would name, so sorting them first still makes a single
    // run.
    for (int iid = 30; iid >= 21; --iid)
        reversed << iid;
    // The rows form four runs: 5 to 7, 20, 39 to 40, and 1. The unknown 99 and the repeated 6 add
    // none.
    mixed << 5 << 6 << 7 << 99 << 20 << 6 << 40 << 39 << 1;
    QTest::newRow("contiguous") << contiguous << 1;
    QTest::newRow("scattered") << scattered << int(scattered.size());
    QTest::newRow("contiguous, given backwards") << reversed << 1;
    QTest::newRow("runs, repeats and unknown ids") << mixed << 4;
    // Ids too far apart for a table over their range.
    QTest::newRow("ids far apart") << QList<int>{3, 5000000, 17, -8, 17, 4} << 2;
}

void TestListModel::burstDeletionLeavesWhatOneByOneLeaves()
{
    QFETCH(QList<int>, iids);
    QFETCH(int, runs);
    QList<CalendarRecord> records;
    for (int iid = 1; iid <= 40; ++iid) {
        // Odd iids end on day iid, even ones on day 80 - iid: 1 on day 1, 39 on day 39, 40 on day
        // 40, 2 on day 78. The proxy thus shows the odd ones upwards, then the even ones
        // downwards.
        const QDateTime end = QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC).addDays(iid % 2 ? iid : 80 - iid);
        records.append(entry(iid, QStringLiteral("e%1").arg(iid), {}, {}, stamp(end)));
    }
    List burst;
    List single;
    for (List *list : {&burst, &single}) {
        list->load(records);
        list->proxy->sort(0, Qt::AscendingOrder);
    }
    Recorder burstEvents(burst.model);
    Recorder singleEvents(single.model);
    QSignalSpy removals(burst.model, &QAbstractItemModel::rowsRemoved);

    // One call against a loop of single deletions, on models loaded and sorted alike. The last iid
    // of each list must exist, since the final comparison takes the last three signals and
    // deleting an unknown iid sends only two.
    burst.model->DeleteRecords(iids);
    for (int iid : std::as_const(iids))
        single.model->DeleteRecord(iid);

    QCOMPARE(removals.size(), runs);
    QCOMPARE(burst.rows(), single.rows());
    QCOMPARE(burst.shown(), single.shown());
    QList<CalendarRecord> left, expected;
    burst.model->GetAllRecords(&left);
    single.model->GetAllRecords(&expected);
    QCOMPARE(left, expected);
    // The same neighbour proposed at the end, and the same counts.
    QCOMPARE(burstEvents.events.mid(burstEvents.events.size() - 3),
             singleEvents.events.mid(singleEvents.events.size() - 3));
    // The rows moved up as others went, so the lookup by iid must give the new positions and not
    // those from before the burst.
    for (int row = 0; row < burst.model->rowCount(); ++row)
        QCOMPARE(burst.model->FindRowByIID(burst.model->index(row, 0).data(RecordIIDRole).toInt()), row);
}

void TestListModel::burstRowsReadRightBetweenRuns_data()
{
    // Rows 0..29 in model order; which go in one burst.
    QTest::addColumn<QList<int>>("rows");
    // Four runs of different lengths, 3 to 5, 12, 20 to 22 and 27, with rows left standing on both
    // sides of each.
    QTest::newRow("runs apart") << QList<int>{3, 4, 5, 12, 20, 21, 22, 27};
    // Runs at both edges, where there is no row before the first or after the last one.
    QTest::newRow("first and last rows") << QList<int>{0, 1, 28, 29};
    // Fifteen runs of one row each, so the remaining rows have to be read right in many
    // half-finished states.
    QTest::newRow("every other row") << QList<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29};
    // Leaves just row 17 and so has one run on each side of it, covering all the other rows.
    QTest::newRow("all but one") << [] {
        QList<int> rows;
        for (int row = 0; row < 30; ++row) {
            if (row != 17)
                rows << row;
        }
        return rows;
    }();
    QTest::newRow("one row") << QList<int>{14};
}

// Whoever reads the model while a burst's runs go (a view, the proxy) sees
// each row where the runs removed so far leave it, and finds it by its iid.
void TestListModel::burstRowsReadRightBetweenRuns()
{
    QFETCH(QList<int>, rows);
    QList<CalendarRecord> records;
    for (int iid = 1; iid <= 30; ++iid) {
        // Since 7 and 30 share no factor, the thirty end days all differ. Iid 1 falls on day 7,
        // iid 2 on day 14 and iid 30 on day 0, so the proxy's order is not the model's.
        const QDateTime end = QDateTime(QDate(2012, 3, 1), QTime(9, 0), Qt::UTC).addDays((iid * 7) % 30);
        records.append(entry(iid, QStringLiteral("t%1").arg(iid), {}, {}, stamp(end)));
    }
    List list;
    list.load(records);
    list.proxy->sort(0, Qt::AscendingOrder);
    // The test's own copy of the rows. It is cut down with every removal signal and says what the
    // model must show at that moment.
    QList<int> expected = list.rows();
    QList<int> gone;
    // Turns row numbers into iids while the list is still complete: row 3 holds iid 4.
    for (int row : std::as_const(rows))
        gone << expected.at(row);

    int checked = 0;
    // The context object of the connection below. Deleting it disconnects the handler before the
    // later changes, which would otherwise alter the expected list as well.
    auto guard = std::make_unique<QObject>();
    connect(list.model, &QAbstractItemModel::rowsRemoved, guard.get(), [&](const QModelIndex &, int first, int last) {
        // The signal's numbers count the rows as they stood just before this run went, earlier
        // runs already gone. The expected list has had the same runs removed, so the numbers fit
        // it unchanged.
        expected.remove(first, last - first + 1);
        QCOMPARE(list.rows(), expected);
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(list.model->FindRowByIID(expected.at(row)), row);
        // An iid whose run is still to come must still be found, so only those already missing
        // from the expected list are looked up for -1.
        for (int iid : std::as_const(gone)) {
            if (!expected.contains(iid))
                QCOMPARE(list.model->FindRowByIID(iid), -1);
        }
        // A failed comparison leaves the handler and not the test, so this counts the calls that
        // passed all checks.
        ++checked;
    });
    list.model->DeleteRecords(gone);
    guard.reset();
    // Guards against a pass without any check, which would happen if the removal signal did not
    // reach the handler.
    QVERIFY(checked > 0);
    QCOMPARE(list.rows(), expected);
    QCOMPARE(list.model->rowCount(), 30 - int(rows.size()));
    for (int iid : std::as_const(gone))
        QCOMPARE(list.model->FindRowByIID(iid), -1);
    // The rows left take new rows and removals as any others do.
    CalendarRecord fresh = entry(99, QStringLiteral("new"), {}, {}, stamp(QDateTime(QDate(2012, 1, 1), QTime(8, 0), Qt::UTC)));
    // The iid is new, so the row goes in at the top, and the rows left from the burst move down by
    // one.
    list.model->AddRecord(fresh);
    QCOMPARE(list.model->FindRowByIID(99), 0);
    QCOMPARE(list.model->rowCount(), 31 - int(rows.size()));
    list.model->DeleteRecord(expected.last());
    // Skips the new row on top. When the burst left one row, that one is now deleted too and both
    // sides are empty.
    QCOMPARE(list.rows().mid(1), expected.mid(0, expected.size() - 1));
}

void TestListModel::writesFollowItemRules_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("read");
    // The number of dataChanged signals the write must cause.
    QTest::addColumn<int>("notices");
    QTest::newRow("same title") << int(TitleRole) << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a")) << 0;
    QTest::newRow("new title") << int(TitleRole) << QVariant(QStringLiteral("b")) << QVariant(QStringLiteral("b")) << 1;
    QTest::newRow("title removed") << int(TitleRole) << QVariant() << QVariant() << 1;
    // A number in a role that normally holds text: the value must come back as the number 7 and
    // not as the text "7".
    QTest::newRow("title of another type") << int(TitleRole) << QVariant(7) << QVariant(7) << 1;
    QTest::newRow("iid of another type") << int(RecordIIDRole) << QVariant(QStringLiteral("3")) << QVariant(QStringLiteral("3")) << 1;
    QTest::newRow("a role of its own") << int(Qt::UserRole + 50) << QVariant(1.5) << QVariant(1.5) << 1;
    // The edit and display roles share one value, so the item data lists what was written under
    // the display role.
    QTest::newRow("edit is display") << int(Qt::EditRole) << QVariant(QStringLiteral("d")) << QVariant(QStringLiteral("d")) << 1;
}

// Roles written from outside read back as written, of the type written,
// and an unchanged value is not announced.
void TestListModel::writesFollowItemRules()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(QVariant, read);
    QFETCH(int, notices);
    List list;
    list.load({entry(1, "a"), entry(2, "b")});
    const QModelIndex row = list.model->index(0, 0);
    QSignalSpy changes(list.model, &QAbstractItemModel::dataChanged);
    // The write succeeds even when the value is unchanged; only the number of signals tells the
    // two cases apart.
    QVERIFY(list.model->setData(row, value, role));
    QCOMPARE(changes.size(), notices);
    QCOMPARE(row.data(role), read);
    // The type is compared separately because values of different types, such as 7 and 7.0, can be
    // equal.
    QCOMPARE(row.data(role).metaType(), read.metaType());
    QCOMPARE(list.model->itemData(row).value(role == Qt::EditRole ? int(Qt::DisplayRole) : role), read);
    // The other row is untouched, and the row is still found by its iid
    // unless that was what changed.
    QCOMPARE(list.model->index(1, 0).data(TitleRole).toString(), QStringLiteral("b"));
    // Writing the iid role moves the row away from its old iid at once, so the lookup must not
    // keep the previous entry.
    QCOMPARE(list.model->FindRowByIID(1), role == RecordIIDRole ? -1 : 0);
    // With an empty search both rows have to pass, whatever type the written value has.
    list.proxy->setFilterRegExp(QString());
    QCOMPARE(list.proxy->rowCount(), 2);
}

namespace {
// Records of every kind a row is built from, for the pack tests.
QList<CalendarRecord> mixedRecords()
{
    QList<CalendarRecord> records;
    const QDateTime base(QDate(2011, 3, 27), QTime(0, 30), Qt::UTC);
    for (int i = 0; i < 40; ++i) {
        // The title holds non-ASCII letters. Every third record gets a null location and every
        // ninth a null end, and entry() leaves a null field out, so the records differ in which
        // fields they have.
        CalendarRecord r = entry(100 + i, QStringLiteral("Entry %1 \u0e1b\u0e23\u0e30\u0e0a\u0e38\u0e21").arg(i),
                                 i % 3 ? QStringLiteral("Room %1").arg(i % 5) : QString(),
                                 i % 4 ? QStringLiteral("Work") : QStringLiteral("x@y"),
                                 i % 9 ? stamp(base.addSecs(qint64(i) * 86400 * 5 - 3600 * (i % 7))) : QString());
        // The records at 0, 18 and 36 get the flag although they have no end time, which covers an
        // all-day entry without a date to show.
        if (i % 6 == 0)
            r.details.append(field(QStringLiteral("allday"), {QStringLiteral("1")}));
        // Records 3, 13, 23 and 33 get a second title, so the row's title and its search text
        // differ even before the location counts.
        if (i % 10 == 3)
            r.details.append(field(QStringLiteral("title"), {QStringLiteral("second title")}));
        records << r;
    }
    records.insert(7, CalendarRecord()); // never a row
    return records;
}

// Everything a view or the page can read of the model.
QStringList modelState(CalendarListModel *model)
{
    QStringList state;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QMap<int, QVariant> roles = model->itemData(model->index(row, 0));
        QStringList cells;
        // The map is ordered by role, so equal rows give equal texts. The type name is included
        // because two values of different types may print alike.
        for (auto it = roles.cbegin(); it != roles.cend(); ++it)
            cells << QStringLiteral("%1=%2:%3").arg(it.key()).arg(it.value().typeName(), it.value().toString());
        cells << QStringLiteral("key=%1").arg(model->foldedSearchKey(row).toString());
        state << cells.join(QLatin1Char('|'));
    }
    QList<CalendarRecord> stored;
    // Of the stored records only the iid and the number of fields enter the state; the fields'
    // contents show through the rows above.
    model->GetAllRecords(&stored);
    for (const CalendarRecord &r : std::as_const(stored))
        state << QStringLiteral("stored %1 %2").arg(r.iid).arg(r.details.size());
    return state;
}
} // namespace

void TestListModel::packsLoadAsOneBatch_data()
{
    QTest::addColumn<QList<int>>("packSizes"); // the last pack takes the rest
    QTest::newRow("one pack") << QList<int>{};
    // All 41 records, the one that makes no row included, go ahead in packs of one. The last pack
    // is then empty.
    QTest::newRow("a pack per record") << QList<int>(41, 1);
    // These packs take 3 + 17 + 1 + 9 = 30 records, which leaves 11 for the last one.
    QTest::newRow("uneven packs") << QList<int>{3, 17, 1, 9};
    QTest::newRow("everything before an empty last pack") << QList<int>{41};
}

// A read handed over in packs shows what one batch of the same records shows,
// in one insertion, with the same signals.
void TestListModel::packsLoadAsOneBatch()
{
    QFETCH(QList<int>, packSizes);
    const QList<CalendarRecord> records = mixedRecords();
    List batch;
    Recorder batchEvents(batch.model);
    // The same records in one batch serve as the reference. Its Recorder was attached first, since
    // its signals are compared too.
    batch.load(records);

    List packed;
    Recorder packedEvents(packed.model);
    QSignalSpy inserted(packed.model, &QAbstractItemModel::rowsInserted);
    int next = 0;
    for (int size : std::as_const(packSizes)) {
        auto *pack = new CalendarRecordPack;
        for (int i = 0; i < size && next < records.size(); ++i)
            pack->Append(records.at(next++));
        // False means that more packs follow. The test neither uses nor frees a pack after handing
        // it over.
        packed.model->AddRecordChunk(pack, false);
        QCOMPARE(packed.model->rowCount(), 0); // nothing shown before the last pack
    }
    auto *last = new CalendarRecordPack;
    while (next < records.size())
        last->Append(records.at(next++));
    // True marks the end of the read and brings in the rows of all the packs, even when this one
    // is empty.
    packed.model->AddRecordChunk(last, true);

    // Views are told of one insertion however many packs there were; a signal for each pack would
    // have them update for each.
    QCOMPARE(inserted.size(), 1);
    QVERIFY(!packed.model->HasPendingRecords());
    QCOMPARE(modelState(packed.model), modelState(batch.model));
    QCOMPARE(packedEvents.events, batchEvents.events);
    // The search key the proxy scans is the row's search text, folded.
    for (int row = 0; row < packed.model->rowCount(); ++row)
        QCOMPARE(packed.model->foldedSearchKey(row).toString(),
                 CalendarListModel::foldCase(packed.model->index(row, 0).data(SearchTextRole).toString()));
    // Sorted after the states are compared. Rows without an end time must also fall in the same
    // places in both lists.
    batch.proxy->sort(0, Qt::AscendingOrder);
    packed.proxy->sort(0, Qt::AscendingOrder);
    QCOMPARE(packed.shown(), batch.shown());
}

// Packs of a read that stopped before its last one never show, and do not
// join the next read.
void TestListModel::unfinishedReadShowsNothing()
{
    List list;
    list.load({entry(1, "a")});
    auto *stopped = new CalendarRecordPack;
    stopped->Append(entry(2, "b"));
    list.model->AddRecordChunk(stopped, false);
    // Waiting packs can be seen through this query alone; the row count does not reveal them.
    QVERIFY(list.model->HasPendingRecords());
    // Drops the waiting pack while the row already shown stays.
    list.model->DiscardPendingRecords();
    QCOMPARE(list.rows(), QList<int>({1}));

    list.model->ClearAllCalendar();
    auto *next = new CalendarRecordPack;
    next->Append(entry(3, "c"));
    // First and last pack in one. If record 2 had survived from the stopped read, it would appear
    // here beside record 3.
    list.model->AddRecordChunk(next, true);
    QCOMPARE(list.rows(), QList<int>({3}));
    // The list of iids must agree with the rows, so a record that was dropped may not linger there
    // either.
    QCOMPARE(list.model->GetAllIids(), QList<int>({3}));
}

void TestListModel::timeTextsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("usual") << "2010-01-01 10:00";
    // Differs from the usual form by its space alone. Spaces do not count in the order, so both
    // must sort alike but read back differently.
    QTest::newRow("no space") << "2010-01-0110:00";
    QTest::newRow("spaces around") << " 2010-01-01  10:00 ";
    // Empty and null are different values for a QString, and the packed form must keep them apart.
    QTest::newRow("empty, not null") << "";
    QTest::newRow("only spaces") << "   ";
    QTest::newRow("letters") << "2010-01-01 10:0a";
    QTest::newRow("seventeen characters") << "2010-01-01 10:00:0";
    QTest::newRow("long") << "2010-01-01 10:00:00 +0000 (UTC) and more text than fits";
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠١٠");
}

// The time text is kept packed where it can be: any text reads back as
// written, and its row stays in the order a plain sort of the texts gives.
void TestListModel::timeTextsReadBackAsWritten()
{
    QFETCH(QString, text);
    List list;
    // One row in 2009 and one in 2030. The second gets the text under test, the first stays as the
    // fixed point for the order.
    list.load({entry(1, "a", {}, {}, stamp(QDateTime(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC))),
               entry(2, "b", {}, {}, stamp(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC)))});
    const QModelIndex row = list.model->index(1, 0);
    QVERIFY(list.model->setData(row, text, TimeTextRole));
    QCOMPARE(row.data(TimeTextRole).toString(), text);
    // The comparison before this one treats null and empty as equal, so that difference is checked
    // on its own.
    QCOMPARE(row.data(TimeTextRole).toString().isNull(), text.isNull());
    QCOMPARE(row.data(TimeTextRole).metaType(), QMetaType::fromType<QString>());

    const QString first = QString(localText(QDateTime(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC))).remove(' ');
    // Works out the expected place by comparing the texts without spaces. A text of spaces becomes
    // empty and goes before the 2009 row, giving 2, 1; "2010-01-01 10:00" goes after it, giving 1,
    // 2.
    const bool before = QString::localeAwareCompare(QString(text).remove(' '), first) < 0;
    // Sorted after the write, so the order rests on the new text and not on the end time of 2030
    // it replaced.
    list.proxy->sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), before ? QList<int>({2, 1}) : QList<int>({1, 2}));
}

QTEST_MAIN(TestListModel)
#include "tst_listmodel.moc"
