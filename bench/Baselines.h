#pragma once

// The bare baselines the list panel is measured against: what the standard
// library sort and a plain Qt delegate cost for the same work, without the
// page's own machinery.

#include <QFont>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QString>

#include <vector>

namespace bench {

// Time of std::stable_sort ordering the precomputed keys ascending (indexes
// in their given order), in milliseconds.
double stableSortMs(const std::vector<QString> &keys);

// A plain QItemDelegate: the row's two texts in the page's two fonts, the
// same 47-pixel rows, nothing else.
class PlainDelegate : public QItemDelegate
{
public:
    explicit PlainDelegate(const QString &family, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_titleFont;
    QFont m_timeFont;
    QFontMetrics m_titleMetrics;
    QFontMetrics m_timeMetrics;
};

} // namespace bench
