// Connection faults: the phone is pulled out and plugged in, by events from the
// simulator's own thread, at random moments (fixed seed) during reads and
// deletions of the whole page. While the phone is out every calendar call
// fails, as over a pulled cable. After each round: no handle or transaction
// left open, the window no longer greyed, no worker running, the page in the
// state the last event implies, and no record gone from the phone that the
// user had not chosen to delete.

#include "PageHost.h"

#include "CommonUtils.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QSet>
#include <QTest>

#include <random>

namespace {

constexpr int kIidRole = Qt::UserRole + 1;
constexpr int kEntries = 120;
constexpr int kRounds = 40;
constexpr unsigned kSeed = 4242;

// The calls of a read and of a deletion; while the phone is out they fail.
// (The transaction brackets are left alone: what a refused end does is the
// fault sweep's matter.)
const char *const kLinkCalls[] = {"KOVA_CalSrv_RecordSet_Get",
                                  "KOVA_CalSrv_RecordSet_MoveFirst",
                                  "KOVA_CalSrv_RecordSet_MoveNext",
                                  "KOVA_CalSrv_RecordSet_GetCurrentID",
                                  "KOVA_CalSrv_RecordSet_GetValueByField",
                                  "KOVA_CalSrv_Record_Delete",
                                  "KOVA_CalSrv_GetAccount",
                                  "KOVA_CalSrv_GetProfile"};

void failLinkCalls()
{
    for (const char *call : kLinkCalls) {
        for (int i = 0; i < 3000; ++i)
            SimPhone_FailCall(call, 0, KOVA_ERR_NOT_CONNECTED);
    }
}

// What the phone holds, read past a pulled link (the faults armed again after).
QSet<int> storedIds()
{
    int status = 0;
    const bool linkDown = KOVA_DevSrv_GetDevStatus(&status) == 0 && status != KOVA_DEV_STATUS_READY;
    SimPhone_ClearFaults();
    QSet<int> ids;
    for (const StoredEntry &e : Phone::read())
        ids.insert(e.id);
    if (linkDown)
        failLinkCalls();
    return ids;
}

QSet<int> shownIds(PageHost &host)
{
    QSet<int> ids;
    QAbstractItemModel *rows = host.rows();
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        ids.insert(rows->index(r, 0).data(kIidRole).toInt());
    return ids;
}

// Every event raised so far handled by the page, and no worker running, also
// none that handling them started.
bool settle()
{
    for (int calm = 0; calm < 3;) {
        SimPhone_WaitEventsDelivered();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (CommonUtils::ThreadCount() != 0) {
            calm = 0;
            if (!QTest::qWaitFor([] { return CommonUtils::ThreadCount() == 0; }, 20000))
                return false;
        } else {
            ++calm;
        }
    }
    return true;
}

class Link
{
public:
    // Pulled out: the event, and every calendar call of a read or a deletion
    // failing from now on (a few thousand times, far more than a round makes).
    void pull()
    {
        failLinkCalls();
        SimPhone_SetConnected(0);
        m_connected = false;
        ++m_events;
    }
    void plug()
    {
        SimPhone_ClearFaults();
        SimPhone_SetConnected(1);
        m_connected = true;
        ++m_events;
    }
    bool connected() const { return m_connected; }
    int events() const { return m_events; }

private:
    bool m_connected = false;
    int m_events = 0;
};

// The offscreen platform cannot raise the host's window for each message box;
// its warning about that would use up QtTest's warning allowance.
QtMessageHandler g_previousHandler = nullptr;
void dropRaiseWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support raise()")))
        g_previousHandler(type, context, text);
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false"));
        g_previousHandler = qInstallMessageHandler(dropRaiseWarnings);
    }
    void pulledOutAtRandomMoments();
};

void TestConnection::pulledOutAtRandomMoments()
{
    Phone::open();
    SimPhone_SetAccounts(u"Phone\r\nwork@example.com\r\n");
    QCOMPARE(SimPhone_SeedSample(kEntries, kSeed), 0);
    const QSet<int> initial = storedIds();
    QCOMPARE(initial.size(), kEntries);

    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    Link link;
    link.plug();
    QTRY_COMPARE_WITH_TIMEOUT(host.rows()->rowCount(), kEntries, 20000);
    // Each call takes a little, so that a read and a deletion last long enough
    // to be interrupted anywhere.
    SimPhone_SetLatencyMicros(20);

    std::mt19937 rng(kSeed);
    QSet<int> chosen; // every record the user ever chose to delete
    int reads = 0;
    int deletions = 0;
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int kind = int(rng() % 3);
        if (!link.connected())
            link.plug();
        // Start from a settled page that shows the phone.
        QVERIFY(settle());
        QTRY_COMPARE_WITH_TIMEOUT(shownIds(host), storedIds(), 20000);

        SimPhone_ResetCallCounts();
        if (kind == 0) {
            // A read (Refresh), cut at a random value call of it.
            ++reads;
            const int at = int(rng() % (kEntries * 30));
            const int runs = host.runsEnded();
            QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarRefresh"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return SimPhone_CallCount("KOVA_CalSrv_RecordSet_GetValueByField") >= at || host.runsEnded() > runs;
                },
                20000));
            interrupted += host.runsEnded() == runs;
            link.pull();
        } else if (kind == 1) {
            // A deletion of a few shown rows, cut after a random number of them.
            ++deletions;
            const QList<int> ids = shownIds(host).values();
            if (ids.size() < 4)
                continue;
            QStringList titles;
            QAbstractItemModel *rows = host.rows();
            const int first = int(rng() % (rows->rowCount() - 3));
            const int count = 1 + int(rng() % 12);
            for (int r = first; r < first + count && r < rows->rowCount(); ++r)
                titles << rows->index(r, 0).data(Qt::UserRole + 2).toString();
            host.selectTitles(titles);
            const QModelIndexList selected = host.view()->selectionModel()->selectedRows();
            QVERIFY(!selected.isEmpty());
            for (const QModelIndex &index : selected)
                chosen.insert(index.data(kIidRole).toInt());
            const int at = int(rng() % (selected.size() + 1));
            const int runs = host.runsEnded();
            QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor(
                [&] { return SimPhone_CallCount("KOVA_CalSrv_Record_Delete") >= at || host.runsEnded() > runs; },
                20000));
            interrupted += host.runsEnded() == runs;
            link.pull();
        } else {
            // Out and in again in quick succession, and out once more at random.
            link.pull();
            link.plug();
            if (rng() % 2)
                link.pull();
        }
        if (rng() % 2)
            link.plug();

        // Settled again: nothing running, nothing held, nothing lost.
        QVERIFY(settle());
        QTRY_VERIFY_WITH_TIMEOUT(GrayWindowAndProgessBarMeditor::GetInstace()->LockDepth() == 0, 10000);
        QCOMPARE(SimPhone_OpenHandles(), 0);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        const QSet<int> stored = storedIds();
        for (int id : initial - stored)
            QVERIFY2(chosen.contains(id), qPrintable(QStringLiteral("record %1 lost in round %2").arg(id).arg(round)));
        if (link.connected()) {
            QTRY_COMPARE_WITH_TIMEOUT(shownIds(host), stored, 20000);
            QVERIFY(host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(host.rows()->rowCount(), 0, 10000);
            QVERIFY(!host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
        }
    }
    SimPhone_SetLatencyMicros(0);
    qInfo("rounds %d (reads %d, deletions %d, cut mid-way %d), connection events %d, records deleted %d", kRounds,
          reads, deletions, interrupted, link.events(), int((initial - storedIds()).size()));
    host.destroy();
    Phone::close();
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
