/*
 * Provides the comparison side of two measurements: an index sort by the standard library, and row
 * painting through QItemDelegate's own drawing calls. The delegate builds its fonts and metrics
 * once in the constructor; paint() copies them into a style option for each text, so a row costs
 * its model lookups and drawing but no font setup.
 */
#include "Baselines.h"

#include "CalendarListModel.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace bench {

double stableSortMs(const std::vector<QString> &keys)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    QElapsedTimer timer;
    timer.start();
    // Indexes move, not strings. Equal keys stay in index order: keys b, a, a give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    const double ms = double(timer.nsecsElapsed()) / 1.0e6;
    // Keep the result alive for the optimiser.
    volatile int first = order.empty() ? -1 : order.front();
    (void)first;
    return ms;
}

PlainDelegate::PlainDelegate(const QString &family, QObject *parent)
    : QItemDelegate(parent), m_titleMetrics(QFont()), m_timeMetrics(QFont())
{
    // The page's weights, given on the old 0 to 99 scale.
    m_titleFont = QFont(family);
    m_titleFont.setPointSize(12);
    m_timeFont = QFont(family);
    m_timeFont.setPointSize(10);
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    m_titleFont.setLegacyWeight(75);
    m_timeFont.setLegacyWeight(8);
    QT_WARNING_POP
    m_titleMetrics = QFontMetrics(m_titleFont);
    m_timeMetrics = QFontMetrics(m_timeFont);
}

QSize PlainDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(0, 47);
}

void PlainDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    drawBackground(painter, option, index);
    const QString first = index.data(TitleRole).toString() + QLatin1Char(' ') + index.data(LocationRole).toString();
    const QRect r = option.rect;
    QStyleOptionViewItem opt = option;
    opt.font = m_titleFont;
    opt.fontMetrics = m_titleMetrics;
    // The title covers pixels 3 to 25 and the time 26 to 42, inside the 47 of sizeHint().
    drawDisplay(painter, opt, QRect(r.left() + 23, r.top() + 3, r.width() - 23, 23), first);
    opt.font = m_timeFont;
    opt.fontMetrics = m_timeMetrics;
    drawDisplay(painter, opt, QRect(r.left() + 23, r.top() + 26, r.width() - 23, 17),
                index.data(TimeTextRole).toString());
}

} // namespace bench
