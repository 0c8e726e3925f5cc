/*
 * Tracks the runs of one background worker and decides whether its results still count and when
 * queued work may start. Callers report events and carry out the actions returned; the worker
 * itself is not touched here. started() opens a run, discardRead() marks a read as unwanted, and
 * finished() goes back to idle, remembering whether the run was delivered.
 */
#include "CalendarListRunState.h"

#include "CalendarUIThread.h"

#include <algorithm>
#include <utility>

bool CalendarListRunState::busy(bool workerRunning) const
{
    return m_state == State::Running || m_state == State::Discarding || workerRunning;
}

bool CalendarListRunState::readQueued() const
{
    return std::any_of(m_queued.cbegin(), m_queued.cend(),
                       [](const Queued &q) { return q.operation == CCalendarUIThread::OP_READ; });
}

void CalendarListRunState::started(int operation)
{
    m_operation = operation;
    m_state = State::Running;
}

void CalendarListRunState::discardRead(bool workerRunning)
{
    if (!busy(workerRunning) || m_operation != CCalendarUIThread::OP_READ)
        return;
    // Idle yet busy means finished() came while the worker still runs; clearing the remembered
    // outcome makes resultArrived() drop late results.
    if (m_state == State::Running)
        m_state = State::Discarding;
    else if (m_state == State::Idle)
        m_lastRunDelivered = false;
}

void CalendarListRunState::listCleared(bool workerRunning)
{
    discardRead(workerRunning);
}

CalendarListRunState::Actions CalendarListRunState::stop(bool workerRunning)
{
    if (isDestroying() || !busy(workerRunning))
        return NoAction;
    // Affects reads only: any other operation stays Running, so its results are still accepted
    // after the stop.
    discardRead(workerRunning);
    return StopWorker;
}

CalendarListRunState::Actions CalendarListRunState::resultArrived() const
{
    if (isDestroying())
        return Ignore;
    const bool wanted = m_state == State::Idle ? m_lastRunDelivered : m_state == State::Running;
    return wanted ? NoAction : DropResult;
}

CalendarListRunState::Actions CalendarListRunState::signalArrived() const
{
    return isDestroying() ? Ignore : NoAction;
}

CalendarListRunState::Actions CalendarListRunState::finished()
{
    if (isDestroying())
        return Ignore;
    bool delivered = m_lastRunDelivered;
    // A repeated call while idle skips this and returns the last run's outcome again.
    if (m_state != State::Idle) {
        delivered = m_state == State::Running;
        m_lastRunDelivered = delivered;
        m_state = State::Idle;
    }
    return delivered ? ReportRunFinished : NoAction;
}

CalendarListRunState::Actions CalendarListRunState::deletionEnded()
{
    if (!m_deletionRunning || m_operation != CCalendarUIThread::OP_DELETE)
        return NoAction;
    // Cleared before reporting, so a second call for the same deletion yields NoAction.
    m_deletionRunning = false;
    return ReportDeletionEnd;
}

bool CalendarListRunState::startsQueued(bool workerRunning) const
{
    // Idle alone is not enough, as the worker may outlast finished().
    return m_state == State::Idle && !workerRunning && !m_queued.isEmpty();
}

void CalendarListRunState::queue(int operation, const QList<CalendarRecord> &records)
{
    m_queued.append(Queued{operation, records});
}

void CalendarListRunState::dropQueuedReads()
{
    m_queued.erase(std::remove_if(m_queued.begin(), m_queued.end(),
                                  [](const Queued &q) { return q.operation == CCalendarUIThread::OP_READ; }),
                   m_queued.end());
}

bool CalendarListRunState::closeBusy()
{
    // Returns true only if the flag was set, so repeated calls close once.
    return std::exchange(m_busyShown, false);
}

void CalendarListRunState::destroying()
{
    m_state = State::Destroying;
    m_queued.clear();
}
