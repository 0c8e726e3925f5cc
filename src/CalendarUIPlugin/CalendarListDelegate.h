#pragma once

// Paints one 47-pixel row of the calendar list: the check box, then the title
// and location in bold, and the end time below in a lighter grey.

#include "CalendarGlobal.h"
#include "CalendarTextLineCache.h"

#include <QItemDelegate>
#include <QPixmap>

class CalendarListView;

class CALENDARUI_EXPORT CalendarListDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CalendarListDelegate(CalendarListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Re-reads the layout direction after a language change.
    void SetLanguage();
    bool IsRightToLeft() const { return m_bRightToLeft; }

    // Rectangles of a row (edges as the row rectangle gives them).
    QRectF checkBoxRect(const QRect &row) const;
    QRect textRect(const QRect &row, int line) const;

protected:
    // As the stock delegate draws it, from lines laid out once.
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override;
    void drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const override;

private:
    const QPixmap &checkBoxPixmap(bool bChecked) const;

    CalendarListView *m_view = nullptr;
    bool m_bRightToLeft = false;
    // Loaded on first use, not per paint.
    mutable QPixmap m_checked;
    mutable QPixmap m_unchecked;
    mutable bool m_pixmapsLoaded = false;
    // The rows' lines as laid out for the last paints.
    mutable CalendarTextLineCache m_lines;
};
