#include "CalendarDeleteResults.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <utility>

CalendarDeleteResults::CalendarDeleteResults(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CalendarDeleteResults::ready);
}

void CalendarDeleteResults::push(bool bDeleted, int iid)
{
    {
        QMutexLocker locker(&m_mutex);
        m_results.append({bDeleted, iid});
        if (std::exchange(m_scheduled, true))
            return;
    }
    // One event per burst, not per result.
    QMetaObject::invokeMethod(this, &CalendarDeleteResults::schedule, Qt::QueuedConnection);
}

void CalendarDeleteResults::schedule()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_results.isEmpty())
            return; // taken meanwhile
    }
    // No more often than once per interval while results keep coming, and a
    // run's first burst an interval after its first result too: a run over
    // within that time is shown once, at its end, without a burst of its own
    // at the start that costs the GUI thread a layout and a paint while the
    // worker is busiest. After a pause within a run the next burst is shown
    // at once.
    const qint64 wait = m_sinceTake.isValid() ? m_interval - m_sinceTake.elapsed() : m_interval;
    if (wait > 0)
        m_timer.start(int(wait));
    else
        emit ready();
}

QList<QPair<bool, int>> CalendarDeleteResults::take()
{
    m_timer.stop();
    m_sinceTake.start();
    QMutexLocker locker(&m_mutex);
    m_scheduled = false;
    return std::exchange(m_results, {});
}

void CalendarDeleteResults::clear()
{
    take();
    m_sinceTake.invalidate();
}
