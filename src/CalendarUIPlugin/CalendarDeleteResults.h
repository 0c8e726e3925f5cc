#pragma once

// Deletion results on their way from the worker thread to the list panel.
// The worker hands each one over as it comes (any thread, no event per
// result); the panel takes everything that has arrived in one go, told by
// ready() at most once per interval while results keep coming, so that the
// list, detail and count change once per burst and not once per entry.

#include "CalendarGlobal.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QTimer>

class CALENDARUI_EXPORT CalendarDeleteResults : public QObject
{
    Q_OBJECT
public:
    explicit CalendarDeleteResults(QObject *parent = nullptr);

    // Any thread: one result (deleted or refused, and the entry's iid).
    void push(bool bDeleted, int iid);
    // This object's thread: the results that have arrived, in order.
    QList<QPair<bool, int>> take();
    // This object's thread: drops what waits; the next result starts a new run.
    void clear();
    // The least time between two ready() (0: on the next pass of the event loop).
    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }

signals:
    // Results wait; once until they are taken.
    void ready();

private:
    void schedule();

    QMutex m_mutex;
    QList<QPair<bool, int>> m_results;
    bool m_scheduled = false; // a schedule() is on its way, or ready() is due

    QTimer m_timer;
    QElapsedTimer m_sinceTake;
    int m_interval = 16; // a frame
};
