// The worker thread: reading all entries (accounts first), deleting many,
// stop requests, and what reaches the GUI thread in which order.

#include "CalendarRecordPack.h"
#include "CalendarUIThread.h"
#include "DataFixture.h"
#include "Recorder.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

using namespace DataFixture;

namespace {

// Drives the worker thread through whole runs on the simulated phone and checks which signals
// reach the test's thread, in which order, and what the phone holds afterwards. A run needs
// SetOperation and then StartOperation; recorders collect the signals while the event loop turns,
// and WaitOperation comes before the phone is inspected. Tests of stopping slow the phone down and
// act once the first signal is in. Worker and service are shared instances, and the worker is
// destroyed before the service it uses. idsOnly() strips records for deletion, which works with
// the id alone.
QList<CalendarRecord> idsOnly(const QList<CalendarRecord> &records)
{
    QList<CalendarRecord> out;
    for (const CalendarRecord &r : records) {
        CalendarRecord c;
        c.iid = r.iid;
        out << c;
    }
    return out;
}

// A read sends this even when there is no account to name, so it opens the expected events of
// reads without accounts.
const QStringList kNoAccounts{QStringLiteral("start(false,)")};

// The packs of a read, as the page takes them.
struct PackRecorder
{
    // sizes and lasts run in parallel, with one element per pack, while records joins the contents
    // of the packs in the order received.
    QList<int> sizes;
    QList<bool> lasts;
    QList<CalendarRecord> records;
    // The worker object is also the context of the connection. Being queued, the lambda runs on
    // the thread that object belongs to, the test's own, and not on the one it starts. The lambda
    // holds on to this, so the recorder must outlive the last pack delivered.
    explicit PackRecorder(CCalendarUIThread *worker)
    {
        QObject::connect(worker, &CCalendarUIThread::addRecordChunk, worker,
                         [this](int, quintptr data, int, bool last) {
                             // The pointer travels as an integer and the receiver becomes the
                             // owner; the pack is deleted when the lambda ends. A second receiver
                             // doing the same would delete it twice.
                             std::unique_ptr<CalendarRecordPack> pack(reinterpret_cast<CalendarRecordPack *>(data));
                             CALENDAR_HANDOVER_ACQUIRE(pack.get());
                             sizes << pack->Count();
                             lasts << last;
                             // A last pack may hold no records, and then nothing is added here.
                             for (int i = 0; i < pack->Count(); ++i)
                                 records << CalendarRecordPack::Unpack(pack->At(i));
                         },
                         Qt::QueuedConnection);
    }
};

} // namespace

class TestThread : public QObject
{
    Q_OBJECT

private slots:
    // Declared first because Qt Test runs slots in the order of their declaration, and this one is
    // about a process in which no worker has been made yet.
    void stopBeforeInstance();
    void init()
    {
        freshPhone();
        SimPhone_SetAccounts(u"");
        // Taken before the test makes a worker, so that cleanup can tell whether the worker's
        // thread is really gone.
        m_threadsBefore = CommonUtils::ThreadCount();
    }
    void cleanup()
    {
        // The worker goes before the service, and before handles, transactions and threads are
        // counted: a thread still running could hold some of them.
        CCalendarUIThread::DestroyInstance();
        SimPhone_SetLatencyMicros(0);
        SimPhone_ClearFaults();
        CCalendarUILogic::Destroy();
        QCOMPARE(SimPhone_OpenHandles(), 0);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        QCOMPARE(CommonUtils::ThreadCount(), m_threadsBefore);
    }

    void read_data();
    void read();
    void readKeepsSubTypesAndProfileOrder();
    void readInPacks_data();
    void readInPacks();
    void textsWithAByteOrderMark_data();
    void textsWithAByteOrderMark();
    void accounts_data();
    void accounts();
    void readFaults_data();
    void readFaults();
    void stopDuringRead();
    void deletion_data();
    void deletion();
    void deletionWithRefusals();
    void stopDuringDeletion();
    void shorterWorkListEndsDeletion();
    void addition_data();
    void addition();
    void additionStopsAtFullCalendar();
    void stopDuringAddition();
    void destroyInstanceWhileRunning();
    void destroyServiceWhileRunning();
    void operationsInTurnOnOneThread();
    void otherOperations_data();
    void otherOperations();

private:
    // Runs one operation and waits for the end of the run.
    void runAndWait(Recorder &recorder, int op, const QList<CalendarRecord> &records = {}, int timeoutMs = 20000)
    {
        CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
        worker->SetOperation(op, 0, records, 0);
        worker->StartOperation();
        // Turning the event loop is what delivers the worker's queued signals; simply blocking
        // here would hold them back.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), timeoutMs);
        // The end is announced by the thread while it is still running, so having received it does
        // not yet mean that the thread is done.
        QVERIFY(worker->WaitOperation(timeoutMs));
        QVERIFY(!recorder.offThread);
    }

    int m_threadsBefore = 0;
};

void TestThread::stopBeforeInstance()
{
    // Nothing exists yet: nothing to tell, nothing created.
    CCalendarUIThread::StopRuningOperation();
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    QSignalSpy spy(worker, &CCalendarUIThread::signalStopOperation);
    QCOMPARE(spy.count(), 0);
    // With an instance in place the static call sends the signal once, even though nothing is
    // running.
    CCalendarUIThread::StopRuningOperation();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!worker->IsOperationRunning());
    CCalendarUIThread::DestroyInstance();
    // Destroying again without an instance is allowed and does nothing.
    CCalendarUIThread::DestroyInstance();
}

void TestThread::read_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty store") << 0;
    QTest::newRow("one entry") << 1;
    QTest::newRow("five entries") << 5;
    QTest::newRow("three hundred") << 300;
}

void TestThread::read()
{
    QFETCH(int, count);
    QList<int> ids;
    // The index doubles as the subType, so mixed-up records or a lost subType show in the
    // comparison below.
    for (int i = 0; i < count; ++i)
        ids << storeRecord({{"title", {QStringLiteral("Entry %1").arg(i)}, 1, i}});
    Recorder recorder(CCalendarUIThread::GetInstace());
    runAndWait(recorder, CCalendarUIThread::OP_READ);

    QStringList expected = kNoAccounts;
    // An empty store gives neither a batch nor signalRefind, only the account line and the end.
    if (count > 0)
        expected << QStringLiteral("add(0,0,%1)").arg(count) << QStringLiteral("refind");
    expected << QStringLiteral("finished");
    QCOMPARE(recorder.events, expected);
    if (count == 0) {
        QVERIFY(recorder.batches.empty());
        return;
    }
    // The whole list comes as a single batch, however many packs were sent beside it.
    QCOMPARE(recorder.batches.size(), size_t(1));
    const QList<CalendarRecord> &batch = *recorder.batches.front();
    QCOMPARE(batch.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(batch.at(i).iid, ids.at(i));
        QCOMPARE(batch.at(i).details,
                 QList<CalendarRecordDetail>{detail("title", {QStringLiteral("Entry %1").arg(i)}, 1, i)});
    }
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 1); // once per run, not per record
    // The summary is asked for once per run; deletion and a run without an operation show the
    // same.
    QCOMPARE(SimPhone_CallCount("KOVA_Get_SUMMARY"), 1);
}

void TestThread::readInPacks_data()
{
    // Taken from the worker, so the expected sizes follow a change of the pack size. It has to
    // stay above 90, or the 90 entries left over in the last row would fill a pack of their own.
    const int n = CCalendarUIThread::kReadPackRecords;
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("empty store") << 0 << QList<int>{};
    QTest::newRow("less than a pack") << 5 << QList<int>{5};
    // A full pack is sent before it is known that nothing follows, so an empty pack then carries
    // the last mark. With no entries at all, no pack is sent and nothing is marked.
    QTest::newRow("exactly a pack") << n << QList<int>{n, 0};
    QTest::newRow("a pack and one") << n + 1 << QList<int>{n, 1};
    QTest::newRow("several packs") << 2 * n + 90 << QList<int>{n, n, 90};
}

// The packs hold the whole list, in order, the last one marked; a receiver
// of the whole list still gets it as before.
void TestThread::readInPacks()
{
    QFETCH(int, count);
    QFETCH(QList<int>, sizes);
    if (count > 0)
        QCOMPARE(SimPhone_SeedSample(count, 5), 0);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    PackRecorder packs(worker);
    runAndWait(recorder, CCalendarUIThread::OP_READ);

    QCOMPARE(packs.sizes, sizes);
    // Only the final pack is marked: three packs give false, false, true.
    QList<bool> lasts(sizes.size(), false);
    if (!lasts.isEmpty())
        lasts.last() = true;
    QCOMPARE(packs.lasts, lasts);
    // An empty store sends no batch, and calling front() on an empty container is not allowed.
    const QList<CalendarRecord> whole = recorder.batches.empty() ? QList<CalendarRecord>() : *recorder.batches.front();
    QCOMPARE(whole.size(), count);
    QCOMPARE(packs.records, whole);
}

namespace {
// A text as a phone of the other byte order hands it over, mark first.
QString swapped(const QString &text)
{
    // U+FEFF with its two bytes exchanged, which is what a reader of this byte order sees when the
    // mark comes from the other.
    QString out(1, QChar(0xfffe));
    // Exchanges the two bytes of each unit; the cast drops what the shift pushed past 16 bits.
    // 0x0E1B gives 0x0E1B00 | 0x0E, cut to 0x1B0E, and the letter L, 0x004C, becomes 0x4C00.
    for (const QChar c : text)
        out += QChar(char16_t((c.unicode() << 8) | (c.unicode() >> 8)));
    return out;
}
const QString kMark(1, QChar(0xfeff));
} // namespace

void TestThread::textsWithAByteOrderMark_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("expectedParam");
    QTest::newRow("this byte order") << QStringList{kMark + "Lunch"} << QString() << QStringList{"Lunch"} << QString();
    // Latin letters have a zero high byte; U+0E1B adds a unit in which both bytes matter.
    QTest::newRow("the other byte order") << QStringList{swapped(QStringLiteral("Lunch \u0e1b"))} << QString()
                                          << QStringList{"Lunch \u0e1b"} << QString();
    // A mark counts for its own text only: d, right after the exchanged c, is read as it stands.
    // The parameter carries a mark of its own.
    QTest::newRow("marked among plain values, a marked parameter")
        << QStringList{"a", kMark + "b", swapped(QStringLiteral("c")), "d", kMark + "e"} << swapped(QStringLiteral("p"))
        << QStringList{"a", "b", "c", "d", "e"} << QStringLiteral("p");
}

// Each value of an occurrence is read as the service's own reader reads it,
// whichever of them carry a byte-order mark.
void TestThread::textsWithAByteOrderMark()
{
    QFETCH(QStringList, values);
    QFETCH(QString, param);
    QFETCH(QStringList, expected);
    QFETCH(QString, expectedParam);
    const int id = storeRecord({{"title", values, 1, 2, param}});
    // Read by the service before the worker exists, to be compared with the worker's result at the
    // end.
    const QList<CalendarRecord> plain = readBack();
    Recorder recorder(CCalendarUIThread::GetInstace());
    runAndWait(recorder, CCalendarUIThread::OP_READ);
    QCOMPARE(recorder.batches.size(), size_t(1));
    const QList<CalendarRecord> &batch = *recorder.batches.front();
    QCOMPARE(batch.size(), 1);
    QCOMPARE(batch.first().iid, id);
    QCOMPARE(batch.first().details, QList<CalendarRecordDetail>{detail("title", expected, 1, 2, expectedParam)});
    QCOMPARE(plain.size(), 1);
    QCOMPARE(plain.first().details.size(), 1);
    // Besides giving the expected texts, the two ways of reading have to agree with each other.
    QCOMPARE(plain.first().details.first().values, batch.first().details.first().values);
    QCOMPARE(plain.first().details.first().param, batch.first().details.first().param);
}

void TestThread::readKeepsSubTypesAndProfileOrder()
{
    // The alarm is stored ahead of the title and an empty location ahead of the filled one. So the
    // order has to come from the profile, and the empty occurrence must not hide the one after it.
    const int id = storeRecord({{"alarm", {"20240105T090000Z", "20240105T091500Z"}, 2, 7, "VALUE=DATE-TIME"},
                                {"location", {}},
                                {"title", {"Dentist"}, 1, 3},
                                {"location", {"Main street 4"}, 1, 0}});
    Recorder recorder(CCalendarUIThread::GetInstace());
    runAndWait(recorder, CCalendarUIThread::OP_READ);
    QCOMPARE(recorder.batches.size(), size_t(1));
    const CalendarRecord &record = recorder.batches.front()->first();
    QCOMPARE(record.iid, id);
    // Non-empty details only, in profile order, subType as the phone keeps it.
    QCOMPARE(describe(record.details), QStringList({"title/1/3//[Dentist]", "location/1/0//[Main street 4]",
                                                    "alarm/2/7/VALUE=DATE-TIME/[20240105T090000Z,20240105T091500Z]"}));
}

void TestThread::accounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QStringList>("expected");

    // A name counts once a line break follows it, so Carol at the end is not reported. The second
    // start signal already carries the first name.
    QTest::newRow("two names and a trailing one")
        << "Alice\r\nBob\r\nCarol" << false
        << QStringList{"start(false,)", "start(true,Alice)", "account(Alice)", "account(Bob)"};
    // Either break character ends a name by itself, and the empty lines between breaks add no
    // accounts.
    QTest::newRow("empty lines and lone breaks")
        << "\r\n\nPhone\n\rWork\r" << false
        << QStringList{"start(false,)", "start(true,Phone)", "account(Phone)", "account(Work)"};
    // What follows the semicolon stays part of the name, null;null gives no account, and the text
    // after 0x18 is ignored. In the literal the escape ends before Hidden because H is not a hex
    // digit.
    QTest::newRow("name;more and data after 0x18")
        << "user@example.com;Exchange\r\nnull;null\r\n\x18Hidden\r\n"
        << false
        << QStringList{"start(false,)", "start(true,user@example.com;Exchange)", "account(user@example.com;Exchange)"};
    QTest::newRow("empty text") << "" << false << kNoAccounts;
    QTest::newRow("phone refuses") << "" << true << kNoAccounts;
}

void TestThread::accounts()
{
    QFETCH(QString, text);
    QFETCH(bool, fails);
    QFETCH(QStringList, expected);
    // A null pointer stands for a phone that refuses the call, as opposed to one that answers with
    // an empty text. The worker's signals are the same for both.
    SimPhone_SetAccounts(fails ? nullptr : u16(text));
    QVERIFY(storeEntry(QStringLiteral("Entry")) > 0);
    Recorder recorder(CCalendarUIThread::GetInstace());
    runAndWait(recorder, CCalendarUIThread::OP_READ);
    // The records are read whatever the accounts gave.
    QCOMPARE(recorder.events, expected + QStringList({"add(0,0,1)", "refind", "finished"}));
}

void TestThread::readFaults_data()
{
    QTest::addColumn<QString>("call");
    // What the run reports after the accounts: "batch" (addAllRecords, then
    // signalRefind), "refind", "fail" or "none".
    QTest::addColumn<QString>("outcome");
    QTest::newRow("GetAccount") << "KOVA_CalSrv_GetAccount"
                                << "batch";
    // Without a profile there are no fields to read. The run sends no batch, no signalRefind and
    // not even the fail signal, so after the accounts a receiver gets only the end.
    QTest::newRow("GetProfile") << "KOVA_CalSrv_GetProfile"
                                << "none";
    QTest::newRow("ProfileRelease") << "KOVA_CalSrv_ProfileRelease"
                                    << "none";
    // Of the calls listed here, only a refused record set brings the fail signal.
    QTest::newRow("RecordSet_Get") << "KOVA_CalSrv_RecordSet_Get"
                                   << "fail";
    // If the first record cannot be reached there is nothing to hand over, so signalRefind comes
    // without a batch before it.
    QTest::newRow("MoveFirst") << "KOVA_CalSrv_RecordSet_MoveFirst"
                               << "refind";
    // Ends the read but keeps the records collected so far, whereas GetRecordInGroup returns 1 for
    // the same fault.
    QTest::newRow("GetCurrentID") << "KOVA_CalSrv_RecordSet_GetCurrentID"
                                  << "batch";
    // The loss stays within one record: all three still arrive.
    QTest::newRow("GetValueByField") << "KOVA_CalSrv_RecordSet_GetValueByField"
                                     << "batch";
    QTest::newRow("MoveNext") << "KOVA_CalSrv_RecordSet_MoveNext"
                              << "batch";
    QTest::newRow("RecordSet_Release") << "KOVA_CalSrv_RecordSet_Release"
                                       << "batch";
    QTest::newRow("BeginTransaction") << "KOVA_CalSrv_BeginTransaction"
                                      << "batch";
    QTest::newRow("EndTransaction") << "KOVA_CalSrv_EndTransaction"
                                    << "batch";
}

// The call failing once at each of its positions in a read of three entries.
void TestThread::readFaults()
{
    QFETCH(QString, call);
    QFETCH(QString, outcome);
    const QByteArray name = call.toLatin1();
    const QString accounts = QStringLiteral("Phone\r\n");
    const QStringList accountEvents{"start(false,)", "start(true,Phone)", "account(Phone)"};

    // The counts are reset after the storing, so a fault armed next counts its positions from the
    // first call of the run itself.
    auto prepare = [&] {
        freshPhone();
        SimPhone_SetAccounts(u16(accounts));
        storeRecord({{"title", {"One"}}, {"alarm", {"20240105T090000Z", "20240105T091500Z"}}});
        storeRecord({{"title", {"Two"}}, {"location", {"Park"}}});
        storeRecord({{"title", {"Three"}}});
        SimPhone_ResetCallCounts();
    };
    prepare();
    int made = 0;
    {
        Recorder recorder(CCalendarUIThread::GetInstace());
        runAndWait(recorder, CCalendarUIThread::OP_READ);
        // The clean run tells how many positions there are; each of them gets a failing run below.
        made = SimPhone_CallCount(name.constData());
        QCOMPARE(recorder.events, accountEvents + QStringList({"add(0,0,3)", "refind", "finished"}));
    }
    QVERIFY(made > 0);

    for (int skip = 0; skip < made; ++skip) {
        prepare();
        SimPhone_FailCall(name.constData(), skip, 1);
        Recorder recorder(CCalendarUIThread::GetInstace());
        runAndWait(recorder, CCalendarUIThread::OP_READ);
        // A failed check in runAndWait only leaves that function, so the loop has to ask for it.
        if (QTest::currentTestFailed())
            return;
        const QString where = QStringLiteral("%1 failing at %2: %3").arg(call).arg(skip).arg(recorder.events.join(' '));
        QVERIFY2(SimPhone_CallCount(name.constData()) > skip, qPrintable(where));

        // The copy is taken apart from both ends: the end event comes off the back, the account
        // events off the front, and what remains is the outcome to check.
        QStringList events = recorder.events;
        QCOMPARE(events.takeLast(), QStringLiteral("finished"));
        // When the account call is refused only the start without a name is sent, one event in
        // place of three.
        if (call == QLatin1String("KOVA_CalSrv_GetAccount"))
            QCOMPARE(events.mid(0, 1), kNoAccounts);
        else
            QCOMPARE(events.mid(0, 3), accountEvents);
        events = events.mid(call == QLatin1String("KOVA_CalSrv_GetAccount") ? 1 : 3);

        if (outcome == QLatin1String("batch")) {
            QVERIFY2(events.size() == 2 && events.at(0).startsWith(QLatin1String("add(0,0,")) &&
                         events.at(1) == QLatin1String("refind"),
                     qPrintable(where));
            QCOMPARE(recorder.batches.size(), size_t(1));
            const int n = recorder.batches.front()->size();
            QCOMPARE(events.at(0), QStringLiteral("add(0,0,%1)").arg(n));
            // Refused at position 0, the id call gives add(0,0,0): a batch with no records,
            // although an empty store sends none. MoveNext comes after its record was read, so a
            // refusal at position 0 still leaves one record, hence skip + 1.
            if (call == QLatin1String("KOVA_CalSrv_RecordSet_GetCurrentID"))
                QCOMPARE(n, skip);
            else if (call == QLatin1String("KOVA_CalSrv_RecordSet_MoveNext"))
                QCOMPARE(n, skip + 1);
            else
                QCOMPARE(n, 3);
        } else if (outcome == QLatin1String("refind")) {
            QVERIFY2(events == QStringList{"refind"}, qPrintable(where));
        } else if (outcome == QLatin1String("fail")) {
            QVERIFY2(events == QStringList{"fail"}, qPrintable(where));
        } else {
            QVERIFY2(events.isEmpty(), qPrintable(where));
        }
        QVERIFY2(SimPhone_OpenHandles() == 0, qPrintable(where));
        if (call != QLatin1String("KOVA_CalSrv_EndTransaction"))
            QVERIFY2(SimPhone_TransactionDepth() == 0, qPrintable(where));
        // The next position starts with a new worker, so nothing kept from this run can hide the
        // fault.
        CCalendarUIThread::DestroyInstance();
    }
    // A refused EndTransaction leaves a transaction open on the phone, which cleanup would
    // otherwise count.
    freshPhone();
}

void TestThread::stopDuringRead()
{
    QCOMPARE(SimPhone_SeedSample(1000, 11), 0);
    SimPhone_SetAccounts(u"Phone\r\n");
    // Slow enough that the whole read takes seconds; the stop comes with the
    // first signal, long before.
    SimPhone_SetLatencyMicros(100);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    PackRecorder packs(worker);
    worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.events.isEmpty(), 60000);
    // This only asks. The run ends some time later, which is why the end is waited for separately.
    worker->RequestStop();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), 60000);
    QVERIFY(worker->WaitOperation());
    // The accounts are reported in full and signalRefind is sent, but there is no add event: a
    // stopped read drops the records it has instead of handing them over as a shorter list.
    QCOMPARE(recorder.events,
             QStringList({"start(false,)", "start(true,Phone)", "account(Phone)", "refind", "finished"}));
    QVERIFY(recorder.batches.empty());
    QVERIFY(!packs.lasts.contains(true)); // a stopped read has no last pack
    // Fewer ids asked for than entries stored: the read really broke off and did not just withhold
    // its result.
    QVERIFY(SimPhone_CallCount("KOVA_CalSrv_RecordSet_GetCurrentID") < 1000);
}

void TestThread::deletion_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("transactions"); // BeginTransaction calls
    // One to open, then a restart before records 0, 200, 400, ...
    QTest::newRow("nothing to delete") << 0 << 1;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("200") << 200 << 2;
    QTest::newRow("201") << 201 << 3;
    // 1 + 3, with restarts before 0, 200 and 400. The row with 200 needs only 1 + 1 because its
    // last index is 199; 201 adds the restart before index 200.
    QTest::newRow("450") << 450 << 4;
}

void TestThread::deletion()
{
    QFETCH(int, count);
    QFETCH(int, transactions);
    QCOMPARE(SimPhone_SeedSample(count, 3), 0);
    QCOMPARE(SimPhone_RecordCount(), count);
    const QList<CalendarRecord> records = idsOnly(readBack());
    QCOMPARE(records.size(), count);

    Recorder recorder(CCalendarUIThread::GetInstace());
    // Reading the ids back made calls of its own, which must not be counted with those of the run.
    SimPhone_ResetCallCounts();
    runAndWait(recorder, CCalendarUIThread::OP_DELETE, records);

    QList<int> expected;
    for (const CalendarRecord &r : records)
        expected << r.iid;
    // A deleted entry is reported by its id as it is; a refused one comes back negative, as
    // deletionWithRefusals shows.
    QCOMPARE(recorder.results, expected);
    QCOMPARE(recorder.outline(), QStringList{"finished"});
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_BeginTransaction"), transactions);
    // As many ends as begins, so each transaction opened by the run is closed again.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_EndTransaction"), transactions);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_Delete"), count);
    QCOMPARE(SimPhone_CallCount("KOVA_Get_SUMMARY"), 1);
    QCOMPARE(SimPhone_RecordCount(), 0);
}

void TestThread::deletionWithRefusals()
{
    const int a = storeEntry(QStringLiteral("A"));
    const int b = storeEntry(QStringLiteral("B"));
    const int c = storeEntry(QStringLiteral("C"));
    QList<CalendarRecord> records = idsOnly(readBack());
    CalendarRecord unknown;
    // No entry has this id, so the phone refuses it by itself, without an armed fault.
    unknown.iid = c + 100;
    records << unknown;
    // The first delete passes; the second, that of B, returns 7.
    SimPhone_FailCall("KOVA_CalSrv_Record_Delete", 1, 7);
    Recorder recorder(CCalendarUIThread::GetInstace());
    runAndWait(recorder, CCalendarUIThread::OP_DELETE, records);
    // A refusal is reported as the negative id, which is unambiguous because ids are above zero.
    // The run goes on after it: C is deleted although B was refused.
    QCOMPARE(recorder.results, QList<int>({a, -b, c, -(c + 100)}));
    const QList<CalendarRecord> left = readBack();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().iid, b);
}

void TestThread::stopDuringDeletion()
{
    QCOMPARE(SimPhone_SeedSample(300, 5), 0);
    const QList<CalendarRecord> records = idsOnly(readBack());
    // At 5 milliseconds a call, 300 deletes take at least 1.5 seconds, which leaves time for the
    // stop to arrive in between.
    SimPhone_SetLatencyMicros(5000);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    worker->SetOperation(CCalendarUIThread::OP_DELETE, 0, records, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.results.isEmpty(), 60000);
    worker->RequestStop();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), 60000);
    QVERIFY(worker->WaitOperation());
    SimPhone_SetLatencyMicros(0);

    const int done = recorder.results.size();
    QVERIFY(done < records.size());
    // The ones reported are gone, in order; every other entry is still there.
    for (int i = 0; i < done; ++i)
        QCOMPARE(recorder.results.at(i), records.at(i).iid);
    const QList<CalendarRecord> left = readBack();
    QCOMPARE(left.size(), records.size() - done);
    // If 7 were reported, indexes 0 to 6 are gone and index 7 is the first entry left. The stop
    // falls between two entries, and no deletion goes unreported.
    QCOMPARE(left.first().iid, records.at(done).iid);
}

void TestThread::shorterWorkListEndsDeletion()
{
    QCOMPARE(SimPhone_SeedSample(100, 9), 0);
    const QList<CalendarRecord> records = idsOnly(readBack());
    SimPhone_SetLatencyMicros(5000);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    worker->SetOperation(CCalendarUIThread::OP_DELETE, 0, records, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.results.isEmpty(), 60000);
    // The run keeps its operation but sees the new, one-entry list; starting
    // again while it runs does nothing.
    worker->SetOperation(CCalendarUIThread::OP_DELETE, 0, records.mid(0, 1), 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), 60000);
    QVERIFY(worker->WaitOperation());
    SimPhone_SetLatencyMicros(0);
    // Delivers whatever is still queued, so that a second end event would show in the count below.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(recorder.events.count(QStringLiteral("finished")), 1);
    // How many entries go before the shorter list is noticed depends on timing. So only the limits
    // are checked: fewer than 100, and as many missing from the phone as were reported.
    const int done = recorder.results.size();
    QVERIFY(done < records.size());
    QCOMPARE(SimPhone_RecordCount(), records.size() - done);
}

void TestThread::addition_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("refusedAt"); // -1: none
    QTest::addColumn<int>("transactions");
    // One to open, then a restart before records 200, 400, ...
    QTest::newRow("nothing to add") << 0 << -1 << 1;
    // There is no restart before record 0 as in deletion, where a single entry takes two
    // transactions.
    QTest::newRow("one") << 1 << -1 << 1;
    // 1 + 1: the restart before index 200 is the only one.
    QTest::newRow("201") << 201 << -1 << 2;
    // The fault hits index 2 and the run goes on, so four of the five entries are stored.
    QTest::newRow("third refused") << 5 << 2 << 1;
}

void TestThread::addition()
{
    QFETCH(int, count);
    QFETCH(int, refusedAt);
    QFETCH(int, transactions);
    // The records to add are those of a sample phone, read back, then removed.
    QCOMPARE(SimPhone_SeedSample(count, 21), 0);
    const QList<CalendarRecord> records = readBack();
    QCOMPARE(records.size(), count);
    // The contents are kept as text, to be compared once the records have been written to an empty
    // phone.
    QStringList before;
    for (const CalendarRecord &r : records)
        before << describe(r.details).join(QLatin1Char('|'));
    freshPhone();
    if (refusedAt >= 0)
        SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", refusedAt, 7);

    Recorder recorder(CCalendarUIThread::GetInstace());
    SimPhone_ResetCallCounts();
    runAndWait(recorder, CCalendarUIThread::OP_ADD, records);
    QCOMPARE(recorder.outline(), QStringList{"finished"});
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_BeginTransaction"), transactions);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_EndTransaction"), transactions);
    QCOMPARE(SimPhone_TransactionDepth(), 0);

    // One result per record in order; what was added is stored field for field.
    const QList<CalendarRecord> stored = readBack();
    QCOMPARE(stored.size(), count - (refusedAt >= 0 ? 1 : 0));
    QCOMPARE(recorder.added.size(), count);
    // Index into stored, which lacks the refused record. With the refusal at 2, record i = 3 is
    // found at s = 2.
    int s = 0;
    for (int i = 0; i < count; ++i) {
        if (i == refusedAt) {
            QCOMPARE(recorder.added.at(i), QStringLiteral("%1:refused").arg(i));
            continue;
        }
        QCOMPARE(recorder.added.at(i), QStringLiteral("%1:%2").arg(i).arg(stored.at(s).iid));
        QCOMPARE(describe(stored.at(s).details).join(QLatin1Char('|')), before.at(i));
        ++s;
    }
}

// Once the calendar is full the phone is not called again; every record is
// still answered, the rest as not added.
void TestThread::additionStopsAtFullCalendar()
{
    QCOMPARE(SimPhone_SeedSample(6, 3), 0);
    const QList<CalendarRecord> records = readBack();
    freshPhone();
    // Room for three of the six entries.
    SimPhone_SetCapacity(3, 0);
    Recorder recorder(CCalendarUIThread::GetInstace());
    SimPhone_ResetCallCounts();
    runAndWait(recorder, CCalendarUIThread::OP_ADD, records);
    // Three adds succeed, the fourth finds the calendar full, and records 4 and 5 are answered
    // without a call.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_AddNew"), 4);
    // The zero-based index of the record that met the full calendar.
    QCOMPARE(recorder.fullAt, QList<int>{3});
    QCOMPARE(recorder.added.mid(3), (QStringList{"3:refused", "4:refused", "5:refused"}));
    QVERIFY(!recorder.added.at(2).endsWith(QLatin1String("refused")));
    QCOMPARE(SimPhone_RecordCount(), 3);
    QCOMPARE(SimPhone_OpenHandles(), 0);
}

void TestThread::stopDuringAddition()
{
    QCOMPARE(SimPhone_SeedSample(300, 5), 0);
    const QList<CalendarRecord> records = readBack();
    // Emptied before the phone is slowed down, so the waiting is spent on the run itself.
    freshPhone();
    SimPhone_SetLatencyMicros(5000);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    worker->SetOperation(CCalendarUIThread::OP_ADD, 0, records, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.added.isEmpty(), 60000);
    worker->RequestStop();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), 60000);
    QVERIFY(worker->WaitOperation());
    SimPhone_SetLatencyMicros(0);
    // What was reported added is on the phone, and nothing else.
    QVERIFY(recorder.added.size() < records.size());
    // Records that were not reached are not reported at all, unlike after a full calendar, where
    // the rest is answered as refused.
    QCOMPARE(SimPhone_RecordCount(), recorder.added.size());
}

void TestThread::destroyInstanceWhileRunning()
{
    QCOMPARE(SimPhone_SeedSample(1000, 13), 0);
    SimPhone_SetLatencyMicros(100);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    // On the heap because a recorder is tied to one worker: this one is destroyed during the test
    // and the next needs a recorder of its own.
    auto recorder = std::make_unique<Recorder>(worker);
    worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->events.isEmpty(), 60000);
    CCalendarUIThread::DestroyInstance(); // stops, waits, deletes
    // Signals sent before the worker was deleted may still be queued; delivering them now shows
    // that no batch was among them.
    QCoreApplication::sendPostedEvents();
    QVERIFY(recorder->batches.empty());
    QCOMPARE(SimPhone_OpenHandles(), 0);
    QCOMPARE(SimPhone_TransactionDepth(), 0);
    // True at this point already and not just in cleanup: DestroyInstance returns only once the
    // thread is gone.
    QCOMPARE(CommonUtils::ThreadCount(), m_threadsBefore);

    // A new instance starts idle and works.
    recorder = std::make_unique<Recorder>(CCalendarUIThread::GetInstace());
    QVERIFY(!CCalendarUIThread::GetInstace()->IsOperationRunning());
    SimPhone_SetLatencyMicros(0);
    runAndWait(*recorder, CCalendarUIThread::OP_READ);
    // The stopped run leaves no trace in the new one, which reads all 1000 entries.
    QCOMPARE(recorder->events, kNoAccounts + QStringList({"add(0,0,1000)", "refind", "finished"}));
}

void TestThread::destroyServiceWhileRunning()
{
    QCOMPARE(SimPhone_SeedSample(1000, 17), 0);
    SimPhone_SetLatencyMicros(100);
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
    worker->StartOperation();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.events.isEmpty(), 60000);
    // Called while the worker is in the middle of a read. It has to stop the run and wait for it,
    // or the worker would go on using a deleted service.
    CCalendarUILogic::Destroy();
    // The service is gone only after the worker has let go of it.
    QVERIFY(!worker->IsOperationRunning());
    // The worker itself outlives the service, so the end of its run still arrives. The batch does
    // not, just as after a stop.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(), 60000);
    QVERIFY(recorder.batches.empty());
}

void TestThread::operationsInTurnOnOneThread()
{
    QCOMPARE(SimPhone_SeedSample(30, 21), 0);
    const QList<CalendarRecord> records = idsOnly(readBack());
    CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
    Recorder recorder(worker);
    // The system's thread ids: a QThread started anew keeps its object.
    std::mutex threadsMutex;
    QSet<long> threads;
    // Through the direct connections below this runs on whichever thread sends the signal, while
    // the test reads the set on its own thread; hence the lock.
    auto noteThread = [&] {
        std::lock_guard<std::mutex> lock(threadsMutex);
        threads.insert(long(syscall(SYS_gettid)));
    };
    connect(worker, &CCalendarUIThread::signalRefind, worker, noteThread, Qt::DirectConnection);
    // On the worker itself a wait returns at once instead of waiting for itself.
    std::atomic<int> selfWaits{0};
    // Written on the worker's thread and read on the test's, so both this and the counter are
    // atomic.
    std::atomic<bool> selfWaitReturnedAtOnce{true};
    connect(
        worker, &CCalendarUIThread::signalRefind, worker,
        [&] {
            QElapsedTimer clock;
            clock.start();
            // Expected to give false within 1000 ms although 2000 are allowed: a thread waiting
            // for its own end could only run into the time limit.
            const bool waited = worker->WaitOperation(2000);
            if (waited || clock.elapsed() > 1000)
                selfWaitReturnedAtOnce = false;
            ++selfWaits;
        },
        Qt::DirectConnection);
    connect(worker, &CCalendarUIThread::delResult, worker, noteThread, Qt::DirectConnection);
    // The next run starts from the end of the last, as the panel starts a
    // queued one: not lost while the thread is still telling that end.
    int ends = 0;
    // The context object lives on the test's thread, so the automatic connection queues the call
    // there and the worker is free to finish.
    connect(worker, &CCalendarUIThread::operationFinished, this, [&] {
        if (++ends == 1) {
            // The worker must already count as idle when its end is told, because a start during a
            // run does nothing.
            QVERIFY(!worker->IsOperationRunning());
            worker->SetOperation(CCalendarUIThread::OP_DELETE, 0, records.mid(0, 10), 0);
            QVERIFY(worker->StartOperation());
        }
    });
    worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
    QVERIFY(worker->StartOperation());
    QTRY_COMPARE(ends, 2);
    QVERIFY(worker->WaitOperation(20000));
    QCOMPARE(recorder.results.size(), 10);

    for (int round = 0; round < 3; ++round) {
        worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
        QVERIFY(worker->StartOperation());
        QVERIFY(worker->WaitOperation(20000));
        // The end was sent before the wait returned.
        QCoreApplication::sendPostedEvents();
        // Two runs ended before the loop, so the rounds bring 3, 4 and 5. The wait itself does not
        // deliver the end event, hence the explicit delivery above.
        QCOMPARE(ends, 3 + round);
    }
    QCOMPARE(recorder.events.count(QStringLiteral("finished")), 5);
    // Four reads send signalRefind once each, the delete run sends none.
    QCOMPARE(selfWaits.load(), 4);
    QVERIFY(selfWaitReturnedAtOnce.load());
    // 30 entries stored, less the 10 that the second run deleted.
    QCOMPARE(recorder.batches.back()->size(), 20);
    std::lock_guard<std::mutex> lock(threadsMutex);
    // Five runs, reads and a delete, and a single system thread id, which is not that of the test.
    QCOMPARE(threads.size(), 1);
    QVERIFY(!threads.contains(long(syscall(SYS_gettid))));
}

void TestThread::otherOperations_data()
{
    QTest::addColumn<int>("op");
    QTest::newRow("OP_NONE") << int(CCalendarUIThread::OP_NONE);
    // A number that names no operation has to behave like OP_NONE.
    QTest::newRow("unknown") << 9;
}

void TestThread::otherOperations()
{
    QFETCH(int, op);
    QVERIFY(storeEntry(QStringLiteral("Entry")) > 0);
    Recorder recorder(CCalendarUIThread::GetInstace());
    SimPhone_ResetCallCounts();
    // The list is filled on purpose: if one of these numbers were taken for a delete or an add,
    // the record count at the end would differ.
    runAndWait(recorder, op, idsOnly(readBack()));
    QCOMPARE(recorder.events, QStringList{"finished"});
    QCOMPARE(SimPhone_CallCount("KOVA_Get_SUMMARY"), 1);
    QCOMPARE(SimPhone_RecordCount(), 1);
}

// The application object is needed for the event loop that delivers the worker's queued signals;
// no display is used.
QTEST_GUILESS_MAIN(TestThread)
#include "tst_thread.moc"
