/*
 * Turns the signals of a CCalendarUIThread into a log that can be checked afterwards. The
 * constructor connects them with the recorder as context object, so signals emitted in another
 * thread are queued and arrive only while the recorder's own thread runs its event loop. Handlers
 * write short texts to events through note(), and the typed lists keep the ids, indexes and record
 * batches behind them.
 */
#pragma once

// Collects the worker's signals as they arrive in this (the GUI) thread.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"
#include "CalendarUIThread.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

class Recorder : public QObject
{
public:
    explicit Recorder(CCalendarUIThread *worker)
    {
        connect(worker, &CCalendarUIThread::addAllRecords, this, [this](int type, quintptr data, int group, int n) {
            // The signal carries the address of a heap list as an integer. The unique_ptr in
            // batches takes ownership here, so nothing else may delete the list.
            auto *list = reinterpret_cast<QList<CalendarRecord> *>(data);
            CALENDAR_HANDOVER_ACQUIRE(list);
            batches.emplace_back(list);
            note(QStringLiteral("add(%1,%2,%3)").arg(type).arg(group).arg(n));
        });
        connect(worker, &CCalendarUIThread::delResult, this, [this](bool ok, int id) {
            results << (ok ? id : -id);
            note(QStringLiteral("del"));
        });
        connect(worker, &CCalendarUIThread::addResult, this, [this](bool ok, int index, int id) {
            added << QStringLiteral("%1:%2").arg(index).arg(ok ? QString::number(id) : QStringLiteral("refused"));
            // Adds are logged with the same text as deletes, so outline() drops both; added holds
            // the outcome of each add.
            note(QStringLiteral("del"));
        });
        connect(worker, &CCalendarUIThread::addStoreFull, this, [this](int index) { fullAt << index; });
        connect(worker, &CCalendarUIThread::signalUpdateFail, this, [this] { note(QStringLiteral("fail")); });
        connect(worker, &CCalendarUIThread::signalRefind, this, [this] { note(QStringLiteral("refind")); });
        connect(worker, &CCalendarUIThread::signalStartReadAccount, this, [this](bool start, const QString &name) {
            note(QStringLiteral("start(%1,%2)").arg(QLatin1String(start ? "true" : "false"), name));
        });
        connect(worker, &CCalendarUIThread::signalAccountValue, this,
                [this](const QString &name) { note(QStringLiteral("account(%1)").arg(name)); });
        connect(worker, &CCalendarUIThread::signalStopOperation, this, [this] { note(QStringLiteral("stop")); });
        connect(worker, &CCalendarUIThread::operationFinished, this, [this] { note(QStringLiteral("finished")); });
    }

    void note(const QString &event)
    {
        // The flag is never reset here, so one event handled in a wrong thread stays visible to
        // the end.
        if (QThread::currentThread() != thread())
            offThread = true;
        events << event;
    }
    bool finished() const { return events.contains(QLatin1String("finished")); }
    // Events without the repeated per-record entries.
    QStringList outline() const
    {
        QStringList out;
        for (const QString &e : events) {
            if (e != QLatin1String("del"))
                out << e;
        }
        return out;
    }

    QStringList events;
    QList<int> results; // id for a success, -id for a refusal
    QStringList added;  // "index:new id" or "index:refused"
    QList<int> fullAt;  // where an add met a full calendar
    std::vector<std::unique_ptr<QList<CalendarRecord>>> batches;
    bool offThread = false;
};
