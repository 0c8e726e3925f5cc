#pragma once

// Lines of text laid out as QItemDelegate::drawDisplay lays them out (its
// margins, elision and alignment), kept for the next paint: shaping the
// text is most of what a list row costs to paint, and the same rows are
// painted again on every update of the view.

#include "CalendarGlobal.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;
class QStyleOptionViewItem;

class CALENDARUI_EXPORT CalendarTextLineCache
{
public:
    // Draws text in rect as QItemDelegate::drawDisplay does (pen, selection
    // fill, elision by option.fontMetrics, which are taken to be those of
    // option.font), laying it out only on a miss.
    void draw(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect, const QString &text);
    void clear() { m_lines.clear(); }
    int size() const { return int(m_lines.size()); }

    // The rows of a tall window several times over; past it the cache
    // starts over.
    static constexpr int kMaxLines = 256;

private:
    struct Key
    {
        QString text;
        QFont font;
        int width = 0;
        int height = 0;
        int direction = 0;
        int alignment = 0;
        int elide = 0;
        bool operator==(const Key &other) const
        {
            return width == other.width && height == other.height && direction == other.direction &&
                   alignment == other.alignment && elide == other.elide && text == other.text && font == other.font;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) { return qHashMulti(seed, key.text, key.width, key.font); }

    struct Line
    {
        QTextLayout layout;
        QSizeF size;
    };
    std::unique_ptr<Line> layOut(const QStyleOptionViewItem &option, const QString &text, int width,
                                 int height) const;

    QHash<Key, std::shared_ptr<Line>> m_lines;
};
