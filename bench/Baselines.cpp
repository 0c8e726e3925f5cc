#include "Baselines.h"

#include "CalendarListModel.h"

#include "KovaSdk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace bench {

namespace {

// The reader's limits, so that both make exactly the same calls.
constexpr int kMaxEmptyOccurrencesInARow = 64;
constexpr int kMaxOccurrences = 1 << 16;
constexpr int kMaxValuesPerOccurrence = 1 << 16;
constexpr int kDeleteBatch = 200;

void bareField(void *set, const char *field)
{
    int type = -1;
    int subType = -1;
    int emptyInARow = 0;
    for (int occurrence = 0; occurrence < kMaxOccurrences; ++occurrence) {
        bool anyValue = false;
        bool lastOccurrence = false;
        for (int index = 0;; ++index) {
            KOVA_WCHAR *param = nullptr;
            KOVA_WCHAR *value = nullptr;
            const int rc =
                KOVA_CalSrv_RecordSet_GetValueByField(set, field, occurrence, index, &type, &subType, &param, &value);
            free(param);
            free(value);
            if (rc == 0) {
                anyValue = true;
                if (index + 1 < kMaxValuesPerOccurrence)
                    continue;
            }
            lastOccurrence = rc == KOVA_ERR_NO_OCCURRENCE;
            break;
        }
        if (lastOccurrence)
            return;
        emptyInARow = anyValue ? 0 : emptyInARow + 1;
        if (emptyInARow >= kMaxEmptyOccurrencesInARow)
            return;
    }
}

} // namespace

int bareRead(const QList<QByteArray> &fieldNames)
{
    const _KOVA_EN_CALENDAR_TYPE type = 0;
    KOVA_WCHAR *accounts = nullptr;
    if (KOVA_CalSrv_GetAccount(0, &accounts) == 0)
        free(accounts);

    KOVA_CalSrv_BeginTransaction(type);
    void *set = nullptr;
    KOVA_CalSrv_BeginTransaction(type);
    const int rc = KOVA_CalSrv_RecordSet_Get(type, &set);
    KOVA_CalSrv_EndTransaction(type);
    int count = -1;
    if (rc == 0 && set) {
        count = 0;
        KOVA_CalSrv_BeginTransaction(type);
        if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
            do {
                int iid = -1;
                if (KOVA_CalSrv_RecordSet_GetCurrentID(set, &iid) != 0)
                    break;
                for (const QByteArray &name : fieldNames)
                    bareField(set, name.constData());
                ++count;
            } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
        }
        KOVA_CalSrv_EndTransaction(type);
    }
    if (set)
        KOVA_CalSrv_RecordSet_Release(set);
    KOVA_CalSrv_EndTransaction(type);
    KOVA_Get_SUMMARY(3);
    return count;
}

int bareDelete(const std::vector<int> &ids)
{
    const _KOVA_EN_CALENDAR_TYPE type = 0;
    int refused = 0;
    KOVA_CalSrv_BeginTransaction(type);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i % kDeleteBatch == 0) {
            KOVA_CalSrv_EndTransaction(type);
            KOVA_CalSrv_BeginTransaction(type);
        }
        if (KOVA_CalSrv_Record_Delete(ids[i], type) != 0)
            ++refused;
    }
    KOVA_CalSrv_EndTransaction(type);
    return refused;
}

StockSearch::StockSearch(QAbstractItemModel *source) : m_proxy(new QSortFilterProxyModel)
{
    m_proxy->setSourceModel(source);
    m_proxy->setFilterKeyColumn(0);
    m_proxy->setFilterRole(SearchTextRole);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setSortRole(TimeTextRole);
    m_proxy->sort(0, Qt::AscendingOrder);
}

StockSearch::~StockSearch()
{
    delete m_proxy;
}

int StockSearch::keystroke(const QString &text)
{
    m_proxy->setFilterFixedString(text);
    return m_proxy->rowCount();
}

QtFloor::QtFloor() : m_model(new QStandardItemModel(0, 1)), m_proxy(new QSortFilterProxyModel), m_view(new QTreeView)
{
    m_proxy->setDynamicSortFilter(false);
    m_proxy->setSortRole(TimeTextRole);
    m_proxy->setSourceModel(m_model);
    m_proxy->sort(0, Qt::AscendingOrder);
    m_view->setModel(m_proxy);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->resize(800, 600);
    m_view->show();
    QApplication::processEvents();
}

QtFloor::~QtFloor()
{
    delete m_view;
    delete m_proxy;
    delete m_model;
}

double QtFloor::load(const QAbstractItemModel *rows)
{
    m_model->removeRows(0, m_model->rowCount());
    static const int roles[] = {RecordIIDRole, TitleRole, LocationRole,  TimeTextRole,
                                AccountRole,   StateRole, SearchTextRole};
    QList<QStandardItem *> items;
    const int n = rows->rowCount();
    items.reserve(n);
    QElapsedTimer timer;
    double building = 0.0;
    for (int r = 0; r < n; ++r) {
        const QModelIndex index = rows->index(r, 0);
        QList<QVariant> values;
        for (int role : roles)
            values.append(index.data(role));
        timer.start();
        auto *item = new QStandardItem;
        for (int i = 0; i < int(std::size(roles)); ++i)
            item->setData(values.at(i), roles[i]);
        item->setData(Qt::Unchecked, Qt::CheckStateRole);
        items.append(item);
        building += double(timer.nsecsElapsed()) / 1.0e6;
    }
    timer.start();
    m_model->invisibleRootItem()->appendRows(items);
    m_proxy->sort(0, Qt::AscendingOrder);
    m_view->repaint();
    QApplication::processEvents();
    return building + double(timer.nsecsElapsed()) / 1.0e6;
}

double QtFloor::removeEach(const std::vector<int> &iids)
{
    // Rows found through a table, so that only the removal is Qt's.
    QHash<int, QStandardItem *> byIid;
    for (int r = 0; r < m_model->rowCount(); ++r)
        byIid.insert(m_model->item(r)->data(RecordIIDRole).toInt(), m_model->item(r));
    QElapsedTimer timer;
    timer.start();
    for (int iid : iids) {
        QStandardItem *item = byIid.value(iid);
        if (item)
            m_model->removeRow(item->row());
    }
    m_view->repaint();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1.0e6;
}

double stableSortMs(const std::vector<QString> &keys)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    QElapsedTimer timer;
    timer.start();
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
    drawDisplay(painter, opt, QRect(r.left() + 23, r.top() + 3, r.width() - 23, 23), first);
    opt.font = m_timeFont;
    opt.fontMetrics = m_timeMetrics;
    drawDisplay(painter, opt, QRect(r.left() + 23, r.top() + 26, r.width() - 23, 17),
                index.data(TimeTextRole).toString());
}

} // namespace bench
