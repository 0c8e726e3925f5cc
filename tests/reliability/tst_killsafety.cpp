// Kill safety: a host process (rel_killhost, the real page over a store file)
// is killed with SIGKILL in the middle of a long deletion, of a save of a
// changed entry and of a save of a new one, at points picked with a fixed seed.
// The store must open again and hold every record that was not to be deleted,
// each one whole: a record is either as it was or as the finished operation
// leaves it, never half-written.

#include "RelFixture.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace RelFixture;

namespace {

constexpr int kEntries = 300;
constexpr int kKeep = 60; // rows left out of the deletion
constexpr unsigned kSeed = 777;
constexpr int kRoundsPerMode = 5;

struct Run
{
    QSet<int> chosen;
    int target = -1;
    int calls = 0; // write calls reported before the end (or the kill)
    bool finished = false;
};

} // namespace

class TestKillSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void killed_data();
    void killed();

private:
    // Runs the host; kills it once it reports killAt write calls (never for -1).
    Run runHost(const QString &mode, int killAt);
    QStringList arguments(const QString &mode) const;

    QTemporaryDir m_dir;
    std::unique_ptr<StoreFile> m_store;
    Snapshot m_before;
    QMap<QString, Snapshot> m_finished; // the store after an uninterrupted run
    QMap<QString, int> m_totalCalls;
    int m_kills = 0;
};

void TestKillSafety::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false"));
    QVERIFY(m_dir.isValid());
    m_store = std::make_unique<StoreFile>(m_dir.path(), kEntries, kSeed);
    QVERIFY(m_store->ok());
    QVERIFY(m_store->openFresh());
    m_before = snapshot();
    QCOMPARE(m_before.size(), kEntries);
    SimPhone_Close();
    // Each operation once without a kill: what "finished" looks like.
    for (const QString &mode : {QStringLiteral("delete"), QStringLiteral("update"), QStringLiteral("add")}) {
        QVERIFY(m_store->openFresh());
        SimPhone_Close();
        const Run run = runHost(mode, -1);
        QVERIFY2(run.finished, qPrintable(mode));
        QVERIFY(m_store->reopen());
        m_finished[mode] = snapshot();
        SimPhone_Close();
        m_totalCalls[mode] = run.calls;
        QVERIFY(run.calls > 0);
    }
    QCOMPARE(m_finished[QStringLiteral("delete")].size(), kKeep);
    QCOMPARE(m_finished[QStringLiteral("add")].size(), kEntries + 1);
}

void TestKillSafety::cleanupTestCase()
{
    SimPhone_Close();
    qInfo("host processes killed: %d", m_kills);
}

QStringList TestKillSafety::arguments(const QString &mode) const
{
    // Slow enough that a kill lands inside the operation: deleting takes a
    // few seconds, a save a few hundred milliseconds.
    if (mode == QLatin1String("delete"))
        return {mode, m_store->path(), QString::number(kKeep), QStringLiteral("2000")};
    return {mode, m_store->path(), QStringLiteral("8000")};
}

Run TestKillSafety::runHost(const QString &mode, int killAt)
{
    Run run;
    QProcess host;
    host.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/rel_killhost"));
    host.setArguments(arguments(mode));
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start();
    if (!host.waitForStarted(10000))
        return run;
    QByteArray pending;
    while (true) {
        if (!host.canReadLine() && !host.waitForReadyRead(60000))
            break;
        while (host.canReadLine()) {
            const QByteArray line = host.readLine().trimmed();
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "chosen") {
                for (int i = 1; i < words.size(); ++i)
                    run.chosen.insert(words[i].toInt());
            } else if (words.first() == "target") {
                run.target = words.value(1).toInt();
            } else if (words.first() == "calls") {
                run.calls = words.value(1).toInt();
                if (killAt >= 0 && run.calls >= killAt) {
                    host.kill(); // SIGKILL
                    host.waitForFinished(10000);
                    ++m_kills;
                    return run;
                }
            } else if (words.first() == "done") {
                run.finished = true;
            }
        }
        if (host.state() == QProcess::NotRunning && !host.canReadLine())
            break;
    }
    host.waitForFinished(60000);
    return run;
}

void TestKillSafety::killed_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("killAt");
    std::mt19937 rng(kSeed);
    for (const QString &mode : {QStringLiteral("delete"), QStringLiteral("update"), QStringLiteral("add")}) {
        const int total = m_totalCalls.value(mode);
        for (int round = 0; round < kRoundsPerMode; ++round) {
            const int killAt = int(rng() % uint(total));
            QTest::addRow("%s killed at write call %d of %d", qPrintable(mode), killAt, total) << mode << killAt;
        }
    }
}

void TestKillSafety::killed()
{
    QFETCH(QString, mode);
    QFETCH(int, killAt);
    QVERIFY(m_store->openFresh());
    SimPhone_Close();
    const Run run = runHost(mode, killAt);
    QVERIFY2(!run.finished, "the host finished before it was killed");

    // The store opens again and every record is whole.
    QVERIFY(m_store->reopen());
    const Snapshot after = snapshot();
    QCOMPARE(SimPhone_OpenHandles(), 0);
    SimPhone_Close();
    const Snapshot &finished = m_finished[mode];
    if (mode == QLatin1String("delete")) {
        QVERIFY(!run.chosen.isEmpty());
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
            if (!run.chosen.contains(it.key()))
                QVERIFY2(after.contains(it.key()), qPrintable(QStringLiteral("record %1 lost").arg(it.key())));
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QCOMPARE(it.value(), m_before.value(it.key()));
        QVERIFY(after.size() >= kKeep);
    } else if (mode == QLatin1String("update")) {
        QVERIFY(run.target > 0);
        QCOMPARE(after.keys(), m_before.keys());
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.key() != run.target)
                QCOMPARE(it.value(), m_before.value(it.key()));
        }
        const QString target = after.value(run.target);
        QVERIFY2(target == m_before.value(run.target) || target == finished.value(run.target), qPrintable(target));
    } else {
        // Either no new record, or the whole new one.
        QVERIFY(after == m_before || after == finished);
    }
}

QTEST_MAIN(TestKillSafety)
#include "tst_killsafety.moc"
