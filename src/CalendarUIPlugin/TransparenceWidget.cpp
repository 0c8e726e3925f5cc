#include "TransparenceWidget.h"

#include "CalendarLog.h"

#include <QPainter>

TransparenceWidget::TransparenceWidget(QWidget *parent) : QWidget(parent) {}

void TransparenceWidget::UpdateDispalyRect(bool bWhole)
{
    QWidget *parent = parentWidget();
    if (!parent) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const int width = parent->width();
    const int height = parent->height();
    qCDebug(lcCalendarUI, " %s : %s : %d", __FILE__, __func__, width);
    qCDebug(lcCalendarUI, " %s : %s : %d", __FILE__, __func__, height);
    if (bWhole) {
        resize(width, height);
        move(0, 0);
    } else {
        // Leaves the 29-pixel band at the top and the 59-pixel band at the bottom.
        resize(width, qMax(0, height - 88));
        move(0, 29);
    }
}

void TransparenceWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Swallowed, so that double clicks do not reach the widgets underneath.
    Q_UNUSED(event)
}

void TransparenceWidget::paintEvent(QPaintEvent *event)
{
    {
        // One fill of the whole widget: a filled and outlined rectangle would
        // darken its one-pixel border twice.
        QPainter painter(this);
        painter.setOpacity(0.2);
        painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)), QBrush(Qt::black, Qt::SolidPattern));
    }
    QWidget::paintEvent(event);
}
