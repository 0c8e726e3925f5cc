// The list panel's run bookkeeping without widgets or a thread: sequences of
// events, the answers to each and the state they leave.

#include "CalendarListRunState.h"
#include "CalendarUIThread.h"

#include <QTest>

namespace {
using RS = CalendarListRunState;

// Every word other than "read" and "delete" counts as an add, so a misspelt argument is not caught
// the way a misspelt verb is.
int operationOf(const QString &name)
{
    if (name == QLatin1String("read"))
        return CCalendarUIThread::OP_READ;
    if (name == QLatin1String("delete"))
        return CCalendarUIThread::OP_DELETE;
    return CCalendarUIThread::OP_ADD;
}

QString nameOf(int operation)
{
    switch (operation) {
    case CCalendarUIThread::OP_READ:
        return QStringLiteral("read");
    case CCalendarUIThread::OP_DELETE:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("add");
    }
}

// Names the flags in the fixed order of the table below, so a set always gives the same text, such
// as "runFinished+deletionEnd". An empty set gives "-", which keeps an answer of nothing visible
// in the log.
QString describe(RS::Actions actions)
{
    QStringList names;
    const std::pair<RS::Action, const char *> all[] = {{RS::Ignore, "ignore"},
                                                       {RS::DropResult, "drop"},
                                                       {RS::StopWorker, "stop"},
                                                       {RS::ReportRunFinished, "runFinished"},
                                                       {RS::ReportDeletionEnd, "deletionEnd"}};
    for (const auto &a : all) {
        if (actions.testFlag(a.first))
            names << QString::fromLatin1(a.second);
    }
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char('+'));
}

// There is no default branch, so compilers that check enum switches can point out a state added
// later. The return at the end is for a value outside the enum.
QString stateName(RS::State state)
{
    switch (state) {
    case RS::State::Idle:
        return QStringLiteral("idle");
    case RS::State::Running:
        return QStringLiteral("running");
    case RS::State::Discarding:
        return QStringLiteral("discarding");
    case RS::State::Destroying:
        return QStringLiteral("destroying");
    }
    return QString();
}

// Plays the events; every event that answers adds "event=answer" to the log.
// "+thread": the worker thread has not stopped yet.
QStringList play(RS &run, const QStringList &events)
{
    QStringList log;
    for (const QString &event : events) {
        // An event is a verb with either an argument or "+thread". "start:read" gives start and
        // read, "stop+thread" gives stop with thread true. A row must not combine the two, because
        // the argument is everything after the colon.
        const bool thread = event.endsWith(QLatin1String("+thread"));
        const QString verb = event.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('+'), 0, 0);
        const QString arg = event.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("start")) {
            // A deletion takes two calls: started() for the run and deletionStarted() for the end
            // report that "finish" later asks for separately.
            run.started(operationOf(arg));
            if (arg == QLatin1String("delete"))
                run.deletionStarted();
        } else if (verb == QLatin1String("clear")) {
            run.listCleared(thread);
        } else if (verb == QLatin1String("stop")) {
            log << event + QLatin1Char('=') + describe(run.stop(thread));
        } else if (verb == QLatin1String("result")) {
            log << event + QLatin1Char('=') + describe(run.resultArrived());
        } else if (verb == QLatin1String("signal")) {
            log << event + QLatin1Char('=') + describe(run.signalArrived());
        } else if (verb == QLatin1String("finish")) {
            // finished() gets its own statement because the operands of | have no fixed order, and
            // deletionEnded() has to be called after it. The two answers are then logged as one.
            const RS::Actions actions = run.finished();
            log << event + QLatin1Char('=') + describe(actions | run.deletionEnded());
        } else if (verb == QLatin1String("queue")) {
            run.queue(operationOf(arg), {});
        } else if (verb == QLatin1String("dropreads")) {
            run.dropQueuedReads();
        } else if (verb == QLatin1String("next")) {
            // takeQueued() is called only when startsQueued() agrees, and it removes the entry. A
            // "wait" leaves the queue as it was.
            log << event + QLatin1Char('=') +
                       (run.startsQueued(thread) ? nameOf(run.takeQueued().operation) : QStringLiteral("wait"));
        } else if (verb == QLatin1String("busy")) {
            run.busyShown();
        } else if (verb == QLatin1String("closebusy")) {
            log << event + QLatin1Char('=') + (run.closeBusy() ? QStringLiteral("close") : QStringLiteral("-"));
        } else if (verb == QLatin1String("destroy")) {
            run.destroying();
        } else {
            // Stops the whole program, so a typing error in a row cannot pass as an event without
            // effect.
            qFatal("unknown event %s", qPrintable(event));
        }
    }
    return log;
}
} // namespace

// Each row is a script for one fresh run object, and the row is judged by the logged answers, the
// final state and the number of operations left in the queue.
class TestRunState : public QObject
{
    Q_OBJECT
private slots:
    void sequences_data();
    void sequences();
};

void TestRunState::sequences_data()
{
    // Events such as start, clear, queue, busy and destroy return no answer, so they stand in the
    // events column but never in the log.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("queued");

    QTest::newRow("read delivered") << QStringList{"start:read", "result", "finish"}
                                    << QStringList{"result=-", "finish=runFinished"} << "idle" << 0;
    // Clearing the list makes the running read obsolete: its result is dropped and its finish
    // reports nothing.
    QTest::newRow("list cleared while reading") << QStringList{"start:read", "clear", "result", "finish"}
                                                << QStringList{"result=drop", "finish=-"} << "idle" << 0;
    // Clearing does not make a deletion obsolete, so its result and finish count as usual.
    QTest::newRow("list cleared while deleting")
        << QStringList{"start:delete", "clear", "result", "finish"}
        << QStringList{"result=-", "finish=runFinished+deletionEnd"} << "idle" << 0;
    QTest::newRow("read stopped") << QStringList{"start:read", "stop", "result", "finish"}
                                  << QStringList{"stop=stop", "result=drop", "finish=-"} << "idle" << 0;
    // Unlike a stopped read, whose finish is silent, a stopped deletion reports both ends.
    QTest::newRow("deletion stopped: its end still told")
        << QStringList{"start:delete", "stop", "finish"} << QStringList{"stop=stop", "finish=runFinished+deletionEnd"}
        << "idle" << 0;
    QTest::newRow("stop with nothing running") << QStringList{"stop"} << QStringList{"stop=-"} << "idle" << 0;
    // After the finish the state is idle, but the thread still exists and a result may be on its
    // way. The stop must therefore still answer "stop" and have that result dropped; without
    // "+thread" it would answer "-".
    QTest::newRow("stop while the thread winds down")
        << QStringList{"start:read", "finish", "stop+thread", "result"}
        << QStringList{"finish=runFinished", "stop+thread=stop", "result=drop"} << "idle" << 0;
    QTest::newRow("still running while superseded")
        << QStringList{"start:read", "clear"} << QStringList{} << "discarding" << 0;
    // started() ends the discarding that stop() began; otherwise the second read's result would be
    // dropped too.
    QTest::newRow("a new run takes its results again")
        << QStringList{"start:read", "stop", "finish", "start:read", "result", "finish"}
        << QStringList{"stop=stop", "finish=-", "result=-", "finish=runFinished"} << "idle" << 0;
    // Two conditions hold queued work back: the run must have finished and the thread must have
    // stopped. The first "next" fails on the thread, the second takes the read.
    QTest::newRow("queued work waits for the thread")
        << QStringList{"start:delete", "queue:read", "finish", "next+thread", "next"}
        << QStringList{"finish=runFinished+deletionEnd", "next+thread=wait", "next=read"} << "idle" << 0;
    QTest::newRow("queued work waits for the run")
        << QStringList{"start:add", "queue:delete", "next"} << QStringList{"next=wait"} << "running" << 1;
    // Of read, delete and read only the delete stays, so "next" returns it and the queue ends at
    // 0.
    QTest::newRow("stopping a read drops the queued reads only")
        << QStringList{"start:add", "queue:read", "queue:delete", "queue:read", "dropreads", "finish", "next"}
        << QStringList{"finish=runFinished", "next=delete"} << "idle" << 0;
    QTest::newRow("deletion end told once")
        << QStringList{"start:delete", "finish", "finish"}
        << QStringList{"finish=runFinished+deletionEnd", "finish=runFinished"} << "idle" << 0;
    // The stop keeps its effect until the next start, so a second finish also answers "-".
    QTest::newRow("a finish with nothing in flight keeps the last outcome")
        << QStringList{"start:read", "stop", "finish", "finish"} << QStringList{"stop=stop", "finish=-", "finish=-"}
        << "idle" << 0;
    QTest::newRow("busy box closed once") << QStringList{"busy", "closebusy", "closebusy"}
                                          << QStringList{"closebusy=close", "closebusy=-"} << "idle" << 0;
    // Going down empties the queue, hence 0 in spite of the queued delete, and turns the worker's
    // events into "ignore". The busy box must still be closed, or it would outlive the panel.
    QTest::newRow("destroying ignores the worker")
        << QStringList{"start:read", "queue:delete", "busy", "destroy",  "result",
                       "signal",     "finish",       "stop", "closebusy"}
        << QStringList{"result=ignore", "signal=ignore", "finish=ignore", "stop=-", "closebusy=close"} << "destroying"
        << 0;
}

void TestRunState::sequences()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, log);
    QFETCH(QString, state);
    QFETCH(int, queued);
    // A new object for every row. The events have to be played before state and queue length are
    // read, which is why the log is compared first.
    RS run;
    QCOMPARE(play(run, events), log);
    QCOMPARE(stateName(run.state()), state);
    QCOMPARE(run.queuedCount(), queued);
}

QTEST_MAIN(TestRunState)
#include "tst_runstate.moc"
