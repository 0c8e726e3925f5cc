#pragma once

// Filter and order of the calendar list: search words (any of them, in title or
// location, case-insensitive), account and pending/done state (case-sensitive
// substrings), ordered by end time.
//
// The shown rows are a vector of source rows in display order. A change of
// the source moves only the rows it touches; a change of the filter
// re-tests every row once and applies the difference with as few row
// insertions and removals as there are runs of rows that come or go.

#include "CalendarGlobal.h"

#include <QAbstractProxyModel>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <utility>
#include <vector>

class CalendarListModel;

class CALENDARUI_EXPORT CalendarListFilterSoftModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    // A row whose data changes stays where it is (and shown or hidden as it
    // was) until the list is filtered or sorted again, and sort() always sorts.
    explicit CalendarListFilterSoftModel(QObject *parent = nullptr);
    ~CalendarListFilterSoftModel() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    // None re-filters by itself; the next setFilterRegExp does.
    void SetAccountFilter(const QString &strAccount);
    // A translated state text the rows' StateRole must contain.
    void SetRecordTypeFilter(const QString &strRecordType);
    // The state by its language-independent key (StateKeyRole): 0 every
    // state, 1 pending, 2 done; a language switch leaves the rows it lets
    // through as they are. Replaces a text given by SetRecordTypeFilter.
    void SetRecordStateFilter(int iState);
    QString GetAccountFilter() const { return m_accountFilter; }
    QString GetRecordTypeFilter() const { return m_recordTypeFilter; }
    // -1 while a text decides.
    int GetRecordStateFilter() const { return m_recordStateFilter; }

    // The search pattern, taken as a fixed string, case-insensitive; re-tests
    // every row. (setFilterFixedString works as well.)
    void setFilterRegExp(const QString &strPattern);
    void setFilterFixedString(const QString &pattern);
    // The search text as given.
    QString GetSearchText() const;
    // Gathers the rows' search texts ahead of the first keystroke (at 100,000
    // rows a good part of it); a change of the rows drops them again.
    void PrepareSearch() const;
    // The pattern as a regular expression: the search text escaped.
    QRegularExpression filterRegularExpression() const;

    // Kept for the callers that set them; the search always looks at the
    // title and location. Each re-tests every row, as a filter run does
    // (a role set again as it was excepted).
    void setFilterKeyColumn(int column);
    int filterKeyColumn() const { return m_filterKeyColumn; }
    void setFilterRole(int role);
    int filterRole() const { return m_filterRole; }

    // Sorts by the time text, stable; an already ordered list is left alone,
    // so a re-sort after each change costs one pass. -1 until the first sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Whether the shown rows are in the order of sortColumn()/sortOrder():
    // false once rows came in or time texts changed since the last sort.
    bool IsOrderCurrent() const;
    // Whether every row is shown or hidden as the filter in force says:
    // false once a filter setter or a data change has not been applied by a
    // filter run yet (rows that come in are tested as they come).
    bool IsFilterCurrent() const;

    // A source that takes out many rows at once names them first (distinct,
    // any order), then removes them as runs from the bottom up, then ends:
    // each run's shown rows are then found and the rows below renumbered
    // without a pass over the shown rows, and the sort keys of the rest are
    // kept rather than built again. The rows are taken out as the source's
    // removals come, as without it.
    void BeginSourceRemoval(const std::vector<int> &sourceRows);
    void EndSourceRemoval();

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const;
    bool lessThan(const QModelIndex &source_left, const QModelIndex &source_right) const;

private:
    // The shown rows: m_head[0, m_headSize) followed by m_tailRev read
    // backwards. Runs of rows are taken out or put in from the bottom up;
    // the rows below each run wait in m_tailRev, so a filter run that
    // changes many runs moves every row once instead of once per run.
    int shownCount() const { return m_headSize + int(m_tailRev.size()); }
    int shownAt(int row) const
    {
        const int source =
            row < m_headSize ? m_head[size_t(row)] : m_tailRev[m_tailRev.size() - 1 - size_t(row - m_headSize)];
        return m_sourceRemoval && source > m_lowestRemoved ? liveSourceRow(source) : source;
    }
    // While named runs go, the shown rows keep the numbers their source rows
    // had when named: this is the number now.
    int liveSourceRow(int named) const;
    // The shown rows take the numbers of now; the named removal is over.
    void settleSourceRemoval();
    void splitAt(int row); // rows from row on go to the tail
    // Takes out shown rows first..last, bottom-up removals one run at a time.
    void removeShownRun(int first, int last);
    // After a layout change: persistent indexes from their source rows and
    // columns taken before it.
    void movePersistentIndexes(const QModelIndexList &from, const std::vector<std::pair<int, int>> &sources);
    void joinTail();
    int proxyRowOf(int sourceRow) const;
    void dropSourceMap() { m_sourceMapValid = false; }

    void rebuild(); // reset: every row tested, sorted if a column is set
    void runFilter();
    // Takes out, in one layout change, the shown rows whose keep is 0 where
    // that tells the views what removing them run by run would (below every
    // persistent index); keep then follows the rows left.
    void removeBelowInOneChange(std::vector<char> &keep);
    static constexpr int kRunsForOneChange = 256;
    // Puts the source rows where the shown rows' source numbers
    // say, run by run from the bottom.
    void insertSourceRows(const std::vector<int> &sourceRows);
    // In sort order (stable), as rows that come in together are placed.
    void sortSourceRows(std::vector<int> &sourceRows) const;
    // The fast way when every row has a packed key of one shape; false
    // (rows untouched) otherwise.
    bool sortByPackedKeys(std::vector<int> &sourceRows, Qt::SortOrder order) const;
    void sortShown(int column, Qt::SortOrder order);
    // Stable sort by the rows' ranks among the sort keys, which give the
    // order lessRows gives; false (rows untouched) where it does not apply.
    // ensureSortKeys() first.
    bool sortByRanks(std::vector<int> &sourceRows, Qt::SortOrder order) const;
    // The ranks of every row from all rows in ascending order (the sort
    // keys current).
    void assignRanks(const std::vector<int> &inOrder) const;

    // Takes out shown rows (ascending) as runs from the bottom up.
    void removeShownRows(const std::vector<int> &gone);
    // Whether a source removal is one of the runs named by BeginSourceRemoval.
    bool isNamedRun(int first, int last) const;
    // Named rows that the source did not take out come back to the places
    // they were shown at.
    void reshowNamedLeft();

    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    void refreshSearchWords() const;
    void refreshStateAll() const;
    bool isOrdered(int column, Qt::SortOrder order) const;
    // lessThan by source rows; ensureSortKeys() first.
    bool lessRows(QAbstractItemModel *source, int left, int right, int column) const;
    bool everyStatePasses() const;
    bool statePasses(int plainRow, const QModelIndex &sourceIndex, const QString &state) const;

    std::vector<int> m_head;
    int m_headSize = 0;
    std::vector<int> m_tailRev;
    mutable std::vector<int> m_sourceToProxy; // -1 for hidden rows
    mutable bool m_sourceMapValid = false;

    QString m_accountFilter;
    QString m_recordTypeFilter;
    int m_recordStateFilter = -1;
    QString m_pattern; // the search text escaped, as a regular expression
    int m_filterKeyColumn = 0;
    int m_filterRole = Qt::DisplayRole;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    QPointer<CalendarListModel> m_listModel; // the source, when it is our model
    // sourceModel() as a plain pointer: read for every index a view asks for.
    QAbstractItemModel *m_source = nullptr;

    // Worked out once per filter run instead of once per row.
    mutable QString m_searchText;
    mutable QStringList m_words; // non-empty search words
    mutable QStringList m_foldedWords;
    mutable std::vector<QStringMatcher> m_matchers; // one per folded word

    // The rows' folded search texts side by side (offsets by source row),
    // kept until the source changes: a keystroke scans them in one pass.
    void ensureSearchKeys() const;
    // accepted[row]: whether filterAcceptsRow lets that source row through.
    void acceptRows(int sourceRows, std::vector<char> &accepted) const;
    // Marks the first rows whose folded search text contains word.
    void markRowsContaining(const QString &word, int rows, std::vector<char> &marks) const;
    mutable bool m_searchKeysValid = false;
    mutable QString m_searchBuf;
    mutable std::vector<quint32> m_searchOff;
    mutable bool m_stateAll = true; // the record-type filter lets every state through
    mutable bool m_stateAllValid = false;
    mutable QString m_stateAllLang; // the language m_stateAll was worked out in

    // Sort keys by source row, side by side. Built on first use, dropped
    // when the source changes its rows or time texts.
    struct PackedKey
    {
        quint64 high = 0;
        quint64 low = 0;
        int shape = -1; // texts of one shape compare by their packed characters
    };
    void ensureSortKeys() const;
    void invalidateSortKeys();
    mutable bool m_sortKeysValid = false;
    mutable int m_sortKeyRemovals = 0; // removals applied to the keys since they were built
    // The text only where it could not be packed (null otherwise).
    mutable QList<QString> m_sortKeys;
    mutable QList<PackedKey> m_packedKeys;
    // The key text of a source row, also when only its packed form is kept.
    QString sortKeyText(int sourceRow) const;
    mutable std::vector<int> m_ranks; // by source row; equal keys share one
    mutable int m_rankCount = 0;
    mutable int m_rankRemovals = 0; // m_sortKeyRemovals when the ranks were worked out
    // Source rows named by BeginSourceRemoval, ascending, in the numbers
    // they had then, and the shown row each had then (-1: hidden).
    std::vector<int> m_goingRows;
    std::vector<int> m_goingShown; // the shown row of each named row when named, or -1
    bool m_sourceRemoval = false;
    int m_lowestRemoved = 0; // the first row of the last named run removed
    size_t m_namedLeft = 0;  // m_goingRows[0, m_namedLeft) are still in the source
    int m_namedRunCount = 0; // the rows of a named run between its two signals
    bool m_keptSortKeysValid = false;
    QList<QString> m_keptSortKeys; // by the source rows as named
    QList<PackedKey> m_keptPackedKeys;

    QList<QMetaObject::Connection> m_sourceConnections;

    bool m_knownOrdered = false; // the shown rows are in sort order
    bool m_filterCurrent = true;
    QString m_filterLang; // the language of the last filter run
};
