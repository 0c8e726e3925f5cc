// Deletion results handed from the worker thread to the GUI thread in bursts.

#include "CalendarDeleteResults.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

namespace {
using Results = QList<QPair<bool, int>>;

Results numbered(int count)
{
    Results results;
    for (int i = 0; i < count; ++i)
        results.append({i % 3 != 1, 1000 + i});
    return results;
}
} // namespace

class TestDeleteResults : public QObject
{
    Q_OBJECT
private slots:
    void arriveInOrderAndAreToldOnce_data();
    void arriveInOrderAndAreToldOnce();
    void burstsFollowTheInterval_data();
    void burstsFollowTheInterval();
    void clearedResultsAreNotTold();
};

void TestDeleteResults::arriveInOrderAndAreToldOnce_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<int>("count");
    QTest::newRow("one, this thread") << false << 1;
    QTest::newRow("many, this thread") << false << 500;
    QTest::newRow("one, a worker thread") << true << 1;
    QTest::newRow("many, a worker thread") << true << 5000;
}

void TestDeleteResults::arriveInOrderAndAreToldOnce()
{
    QFETCH(bool, fromWorker);
    QFETCH(int, count);
    CalendarDeleteResults queue;
    QSignalSpy ready(&queue, &CalendarDeleteResults::ready);
    const Results sent = numbered(count);
    auto pushAll = [&] {
        for (const auto &result : sent)
            queue.push(result.first, result.second);
    };
    if (fromWorker) {
        std::unique_ptr<QThread> worker(QThread::create(pushAll));
        // Waited for, not spied on: a spy on finished() records on the worker's thread.
        worker->start();
        QVERIFY(worker->wait(30000));
    } else {
        pushAll();
    }
    if (!fromWorker)
        QCOMPARE(ready.count(), 0); // told on a later pass of the event loop, not inside push
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(queue.take(), sent);
    // Nothing more is told for what was taken.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    QVERIFY(queue.take().isEmpty());
}

void TestDeleteResults::burstsFollowTheInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::newRow("every pass") << 0;
    QTest::newRow("a quarter of a second") << 250;
    QTest::newRow("longer") << 400;
}

void TestDeleteResults::burstsFollowTheInterval()
{
    QFETCH(int, interval);
    CalendarDeleteResults queue;
    queue.setInterval(interval);
    QSignalSpy ready(&queue, &CalendarDeleteResults::ready);
    // A run's first burst waits an interval too.
    queue.push(true, 1);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), interval == 0 ? 1 : 0);
    queue.push(true, 2); // within the interval: in the same burst
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(queue.take(), (Results{{true, 1}, {true, 2}}));

    queue.push(true, 3);
    queue.push(false, 4);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), interval == 0 ? 2 : 1);
    QTRY_COMPARE(ready.count(), 2);
    queue.push(true, 5); // arrived before the panel got to the burst: in it
    QCOMPARE(queue.take(), (Results{{true, 3}, {false, 4}, {true, 5}}));
}

void TestDeleteResults::clearedResultsAreNotTold()
{
    CalendarDeleteResults queue;
    queue.setInterval(250);
    QSignalSpy ready(&queue, &CalendarDeleteResults::ready);
    queue.push(true, 1);
    QVERIFY(ready.wait(5000));
    QCOMPARE(queue.take().size(), 1);
    queue.push(true, 2); // left over from a run that has ended
    queue.clear();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    // A new run starts as the first did, whatever the last take was.
    queue.push(false, 3);
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    QVERIFY(ready.wait(5000));
    QCOMPARE(queue.take(), (Results{{false, 3}})); // without the one cleared
}

QTEST_GUILESS_MAIN(TestDeleteResults)
#include "tst_deleteresults.moc"
