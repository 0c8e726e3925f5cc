/*
 * Greys out the application window while at least one lock is held. Lock and unlock calls are
 * counted, and calls from other threads are queued to the object's own thread. The first lock puts
 * a shade widget over the window and the last unlock deletes it, and lockChanged is emitted only
 * at those two points. If the window is replaced during a lock, the shade moves to the new one.
 */
#include "GrayWindowAndProgessBarMeditor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QThread>
#include <QWidget>

Q_LOGGING_CATEGORY(lcCoreGray, "core.gray")

namespace {

// Translucent cover over the host window; it takes the mouse so that nothing
// under it can be clicked while the window is locked, and follows the window's size.
class GreyShade : public QWidget
{
public:
    explicit GreyShade(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("Core_GreyShade"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
        // A child widget isn't resized along with its parent, so the shade watches the window's
        // events to keep covering it.
        window->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                raise(); // stay above widgets added while locked
        }
        // The window's events are only observed here and still reach the window.
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Alpha 80 of 255 darkens the window by about a third and leaves it readable.
        painter.fillRect(rect(), QColor(0, 0, 0, 80));
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            // An ignored mouse event would travel on to the parent window, so it is accepted here.
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

} // namespace

GrayWindowAndProgessBarMeditor *GrayWindowAndProgessBarMeditor::GetInstace()
{
    static GrayWindowAndProgessBarMeditor *instance = []() {
        auto *created = new GrayWindowAndProgessBarMeditor;
        // Its slots touch widgets: it belongs to the GUI thread whoever asks first.
        if (QCoreApplication *app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return instance;
}

void GrayWindowAndProgessBarMeditor::SetAppWindow(QWidget *window)
{
    if (m_window == window)
        return;
    delete m_shade.data();
    m_window = window;
    // The lock depth outlives the window, so a window set during a lock starts out shaded, without
    // another lockChanged.
    if (m_lockDepth > 0 && m_window)
        m_shade = new GreyShade(m_window);
}

void GrayWindowAndProgessBarMeditor::slotLockAppWindow(QRect *rect)
{
    Q_UNUSED(rect) // the whole window is greyed
    if (QThread::currentThread() != thread()) {
        // The rectangle isn't passed on, as the caller's pointer may no longer be valid when the
        // queued call runs.
        QMetaObject::invokeMethod(
            this, [this]() { slotLockAppWindow(nullptr); }, Qt::QueuedConnection);
        return;
    }
    ++m_lockDepth;
    // Locks nest: after lock, lock, unlock the depth is 1 and the shade stays; the next unlock
    // removes it.
    if (m_lockDepth > 1)
        return;
    if (m_window && !m_shade)
        m_shade = new GreyShade(m_window);
    emit lockChanged(true);
}

void GrayWindowAndProgessBarMeditor::slotUnLockAppWindow(QRect *rect)
{
    Q_UNUSED(rect)
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this]() { slotUnLockAppWindow(nullptr); }, Qt::QueuedConnection);
        return;
    }
    // The depth stays at 0, so a surplus unlock can't cancel a later lock.
    if (m_lockDepth == 0) {
        qCWarning(lcCoreGray) << "unlock without a lock";
        return;
    }
    --m_lockDepth;
    if (m_lockDepth > 0)
        return;
    delete m_shade.data();
    emit lockChanged(false);
}
