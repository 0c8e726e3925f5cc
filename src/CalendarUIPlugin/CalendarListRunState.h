#pragma once

// The list panel's worker runs: which run is in flight and whether its results
// are still wanted, the work that waits for it, the busy box of a read and the
// end of a deletion. No widgets and no thread here: the panel tells it what
// happened and does what the answer says.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QFlags>
#include <QList>

class CALENDARUI_EXPORT CalendarListRunState
{
public:
    enum class State {
        Idle,       // no run in flight
        Running,    // a run in flight; its results are shown
        Discarding, // a run in flight whose results come too late (stopped, or the list was cleared)
        Destroying, // the panel is going: worker signals are ignored
    };

    enum Action {
        NoAction = 0,
        Ignore = 0x1,            // the panel is going: do nothing
        DropResult = 0x2,        // the run's batch or failure is not shown
        StopWorker = 0x4,        // ask the worker to stop
        ReportRunFinished = 0x8, // the run's results were taken: tell the page
        ReportDeletionEnd = 0x10 // a deletion run has ended
    };
    Q_DECLARE_FLAGS(Actions, Action)

    // Work that waits until the run in flight has ended.
    struct Queued
    {
        int operation = 0;
        QList<CalendarRecord> records;
    };

    State state() const { return m_state; }
    // The operation of the run started last.
    int operation() const { return m_operation; }
    // A run is in flight, or the worker thread has not stopped yet.
    bool busy(bool workerRunning) const;
    bool readQueued() const;
    bool hasQueued() const { return !m_queued.isEmpty(); }
    int queuedCount() const { return int(m_queued.size()); }

    // A run was handed to the worker. Runs are counted by their end signal,
    // not by IsOperationRunning(): a run that has ended may still have its
    // batch and end signal queued.
    void started(int operation);
    // A deletion's progress was opened for the run about to start.
    void deletionStarted() { m_deletionRunning = true; }
    // The list was emptied: a read in flight must not refill it.
    void listCleared(bool workerRunning);
    // A stop was asked for: StopWorker while busy; a read's results are then dropped.
    Actions stop(bool workerRunning);
    // A batch or a failure of the run arrived: Ignore, DropResult or nothing.
    Actions resultArrived() const;
    // Any other worker signal (refind, stop, a deletion result).
    Actions signalArrived() const;
    // The run's end signal arrived: ReportRunFinished when its results were taken.
    Actions finished();
    // After a run's end: ReportDeletionEnd once for a deletion run.
    Actions deletionEnded();
    // Whether the first queued work starts now (nothing in flight, thread stopped).
    bool startsQueued(bool workerRunning) const;

    void queue(int operation, const QList<CalendarRecord> &records);
    // The queued reads are dropped (a stop of the reading).
    void dropQueuedReads();
    void dropQueued() { m_queued.clear(); }
    Queued takeQueued() { return m_queued.takeFirst(); }

    // A read's busy box was opened.
    void busyShown() { m_busyShown = true; }
    // True when the busy box was open: the panel closes it now.
    bool closeBusy();

    // The panel is going; what waited will not run.
    void destroying();
    bool isDestroying() const { return m_state == State::Destroying; }

private:
    void discardRead(bool workerRunning);

    State m_state = State::Idle;
    int m_operation = 0;
    // Only for an end signal with no run in flight: the last run's outcome.
    bool m_lastRunDelivered = true;
    bool m_deletionRunning = false;
    bool m_busyShown = false;
    QList<Queued> m_queued;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CalendarListRunState::Actions)
