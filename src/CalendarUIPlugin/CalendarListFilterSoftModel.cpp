#include "CalendarListFilterSoftModel.h"

#include "CalendarListModel.h"
#include "CalendarLog.h"

#include "Change.h"

#include <QRegularExpression>

namespace {
// Undoes QRegularExpression::escape, which setFilterFixedString applies:
// every escaped character stands for itself, "\0" for NUL.
QString unescapePattern(const QString &pattern)
{
    if (!pattern.contains(QLatin1Char('\\')))
        return pattern;
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            const QChar next = pattern.at(++i);
            out.append(next == QLatin1Char('0') ? QChar(0) : next);
        } else {
            out.append(c);
        }
    }
    return out;
}

bool keyLess(const QString &left, const QString &right)
{
    if (left == right)
        return false;
    return QString::localeAwareCompare(left, right) < 0;
}
} // namespace

CalendarListFilterSoftModel::CalendarListFilterSoftModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Qt 6 turns this on by default; the list keeps a changed row in place
    // until the panel filters or sorts again, as it did on Qt 4.
    setDynamicSortFilter(false);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void CalendarListFilterSoftModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    QSortFilterProxyModel::setSourceModel(sourceModel);
    m_listModel = qobject_cast<CalendarListModel *>(sourceModel);
}

void CalendarListFilterSoftModel::SetAccountFilter(const QString &strAccount)
{
    m_accountFilter = strAccount;
}

void CalendarListFilterSoftModel::SetRecordTypeFilter(const QString &strRecordType)
{
    m_recordTypeFilter = strRecordType;
    m_stateAllValid = false;
}

void CalendarListFilterSoftModel::setFilterRegExp(const QString &strPattern)
{
    // Translated once for this run, not per row.
    m_stateAllValid = false;
    const QString escaped = QRegularExpression::escape(strPattern);
    const bool samePattern = filterRegularExpression().pattern() == escaped;
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_patternSeen = escaped;
    m_searchText = strPattern;
    refreshSearchWords();
    if (samePattern)
        invalidateFilter();
    else
        setFilterFixedString(strPattern);
}

QString CalendarListFilterSoftModel::GetSearchText() const
{
    const QString pattern = filterRegularExpression().pattern();
    if (pattern != m_patternSeen) {
        m_patternSeen = pattern;
        m_searchText = unescapePattern(pattern);
        refreshSearchWords();
    }
    return m_searchText;
}

void CalendarListFilterSoftModel::refreshSearchWords() const
{
    m_words.clear();
    m_foldedWords.clear();
    const QString trimmed = m_searchText.trimmed();
    if (trimmed.isEmpty())
        return;
    // Split at single spaces; the empty pieces between two spaces are skipped.
    const QStringList pieces = trimmed.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        m_words.append(piece);
        m_foldedWords.append(CalendarListItem::foldCase(piece));
    }
}

void CalendarListFilterSoftModel::refreshStateAll() const
{
    const QString lang = Change::GetLangName();
    if (m_stateAllValid && lang == m_stateAllLang)
        return;
    m_stateAllLang = lang;
    m_stateAllValid = true;
    const QString allText =
        Change::tr(QStringLiteral("IDS_STR_TIPS_RECORDTYPE_ALL"), QStringLiteral("CalendarUIPlugin"));
    m_stateAll = m_recordTypeFilter.contains(allText);
}

bool CalendarListFilterSoftModel::filterAcceptsRow(int source_row, const QModelIndex &source_parent) const
{
    // The pattern may also have come through setFilterFixedString.
    GetSearchText();

    const CalendarListItem *listItem = nullptr;
    if (m_listModel && !source_parent.isValid()) {
        const QStandardItem *cell = m_listModel->item(source_row, 0);
        if (cell && cell->type() == CalendarListItem::Type)
            listItem = static_cast<const CalendarListItem *>(cell);
    }

    QString accountValue;
    QString stateValue;
    QModelIndex sourceIndex;
    if (!listItem && sourceModel()) {
        sourceIndex = sourceModel()->index(source_row, 0, source_parent);
        accountValue = sourceIndex.data(AccountRole).toString();
        stateValue = sourceIndex.data(StateRole).toString();
    }
    const QString &account = listItem ? listItem->account() : accountValue;
    const QString &state = listItem ? listItem->state() : stateValue;

    if (!m_accountFilter.isEmpty() && !account.contains(m_accountFilter, Qt::CaseSensitive))
        return false;
    if (!m_recordTypeFilter.isEmpty()) {
        refreshStateAll();
        if (!m_stateAll && !state.contains(m_recordTypeFilter, Qt::CaseSensitive))
            return false;
    }
    if (m_words.isEmpty())
        return true;

    // Any one word found in title or location (joined) lets the row through.
    if (listItem) {
        const QString &search = listItem->foldedSearchText();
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

const CalendarListItem *CalendarListFilterSoftModel::listItemOf(const QModelIndex &sourceIndex) const
{
    if (!m_listModel || sourceIndex.model() != m_listModel)
        return nullptr;
    const QStandardItem *cell = m_listModel->itemFromIndex(sourceIndex);
    if (cell && cell->type() == CalendarListItem::Type)
        return static_cast<const CalendarListItem *>(cell);
    return nullptr;
}

bool CalendarListFilterSoftModel::lessThan(const QModelIndex &source_left, const QModelIndex &source_right) const
{
    const CalendarListItem *left = listItemOf(source_left);
    const CalendarListItem *right = listItemOf(source_right);
    if (left && right)
        return keyLess(left->sortKey(), right->sortKey());
    return keyLess(CalendarListItem::stripSpaces(source_left.data(TimeTextRole).toString()),
                   CalendarListItem::stripSpaces(source_right.data(TimeTextRole).toString()));
}

bool CalendarListFilterSoftModel::isOrdered(int column, Qt::SortOrder order) const
{
    const int rows = rowCount();
    if (rows < 2)
        return true;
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

void CalendarListFilterSoftModel::sort(int column, Qt::SortOrder order)
{
    // A stable sort of rows already in order changes nothing; skip its
    // layout change. Only for our flat list, and once column and order are set.
    if (m_listModel && column >= 0 && column == sortColumn() && order == sortOrder() && isOrdered(column, order))
        return;
    QSortFilterProxyModel::sort(column, order);
}
