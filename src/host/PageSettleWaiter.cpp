#include "PageSettleWaiter.h"

#include "CommonUtils.h"
#include "GrayWindowAndProgessBarMeditor.h"

#include <QAbstractEventDispatcher>
#include <QThread>

PageSettleWaiter::PageSettleWaiter(QObject *parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
}

bool PageSettleWaiter::pageIsBusy()
{
    // The busy box and the grey-out go up before a worker starts and come down
    // after it has ended, so together with the worker count they leave no gap.
    return CommonUtils::ThreadCount() > 0 || CommonUtils::IsBusyMessageShown() ||
           GrayWindowAndProgessBarMeditor::GetInstace()->IsLocked();
}

void PageSettleWaiter::start(int maxMilliseconds, int idlePasses)
{
    if (m_running)
        return;
    auto *dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher) {
        QTimer::singleShot(0, this, [this] { emit settled(false); });
        return;
    }
    m_running = true;
    m_passes = 0;
    m_wantedPasses = qMax(1, idlePasses);
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PageSettleWaiter::onAboutToBlock);
    m_deadline.start(maxMilliseconds);
    // Wake the loop once, in case it is already idle.
    QTimer::singleShot(0, this, [] {});
}

void PageSettleWaiter::onAboutToBlock()
{
    if (!m_running || m_passQueued)
        return;
    if (pageIsBusy()) {
        // The worker's signals or the busy box closing wake the loop again.
        m_passes = 0;
        return;
    }
    ++m_passes;
    m_passQueued = true;
    // Go round the loop once more, so that whatever the last pass posted runs too.
    QTimer::singleShot(0, this, [this] {
        m_passQueued = false;
        if (m_running && m_passes >= m_wantedPasses)
            finish(true);
    });
}

void PageSettleWaiter::finish(bool inTime)
{
    if (!m_running)
        return;
    m_running = false;
    m_deadline.stop();
    if (auto *dispatcher = QAbstractEventDispatcher::instance(thread()))
        disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PageSettleWaiter::onAboutToBlock);
    emit settled(inTime);
}
