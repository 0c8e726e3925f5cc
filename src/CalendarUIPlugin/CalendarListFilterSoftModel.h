#pragma once

// Filter and order of the calendar list: search words (any of them, in title or
// location, case-insensitive), account and pending/done state (case-sensitive
// substrings), ordered by end time.

#include "CalendarGlobal.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <vector>

class CalendarListModel;

class CALENDARUI_EXPORT CalendarListFilterSoftModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    // Dynamic sorting and filtering are off: a row whose data changes stays
    // where it is until the list is filtered or sorted again, and sort()
    // always sorts.
    explicit CalendarListFilterSoftModel(QObject *parent = nullptr);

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
    // The search text as given, without the escaping of the base's pattern.
    QString GetSearchText() const;

    // Sorts by the time text; an already ordered list is left alone, so a
    // re-sort after each change costs one pass.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override;
    bool lessThan(const QModelIndex &source_left, const QModelIndex &source_right) const override;

private:
    void refreshSearchWords() const;
    void refreshStateAll() const;
    bool isOrdered(int column, Qt::SortOrder order) const;
    bool everyStatePasses() const;
    bool statePasses(int plainRow, const QModelIndex &sourceIndex, const QString &state) const;

    QString m_accountFilter;
    QString m_recordTypeFilter;
    int m_recordStateFilter = -1;

    QPointer<CalendarListModel> m_listModel; // the source, when it is our model

    // Worked out once per filter run instead of once per row.
    mutable QString m_searchText;  // the search text as given
    mutable QString m_patternSeen; // the base's pattern the words were made from
    mutable QStringList m_words;   // non-empty search words
    mutable QStringList m_foldedWords;
    mutable std::vector<QStringMatcher> m_matchers; // one per folded word

    // The rows' folded search texts side by side (offsets by source row),
    // kept until the source changes: a keystroke scans them in one pass
    // instead of visiting every item on the heap. Empty offsets: not usable.
    void ensureSearchKeys() const;
    mutable bool m_searchKeysValid = false;
    mutable QString m_searchBuf;
    mutable std::vector<quint32> m_searchOff;
    mutable bool m_stateAll = true; // the record-type filter lets every state through
    mutable bool m_stateAllValid = false;
    mutable QString m_stateAllLang; // the language m_stateAll was worked out in

    // Sort keys by source row, side by side: comparisons touch no list item
    // (scattered on the heap). Built on first use, dropped when the source
    // changes its rows or time texts.
    struct PackedKey
    {
        quint64 high = 0;
        quint64 low = 0;
        int shape = -1; // texts of one shape compare by their packed characters
    };
    void ensureSortKeys() const;
    void invalidateSortKeys();
    mutable bool m_sortKeysValid = false;
    mutable QList<QString> m_sortKeys;
    mutable QList<PackedKey> m_packedKeys;
    QList<QMetaObject::Connection> m_sourceConnections;
    // The shown rows are in the order of sortColumn() / sortOrder().
    bool m_knownOrdered = false;
    bool m_sorting = false;
};
