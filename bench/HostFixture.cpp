/*
 * Drives the calendar page inside the host window and reads back what it shows, so that a
 * benchmark can act on it, wait for it and check it. start() returns once the page is idle and
 * filled; after that a caller triggers something, waits with waitFor() and calls paint() to get
 * the drawing done inside its own timing. The readers go to the shown model and to widgets found
 * by object name on each call, so they hold nothing that could go stale.
 */
#include "HostFixture.h"

#include "BenchSupport.h"

#include "CommonUtils.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "SimulatedPhone.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

namespace bench {

HostFixture::HostFixture() : m_host(std::make_unique<ScenarioHost>()) {}

HostFixture::~HostFixture() = default;

bool HostFixture::start(int entries)
{
    if (!m_host->start(entries))
        return false;
    SimPhone_SetLatencyMicros(0);
    if (!waitFor([this, entries] { return pageIdle() && shownCount() == entries; }, 600000))
        return false;
    paint();
    return true;
}

void HostFixture::paint()
{
    // Layout requests go before update requests because new geometry decides what needs painting.
    // Only these two event types are delivered here, so other posted events stay queued for the
    // event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A layout left to the view's next paint would ask for a second paint.
    if (QTreeView *list = view())
        QMetaObject::invokeMethod(list, "LayOutNow");
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void HostFixture::repaintList()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QTreeView *list = view())
        list->viewport()->repaint();
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

bool HostFixture::pageIdle()
{
    return CommonUtils::ThreadCount() == 0 && !CommonUtils::IsBusyMessageShown() &&
           !GrayWindowAndProgessBarMeditor::GetInstace()->IsLocked();
}

bool HostFixture::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return waitUntil(done, timeoutMs);
}

QTreeView *HostFixture::view() const
{
    return m_host->listView();
}

QAbstractItemModel *HostFixture::rows() const
{
    return m_host->shownRows();
}

QLineEdit *HostFixture::searchBox() const
{
    return m_host->find<QLineEdit>(QStringLiteral("CalendarUIPlugin_QLineEdit"));
}

int HostFixture::shownCount() const
{
    QAbstractItemModel *model = rows();
    // Without a model the answer is -1, not 0, so a wait for an emptied page cannot succeed just
    // because there is no model.
    return model ? model->rowCount() : -1;
}

QList<int> HostFixture::shownIds() const
{
    QList<int> ids;
    QAbstractItemModel *model = rows();
    const int n = model ? model->rowCount() : 0;
    ids.reserve(n);
    for (int r = 0; r < n; ++r)
        ids.append(model->index(r, 0).data(kIidRole).toInt());
    return ids;
}

QString HostFixture::detailTitle() const
{
    // A hidden detail panel keeps the last title it showed.
    auto *label = m_host->find<QLabel>(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
    return label && label->isVisible() ? label->text() : QString();
}

bool HostFixture::detailShowsFirstRow() const
{
    QAbstractItemModel *model = rows();
    if (!model)
        return false;
    // With no rows there is nothing to compare, so an empty list passes whatever the detail panel
    // holds.
    if (model->rowCount() == 0)
        return true;
    return detailTitle() == model->index(0, 0).data(kTitleRole).toString();
}

bool HostFixture::shownInOrder() const
{
    QAbstractItemModel *model = rows();
    if (!model)
        return false;
    QString previous;
    for (int r = 0; r < model->rowCount(); ++r) {
        // Spaces are dropped before comparing, and equal keys pass, so rows with the same text may
        // stand in either order.
        const QString key = model->index(r, 0).data(kTimeTextRole).toString().remove(QLatin1Char(' '));
        if (r > 0 && QString::localeAwareCompare(previous, key) > 0)
            return false;
        previous = key;
    }
    return true;
}

bool HostFixture::plug(bool in)
{
    return m_host->menu(in ? QStringLiteral("HostActionPlugIn") : QStringLiteral("HostActionPullOut"));
}

PaintCount::PaintCount(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    // The base filter returns false, so the counted paint still reaches the widget.
    return QObject::eventFilter(watched, event);
}

} // namespace bench
