// Fault sweep: every SDK call that a read, an addition, an update or a
// deletion makes is failed at each of its positions in turn (the first call,
// the second, ...). Each case checks the result the operation reports, that no
// SDK handle and no transaction is left open, and that the store, closed and
// opened again, holds exactly the records it should, read straight through
// the SDK.

#include "CalendarUILogic.h"
#include "CalendarUIThread.h"
#include "CommonUtils.h"
#include "RecordBuilders.h"
#include "Recorder.h"
#include "RelFixture.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

using namespace RelFixture;

namespace {

enum Op { Read, ReadGroup, Add, Update, Delete };
const char *const kOpNames[] = {"read", "readgroup", "add", "update", "delete"};

constexpr int kRecords = 6;
constexpr unsigned kSeed = 20240607;

// A new entry as the edit form saves one: every field, three reminders.
QList<CalendarRecordDetail> newEntry()
{
    return {detail(QStringLiteral("title"), {QStringLiteral("Fault sweep entry")}),
            detail(QStringLiteral("location"), {QStringLiteral("Room 4")}),
            detail(QStringLiteral("starttime"), {QStringLiteral("20240610T080000Z")}),
            detail(QStringLiteral("endtime"), {QStringLiteral("20240610T090000Z")}),
            detail(QStringLiteral("allday"), {QStringLiteral("0")}),
            detail(QStringLiteral("summary"), {QStringLiteral("Every call of the save fails once")}),
            detail(QStringLiteral("repeat"), {QStringLiteral("W1 MO #0")}),
            detail(QStringLiteral("alarm"), {QStringLiteral("20240610T074500Z"), QStringLiteral("20240610T075500Z"),
                                             QStringLiteral("20240610T080000Z")}),
            detail(QStringLiteral("x_account"), {QStringLiteral("Phone")})};
}

QList<CalendarRecordDetail> changedEntry()
{
    QList<CalendarRecordDetail> details = newEntry();
    details[0].values = {QStringLiteral("Changed title")};
    details[7].values = {QStringLiteral("20240610T070000Z")};
    return details;
}

struct Outcome
{
    int rc = 0;                    // add, update, readgroup
    QStringList events;            // read
    QList<CalendarRecord> records; // read, readgroup
    QList<int> results;            // delete
    Snapshot store;                // after closing and opening the store again
    int handles = 0;
    int depth = 0;
    QMap<QByteArray, int> calls; // SDK calls the operation made
};

QList<int> idsOf(const QList<CalendarRecord> &records)
{
    QList<int> out;
    for (const CalendarRecord &r : records)
        out << r.iid;
    return out;
}

// The stored texts of the first count records of a store, or of all.
QStringList storedTexts(const Snapshot &store, int count = -1)
{
    QStringList out = store.values();
    if (count >= 0)
        out = out.mid(0, count);
    return out;
}

QStringList readTexts(const QList<CalendarRecord> &records)
{
    QStringList out;
    for (const CalendarRecord &r : records)
        out << describe(r);
    return out;
}

// A refused value reads as the end of its occurrence: the read record equals
// the stored one except for one occurrence cut short or left out.
bool atMostOneOccurrenceShort(const QString &read, const QString &stored)
{
    if (read == stored)
        return true;
    // Without the occurrence numbers, which shift after a dropped occurrence.
    auto parts = [](const QString &text) {
        QStringList out;
        for (const QString &part : text.split(QLatin1String("; "), Qt::SkipEmptyParts))
            out << part.section(QLatin1Char('#'), 0, 0) + QLatin1Char(' ') + part.section(QLatin1Char(' '), 1);
        return out;
    };
    const QStringList r = parts(read);
    const QStringList s = parts(stored);
    if (r.size() != s.size() && r.size() != s.size() - 1)
        return false;
    int i = 0;
    int j = 0;
    int differences = 0;
    while (j < s.size()) {
        if (i < r.size() && r[i] == s[j]) {
            ++i;
            ++j;
            continue;
        }
        ++differences;
        // Cut short: the same head and the first values.
        if (i < r.size() && r.size() == s.size() && s[j].startsWith(r[i].left(r[i].size() - 1)))
            ++i;
        ++j;
    }
    return differences <= 1 && i == r.size();
}

} // namespace

class TestFaultSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void cleanRunsMatchTheStore();
    void sweep_data();
    void sweep();
    void refusedEndLeavesNoTransactionOpen_data();
    void refusedEndLeavesNoTransactionOpen();

private:
    Outcome run(Op op, const QByteArray &failCall = QByteArray(), int skip = 0, int result = 0);
    QList<int> deletionIds() const;

    QTemporaryDir m_dir;
    std::unique_ptr<StoreFile> m_store;
    Snapshot m_before;
    Outcome m_clean[5];
    int m_faults = 0;
};

void TestFaultSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false")); // thousands of expected warnings
    QVERIFY(m_dir.isValid());
    m_store = std::make_unique<StoreFile>(m_dir.path(), kRecords, kSeed);
    QVERIFY(m_store->ok());
    QVERIFY(m_store->openFresh());
    m_before = snapshot();
    QCOMPARE(m_before.size(), kRecords);
    for (int op = Read; op <= Delete; ++op)
        m_clean[op] = run(Op(op));
}

void TestFaultSweep::cleanupTestCase()
{
    CCalendarUIThread::DestroyInstance();
    CCalendarUILogic::Destroy();
    SimPhone_Close();
    qInfo("faults injected: %d", m_faults);
}

QList<int> TestFaultSweep::deletionIds() const
{
    // Three of the six, not neighbours: first, third, last.
    const QList<int> ids = m_before.keys();
    return {ids.at(0), ids.at(2), ids.at(ids.size() - 1)};
}

Outcome TestFaultSweep::run(Op op, const QByteArray &failCall, int skip, int result)
{
    Outcome out;
    if (!m_store->openFresh())
        qFatal("cannot open the store");
    SimPhone_SetLatencyMicros(0);
    SimPhone_SetDevStatus(3);
    CCalendarUILogic::Destroy(); // no profile cache: every case reads the profile
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    SimPhone_ResetCallCounts();
    if (!failCall.isEmpty()) {
        SimPhone_FailCall(failCall.constData(), skip, result);
        ++m_faults;
    }

    switch (op) {
    case Read:
    case Delete: {
        CCalendarUIThread *worker = CCalendarUIThread::GetInstace();
        Recorder recorder(worker);
        if (op == Read) {
            worker->SetOperation(CCalendarUIThread::OP_READ, 0, {}, 0);
        } else {
            QList<CalendarRecord> work;
            for (int id : deletionIds()) {
                CalendarRecord r;
                r.iid = id;
                work << r;
            }
            worker->SetOperation(CCalendarUIThread::OP_DELETE, 0, work, 0);
        }
        worker->StartOperation();
        if (!QTest::qWaitFor([&] { return recorder.finished(); }, 20000))
            qFatal("the worker did not finish");
        out.events = recorder.outline();
        out.events.removeAll(QStringLiteral("finished"));
        if (!recorder.batches.empty())
            out.records = *recorder.batches.back();
        out.results = recorder.results;
        break;
    }
    case ReadGroup:
        out.rc = logic->GetRecordInGroup(out.records, 0, 0);
        break;
    case Add: {
        int newId = -1;
        out.rc = logic->AddRecord(0, newEntry(), newId);
        break;
    }
    case Update:
        out.rc = logic->UpdateRecord(0, m_before.firstKey(), changedEntry());
        break;
    }
    out.calls = callCounts();
    out.handles = SimPhone_OpenHandles();
    out.depth = SimPhone_TransactionDepth();
    SimPhone_ClearFaults();
    if (!m_store->reopen())
        qFatal("cannot open the store again");
    out.store = snapshot();
    return out;
}

void TestFaultSweep::cleanRunsMatchTheStore()
{
    // Without faults the worker reads exactly what the SDK holds ...
    const Outcome &read = m_clean[Read];
    QCOMPARE(idsOf(read.records), m_before.keys());
    QCOMPARE(readTexts(read.records), storedTexts(m_before));
    QCOMPARE(read.store, m_before);
    QCOMPARE(m_clean[ReadGroup].rc, 0);
    QCOMPARE(idsOf(m_clean[ReadGroup].records), m_before.keys());
    // ... and the writes change what they should.
    QCOMPARE(m_clean[Add].rc, 0);
    QCOMPARE(m_clean[Add].store.size(), kRecords + 1);
    QCOMPARE(m_clean[Update].rc, 0);
    QCOMPARE(m_clean[Update].store.keys(), m_before.keys());
    QVERIFY(m_clean[Update].store.value(m_before.firstKey()).contains(QLatin1String("Changed title")));
    QCOMPARE(m_clean[Delete].results, deletionIds());
    QCOMPARE(m_clean[Delete].store.size(), kRecords - 3);
    for (int op = Read; op <= Delete; ++op) {
        QCOMPARE(m_clean[op].handles, 0);
        QCOMPARE(m_clean[op].depth, 0);
    }
}

void TestFaultSweep::sweep_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("result");
    for (int op = Read; op <= Delete; ++op) {
        const QMap<QByteArray, int> &calls = m_clean[op].calls;
        for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
            QList<int> results{KOVA_ERR_STORE};
            if (it.key() == "KOVA_CalSrv_Record_AddNew")
                results << KOVA_ERR_STORE_FULL;
            for (int skip = 0; skip < it.value(); ++skip) {
                for (int result : results) {
                    QTest::addRow("%s %s #%d -> %d", kOpNames[op], it.key().constData() + 5, skip, result)
                        << op << it.key() << skip << result;
                }
            }
        }
    }
}

void TestFaultSweep::sweep()
{
    QFETCH(int, op);
    QFETCH(QByteArray, call);
    QFETCH(int, skip);
    QFETCH(int, result);
    const Outcome &clean = m_clean[op];
    const Outcome got = run(Op(op), call, skip, result);

    QCOMPARE(got.handles, 0);
    // (a refused end of a transaction: refusedEndLeavesNoTransactionOpen)
    if (call != "KOVA_CalSrv_EndTransaction")
        QCOMPARE(got.depth, 0);
    const bool profileLost = call == "KOVA_CalSrv_GetProfile" || call == "KOVA_CalSrv_ProfileRelease";

    switch (op) {
    case Read: {
        QCOMPARE(got.store, m_before);
        // The account lines come first; the rest depends on the failing call.
        QStringList accounts;
        QStringList rest;
        for (const QString &e : clean.events)
            (e.startsWith(QLatin1String("start(")) || e.startsWith(QLatin1String("account(")) ? accounts : rest) << e;
        QStringList wantedEvents = call == "KOVA_CalSrv_GetAccount" ? QStringList{accounts.first()} : accounts;
        QStringList wanted = storedTexts(m_before);
        if (profileLost) {
            wanted.clear();
        } else if (call == "KOVA_CalSrv_RecordSet_Get") {
            wantedEvents << QStringLiteral("fail");
            wanted.clear();
        } else if (call == "KOVA_CalSrv_RecordSet_MoveFirst") {
            wantedEvents << QStringLiteral("refind");
            wanted.clear();
        } else if (call == "KOVA_CalSrv_RecordSet_GetCurrentID") {
            wantedEvents << QStringLiteral("add(0,0,%1)").arg(skip) << QStringLiteral("refind");
            wanted = storedTexts(m_before, skip);
        } else if (call == "KOVA_CalSrv_RecordSet_MoveNext") {
            // A refused step reads as the end of the set.
            wantedEvents << QStringLiteral("add(0,0,%1)").arg(skip + 1) << QStringLiteral("refind");
            wanted = storedTexts(m_before, skip + 1);
        } else {
            wantedEvents << rest;
        }
        QCOMPARE(got.events, wantedEvents);
        if (call == "KOVA_CalSrv_RecordSet_GetValueByField") {
            QCOMPARE(idsOf(got.records), m_before.keys());
            int shortRecords = 0;
            for (const CalendarRecord &r : got.records) {
                const QString read = describe(r);
                const QString stored = m_before.value(r.iid);
                QVERIFY2(atMostOneOccurrenceShort(read, stored), qPrintable(read + QLatin1String(" | ") + stored));
                shortRecords += read != stored;
            }
            QVERIFY(shortRecords <= 1);
        } else {
            QCOMPARE(readTexts(got.records), wanted);
        }
        break;
    }
    case ReadGroup: {
        QCOMPARE(got.store, m_before);
        int wantedRc = 0;
        int wantedCount = kRecords;
        if (profileLost || call == "KOVA_CalSrv_RecordSet_Get" || call == "KOVA_CalSrv_RecordSet_MoveFirst") {
            wantedRc = 1;
            wantedCount = -1; // nothing promised about the list
        } else if (call == "KOVA_CalSrv_RecordSet_GetCurrentID") {
            wantedRc = 1;
            wantedCount = skip;
        } else if (call == "KOVA_CalSrv_RecordSet_MoveNext") {
            wantedCount = skip + 1;
        }
        QCOMPARE(got.rc, wantedRc);
        if (wantedCount >= 0)
            QCOMPARE(got.records.size(), wantedCount);
        break;
    }
    case Add:
    case Update: {
        // Nothing is written when a call before the final add or update fails.
        const QByteArray write = op == Add ? "KOVA_CalSrv_Record_AddNew" : "KOVA_CalSrv_Record_Update";
        const bool refused = profileLost || call == "KOVA_CalSrv_Record_CreateNew" ||
                             call.startsWith("KOVA_CalSrv_Record_Set") || call == write;
        int wantedRc = 0;
        if (refused)
            wantedRc = op == Update ? 1 : (call == write && result == KOVA_ERR_STORE_FULL ? KOVA_ERR_STORE_FULL : -1);
        QCOMPARE(got.rc, wantedRc);
        QCOMPARE(got.store, refused ? m_before : clean.store);
        break;
    }
    case Delete: {
        // Every record is reported once, the refused one as refused; the store
        // lacks exactly the records reported deleted.
        QList<int> wanted;
        const QList<int> ids = deletionIds();
        for (int i = 0; i < ids.size(); ++i)
            wanted << ((call == "KOVA_CalSrv_Record_Delete" && i == skip) ? -ids[i] : ids[i]);
        QCOMPARE(got.results, wanted);
        Snapshot store = m_before;
        for (int id : got.results) {
            if (id > 0)
                store.remove(id);
        }
        QCOMPARE(got.store, store);
        break;
    }
    }
}

// A refused end of a transaction must not leave the phone's transaction open:
// what was reported done would stay uncommitted until something else commits
// it, and come back if the program ends first.
void TestFaultSweep::refusedEndLeavesNoTransactionOpen_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("skip");
    for (int op = Read; op <= Delete; ++op) {
        for (int skip = 0; skip < m_clean[op].calls.value("KOVA_CalSrv_EndTransaction"); ++skip)
            QTest::addRow("%s #%d", kOpNames[op], skip) << op << skip;
    }
}

void TestFaultSweep::refusedEndLeavesNoTransactionOpen()
{
    QFETCH(int, op);
    QFETCH(int, skip);
    const Outcome got = run(Op(op), "KOVA_CalSrv_EndTransaction", skip, KOVA_ERR_STORE);
    QCOMPARE(got.depth, 0);
}

QTEST_MAIN(TestFaultSweep)
#include "tst_faultsweep.moc"
