#include "CalendarListFilterSoftModel.h"

#include "CalendarListModel.h"
#include "CalendarLog.h"

#include "Change.h"

#include <QHash>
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
            // escape() writes a high surrogate escaped and the unit after it
            // as it stands, whatever it is (it expects the low half there)
            if (next.isHighSurrogate() && i + 1 < pattern.size())
                out.append(pattern.at(++i));
        } else {
            out.append(c);
        }
    }
    return out;
}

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

// The shape of a time text: its digits as '0'; empty when the text does not
// qualify for packing (longer than 16 characters, or anything but ASCII
// digits and punctuation).
QString shapeOf(const QString &key)
{
    if (key.isEmpty() || key.size() > 16)
        return QString();
    QString shape(key.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c >= '0' && c <= '9')
            shape[i] = QLatin1Char('0');
        else if (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            shape[i] = QChar(c);
        else
            return QString();
    }
    return shape;
}
} // namespace

CalendarListFilterSoftModel::CalendarListFilterSoftModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Qt 6 turns this on by default; the list keeps a changed row in place
    // until the panel filters or sorts again, as it did on Qt 4.
    setDynamicSortFilter(false);
    setFilterCaseSensitivity(Qt::CaseInsensitive);

    // What may put shown rows out of order; removing rows never does.
    auto unordered = [this] {
        if (!m_sorting)
            m_knownOrdered = false;
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, unordered);
    connect(this, &QAbstractItemModel::rowsMoved, this, unordered);
    connect(this, &QAbstractItemModel::layoutChanged, this, unordered);
    connect(this, &QAbstractItemModel::modelReset, this, unordered);
    connect(this, &QAbstractItemModel::dataChanged, this,
            [unordered](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(TimeTextRole))
                    unordered();
            });
}

void CalendarListFilterSoftModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    invalidateSortKeys();
    // Connected before the base connects its own handlers, so that the keys
    // are dropped before the base may compare rows of the changed source.
    if (sourceModel) {
        auto drop = [this] { invalidateSortKeys(); };
        m_sourceConnections << connect(sourceModel, &QAbstractItemModel::rowsAboutToBeInserted, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::rowsRemoved, this,
                                       [this](const QModelIndex &parent, int first, int last) {
                                           // The rest keeps its keys, shifted up.
                                           m_searchKeysValid = false;
                                           if (m_sortKeysValid && !parent.isValid() && first >= 0 &&
                                               last < m_sortKeys.size() && !m_sortKeys.isEmpty()) {
                                               m_sortKeys.remove(first, last - first + 1);
                                               m_packedKeys.remove(first, last - first + 1);
                                           } else if (!parent.isValid()) {
                                               invalidateSortKeys();
                                           }
                                       })
                            << connect(sourceModel, &QAbstractItemModel::rowsAboutToBeMoved, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::columnsAboutToBeInserted, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::columnsAboutToBeRemoved, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::modelAboutToBeReset, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::layoutAboutToBeChanged, this, drop)
                            << connect(sourceModel, &QAbstractItemModel::dataChanged, this,
                                       [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                                           if (!(roles.size() == 1 && roles.first() == Qt::CheckStateRole))
                                               m_searchKeysValid = false;
                                           if (roles.isEmpty() || roles.contains(TimeTextRole))
                                               invalidateSortKeys();
                                       });
    }
    QSortFilterProxyModel::setSourceModel(sourceModel);
    m_listModel = qobject_cast<CalendarListModel *>(sourceModel);
}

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
    for (int row = 0; row < rows; ++row) {
        m_searchBuf += m_listModel->foldedSearchKey(row);
        m_searchOff.push_back(quint32(m_searchBuf.size()));
    }
}

void CalendarListFilterSoftModel::invalidateSortKeys()
{
    m_searchKeysValid = false;
    m_sortKeysValid = false;
    m_sortKeys.clear();
    m_packedKeys.clear();
}

void CalendarListFilterSoftModel::SetAccountFilter(const QString &strAccount)
{
    m_accountFilter = strAccount;
}

void CalendarListFilterSoftModel::SetRecordTypeFilter(const QString &strRecordType)
{
    m_recordTypeFilter = strRecordType;
    m_recordStateFilter = -1;
    m_stateAllValid = false;
}

void CalendarListFilterSoftModel::SetRecordStateFilter(int iState)
{
    m_recordStateFilter = (iState == RecordStatePending || iState == RecordStateDone) ? iState : 0;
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
    return state.contains(Change::tr(QString::fromLatin1(wanted), QStringLiteral("CalendarUIPlugin")),
                          Qt::CaseSensitive);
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
    const QString allText =
        Change::tr(QStringLiteral("IDS_STR_TIPS_RECORDTYPE_ALL"), QStringLiteral("CalendarUIPlugin"));
    m_stateAll = m_recordTypeFilter.contains(allText);
}

bool CalendarListFilterSoftModel::filterAcceptsRow(int source_row, const QModelIndex &source_parent) const
{
    // The pattern may also have come through setFilterFixedString.
    GetSearchText();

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
        const QString &search = m_listModel->foldedSearchKey(plainRow);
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
            return keyLess(m_sortKeys.at(l), m_sortKeys.at(r));
        }
    }
    return keyLess(CalendarListModel::stripSpaces(source_left.data(TimeTextRole).toString()),
                   CalendarListModel::stripSpaces(source_right.data(TimeTextRole).toString()));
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

void CalendarListFilterSoftModel::ensureSortKeys() const
{
    if (m_sortKeysValid)
        return;
    m_sortKeysValid = true;
    const int rows = m_listModel ? m_listModel->rowCount() : 0;
    m_sortKeys.reserve(rows);
    m_packedKeys.reserve(rows);
    QHash<QString, int> shapes;
    for (int row = 0; row < rows; ++row) {
        const QString key = CalendarListModel::stripSpaces(
            m_listModel->hasPlainKeys(row) ? m_listModel->timeTextKey(row)
                                           : m_listModel->index(row, 0).data(TimeTextRole).toString());
        PackedKey packed;
        const QString shape = shapeOf(key);
        if (!shape.isEmpty()) {
            packed.shape = shapes.value(shape, shapes.size());
            if (packed.shape == shapes.size())
                shapes.insert(shape, packed.shape);
            // Big-endian: the first character is the most significant byte.
            for (qsizetype i = 0; i < 16; ++i) {
                const quint64 c = i < key.size() ? quint64(key.at(i).unicode()) : 0;
                if (i < 8)
                    packed.high |= c << (8 * (7 - i));
                else
                    packed.low |= c << (8 * (15 - i));
            }
        }
        m_sortKeys.append(key);
        m_packedKeys.append(packed);
    }
}

void CalendarListFilterSoftModel::sort(int column, Qt::SortOrder order)
{
    // A stable sort of rows already in order changes nothing: its layout
    // change is skipped once column and order are set. Rows known to be in
    // order since the last sort (only removals since) are not even compared.
    const bool sameOrder = m_listModel && column >= 0 && column == sortColumn() && order == sortOrder();
    if (sameOrder && (m_knownOrdered || isOrdered(column, order))) {
        m_knownOrdered = true;
        return;
    }
    m_sorting = true;
    QSortFilterProxyModel::sort(column, order);
    m_sorting = false;
    m_knownOrdered = column >= 0;
}
