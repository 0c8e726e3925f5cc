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
    // The first burst after a pause is shown at once; then no more often
    // than once per interval while results keep coming.
    const qint64 wait = m_sinceTake.isValid() ? m_interval - m_sinceTake.elapsed() : 0;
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
