// Transactions of the simulated phone: real SQLite transactions that nest,
// commit for good (a second connection, a reopened store and a killed process
// see what was committed), and two threads working at once.
#include "SdkTestUtil.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sdktest;

namespace {

// Records another connection to the store file can see (committed ones).
int committedRecords(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt *s = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM records", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

int addTitled(const QString &title)
{
    int id = 0;
    return addEntry({field("title", {title}), field("location", {"somewhere"})}, &id) == KOVA_OK ? id : -1;
}

// A one-shot gate between two threads.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> l(m);
        opened = true;
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return opened; });
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
};

} // namespace

class TestSdkTransactions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QString("phone-%1.db").arg(QTest::currentTestFunction())).toLocal8Bit();
        QCOMPARE(SimPhone_Open(m_path.constData()), KOVA_OK);
    }
    void cleanup()
    {
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        QCOMPARE(SimPhone_OpenHandles(), 0);
        SimPhone_Close();
    }

    void nestedTransactionsCommitAtTheOutermostEnd()
    {
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_OK);
        QCOMPARE(SimPhone_TransactionDepth(), 2);
        QVERIFY(addTitled("inside") > 0);
        QCOMPARE(KOVA_CalSrv_EndTransaction(0), KOVA_OK);
        QCOMPARE(SimPhone_TransactionDepth(), 1);
        QCOMPARE(committedRecords(m_path), 0);
        QCOMPARE(SimPhone_RecordCount(), 1); // the phone itself sees its own transaction
        QCOMPARE(KOVA_CalSrv_EndTransaction(0), KOVA_OK);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        QCOMPARE(committedRecords(m_path), 1);
        QVERIFY(KOVA_CalSrv_EndTransaction(0) != KOVA_OK); // End without Begin
        QCOMPARE(SimPhone_TransactionDepth(), 0);
    }

    void writesWithoutTransactionCommitAtOnce()
    {
        QVERIFY(addTitled("a") > 0);
        QCOMPARE(committedRecords(m_path), 1);
        QCOMPARE(KOVA_CalSrv_Record_Delete(1, 0), KOVA_OK);
        QCOMPARE(committedRecords(m_path), 0);
    }

    void committedDataSurvivesReopenAndCloseKeepsOpenWork()
    {
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_OK);
        QVERIFY(addTitled("committed") > 0);
        QCOMPARE(KOVA_CalSrv_EndTransaction(0), KOVA_OK);
        QCOMPARE(KOVA_CalSrv_BeginTransaction(0), KOVA_OK);
        QVERIFY(addTitled("still open at close") > 0);
        SimPhone_Close();
        QCOMPARE(SimPhone_Open(m_path.constData()), KOVA_OK);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
        const QMap<int, Entry> all = readAll({"title"});
        QCOMPARE(all.size(), 2);
        QCOMPARE(valuesOf(all.value(2), "title"), QStringList{"still open at close"});
    }

    // A thread that writes outside its own Begin/End must not wait for the
    // transaction another thread holds open to become durable.
    void otherThreadsTransactionDoesNotHoldBackAWrite()
    {
        Gate begun, written, ended;
        std::thread worker([&] {
            KOVA_CalSrv_BeginTransaction(0);
            addTitled("worker");
            begun.open();
            written.wait();
            addTitled("worker 2");
            KOVA_CalSrv_EndTransaction(0);
            ended.open();
        });
        begun.wait();
        const int depthMeanwhile = SimPhone_TransactionDepth();
        const int saved = addTitled("saved on the GUI thread");
        // Durable now, while the worker's transaction is still open.
        const int committedMeanwhile = committedRecords(m_path);
        written.open();
        ended.wait();
        worker.join();
        QCOMPARE(depthMeanwhile, 1);
        QVERIFY(saved > 0);
        QVERIFY(committedMeanwhile >= 1);
        QCOMPARE(committedRecords(m_path), 3);
        QCOMPARE(SimPhone_TransactionDepth(), 0);
    }

    // The GUI thread saves and reads while the worker deletes in batches of
    // 200 inside its own transactions: no dead-lock, nothing lost or mixed up.
    void guiSavesWhileWorkerDeletes()
    {
        QCOMPARE(SimPhone_SeedSample(1000, 3), KOVA_OK);
        std::atomic<int> deleteFailures{0};
        std::thread worker([&] {
            KOVA_CalSrv_BeginTransaction(0);
            for (int id = 1; id <= 1000; id += 2) {
                if ((id / 2) % 200 == 0) {
                    KOVA_CalSrv_EndTransaction(0);
                    KOVA_CalSrv_BeginTransaction(0);
                }
                if (KOVA_CalSrv_Record_Delete(id, 0) != KOVA_OK)
                    ++deleteFailures;
            }
            KOVA_CalSrv_EndTransaction(0);
        });
        std::thread reader([&] {
            // A reader iterating the store meanwhile (its own record set).
            for (int round = 0; round < 3; ++round)
                readAll({"title", "alarm"});
        });
        // Checked after the threads are joined, so that a failure cannot leave them running.
        QList<int> saved;
        QStringList readBack;
        for (int i = 0; i < 200; ++i) {
            const int id = addTitled(QString("saved %1").arg(i));
            saved << id;
            void *record = nullptr;
            KOVA_WCHAR *text = nullptr;
            if (KOVA_CalSrv_GetRecordByID(id, 0, &record) == KOVA_OK &&
                KOVA_CalSrv_Record_GetFieldValue(record, "title", &text) == KOVA_OK)
                readBack << take(text);
            KOVA_CalSrv_Record_Release(record);
        }
        worker.join();
        reader.join();
        QCOMPARE(deleteFailures.load(), 0);
        QStringList expectedTitles;
        for (int i = 0; i < 200; ++i) {
            QVERIFY(saved[i] > 1000);
            expectedTitles << QString("saved %1").arg(i);
        }
        QCOMPARE(readBack, expectedTitles);
        const QMap<int, Entry> all = readAll({"title"});
        QCOMPARE(all.size(), 700);
        for (auto it = all.begin(); it != all.end(); ++it) {
            QVERIFY2(it.key() > 1000 || it.key() % 2 == 0, qPrintable(QString::number(it.key())));
            QCOMPARE(valuesOf(it.value(), "title").size(), 1);
        }
        for (int id : saved)
            QVERIFY(all.contains(id));
        QCOMPARE(committedRecords(m_path), 700);
    }

    // A process killed in the middle of its work leaves every committed
    // record in the store, and none half-written.
    void killedProcessKeepsCommittedRecords()
    {
        SimPhone_Close();
        int pipeFds[2];
        QCOMPARE(pipe(pipeFds), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Child: only the SDK, no Qt. Commit 5 batches of 100, then keep writing.
            close(pipeFds[0]);
            if (SimPhone_Open(m_path.constData()) != KOVA_OK)
                _exit(1);
            const QList<Field> entry{field("title", {"batch"}), field("alarm", {"a", "b", "c"}),
                                     field("location", {"here"})};
            for (int batch = 0;; ++batch) {
                KOVA_CalSrv_BeginTransaction(0);
                for (int i = 0; i < 100; ++i) {
                    int id = 0;
                    addEntry(entry, &id);
                }
                KOVA_CalSrv_EndTransaction(0);
                if (batch == 4) {
                    const char ready = 'r';
                    if (write(pipeFds[1], &ready, 1) != 1)
                        _exit(2);
                }
            }
        }
        close(pipeFds[1]);
        char ready = 0;
        QCOMPARE(read(pipeFds[0], &ready, 1), ssize_t(1));
        close(pipeFds[0]);
        QCOMPARE(kill(child, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        QCOMPARE(SimPhone_Open(m_path.constData()), KOVA_OK);
        const int count = SimPhone_RecordCount();
        QVERIFY2(count >= 500 && count % 100 == 0, qPrintable(QString::number(count)));
        const QMap<int, Entry> all = readAll({"title", "alarm", "location"});
        QCOMPARE(all.size(), count);
        for (const Entry &e : all) {
            QCOMPARE(describe(e), describe({field("title", {"batch"}), field("alarm", {"a", "b", "c"}),
                                            field("location", {"here"})}));
        }
    }
};

QTEST_GUILESS_MAIN(TestSdkTransactions)
#include "tst_sdk_transactions.moc"
