#include "CalendarListFilterSoftModel.h"

#include "CalendarListModel.h"
#include "CalendarLog.h"

#include "Change.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace {
// Time texts such as "2010-06-1516:30": ASCII digits, with the same
// punctuation at the same places in both. Any collation orders these digit by
// digit, so the first differing digit decides: -1, 0 or 1. -2 for other texts.
int compareSameShape(const QString &left, const QString &right)
{
    const qsizetype n = left.size();
    if (n != right.size())
        return -2;
    const QChar *l = left.constData();
    const QChar *r = right.constData();
    int result = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = l[i].unicode();
        const char16_t b = r[i].unicode();
        const bool digitA = a >= '0' && a <= '9';
        const bool digitB = b >= '0' && b <= '9';
        if (digitA != digitB)
            return -2;
        if (!digitA) {
            const bool punctuation = a < 0x80 && !((a | 0x20) >= 'a' && (a | 0x20) <= 'z');
            if (a != b || !punctuation)
                return -2;
            continue;
        }
        if (result == 0 && a != b)
            result = a < b ? -1 : 1;
    }
    return result;
}

bool keyLess(const QString &left, const QString &right)
{
    if (left == right)
        return false;
    const int shape = compareSameShape(left, right);
    if (shape != -2)
        return shape < 0;
    return QString::localeAwareCompare(left, right) < 0;
}

// A row's packed key, its place among the rows being sorted, and the row.
struct PackedItem
{
    quint64 high;
    quint64 low;
    int place;
    int row;
};

inline int packedByte(const PackedItem &item, int i)
{
    return int(((i < 8 ? item.high : item.low) >> (8 * (7 - (i & 7)))) & 0xff);
}

// Keys of one shape differ only in their digits: as a decimal number of at
// most 12 digits, above the place, they fit one 64-bit word, which a radix
// sort orders in a few passes over the rows. Stable (the place decides among
// equal keys) in both directions. False when the keys do not fit.
bool radixSortByDigits(PackedItem *items, size_t n, bool ascending)
{
    constexpr int kPlaceBits = 24;
    if (n < 2 || n >= (size_t(1) << kPlaceBits))
        return false;
    int positions[16];
    int digits = 0;
    for (int i = 0; i < 16; ++i) {
        const int c = packedByte(items[0], i);
        if (c >= '0' && c <= '9')
            positions[digits++] = i;
    }
    if (digits == 0 || digits > 12)
        return false;
    quint64 largest = 1;
    for (int d = 0; d < digits; ++d)
        largest *= 10;
    std::vector<quint64> words(n);
    for (size_t i = 0; i < n; ++i) {
        quint64 number = 0;
        for (int d = 0; d < digits; ++d)
            number = number * 10 + quint64(packedByte(items[i], positions[d]) - '0');
        if (!ascending)
            number = largest - 1 - number;
        words[i] = (number << kPlaceBits) | quint64(items[i].place);
    }
    std::vector<quint64> other(n);
    for (int shift = 0; shift < 64; shift += 8) {
        size_t count[257] = {};
        for (const quint64 w : words)
            ++count[((w >> shift) & 0xff) + 1];
        if (count[((words[0] >> shift) & 0xff) + 1] == n)
            continue; // every word has this byte alike
        for (int b = 0; b < 256; ++b)
            count[b + 1] += count[b];
        for (const quint64 w : words)
            other[count[(w >> shift) & 0xff]++] = w;
        words.swap(other);
    }
    // The places, in sorted order, lead back to the rows.
    std::vector<PackedItem> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = items[size_t(words[i] & ((quint64(1) << kPlaceBits) - 1))];
    std::copy(sorted.begin(), sorted.end(), items);
    return true;
}

} // namespace

CalendarListFilterSoftModel::CalendarListFilterSoftModel(QObject *parent) : QAbstractProxyModel(parent) {}

CalendarListFilterSoftModel::~CalendarListFilterSoftModel() = default;

void CalendarListFilterSoftModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    beginResetModel();
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    invalidateSortKeys();
    QAbstractProxyModel::setSourceModel(sourceModel);
    m_source = sourceModel;
    m_listModel = qobject_cast<CalendarListModel *>(sourceModel);
    if (sourceModel) {
        using M = QAbstractItemModel;
        // Changes this proxy does not follow row by row start over.
        auto begin = [this] { beginResetModel(); };
        auto end = [this] {
            rebuild();
            endResetModel();
        };
        m_sourceConnections << connect(sourceModel, &M::rowsInserted, this, &CalendarListFilterSoftModel::onRowsInserted)
                            << connect(sourceModel, &M::rowsAboutToBeRemoved, this,
                                       &CalendarListFilterSoftModel::onRowsAboutToBeRemoved)
                            << connect(sourceModel, &M::rowsRemoved, this, &CalendarListFilterSoftModel::onRowsRemoved)
                            << connect(sourceModel, &M::dataChanged, this, &CalendarListFilterSoftModel::onDataChanged)
                            << connect(sourceModel, &M::modelAboutToBeReset, this, begin)
                            << connect(sourceModel, &M::modelReset, this, end)
                            << connect(sourceModel, &M::layoutAboutToBeChanged, this, begin)
                            << connect(sourceModel, &M::layoutChanged, this, end)
                            << connect(sourceModel, &M::rowsAboutToBeMoved, this, begin)
                            << connect(sourceModel, &M::rowsMoved, this, end)
                            << connect(sourceModel, &M::columnsAboutToBeInserted, this, begin)
                            << connect(sourceModel, &M::columnsInserted, this, end)
                            << connect(sourceModel, &M::columnsAboutToBeRemoved, this, begin)
                            << connect(sourceModel, &M::columnsRemoved, this, end)
                            << connect(sourceModel, &M::columnsAboutToBeMoved, this, begin)
                            << connect(sourceModel, &M::columnsMoved, this, end)
                            << connect(sourceModel, &QObject::destroyed, this, [this] {
                                   beginResetModel();
                                   m_source = nullptr;
                                   m_head.clear();
                                   m_headSize = 0;
                                   m_tailRev.clear();
                                   dropSourceMap();
                                   invalidateSortKeys();
                                   endResetModel();
                               });
    }
    rebuild();
    endResetModel();
}

// ---------------------------------------------------------------------------
// The shown rows

void CalendarListFilterSoftModel::splitAt(int row)
{
    while (m_headSize > row)
        m_tailRev.push_back(m_head[size_t(--m_headSize)]);
}

void CalendarListFilterSoftModel::removeShownRun(int first, int last)
{
    // The rows below wait in the tail, so that nothing above them moves.
    splitAt(last + 1);
    beginRemoveRows(QModelIndex(), first, last);
    m_headSize = first;
    dropSourceMap();
    endRemoveRows();
}

void CalendarListFilterSoftModel::joinTail()
{
    m_head.resize(size_t(m_headSize));
    m_head.insert(m_head.end(), m_tailRev.rbegin(), m_tailRev.rend());
    m_tailRev.clear();
    m_headSize = int(m_head.size());
}

int CalendarListFilterSoftModel::proxyRowOf(int sourceRow) const
{
    if (!m_sourceMapValid) {
        const int sourceRows = sourceModel() ? sourceModel()->rowCount() : 0;
        m_sourceToProxy.assign(size_t(sourceRows), -1);
        const int n = shownCount();
        for (int row = 0; row < n; ++row) {
            const int source = shownAt(row);
            if (source >= int(m_sourceToProxy.size()))
                m_sourceToProxy.resize(size_t(source) + 1, -1);
            m_sourceToProxy[size_t(source)] = row;
        }
        m_sourceMapValid = true;
    }
    return sourceRow >= 0 && sourceRow < int(m_sourceToProxy.size()) ? m_sourceToProxy[size_t(sourceRow)] : -1;
}

void CalendarListFilterSoftModel::rebuild()
{
    m_head.clear();
    m_tailRev.clear();
    dropSourceMap();
    invalidateSortKeys();
    m_stateAllValid = false;
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (filterAcceptsRow(row, QModelIndex()))
            m_head.push_back(row);
    }
    m_headSize = int(m_head.size());
    sortShown(m_sortColumn, m_sortOrder);
    m_knownOrdered = false;
    m_filterCurrent = true;
    m_filterLang = Change::GetLangName();
}

void CalendarListFilterSoftModel::sortShown(int column, Qt::SortOrder order)
{
    joinTail();
    if (column >= 0) {
        ensureSortKeys();
        QAbstractItemModel *source = sourceModel();
        auto less = [this, source, column](int l, int r) { return lessRows(source, l, r, column); };
        if (sortByRanks(m_head, order) || sortByPackedKeys(m_head, order)) {
        } else if (order == Qt::AscendingOrder) {
            std::stable_sort(m_head.begin(), m_head.end(), less);
        } else {
            std::stable_sort(m_head.begin(), m_head.end(), [&less](int l, int r) { return less(r, l); });
        }
    } else if (order != Qt::AscendingOrder) {
        // No column: the source order, reversed.
        std::stable_sort(m_head.begin(), m_head.end(), std::greater<int>());
    }
    dropSourceMap();
}

void CalendarListFilterSoftModel::sortSourceRows(std::vector<int> &sourceRows) const
{
    if (sourceRows.size() < 2)
        return;
    QAbstractItemModel *source = sourceModel();
    if (m_sortColumn >= 0) {
        ensureSortKeys();
        auto less = [this, source](int l, int r) { return lessRows(source, l, r, m_sortColumn); };
        if (sortByRanks(sourceRows, m_sortOrder) || sortByPackedKeys(sourceRows, m_sortOrder)) {
        } else if (m_sortOrder == Qt::AscendingOrder) {
            std::stable_sort(sourceRows.begin(), sourceRows.end(), less);
        } else {
            std::stable_sort(sourceRows.begin(), sourceRows.end(), [&less](int l, int r) { return less(r, l); });
        }
    } else if (m_sortOrder != Qt::AscendingOrder) {
        std::stable_sort(sourceRows.begin(), sourceRows.end(), std::greater<int>());
    }
}

bool CalendarListFilterSoftModel::sortByPackedKeys(std::vector<int> &sourceRows, Qt::SortOrder order) const
{
    // Rows of one shape compare by their packed keys alone: sorted side by
    // side, the place in the list breaking ties, as a stable sort would.
    if (!m_listModel || sourceModel() != m_listModel)
        return false;
    std::vector<PackedItem> items;
    items.reserve(sourceRows.size());
    int shape = -1;
    for (size_t i = 0; i < sourceRows.size(); ++i) {
        const int row = sourceRows[i];
        if (row < 0 || row >= m_packedKeys.size())
            return false;
        const PackedKey &key = m_packedKeys.at(row);
        if (key.shape < 0 || (shape >= 0 && key.shape != shape))
            return false;
        shape = key.shape;
        items.push_back({key.high, key.low, int(i), row});
    }
    const bool ascending = order == Qt::AscendingOrder;
    if (radixSortByDigits(items.data(), items.size(), ascending)) {
        for (size_t i = 0; i < items.size(); ++i)
            sourceRows[i] = items[i].row;
        return true;
    }
    std::sort(items.begin(), items.end(), [ascending](const PackedItem &a, const PackedItem &b) {
        if (a.high != b.high)
            return ascending ? a.high < b.high : a.high > b.high;
        if (a.low != b.low)
            return ascending ? a.low < b.low : a.low > b.low;
        return a.place < b.place;
    });
    for (size_t i = 0; i < items.size(); ++i)
        sourceRows[i] = items[i].row;
    return true;
}

void CalendarListFilterSoftModel::assignRanks(const std::vector<int> &inOrder) const
{
    // Equal keys share a rank; inOrder holds every row, in ascending order.
    QAbstractItemModel *source = sourceModel();
    m_rankRemovals = m_sortKeyRemovals;
    m_ranks.assign(inOrder.size(), 0);
    int rank = 0;
    for (size_t i = 1; i < inOrder.size(); ++i) {
        if (lessRows(source, inOrder[i - 1], inOrder[i], m_sortColumn))
            ++rank;
        m_ranks[size_t(inOrder[i])] = rank;
    }
    m_rankCount = rank + 1;
}

bool CalendarListFilterSoftModel::sortByRanks(std::vector<int> &sourceRows, Qt::SortOrder order) const
{
    // Worth it where many rows are sorted; a few go through the keys.
    if (!m_listModel || sourceModel() != m_listModel || sourceRows.size() < 256 ||
        m_sortKeys.size() != m_listModel->rowCount())
        return false;
    if (m_ranks.size() != size_t(m_sortKeys.size()) || m_rankRemovals != m_sortKeyRemovals) {
        // Every row's place among the distinct keys: one sort of all rows,
        // then each sort of many is a counting sort.
        const int rows = int(m_sortKeys.size());
        std::vector<int> all(static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row)
            all[size_t(row)] = row;
        QAbstractItemModel *source = sourceModel();
        if (!sortByPackedKeys(all, Qt::AscendingOrder))
            std::stable_sort(all.begin(), all.end(),
                             [this, source](int l, int r) { return lessRows(source, l, r, m_sortColumn); });
        assignRanks(all);
        // Every row in its own order (a read into an empty list): that sort
        // is the answer.
        bool everyRowInOrder = order == Qt::AscendingOrder && sourceRows.size() == all.size();
        for (size_t i = 0; everyRowInOrder && i < sourceRows.size(); ++i)
            everyRowInOrder = sourceRows[i] == int(i);
        if (everyRowInOrder) {
            sourceRows.swap(all);
            return true;
        }
    }
    // Stable: rows of one rank keep their order, in either direction.
    std::vector<int> starts(size_t(m_rankCount) + 1, 0);
    for (int row : sourceRows) {
        if (row < 0 || size_t(row) >= m_ranks.size())
            return false;
        const int rank = m_ranks[size_t(row)];
        ++starts[size_t(order == Qt::AscendingOrder ? rank : m_rankCount - 1 - rank) + 1];
    }
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<int> sorted(sourceRows.size());
    for (int row : sourceRows) {
        const int rank = m_ranks[size_t(row)];
        sorted[size_t(starts[size_t(order == Qt::AscendingOrder ? rank : m_rankCount - 1 - rank)]++)] = row;
    }
    sourceRows.swap(sorted);
    return true;
}

void CalendarListFilterSoftModel::insertSourceRows(const std::vector<int> &sourceRows)
{
    if (sourceRows.empty())
        return;
    joinTail();
    // Where each run goes: found by the source numbers of the shown rows,
    // as an unsorted list would place them.
    struct Run
    {
        int at;
        std::vector<int> rows;
    };
    std::vector<Run> runs;
    const int n = shownCount();
    int low = 0;
    size_t next = 0;
    while (next < sourceRows.size()) {
        Run run;
        const int first = sourceRows[next++];
        run.rows.push_back(first);
        int high = n - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (first < m_head[size_t(mid)])
                high = mid - 1;
            else
                low = mid + 1;
        }
        run.at = low;
        if (run.at >= n) {
            for (; next < sourceRows.size(); ++next)
                run.rows.push_back(sourceRows[next]);
        } else {
            for (; next < sourceRows.size(); ++next) {
                if (m_head[size_t(run.at)] < sourceRows[next])
                    break;
                run.rows.push_back(sourceRows[next]);
            }
        }
        runs.push_back(std::move(run));
    }
    if (runs.size() == 1) {
        // One run: put in in place.
        const Run &run = runs.front();
        beginInsertRows(QModelIndex(), run.at, run.at + int(run.rows.size()) - 1);
        m_head.insert(m_head.begin() + run.at, run.rows.begin(), run.rows.end());
        m_headSize = int(m_head.size());
        dropSourceMap();
        endInsertRows();
        m_knownOrdered = false;
        return;
    }
    // From the bottom up: the rows above each run keep their places.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        splitAt(it->at);
        beginInsertRows(QModelIndex(), it->at, it->at + int(it->rows.size()) - 1);
        m_tailRev.insert(m_tailRev.end(), it->rows.rbegin(), it->rows.rend());
        dropSourceMap();
        endInsertRows();
    }
    joinTail();
    m_knownOrdered = false;
}

void CalendarListFilterSoftModel::runFilter()
{
    joinTail();
    m_stateAllValid = false;
    QAbstractItemModel *source = sourceModel();
    const int sourceRows = source ? source->rowCount() : 0;
    // Every row tested once.
    std::vector<char> accepted;
    acceptRows(sourceRows, accepted);
    std::vector<char> keep(size_t(shownCount()), 1);
    bool anyGone = false;
    for (int row = 0; row < shownCount(); ++row) {
        if (!accepted[size_t(shownAt(row))]) {
            keep[size_t(row)] = 0;
            anyGone = true;
        }
    }
    std::vector<int> coming;
    for (int row = 0; row < sourceRows; ++row) {
        if (accepted[size_t(row)] && proxyRowOf(row) < 0)
            coming.push_back(row);
    }

    if (anyGone) {
        removeBelowInOneChange(keep);
        // Runs of rows that go, from the bottom up.
        for (int last = shownCount() - 1; last >= 0;) {
            if (keep[size_t(last)]) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !keep[size_t(first - 1)])
                --first;
            removeShownRun(first, last);
            last = first - 1;
        }
        joinTail();
    }

    sortSourceRows(coming);
    insertSourceRows(coming);
    m_filterCurrent = true;
    m_filterLang = Change::GetLangName();
}

void CalendarListFilterSoftModel::removeBelowInOneChange(std::vector<char> &keep)
{
    // Many runs cost the views one removal each. Below every persistent
    // index (a view's current row, the ends of its selection ranges) and the
    // run that holds the lowest of them, removals would neither move, nor
    // deselect, nor renumber anything: one layout change tells the same.
    int lowest = -1;
    for (const QModelIndex &index : persistentIndexList())
        lowest = std::max(lowest, index.row());
    size_t below = size_t(lowest + 1);
    while (below < keep.size() && !keep[below])
        ++below;
    int runs = 0;
    for (size_t row = below; row < keep.size(); ++row)
        runs += !keep[row] && (row == below || keep[row - 1]) ? 1 : 0;
    if (runs < kRunsForOneChange)
        return;

    emit layoutAboutToBeChanged();
    // Persistent indexes made by the receivers are followed as well.
    const QModelIndexList from = persistentIndexList();
    std::vector<std::pair<int, int>> sources; // source row and column of each
    sources.reserve(size_t(from.size()));
    for (const QModelIndex &index : from) {
        // Rows above the change stay, also those that go in runs afterwards.
        const int row = index.row();
        const bool stays = row >= 0 && row < shownCount() && (size_t(row) < below || keep[size_t(row)]);
        sources.emplace_back(stays ? shownAt(row) : -1, index.column());
    }
    joinTail();
    size_t kept = below;
    for (size_t row = below; row < keep.size(); ++row) {
        if (keep[row])
            m_head[kept++] = m_head[row];
    }
    m_head.resize(kept);
    m_headSize = int(kept);
    keep.assign(keep.begin(), keep.begin() + std::ptrdiff_t(below));
    keep.resize(kept, 1);
    dropSourceMap();
    movePersistentIndexes(from, sources);
    emit layoutChanged();
}

// ---------------------------------------------------------------------------
// Following the source

void CalendarListFilterSoftModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    invalidateSortKeys();
    joinTail();
    const int count = last - first + 1;
    for (int &row : m_head)
        row += row >= first ? count : 0;
    dropSourceMap();
    const bool wasEmpty = shownCount() == 0;
    std::vector<int> accepted;
    accepted.reserve(size_t(count));
    // Nothing to filter by: every row passes (the usual case of a read).
    const bool everyRow = m_listModel && m_accountFilter.isEmpty() && everyStatePasses() && m_words.isEmpty();
    // A batch goes in in sort order among itself, placed by its source rows.
    // A read's batch comes in key order already: filtered in that order, it
    // needs no sort, and where it is every row it gives the ranks in one pass.
    const std::vector<int> *inKeyOrder = m_listModel && m_sortColumn >= 0 && m_sortOrder == Qt::AscendingOrder
                                             ? m_listModel->InsertedRowsInKeyOrder(first, last)
                                             : nullptr;
    if (inKeyOrder) {
        for (int row : *inKeyOrder) {
            if (everyRow || filterAcceptsRow(row, QModelIndex()))
                accepted.push_back(row);
        }
        if (first == 0 && last + 1 == m_listModel->rowCount()) {
            ensureSortKeys();
            assignRanks(*inKeyOrder);
        }
    } else {
        for (int row = first; row <= last; ++row) {
            if (everyRow || filterAcceptsRow(row, QModelIndex()))
                accepted.push_back(row);
        }
        sortSourceRows(accepted);
    }
    insertSourceRows(accepted);
    // A sorted batch into an empty list is the whole list in order.
    if (wasEmpty && m_sortColumn >= 0)
        m_knownOrdered = true;
}

void CalendarListFilterSoftModel::removeShownRows(const std::vector<int> &gone)
{
    if (gone.empty())
        return;
    int runs = 1;
    for (size_t i = 1; i < gone.size(); ++i)
        runs += gone[i] != gone[i - 1] + 1 ? 1 : 0;
    if (runs <= 4) {
        // A few runs (as a run of the source mostly is): each taken out in place.
        for (int end = int(gone.size()) - 1; end >= 0;) {
            int begin = end;
            while (begin > 0 && gone[size_t(begin - 1)] == gone[size_t(begin)] - 1)
                --begin;
            beginRemoveRows(QModelIndex(), gone[size_t(begin)], gone[size_t(end)]);
            m_head.erase(m_head.begin() + gone[size_t(begin)], m_head.begin() + gone[size_t(end)] + 1);
            m_headSize = int(m_head.size());
            dropSourceMap();
            endRemoveRows();
            end = begin - 1;
        }
        return;
    }
    // Runs of adjacent shown rows, from the bottom up; the rows below each
    // wait in the tail, so that each row moves once.
    for (int end = int(gone.size()) - 1; end >= 0;) {
        int begin = end;
        while (begin > 0 && gone[size_t(begin - 1)] == gone[size_t(begin)] - 1)
            --begin;
        const int from = gone[size_t(begin)];
        const int to = gone[size_t(end)];
        removeShownRun(from, to);
        end = begin - 1;
    }
    joinTail();
}

void CalendarListFilterSoftModel::BeginSourceRemoval(const std::vector<int> &sourceRows)
{
    EndSourceRemoval();
    joinTail();
    const int sourceCount = sourceModel() ? sourceModel()->rowCount() : 0;
    m_goingRows.clear();
    for (int row : sourceRows) {
        if (row >= 0 && row < sourceCount)
            m_goingRows.push_back(row);
    }
    std::sort(m_goingRows.begin(), m_goingRows.end());
    m_goingRows.erase(std::unique(m_goingRows.begin(), m_goingRows.end()), m_goingRows.end());
    // The shown rows of all named rows leave now, in runs of the shown order
    // (one run when the user picked adjacent rows), while the source still
    // holds them; the source's own runs then change nothing shown.
    m_goingShown.clear();
    m_goingShown.reserve(m_goingRows.size());
    std::vector<int> shown;
    shown.reserve(m_goingRows.size());
    for (int row : m_goingRows) {
        const int at = proxyRowOf(row);
        m_goingShown.push_back(at);
        if (at >= 0)
            shown.push_back(at);
    }
    std::sort(shown.begin(), shown.end());
    removeShownRows(shown);
    joinTail();
    m_namedLeft = m_goingRows.size();
    m_namedRunCount = 0;
    m_lowestRemoved = sourceCount;
    // Kept aside, so that nothing sorts by keys of rows already gone; the
    // rest are closed up at the end.
    m_keptSortKeysValid = m_sortKeysValid && m_sortKeys.size() == sourceCount && m_packedKeys.size() == sourceCount;
    if (m_keptSortKeysValid) {
        m_keptSortKeys = std::exchange(m_sortKeys, {});
        m_keptPackedKeys = std::exchange(m_packedKeys, {});
    }
    invalidateSortKeys();
    m_sourceRemoval = true;
}

int CalendarListFilterSoftModel::liveSourceRow(int named) const
{
    // Less the named rows below it that are gone (those past m_namedLeft).
    const auto gone = m_goingRows.cbegin() + std::ptrdiff_t(m_namedLeft);
    return named - int(std::lower_bound(gone, m_goingRows.cend(), named) - gone);
}

bool CalendarListFilterSoftModel::isNamedRun(int first, int last) const
{
    // The named rows go from the bottom up: a run is the last ones still in
    // the source, whose numbers have not changed since they were named.
    const size_t count = size_t(last - first + 1);
    return last >= first && count <= m_namedLeft && m_goingRows[m_namedLeft - count] == first &&
           m_goingRows[m_namedLeft - 1] == last;
}

void CalendarListFilterSoftModel::reshowNamedLeft()
{
    // Each comes back where it was shown, less the shown named rows above it
    // that did go; in the order of those places, so that every row above a
    // place is already back when it is filled.
    std::vector<std::pair<int, int>> back; // (shown row then, source row)
    std::vector<int> goneShown;
    for (size_t i = 0; i < m_goingRows.size(); ++i) {
        if (m_goingShown[i] < 0)
            continue;
        if (i < m_namedLeft)
            back.emplace_back(m_goingShown[i], m_goingRows[i]);
        else
            goneShown.push_back(m_goingShown[i]);
    }
    if (back.empty())
        return;
    std::sort(back.begin(), back.end());
    std::sort(goneShown.begin(), goneShown.end());
    joinTail();
    for (const auto &[then, source] : back) {
        const int above = int(std::lower_bound(goneShown.cbegin(), goneShown.cend(), then) - goneShown.cbegin());
        const int at = std::min(then - above, shownCount());
        beginInsertRows(QModelIndex(), at, at);
        m_head.insert(m_head.begin() + at, source);
        m_headSize = int(m_head.size());
        dropSourceMap();
        endInsertRows();
    }
}

void CalendarListFilterSoftModel::settleSourceRemoval()
{
    if (!m_sourceRemoval)
        return;
    joinTail();
    // Each row less the named rows gone below it, counted once for all.
    const int top = m_goingRows.empty() ? 0 : m_goingRows.back() + 1;
    std::vector<int> goneBelow(size_t(top) + 1, 0);
    for (size_t i = m_namedLeft; i < m_goingRows.size(); ++i)
        goneBelow[size_t(m_goingRows[i]) + 1] = 1;
    for (size_t row = 1; row < goneBelow.size(); ++row)
        goneBelow[row] += goneBelow[row - 1];
    const int allGone = goneBelow.back();
    for (int &row : m_head)
        row -= row < top ? goneBelow[size_t(row)] : allGone;
    m_sourceRemoval = false;
    dropSourceMap();
}

void CalendarListFilterSoftModel::EndSourceRemoval()
{
    if (!m_sourceRemoval)
        return;
    const size_t left = m_namedLeft;
    settleSourceRemoval();
    // Rows still in the source are numbered as when named: they lie above
    // every named run that went.
    reshowNamedLeft();
    const std::vector<int> going = std::exchange(m_goingRows, {});
    m_goingShown.clear();
    m_namedLeft = 0;
    m_namedRunCount = 0;
    QList<QString> keys = std::exchange(m_keptSortKeys, {});
    QList<PackedKey> packed = std::exchange(m_keptPackedKeys, {});
    // Only when nothing built keys meanwhile and exactly the named rows
    // that went are missing from the source.
    const qsizetype oldCount = keys.size();
    const int sourceCount = sourceModel() ? sourceModel()->rowCount() : 0;
    const qsizetype removed = qsizetype(going.size() - left);
    if (!std::exchange(m_keptSortKeysValid, false) || m_sortKeysValid || sourceCount + removed != oldCount)
        return;
    qsizetype to = 0;
    auto next = going.cbegin() + std::ptrdiff_t(left);
    for (qsizetype row = 0; row < oldCount; ++row) {
        if (next != going.cend() && *next == row) {
            ++next;
            continue;
        }
        if (to != row) {
            keys[to] = std::move(keys[row]);
            packed[to] = packed[row];
        }
        ++to;
    }
    keys.resize(to);
    packed.resize(to);
    m_sortKeys = std::move(keys);
    m_packedKeys = std::move(packed);
    m_sortKeysValid = true;
    m_sortKeyRemovals = 0;
}

void CalendarListFilterSoftModel::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_sourceRemoval) {
        if (isNamedRun(first, last)) {
            // Its shown rows left when the rows were named.
            m_namedRunCount = last - first + 1;
            return;
        }
        // Not what was named: the rest goes the usual way.
        m_keptSortKeysValid = false;
        EndSourceRemoval();
    }
    joinTail();
    std::vector<int> gone;
    if (!m_sourceMapValid && last - first < 64) {
        // A few rows, as deletions come: one scan of the shown rows instead
        // of building the whole map, which the next removal would drop.
        const int n = shownCount();
        for (int row = 0; row < n; ++row) {
            const unsigned offset = unsigned(m_head[size_t(row)] - first);
            if (offset <= unsigned(last - first))
                gone.push_back(row);
        }
    } else {
        for (int row = first; row <= last; ++row) {
            const int shown = proxyRowOf(row);
            if (shown >= 0)
                gone.push_back(shown);
        }
        std::sort(gone.begin(), gone.end());
    }
    removeShownRows(gone);
}

void CalendarListFilterSoftModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_sourceRemoval && m_namedRunCount == last - first + 1) {
        // The rows below it now read their new numbers through liveSourceRow.
        m_namedLeft -= size_t(m_namedRunCount);
        m_namedRunCount = 0;
        m_lowestRemoved = first;
        dropSourceMap();
        m_searchKeysValid = false;
        return;
    }
    if (m_sourceRemoval) {
        m_keptSortKeysValid = false;
        EndSourceRemoval();
    }
    joinTail();
    const int count = last - first + 1;
    for (int &row : m_head)
        row -= row > last ? count : 0;
    dropSourceMap();
    m_searchKeysValid = false;
    // The rest keeps its keys, shifted up; after many removals in a row
    // (a burst of deletions) they are built again when next needed.
    if (m_sortKeysValid && first >= 0 && last < m_sortKeys.size() && !m_sortKeys.isEmpty() &&
        ++m_sortKeyRemovals <= 16) {
        m_sortKeys.remove(first, count);
        m_packedKeys.remove(first, count);
    } else {
        invalidateSortKeys();
    }
}

void CalendarListFilterSoftModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                                const QList<int> &roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid())
        return;
    const bool tickOnly = roles.size() == 1 && roles.first() == Qt::CheckStateRole;
    if (!tickOnly) {
        m_searchKeysValid = false;
        m_filterCurrent = false;
    }
    if (roles.isEmpty() || roles.contains(TimeTextRole)) {
        invalidateSortKeys();
        m_knownOrdered = false;
    }
    // A changed row stays where it is; the shown ones among them are told.
    int top = -1;
    int bottom = -1;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int shown = proxyRowOf(row);
        if (shown < 0)
            continue;
        top = top < 0 ? shown : qMin(top, shown);
        bottom = qMax(bottom, shown);
    }
    if (top >= 0)
        emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()), roles);
}

// ---------------------------------------------------------------------------
// Item-model access

QModelIndex CalendarListFilterSoftModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= shownCount() || column < 0 || !m_source ||
        column >= m_source->columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex CalendarListFilterSoftModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QModelIndex CalendarListFilterSoftModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int CalendarListFilterSoftModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownCount();
}

int CalendarListFilterSoftModel::columnCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !m_source) ? 0 : m_source->columnCount();
}

Qt::ItemFlags CalendarListFilterSoftModel::flags(const QModelIndex &index) const
{
    // A view asks every row once per layout: straight to the source row.
    if (!index.isValid() || index.model() != this || !m_source || index.row() >= shownCount())
        return QAbstractProxyModel::flags(index);
    // Our model gives every row the same flags: no source index to build.
    if (index.column() == 0 && m_source == m_listModel.data())
        return CalendarListModel::kRowFlags;
    return m_source->flags(m_source->index(shownAt(index.row()), index.column()));
}

bool CalendarListFilterSoftModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && shownCount() > 0;
}

QModelIndex CalendarListFilterSoftModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !m_source || proxyIndex.row() >= shownCount())
        return QModelIndex();
    return m_source->index(shownAt(proxyIndex.row()), proxyIndex.column());
}

QModelIndex CalendarListFilterSoftModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || !m_source || sourceIndex.model() != m_source || sourceIndex.parent().isValid())
        return QModelIndex();
    const int row = proxyRowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

// ---------------------------------------------------------------------------
// Filter

void CalendarListFilterSoftModel::ensureSearchKeys() const
{
    if (m_searchKeysValid)
        return;
    m_searchKeysValid = true;
    m_searchBuf.clear();
    m_searchOff.clear();
    const int rows = m_listModel ? m_listModel->rowCount() : 0;
    m_searchOff.reserve(rows + 1);
    m_searchOff.push_back(0);
    qsizetype total = 0;
    for (int row = 0; row < rows; ++row)
        total += m_listModel->foldedSearchKey(row).size();
    m_searchBuf.reserve(total);
    for (int row = 0; row < rows; ++row) {
        m_searchBuf += m_listModel->foldedSearchKey(row);
        m_searchOff.push_back(quint32(m_searchBuf.size()));
    }
}

void CalendarListFilterSoftModel::acceptRows(int sourceRows, std::vector<char> &accepted) const
{
    accepted.assign(size_t(sourceRows), 0);
    // Only the search words decide: each word is looked for once through all
    // the texts side by side, and a row found is not looked at again.
    const bool wordsAlone = m_listModel && m_accountFilter.isEmpty() && everyStatePasses() && !m_words.isEmpty();
    int scanned = 0;
    if (wordsAlone) {
        ensureSearchKeys();
        scanned = std::min(sourceRows, int(m_searchOff.size()) - 1);
        for (const QString &word : std::as_const(m_foldedWords))
            markRowsContaining(word, scanned, accepted);
    }
    for (int row = scanned; row < sourceRows; ++row)
        accepted[size_t(row)] = filterAcceptsRow(row, QModelIndex()) ? 1 : 0;
}

void CalendarListFilterSoftModel::markRowsContaining(const QString &word, int rows, std::vector<char> &marks) const
{
    const qsizetype length = word.size();
    if (length == 0 || rows <= 0)
        return;
    const char16_t *text = reinterpret_cast<const char16_t *>(m_searchBuf.constData());
    const char16_t *rest = reinterpret_cast<const char16_t *>(word.constData()) + 1;
    const QChar first = word.at(0);
    const size_t end = m_searchOff[size_t(rows)];
    size_t from = 0;
    int row = 0;
    while (from + size_t(length) <= end) {
        // The first character by Qt's vectorised search, the rest compared.
        const qsizetype found =
            QStringView(m_searchBuf.constData() + from, qsizetype(end - from) - length + 1).indexOf(first);
        if (found < 0)
            break;
        const size_t at = from + size_t(found);
        while (m_searchOff[size_t(row) + 1] <= at)
            ++row;
        const size_t rowEnd = m_searchOff[size_t(row) + 1];
        if (marks[size_t(row)]) {
            from = rowEnd;
        } else if (at + size_t(length) <= rowEnd &&
                   std::char_traits<char16_t>::compare(text + at + 1, rest, size_t(length) - 1) == 0) {
            marks[size_t(row)] = 1;
            from = rowEnd;
        } else {
            from = at + 1;
        }
    }
}

void CalendarListFilterSoftModel::invalidateSortKeys()
{
    m_searchKeysValid = false;
    m_sortKeysValid = false;
    m_sortKeys.clear();
    m_packedKeys.clear();
    m_ranks.clear();
}

void CalendarListFilterSoftModel::SetAccountFilter(const QString &strAccount)
{
    if (strAccount != m_accountFilter)
        m_filterCurrent = false;
    m_accountFilter = strAccount;
}

void CalendarListFilterSoftModel::SetRecordTypeFilter(const QString &strRecordType)
{
    if (strRecordType != m_recordTypeFilter || m_recordStateFilter != -1)
        m_filterCurrent = false;
    m_recordTypeFilter = strRecordType;
    m_recordStateFilter = -1;
    m_stateAllValid = false;
}

void CalendarListFilterSoftModel::SetRecordStateFilter(int iState)
{
    const int state = (iState == RecordStatePending || iState == RecordStateDone) ? iState : 0;
    if (state != m_recordStateFilter)
        m_filterCurrent = false;
    m_recordStateFilter = state;
    m_recordTypeFilter.clear();
    m_stateAllValid = false;
}

bool CalendarListFilterSoftModel::everyStatePasses() const
{
    if (m_recordStateFilter >= 0)
        return m_recordStateFilter == 0;
    if (m_recordTypeFilter.isEmpty())
        return true;
    refreshStateAll();
    return m_stateAll;
}

bool CalendarListFilterSoftModel::statePasses(int plainRow, const QModelIndex &sourceIndex,
                                              const QString &state) const
{
    if (everyStatePasses())
        return true;
    if (m_recordStateFilter < 0)
        return state.contains(m_recordTypeFilter, Qt::CaseSensitive);
    const int key = plainRow >= 0 ? m_listModel->stateKeyValue(plainRow) : sourceIndex.data(StateKeyRole).toInt();
    if (key == RecordStatePending || key == RecordStateDone)
        return key == m_recordStateFilter;
    // A row without its key: its state text in the language of now decides.
    const char *wanted =
        m_recordStateFilter == RecordStatePending ? "IDS_STR_TIPS_RECORDTYPE_PENDING" : "IDS_STR_TIPS_RECORDTYPE_DONE";
    return state.contains(CalendarTr(wanted), Qt::CaseSensitive);
}

void CalendarListFilterSoftModel::setFilterRegExp(const QString &strPattern)
{
    setFilterFixedString(strPattern);
}

void CalendarListFilterSoftModel::setFilterFixedString(const QString &pattern)
{
    m_pattern = QRegularExpression::escape(pattern);
    m_searchText = pattern;
    refreshSearchWords();
    runFilter();
}

QString CalendarListFilterSoftModel::GetSearchText() const
{
    return m_searchText;
}

void CalendarListFilterSoftModel::PrepareSearch() const
{
    ensureSearchKeys();
}

QRegularExpression CalendarListFilterSoftModel::filterRegularExpression() const
{
    return QRegularExpression(m_pattern, QRegularExpression::CaseInsensitiveOption);
}

void CalendarListFilterSoftModel::setFilterKeyColumn(int column)
{
    m_filterKeyColumn = column;
    runFilter();
}

void CalendarListFilterSoftModel::setFilterRole(int role)
{
    // The same role again is no change (the key column always is one).
    if (role == m_filterRole)
        return;
    m_filterRole = role;
    runFilter();
}

bool CalendarListFilterSoftModel::IsFilterCurrent() const
{
    // A state given by its text is translated: a language switch may change
    // what it lets through.
    if (m_recordStateFilter < 0 && !m_recordTypeFilter.isEmpty() && Change::GetLangName() != m_filterLang)
        return false;
    return m_filterCurrent;
}

bool CalendarListFilterSoftModel::IsOrderCurrent() const
{
    return m_knownOrdered;
}

void CalendarListFilterSoftModel::refreshSearchWords() const
{
    m_words.clear();
    m_foldedWords.clear();
    m_matchers.clear();
    const QString trimmed = m_searchText.trimmed();
    if (trimmed.isEmpty())
        return;
    // Split at single spaces; the empty pieces between two spaces are skipped.
    const QStringList pieces = trimmed.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        m_words.append(piece);
        m_foldedWords.append(CalendarListModel::foldCase(piece));
        m_matchers.emplace_back(m_foldedWords.last(), Qt::CaseSensitive);
    }
}

void CalendarListFilterSoftModel::refreshStateAll() const
{
    const QString lang = Change::GetLangName();
    if (m_stateAllValid && lang == m_stateAllLang)
        return;
    m_stateAllLang = lang;
    m_stateAllValid = true;
    const QString allText = CalendarTr("IDS_STR_TIPS_RECORDTYPE_ALL");
    m_stateAll = m_recordTypeFilter.contains(allText);
}

bool CalendarListFilterSoftModel::filterAcceptsRow(int source_row, const QModelIndex &source_parent) const
{
    // No account or state condition: the search words alone decide.
    const bool everyState = everyStatePasses();
    if (m_listModel && !source_parent.isValid() && m_accountFilter.isEmpty() && everyState && !m_words.isEmpty()) {
        ensureSearchKeys();
        if (source_row >= 0 && std::size_t(source_row) + 1 < m_searchOff.size()) {
            const quint32 from = m_searchOff[source_row];
            const QStringView text(m_searchBuf.constData() + from, qsizetype(m_searchOff[source_row + 1] - from));
            for (const QStringMatcher &matcher : m_matchers) {
                if (matcher.indexIn(text) >= 0)
                    return true;
            }
            return false;
        }
    }

    // Rows of the list model with their keys; others through their roles.
    const int plainRow = (m_listModel && !source_parent.isValid() && source_row >= 0 &&
                          source_row < m_listModel->rowCount() && m_listModel->hasPlainKeys(source_row))
                             ? source_row
                             : -1;
    const bool listItem = plainRow >= 0;

    QString accountValue;
    QString stateValue;
    QModelIndex sourceIndex;
    if (!listItem && sourceModel()) {
        sourceIndex = sourceModel()->index(source_row, 0, source_parent);
        accountValue = sourceIndex.data(AccountRole).toString();
        stateValue = sourceIndex.data(StateRole).toString();
    }
    const QString &account = listItem ? m_listModel->accountKey(plainRow) : accountValue;
    const QString &state = listItem ? m_listModel->stateKey(plainRow) : stateValue;

    if (!m_accountFilter.isEmpty() && !account.contains(m_accountFilter, Qt::CaseSensitive))
        return false;
    if (!everyState && !statePasses(plainRow, sourceIndex, state))
        return false;
    if (m_words.isEmpty())
        return true;

    // Any one word found in title or location (joined) lets the row through.
    if (listItem) {
        const QStringView search = m_listModel->foldedSearchKey(plainRow);
        for (const QString &word : std::as_const(m_foldedWords)) {
            if (search.contains(word, Qt::CaseSensitive))
                return true;
        }
        return false;
    }
    const QString search = sourceIndex.data(SearchTextRole).toString();
    for (const QString &word : std::as_const(m_words)) {
        if (search.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Order

bool CalendarListFilterSoftModel::lessThan(const QModelIndex &source_left, const QModelIndex &source_right) const
{
    if (m_listModel && source_left.model() == m_listModel && source_right.model() == m_listModel) {
        ensureSortKeys();
        // Kept only for a flat list: every index is a top-level row.
        const int l = source_left.row();
        const int r = source_right.row();
        if (l >= 0 && r >= 0 && l < m_sortKeys.size() && r < m_sortKeys.size()) {
            const PackedKey &a = m_packedKeys.at(l);
            const PackedKey &b = m_packedKeys.at(r);
            // Same shape: the packed characters compare as the texts do.
            if (a.shape >= 0 && a.shape == b.shape)
                return a.high < b.high || (a.high == b.high && a.low < b.low);
            return keyLess(sortKeyText(l), sortKeyText(r));
        }
    }
    return keyLess(CalendarListModel::stripSpaces(source_left.data(TimeTextRole).toString()),
                   CalendarListModel::stripSpaces(source_right.data(TimeTextRole).toString()));
}

bool CalendarListFilterSoftModel::lessRows(QAbstractItemModel *source, int left, int right, int column) const
{
    // The list model's rows by their kept keys, without an index each.
    if (m_listModel && source == m_listModel && left < m_sortKeys.size() && right < m_sortKeys.size()) {
        const PackedKey &a = m_packedKeys.at(left);
        const PackedKey &b = m_packedKeys.at(right);
        if (a.shape >= 0 && a.shape == b.shape)
            return a.high < b.high || (a.high == b.high && a.low < b.low);
        return keyLess(sortKeyText(left), sortKeyText(right));
    }
    return lessThan(source->index(left, column), source->index(right, column));
}

bool CalendarListFilterSoftModel::isOrdered(int column, Qt::SortOrder order) const
{
    const int rows = rowCount();
    if (rows < 2)
        return true;
    if (m_listModel && sourceModel() == m_listModel) {
        ensureSortKeys();
        QAbstractItemModel *source = sourceModel();
        for (int row = 1; row < rows; ++row) {
            const int previous = shownAt(row - 1);
            const int current = shownAt(row);
            // Out of order exactly when the stable sort would swap the pair.
            if (order == Qt::AscendingOrder ? lessRows(source, current, previous, column)
                                            : lessRows(source, previous, current, column))
                return false;
        }
        return true;
    }
    QModelIndex previous = mapToSource(index(0, column));
    for (int row = 1; row < rows; ++row) {
        const QModelIndex current = mapToSource(index(row, column));
        // Out of order exactly when the stable sort would swap the pair.
        const bool swapped = order == Qt::AscendingOrder ? lessThan(current, previous) : lessThan(previous, current);
        if (swapped)
            return false;
        previous = current;
    }
    return true;
}

void CalendarListFilterSoftModel::ensureSortKeys() const
{
    if (m_sortKeysValid)
        return;
    m_sortKeysValid = true;
    m_sortKeyRemovals = 0;
    const int rows = m_listModel ? m_listModel->rowCount() : 0;
    m_sortKeys.reserve(rows);
    m_packedKeys.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        // The list packs its rows' keys as it builds them; other values are
        // packed the same way here (one table of shapes for both).
        CalendarListModel::TimeKey key;
        QString text;
        if (m_listModel->hasPlainKeys(row)) {
            key = m_listModel->timeKey(row);
        } else {
            text = m_listModel->index(row, 0).data(TimeTextRole).toString();
            key = m_listModel->packTimeKey(text);
        }
        PackedKey packed;
        if (key.shape >= 0) {
            packed.high = key.high;
            packed.low = key.low;
            packed.shape = key.shape;
        }
        // The text is kept only where the packed key does not hold it.
        m_sortKeys.append(key.shape >= 0 ? QString() : CalendarListModel::stripSpaces(text));
        m_packedKeys.append(packed);
    }
}

QString CalendarListFilterSoftModel::sortKeyText(int sourceRow) const
{
    const PackedKey &packed = m_packedKeys.at(sourceRow);
    if (packed.shape < 0 || !m_listModel)
        return m_sortKeys.at(sourceRow);
    CalendarListModel::TimeKey key;
    key.high = packed.high;
    key.low = packed.low;
    key.shape = packed.shape;
    return CalendarListModel::stripSpaces(m_listModel->unpackTimeKey(key));
}

void CalendarListFilterSoftModel::movePersistentIndexes(const QModelIndexList &from,
                                                        const std::vector<std::pair<int, int>> &sources)
{
    // Each index follows its source row (-1: gone) to where it is shown now.
    QModelIndexList to;
    to.reserve(from.size());
    for (const auto &source : sources) {
        const int row = source.first < 0 ? -1 : proxyRowOf(source.first);
        to.append(row < 0 ? QModelIndex() : index(row, source.second));
    }
    changePersistentIndexList(from, to);
}

void CalendarListFilterSoftModel::sort(int column, Qt::SortOrder order)
{
    // A stable sort of rows already in order changes nothing: its layout
    // change is skipped once column and order are set. Rows known to be in
    // order since the last sort (only removals since) are not even compared.
    const bool sameOrder = m_listModel && column >= 0 && column == m_sortColumn && order == m_sortOrder;
    if (sameOrder && (m_knownOrdered || isOrdered(column, order))) {
        m_knownOrdered = true;
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    std::vector<std::pair<int, int>> sources; // source row and column of each
    sources.reserve(size_t(from.size()));
    for (const QModelIndex &index : from)
        sources.emplace_back(index.row() < shownCount() ? shownAt(index.row()) : -1, index.column());
    sortShown(column, order);
    movePersistentIndexes(from, sources);
    emit layoutChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
    m_knownOrdered = column >= 0;
}
