#pragma once

#include <QObject>
#include <QTimer>

// Tells when the page has finished what it started: no worker running, no
// busy message open, the window not greyed out, and the event loop idle several
// times in a row. It reacts to the event loop going idle rather than looking
// at a clock, and gives up after a bound so that a page that never settles
// cannot hold the host.
class PageSettleWaiter : public QObject
{
    Q_OBJECT
public:
    explicit PageSettleWaiter(QObject *parent = nullptr);

    // idlePasses: how many idle moments in a row count as settled.
    void start(int maxMilliseconds, int idlePasses = 3);
    bool isRunning() const { return m_running; }

signals:
    // inTime false: the bound was reached first.
    void settled(bool inTime);

private:
    void onAboutToBlock();
    void finish(bool inTime);
    static bool pageIsBusy();

    QTimer m_deadline;
    int m_wantedPasses = 3;
    int m_passes = 0;
    bool m_running = false;
    bool m_passQueued = false;
};
