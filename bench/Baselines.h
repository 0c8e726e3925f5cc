#pragma once

// The bare baselines the page is measured against: what the phone link, a
// stock Qt proxy, the standard library sort and a plain Qt delegate cost
// for the same work, without the page's own machinery.

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QList>
#include <QString>

#include <vector>

class QAbstractItemModel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

namespace bench {

// The SDK calls of the worker's read (accounts, record set, every field's
// occurrences and values of every record), converting and keeping nothing.
// Returns the number of records visited, or -1 when the set could not be had.
int bareRead(const QList<QByteArray> &fieldNames);

// The given Record_Delete calls, the transaction restarted every 200 as the
// worker does. Returns the number of refused deletions.
int bareDelete(const std::vector<int> &ids);

// A stock QSortFilterProxyModel over the same rows, filtering on the same
// role with setFilterFixedString and kept in the same order.
class StockSearch
{
public:
    explicit StockSearch(QAbstractItemModel *source);
    ~StockSearch();
    StockSearch(const StockSearch &) = delete;
    StockSearch &operator=(const StockSearch &) = delete;

    // One keystroke: the new text and the count of shown rows.
    int keystroke(const QString &text);

private:
    QSortFilterProxyModel *m_proxy;
};

// What Qt's own classes cost for the list's row work, without the page: a
// QStandardItemModel of items with the list's roles under a sorted
// QSortFilterProxyModel (dynamic sorting off, as the page has it) shown in a
// QTreeView of the page's size.
class QtFloor
{
public:
    QtFloor();
    ~QtFloor();
    QtFloor(const QtFloor &) = delete;
    QtFloor &operator=(const QtFloor &) = delete;

    // Builds one item per row of the given model (its roles copied, not
    // timed), then times appending them and sorting; milliseconds.
    double load(const QAbstractItemModel *rows);
    // Removes the rows of these iids one at a time, as the deletion results
    // do, then paints; milliseconds.
    double removeEach(const std::vector<int> &iids);

private:
    QStandardItemModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTreeView *m_view;
};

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
