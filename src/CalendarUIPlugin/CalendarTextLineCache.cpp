/*
 * Paints one cell of text and remembers how it was laid out. draw fills the selection, sets the
 * pen, builds a key from whatever changes the layout and looks it up; on a miss layOut breaks the
 * text into lines, shortens it if it does not fit, and the result goes into the hash. Colours are
 * set on the painter at each call and are not stored, so a row keeps its entry when it is selected
 * or greyed out.
 */
#include "CalendarTextLineCache.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLine>
#include <QTextOption>

namespace {
// The height and widest line of the laid-out text, as the stock delegate
// measures them.
QSizeF layOutLines(QTextLayout &layout, int lineWidth)
{
    // Lines are stacked from y 0, each starting where the one above ended. Without word wrap a
    // line can come out wider than lineWidth, which is how layOut notices that it must elide.
    qreal height = 0;
    qreal widthUsed = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widthUsed = qMax(widthUsed, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widthUsed, height);
}

QString withLineSeparators(QString text)
{
    // QTextLayout starts a new line at a line separator but not at a plain newline character.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}
} // namespace

std::unique_ptr<CalendarTextLineCache::Line> CalendarTextLineCache::layOut(const QStyleOptionViewItem &option,
                                                                            const QString &text, int width,
                                                                            int height) const
{
    auto line = std::make_unique<Line>();
    QTextOption textOption;
    const bool wrapText = option.features & QStyleOptionViewItem::WrapText;
    textOption.setWrapMode(wrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    // Keeps the shaped glyphs: otherwise every draw shapes the text again.
    line->layout.setCacheEnabled(true);
    line->layout.setTextOption(textOption);
    line->layout.setFont(option.font);
    line->layout.setText(withLineSeparators(text));
    line->size = layOutLines(line->layout, width);
    // Too tall counts as well as too wide: a text without separators that wraps to three lines in
    // a rect one line high is cut to a single elided piece and laid out again.
    if (width < line->size.width() || height < line->size.height()) {
        QString elided;
        qsizetype start = 0;
        qsizetype end = text.indexOf(QChar::LineSeparator, start);
        if (end == -1) {
            elided += option.fontMetrics.elidedText(text, option.textElideMode, width);
        } else {
            while (end != -1) {
                elided += option.fontMetrics.elidedText(text.mid(start, end - start), option.textElideMode, width);
                elided += QChar::LineSeparator;
                start = end + 1;
                end = text.indexOf(QChar::LineSeparator, start);
            }
            elided += option.fontMetrics.elidedText(text.mid(start), option.textElideMode, width);
        }
        line->layout.setText(elided);
        line->size = layOutLines(line->layout, width);
    }
    return line;
}

void CalendarTextLineCache::draw(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                                 const QString &text)
{
    QPalette::ColorGroup cg = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(option.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(rect, option.palette.brush(cg, QPalette::Highlight));
        painter->setPen(option.palette.color(cg, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(cg, QPalette::Text));
    }
    if (text.isEmpty())
        return;
    if (option.state & QStyle::State_Editing) {
        painter->save();
        painter->setPen(option.palette.color(cg, QPalette::Text));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = rect.adjusted(textMargin, 0, -textMargin, 0);

    Key key;
    key.text = text;
    key.font = option.font;
    key.width = textRect.width();
    key.height = textRect.height();
    key.direction = int(option.direction);
    key.alignment = int(option.displayAlignment);
    // The elide mode and the wrap flag share one int; the modes are 0 to 3, so 0x100 cannot
    // collide with them.
    key.elide = int(option.textElideMode) | (option.features & QStyleOptionViewItem::WrapText ? 0x100 : 0);
    auto it = m_lines.constFind(key);
    if (it == m_lines.cend()) {
        // Emptied before the insert, so the hash never holds more than kMaxLines entries.
        if (m_lines.size() >= kMaxLines)
            m_lines.clear();
        it = m_lines.insert(key, std::shared_ptr<Line>(layOut(option, text, textRect.width(), textRect.height())));
    }
    const Line &line = **it;
    // The box takes the full width, so alignedRect only moves it vertically; horizontal alignment
    // is already in the text option. A 16 pixel line centred in a 30 pixel rect starts 30/2 - 16/2
    // = 7 pixels down.
    const QSize layoutSize(textRect.width(), int(line.size.height()));
    const QRect layoutRect = QStyle::alignedRect(option.direction, option.displayAlignment, layoutSize, textRect);
    line.layout.draw(painter, layoutRect.topLeft(), QList<QTextLayout::FormatRange>(), layoutRect);
}
