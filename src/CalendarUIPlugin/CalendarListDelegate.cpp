#include "CalendarListDelegate.h"

#include "CalendarListModel.h"
#include "CalendarListView.h"
#include "CalendarTextCut.h"

#include "Change.h"
#include "CommonUtils.h"

#include <QPainter>

namespace {
// The weights are given on the old 0 to 99 scale.
QFont rowFont(const QString &family, int pointSize, int legacyWeight)
{
    QFont font(family);
    font.setPointSize(pointSize);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    font.setLegacyWeight(legacyWeight);
    QT_WARNING_POP
    return font;
}

const int kRowHeight = 47;
const int kMaxRowLength = 1000;
const int kCheckBoxSize = 13;

// A row has one line for the title: line breaks from the phone become spaces
// instead of a second line drawn over the time.
QString singleLine(const QString &text)
{
    static const QString breaks = QStringLiteral("\r\n\u2028\u2029");
    QString out = text;
    for (QChar &c : out) {
        if (breaks.contains(c))
            c = QLatin1Char(' ');
    }
    return out;
}
} // namespace

CalendarListDelegate::CalendarListDelegate(CalendarListView *view)
    : QItemDelegate(nullptr), m_view(view), m_bRightToLeft(Change::GetRightToLeftLayout())
{
}

void CalendarListDelegate::SetLanguage()
{
    m_bRightToLeft = Change::GetRightToLeftLayout();
    m_lines.clear();
}

QSize CalendarListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return QSize(0, kRowHeight);
}

void CalendarListDelegate::drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                                       const QString &text) const
{
    m_lines.draw(painter, option, rect, text);
}

void CalendarListDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const
{
    painter->save();
    painter->setOpacity(0.0);
    QItemDelegate::drawFocus(painter, option, rect);
    painter->restore();
}

QRectF CalendarListDelegate::checkBoxRect(const QRect &row) const
{
    const int left = row.left();
    const int top = row.top();
    const int right = row.right();
    const int bottom = row.bottom();
    // Right to left counts from the width, not from the right edge (rows
    // start at x = 0 in the view).
    const int x = m_bRightToLeft ? (right - left) - 18 : left + 5;
    const int y = top + (bottom - 12 - top) / 2;
    return QRectF(x, y, kCheckBoxSize, 13.0);
}

QRect CalendarListDelegate::textRect(const QRect &row, int line) const
{
    const int left = m_bRightToLeft ? row.left() : row.left() + 23;
    const int right = m_bRightToLeft ? row.right() - 28 : row.right();
    const int top = row.top() + (line == 0 ? 3 : 26);
    const int bottom = row.top() + (line == 0 ? 25 : 42);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

const QPixmap &CalendarListDelegate::checkBoxPixmap(bool bChecked) const
{
    if (!m_pixmapsLoaded) {
        m_pixmapsLoaded = true;
        // From the working directory, like the page's other images: installed,
        // they sit in the data folder, not beside the program.
        m_checked.load(QStringLiteral("skin/default/images/checkbox_checked_normal.png"));
        m_unchecked.load(QStringLiteral("skin/default/images/unsel_check_box_unchecked.png"));
    }
    return bChecked ? m_checked : m_unchecked;
}

void CalendarListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!painter)
        return;
    drawBackground(painter, option, index);

    const QVariant checkState = index.data(Qt::CheckStateRole);
    if (checkState.isValid()) {
        const QPixmap &pixmap = checkBoxPixmap(checkState.toInt() == Qt::Checked);
        if (!pixmap.isNull())
            painter->drawPixmap(checkBoxRect(option.rect), pixmap, QRectF(pixmap.rect()));
    }

    QString title = index.data(TitleRole).toString();
    const QString location = index.data(LocationRole).toString();
    // An all-day row shows its last day; its time text stays the sort key.
    const QVariant shown = index.data(TimeShownRole);
    const QString timeText = shown.isValid() ? shown.toString() : index.data(TimeTextRole).toString();
    if (title.isEmpty())
        title = CalendarTr("IDS_STR_NO_TITLE");
    // A row shows a few dozen characters; eliding a megabyte on every paint
    // would hold up the list.
    QString firstLine =
        CalendarTextCut::Left(title + QLatin1Char(' ') + location, kMaxRowLength, CalendarTextCut::AnyHighSurrogate);
    firstLine = singleLine(firstLine);

    QStyleOptionViewItem opt = option;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QString family = CommonUtils::getLetterForm(5).family();

    const QFont titleFont = rowFont(family, 12, 75);
    opt.font = titleFont;
    opt.fontMetrics = QFontMetrics(titleFont); // eliding measures with these
    opt.palette.setBrush(QPalette::All, QPalette::Text, QBrush(QColor(82, 82, 82)));
    const QRect first = textRect(option.rect, 0);
    painter->save();
    painter->setClipRect(first, Qt::IntersectClip);
    drawDisplay(painter, opt, first, firstLine);
    painter->restore();

    const QFont timeFont = rowFont(family, 10, 8);
    opt.font = timeFont;
    opt.fontMetrics = QFontMetrics(timeFont);
    opt.palette.setBrush(QPalette::All, QPalette::Text, QBrush(QColor(127, 127, 127)));
    const QRect second = textRect(option.rect, 1);
    painter->save();
    painter->setClipRect(second, Qt::IntersectClip);
    // A date and time read left to right in every language; in a mirrored row
    // the bidi algorithm would otherwise put the time before the date.
    QString shownTime = singleLine(timeText);
    if (opt.direction == Qt::RightToLeft && !shownTime.isEmpty())
        shownTime = QChar(0x202A) + shownTime + QChar(0x202C); // LRE ... PDF
    drawDisplay(painter, opt, second, shownTime);
    painter->restore();

    // The keyboard's place in the list: a frame round the current row while
    // the list has the focus (drawFocus stays invisible, as the row itself
    // shows the selection).
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(QColor(58, 129, 204), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}
