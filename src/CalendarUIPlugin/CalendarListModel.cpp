#include "CalendarListModel.h"

#include "CalendarListFilterSoftModel.h"
#include "CalendarLog.h"

#include "Change.h"
#include "CommonUtils.h"

#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>

namespace {

QString pendingText()
{
    return CalendarTr("IDS_STR_TIPS_RECORDTYPE_PENDING");
}
QString doneText()
{
    return CalendarTr("IDS_STR_TIPS_RECORDTYPE_DONE");
}
} // namespace

QString CalendarListModel::foldCase(const QString &text)
{
    // Simple case folding per code point, the rule Qt's case-insensitive
    // search applies; a text without letters to fold is returned shared.
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80 || (c >= 'A' && c <= 'Z'))
            break;
    }
    if (i == n)
        return text;

    QString out;
    out.reserve(n);
    out.append(p, i);
    while (i < n) {
        char32_t c = p[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out.append(QChar(QChar::highSurrogate(f)));
            out.append(QChar(QChar::lowSurrogate(f)));
        } else {
            out.append(QChar(char16_t(f)));
        }
    }
    return out;
}

QString CalendarListModel::stripSpaces(const QString &text)
{
    if (!text.contains(QLatin1Char(' ')))
        return text;
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

// ---------------------------------------------------------------------------
// CalendarListModel

CalendarListModel *CalendarListModel::GetInstance()
{
    static CalendarListModel *s_instance = nullptr;
    if (!s_instance)
        s_instance = new CalendarListModel();
    return s_instance;
}

CalendarListModel::CalendarListModel(QObject *parent) : QAbstractListModel(parent) {}

CalendarListModel::~CalendarListModel() = default;

void CalendarListModel::SetSortFilterModel(QAbstractProxyModel *pSortFilterModel)
{
    CAL_LOG_SCOPE();
    if (!pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_sortFilterModel = pSortFilterModel;
}

bool CalendarListModel::isBuildable(const CalendarRecord &record)
{
    return record.iid >= 0 || !record.details.isEmpty();
}

CalendarListModel::RowValues CalendarListModel::computeRowValues(const CalendarRecord &record, const QString &pending,
                                                                 const QString &done, const QDateTime &nowUtc)
{
    RowValues values;
    bool accountSeen = false;
    bool allDay = false;
    bool hasEnd = false;
    QString endText;

    for (const CalendarRecordDetail &detail : record.details) {
        if (!accountSeen && detail.name == CalendarFieldName::Account) {
            accountSeen = true;
            values.account = detail.values.isEmpty() ? QString(QLatin1String("")) : detail.values.first();
        }
        if (detail.values.isEmpty())
            continue;
        const QString &value = detail.values.first();
        if (detail.name == CalendarFieldName::Title) {
            values.title = value;
            values.searchText += value;
        } else if (detail.name == CalendarFieldName::Location) {
            values.location = value;
            values.searchText += value;
        } else if (detail.name == CalendarFieldName::EndTime) {
            endText = value;
            hasEnd = true;
        } else if (detail.name == CalendarFieldName::AllDay && value == QLatin1String("1")) {
            allDay = true;
        }
    }

    QDate endDate;
    QTime endTime;
    if (hasEnd) {
        CommonUtils::GetDateFromString(endText, endDate);
        CommonUtils::GetTimeFromString(endText, endTime);
    }
    QDateTime endUtc;
    if (endDate.isValid())
        endUtc = QDateTime(endDate, endTime.isValid() ? endTime : QTime(0, 0), Qt::UTC);

    if (!hasEnd) {
        values.timeText = QString();
    } else if (allDay) {
        // An all-day end is stored as local midnight after the last day; its
        // local date (its UTC date is a day early east of UTC) gives the sort
        // key, in the form the other rows sort by. The row shows the last
        // day, as the detail panel does.
        if (endDate.isValid()) {
            QDate localDate;
            QTime localTime;
            CommonUtils::UtcToLocal(endUtc.date(), endUtc.time(), localDate, localTime);
            values.timeText =
                localDate.toString(QStringLiteral("yyyy-MM-dd")) + QTime(0, 0).toString(QStringLiteral(" hh:mm"));
            values.shownTime = localDate.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        }
    } else {
        values.timeText = CommonUtils::GetDateTimeStringFromString(endText);
    }

    // The state is that of the moment the row is built; it is not refreshed.
    const bool isPending = endUtc.isValid() && nowUtc < endUtc;
    values.state = isPending ? pending : done;
    values.stateKey = isPending ? RecordStatePending : RecordStateDone;
    return values;
}

CalendarListModel::Row CalendarListModel::makeRow(int iid, const RowValues &values)
{
    Row row;
    row.iid = iid;
    row.title = values.title;
    row.location = values.location;
    row.timeText = values.timeText;
    row.account = values.account;
    row.state = values.state;
    row.stateKey = values.stateKey;
    row.searchText = values.searchText;
    row.foldedSearch = foldCase(values.searchText);
    row.checkState = Qt::Unchecked;
    row.present = SlotIid | SlotTitle | SlotLocation | SlotTimeText | SlotAccount | SlotState | SlotStateKey |
                  SlotSearch | SlotCheck;
    // Only all-day rows carry a shown time.
    if (!values.shownTime.isEmpty()) {
        row.shownTime = values.shownTime;
        row.present |= SlotTimeShown;
    }
    return row;
}

void CalendarListModel::AddRecords(QList<CalendarRecord> *pRecords)
{
    CAL_LOG_SCOPE();
    if (!pRecords) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (pRecords->isEmpty()) {
        return;
    }

    const QString pending = pendingText();
    const QString done = doneText();
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();

    // A record without iid and fields gets no row; it is skipped, not stored,
    // and the rest of the batch goes in as usual.
    std::vector<Row> rows;
    rows.reserve(size_t(pRecords->size()));
    m_records.reserve(m_records.size() + pRecords->size());
    for (const CalendarRecord &record : std::as_const(*pRecords)) {
        if (!isBuildable(record)) {
            CAL_LOG_WARN("record without identifier and fields skipped");
            continue;
        }
        rows.push_back(makeRow(record.iid, computeRowValues(record, pending, done, nowUtc)));
        m_records.append(record);
    }

    // One insertion for the whole batch: the proxy maps it in one pass
    // instead of once per row.
    if (!rows.empty()) {
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
        m_rows.reserve(m_rows.size() + rows.size());
        m_iids.reserve(m_rows.size() + rows.size());
        for (Row &row : rows) {
            m_iids.push_back(row.iid);
            m_rows.push_back(std::make_unique<Row>(std::move(row)));
        }
        endInsertRows();
    }

    emit signCalendarExist(rowCount() >= 1);
    emit signRecordsCount(rowCount(), rowCount());
}

void CalendarListModel::AddRecord(const CalendarRecord &record, int iUnused, bool bSelected)
{
    Q_UNUSED(iUnused)
    CAL_LOG_ENTER();
    int row = 0;
    if (isBuildable(record)) {
        const RowValues values = computeRowValues(record, pendingText(), doneText(), QDateTime::currentDateTimeUtc());
        const int found = FindRowByIID(record.iid);
        if (found >= 0) {
            row = found;
            // Role by role, each change told on its own, as a cell written
            // role by role tells it; the tick stays.
            const QModelIndex cell = index(row, 0);
            auto write = [&](int role, const QVariant &value) {
                if (storeRole((*m_rows[slot(row)]), role, value))
                    emit dataChanged(cell, cell, {role});
            };
            write(RecordIIDRole, record.iid);
            write(TitleRole, values.title);
            write(LocationRole, values.location);
            write(TimeTextRole, values.timeText);
            write(AccountRole, values.account);
            write(StateRole, values.state);
            write(StateKeyRole, values.stateKey);
            write(SearchTextRole, values.searchText);
            // A row that stops being all-day loses its shown time.
            if (!values.shownTime.isEmpty() || roleValue((*m_rows[slot(row)]), TimeShownRole).isValid())
                write(TimeShownRole, values.shownTime.isEmpty() ? QVariant() : QVariant(values.shownTime));
            const int stored = findStoredRecord(record.iid);
            if (stored >= 0)
                m_records[stored] = record;
        } else {
            // Filled before it goes in, so that the proxy tests the real row.
            beginInsertRows(QModelIndex(), 0, 0);
            m_rows.insert(m_rows.begin(), std::make_unique<Row>(makeRow(record.iid, values)));
            m_iids.insert(m_iids.begin(), record.iid);
            endInsertRows();
            m_records.append(record);
            row = 0;
        }
    }

    emit signCalendarExist(rowCount() >= 1);
    emit signRecordsCount(rowCount(), rowCount());
    emit signSetCurrentIndex(index(row, 0), bSelected);
    CAL_LOG_LEAVE();
}

void CalendarListModel::DeleteRecord(int iid)
{
    CAL_LOG_ENTER();
    // Only a proxy over this model can map; without one the model's own rows
    // stand for the visible ones.
    QAbstractProxyModel *proxy =
        (m_sortFilterModel && m_sortFilterModel->sourceModel() == this) ? m_sortFilterModel.data() : nullptr;

    const int row = FindRowByIID(iid);
    if (row >= 0) {
        const int proxyRow = proxy ? proxy->mapFromSource(index(row, 0)).row() : row;
        removeRowRange(row, 1);
        const int stored = findStoredRecord(iid);
        if (stored >= 0)
            m_records.removeAt(stored);

        announceRemoval(proxy, proxyRow < 1 ? 0 : proxyRow - 1);
    } else {
        announceRemoval(proxy, -1);
    }
    CAL_LOG_LEAVE();
}

void CalendarListModel::DeleteRecords(const QList<int> &iids)
{
    CAL_LOG_SCOPE();
    if (iids.size() == 1) {
        DeleteRecord(iids.first());
        return;
    }
    QAbstractProxyModel *proxy =
        (m_sortFilterModel && m_sortFilterModel->sourceModel() == this) ? m_sortFilterModel.data() : nullptr;

    // The first row of each wanted iid, found in one pass over the rows.
    QHash<int, int> wanted; // iid -> position in iids of its last mention
    wanted.reserve(iids.size());
    for (int i = 0; i < iids.size(); ++i)
        wanted.insert(iids.at(i), i);
    QList<int> rows;
    rows.reserve(wanted.size());
    int lastRow = -1;
    int lastPos = -1;
    QSet<int> seen;
    {
        const int n = rowCount();
        for (int row = 0; row < n && seen.size() < wanted.size(); ++row) {
            const qint64 id = rowIid(row);
            if (id == kNoIid)
                continue;
            const auto it = wanted.constFind(int(id));
            if (it == wanted.cend() || seen.contains(int(id)))
                continue;
            seen.insert(int(id));
            rows.append(row);
            if (it.value() > lastPos) {
                lastPos = it.value();
                lastRow = row;
            }
        }
    }

    if (!rows.isEmpty()) {
        // Where the last one sat once those before it had gone: the visible
        // rows above it that are deleted too no longer count.
        int neighbour = 0;
        if (proxy) {
            const int lastProxy = proxy->mapFromSource(index(lastRow, 0)).row();
            if (lastProxy >= 0) {
                int above = 0;
                for (int row : std::as_const(rows)) {
                    if (row == lastRow)
                        continue;
                    const int p = proxy->mapFromSource(index(row, 0)).row();
                    if (p >= 0 && p < lastProxy)
                        ++above;
                }
                neighbour = qMax(0, lastProxy - above - 1);
            }
        } else {
            int above = 0;
            for (int row : std::as_const(rows))
                above += row < lastRow ? 1 : 0;
            neighbour = qMax(0, lastRow - above - 1);
        }

        // Told beforehand, the proxy finds each run's shown rows without a
        // pass over its own and keeps the sort keys of the rows that stay.
        auto *soft = qobject_cast<CalendarListFilterSoftModel *>(proxy);
        if (soft)
            soft->BeginSourceRemoval(std::vector<int>(rows.cbegin(), rows.cend()));
        // Bottom up, so that the rows still to go keep their numbers.
        for (int end = rows.size() - 1; end >= 0;) {
            int begin = end;
            while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
                --begin;
            removeRunOfBurst(rows.at(begin), end - begin + 1);
            end = begin - 1;
        }
        closeGap();
        if (soft)
            soft->EndSourceRemoval();

        // The first stored record of each iid goes, as DeleteRecord does.
        m_records.removeIf([&seen](const CalendarRecord &record) { return seen.remove(record.iid); });

        announceRemoval(proxy, neighbour);
    } else {
        announceRemoval(proxy, -1);
    }
}

void CalendarListModel::announceRemoval(QAbstractProxyModel *proxy, int neighbour)
{
    // The neighbour (a shown row) is proposed as the current entry, then the count follows.
    if (neighbour >= 0) {
        const QModelIndex current = proxy ? proxy->mapToSource(proxy->index(neighbour, 0)) : index(neighbour, 0);
        if (current.isValid())
            emit signSetCurrentIndex(current, true);
    }
    const int shown = proxy ? proxy->rowCount() : rowCount();
    emit signCalendarExist(shown >= 1);
    SendRecourdCountSign(shown);
}

void CalendarListModel::ClearAllCalendar()
{
    CAL_LOG_ENTER();
    m_records.clear();
    if (rowCount() > 0)
        removeRowRange(0, rowCount());
    emit signCalendarExist(rowCount() >= 1);
    emit signRecordsCount(0, 0);
    CAL_LOG_LEAVE();
}

void CalendarListModel::GetRecordByIID(int iid, CalendarRecord *pRecord) const
{
    if (!pRecord) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const int stored = findStoredRecord(iid);
    if (stored >= 0)
        *pRecord = m_records.at(stored);
}

void CalendarListModel::GetAllRecords(QList<CalendarRecord> *pRecords) const
{
    if (!pRecords) {
        CAL_LOG_ARG_NULL();
        return;
    }
    *pRecords = m_records;
}

void CalendarListModel::GetAllSelectRecords(const QModelIndexList &indexes, QList<CalendarRecord> *pRecords) const
{
    CAL_LOG_SCOPE();
    if (!pRecords) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // A whole list selected for deletion must not cost a scan per row.
    QHash<int, int> firstStored;
    const bool useHash = indexes.size() > 8;
    if (useHash) {
        firstStored.reserve(m_records.size());
        for (int i = m_records.size() - 1; i >= 0; --i)
            firstStored.insert(m_records.at(i).iid, i);
    }
    for (const QModelIndex &index : indexes) {
        const QVariant iid = index.data(RecordIIDRole);
        if (!iid.isValid())
            continue;
        const int stored = useHash ? firstStored.value(iid.toInt(), -1) : findStoredRecord(iid.toInt());
        if (stored >= 0)
            pRecords->append(m_records.at(stored));
    }
}

void CalendarListModel::RetranslateStates()
{
    CAL_LOG_ENTER();
    const QString pending = pendingText();
    const QString done = doneText();
    const int rows = rowCount();
    int first = -1;
    int last = -1;
    // One change notice for the whole list instead of one per row.
    for (int row = 0; row < rows; ++row) {
        Row &cell = (*m_rows[slot(row)]);
        const int key = cell.odd ? roleValue(cell, StateKeyRole).toInt() : cell.stateKey;
        if (key != RecordStatePending && key != RecordStateDone)
            continue;
        const QString &text = key == RecordStatePending ? pending : done;
        if (!storeRole(cell, StateRole, text))
            continue;
        if (first < 0)
            first = row;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, 0), {StateRole});
    CAL_LOG_LEAVE();
}

void CalendarListModel::SendRecourdCountSign(int iFindRecordCount)
{
    emit signRecordsCount(rowCount(), iFindRecordCount);
}

int CalendarListModel::FindRowByIID(int iid) const
{
    const auto it = std::find(m_iids.cbegin(), m_iids.cend(), qint64(iid));
    if (it == m_iids.cend())
        return -1;
    const size_t at = size_t(it - m_iids.cbegin());
    return int(at < m_gapAt ? at : at - m_gapSize);
}

int CalendarListModel::findStoredRecord(int iid) const
{
    const int n = m_records.size();
    for (int i = 0; i < n; ++i) {
        if (m_records.at(i).iid == iid)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Item-model access

int CalendarListModel::slotOf(int role)
{
    switch (role) {
    case RecordIIDRole:
        return SlotIid;
    case TitleRole:
        return SlotTitle;
    case LocationRole:
        return SlotLocation;
    case AccountRole:
        return SlotAccount;
    case StateRole:
        return SlotState;
    case StateKeyRole:
        return SlotStateKey;
    case TimeTextRole:
        return SlotTimeText;
    case TimeShownRole:
        return SlotTimeShown;
    case SearchTextRole:
        return SlotSearch;
    case Qt::CheckStateRole:
        return SlotCheck;
    default:
        return 0;
    }
}

namespace {
bool isIntSlot(int role)
{
    return role == RecordIIDRole || role == StateKeyRole || role == Qt::CheckStateRole;
}

QString *textField(int role, QString *title, QString *location, QString *account, QString *state, QString *timeText,
                   QString *shownTime, QString *searchText)
{
    switch (role) {
    case TitleRole:
        return title;
    case LocationRole:
        return location;
    case AccountRole:
        return account;
    case StateRole:
        return state;
    case TimeTextRole:
        return timeText;
    case TimeShownRole:
        return shownTime;
    case SearchTextRole:
        return searchText;
    default:
        return nullptr;
    }
}

bool isKeyRole(int role)
{
    return role == RecordIIDRole || role == AccountRole || role == StateRole || role == StateKeyRole ||
           role == TimeTextRole || role == SearchTextRole;
}
} // namespace

QVariant CalendarListModel::roleValue(const Row &row, int role) const
{
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    if (row.extra) {
        const auto it = row.extra->constFind(role);
        if (it != row.extra->cend())
            return it.value();
    }
    const int slot = slotOf(role);
    if (!slot || !(row.present & slot))
        return QVariant();
    switch (role) {
    case RecordIIDRole:
        return row.iid;
    case StateKeyRole:
        return row.stateKey;
    case Qt::CheckStateRole:
        return row.checkState;
    default: {
        auto &r = const_cast<Row &>(row);
        return *textField(role, &r.title, &r.location, &r.account, &r.state, &r.timeText, &r.shownTime,
                          &r.searchText);
    }
    }
}

void CalendarListModel::clearSlot(Row &row, int role)
{
    const int slot = slotOf(role);
    if (!slot)
        return;
    row.present &= ~slot;
    if (QString *text = textField(role, &row.title, &row.location, &row.account, &row.state, &row.timeText,
                                  &row.shownTime, &row.searchText))
        *text = QString();
    else if (role == RecordIIDRole)
        row.iid = 0;
    else if (role == StateKeyRole)
        row.stateKey = 0;
    else
        row.checkState = 0;
}

bool CalendarListModel::storeRole(Row &row, int role, const QVariant &value)
{
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    const int slot = slotOf(role);
    const QMetaType wanted = isIntSlot(role) ? QMetaType::fromType<int>() : QMetaType::fromType<QString>();
    bool changed = false;
    if (slot && value.isValid() && value.metaType() == wanted) {
        const bool fromExtra = row.extra && row.extra->remove(role) > 0;
        QString *text = textField(role, &row.title, &row.location, &row.account, &row.state, &row.timeText,
                                  &row.shownTime, &row.searchText);
        if (text) {
            const QString &v = *static_cast<const QString *>(value.constData());
            changed = fromExtra || !(row.present & slot) || *text != v;
            if (changed)
                *text = v;
        } else {
            const int v = *static_cast<const int *>(value.constData());
            int &field = role == RecordIIDRole ? row.iid : role == StateKeyRole ? row.stateKey : row.checkState;
            changed = fromExtra || !(row.present & slot) || field != v;
            field = v;
        }
        row.present |= slot;
    } else if (!value.isValid()) {
        // Removing a role a cell does not hold is still told.
        changed = true;
        if (row.extra)
            row.extra->remove(role);
        clearSlot(row, role);
    } else {
        if (!row.extra)
            row.extra = std::make_unique<QMap<int, QVariant>>();
        const auto it = row.extra->constFind(role);
        changed = it == row.extra->cend() || it.value().metaType() != value.metaType() || it.value() != value;
        if (changed) {
            // The typed member no longer holds the role.
            clearSlot(row, role);
            row.extra->insert(role, value);
        }
    }
    if (row.extra && row.extra->isEmpty())
        row.extra.reset();
    if (changed && (role == SearchTextRole || isKeyRole(role)))
        refreshDerived(row);
    return changed;
}

void CalendarListModel::refreshDerived(Row &row)
{
    row.odd = false;
    if (row.extra) {
        for (auto it = row.extra->cbegin(); it != row.extra->cend() && !row.odd; ++it)
            row.odd = isKeyRole(it.key());
    }
    row.foldedSearch = foldCase(roleValue(row, SearchTextRole).toString());
}

int CalendarListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size() - m_gapSize);
}

QVariant CalendarListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rowCount())
        return QVariant();
    return roleValue((*m_rows[slot(index.row())]), role);
}

bool CalendarListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rowCount())
        return false;
    const int row = index.row();
    if (storeRole((*m_rows[slot(row)]), role, value)) {
        if (role == RecordIIDRole) {
            const QVariant v = roleValue((*m_rows[slot(row)]), RecordIIDRole);
            m_iids[slot(row)] = v.isValid() ? qint64(v.toInt()) : kNoIid;
        }
        const bool display = role == Qt::DisplayRole || role == Qt::EditRole;
        emit dataChanged(index, index, display ? QList<int>{Qt::DisplayRole, Qt::EditRole} : QList<int>{role});
    }
    return true;
}

QMap<int, QVariant> CalendarListModel::itemData(const QModelIndex &index) const
{
    QMap<int, QVariant> roles;
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rowCount())
        return roles;
    const Row &row = (*m_rows[slot(index.row())]);
    for (int role : {int(Qt::CheckStateRole), int(RecordIIDRole), int(TitleRole), int(LocationRole),
                     int(AccountRole), int(StateRole), int(StateKeyRole), int(TimeTextRole), int(TimeShownRole),
                     int(SearchTextRole)}) {
        if (row.present & slotOf(role))
            roles.insert(role, roleValue(row, role));
    }
    if (row.extra) {
        for (auto it = row.extra->cbegin(); it != row.extra->cend(); ++it)
            roles.insert(it.key(), it.value());
    }
    return roles;
}

bool CalendarListModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rowCount())
        return false;
    const int row = index.row();
    bool changed = false;
    QList<int> keys;
    bool hasDisplay = false;
    bool hasEdit = false;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        changed = storeRole((*m_rows[slot(row)]), it.key(), it.value()) || changed;
        keys.append(it.key());
        hasDisplay = hasDisplay || it.key() == Qt::DisplayRole;
        hasEdit = hasEdit || it.key() == Qt::EditRole;
    }
    if (hasEdit && !hasDisplay)
        keys.append(Qt::DisplayRole);
    else if (hasDisplay && !hasEdit)
        keys.append(Qt::EditRole);
    const QVariant v = roleValue((*m_rows[slot(row)]), RecordIIDRole);
    m_iids[slot(row)] = v.isValid() ? qint64(v.toInt()) : kNoIid;
    if (changed)
        emit dataChanged(index, index, keys);
    return true;
}

bool CalendarListModel::clearItemData(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != this || index.column() != 0 || index.row() >= rowCount())
        return false;
    Row &row = (*m_rows[slot(index.row())]);
    if (row.present == 0 && !row.extra)
        return true;
    row = Row();
    m_iids[slot(index.row())] = kNoIid;
    emit dataChanged(index, index, {});
    return true;
}

Qt::ItemFlags CalendarListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

bool CalendarListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    closeGap();
    beginInsertRows(QModelIndex(), row, row + count - 1);
    std::vector<std::unique_ptr<Row>> fresh;
    for (int i = 0; i < count; ++i)
        fresh.push_back(std::make_unique<Row>());
    m_rows.insert(m_rows.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    m_iids.insert(m_iids.begin() + row, size_t(count), kNoIid);
    endInsertRows();
    return true;
}

bool CalendarListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    removeRowRange(row, count);
    return true;
}

void CalendarListModel::removeRunOfBurst(int first, int count)
{
    const size_t end = size_t(first) + size_t(count);
    if (m_gapSize > 0 && end > m_gapAt) {
        removeRowRange(first, count);
        return;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    if (m_gapSize == 0)
        m_gapAt = end;
    // The rows between this run and the gap go to its far side.
    const size_t moved = m_gapAt - end;
    std::move_backward(m_rows.begin() + end, m_rows.begin() + m_gapAt, m_rows.begin() + m_gapAt + m_gapSize);
    std::move_backward(m_iids.begin() + end, m_iids.begin() + m_gapAt, m_iids.begin() + m_gapAt + m_gapSize);
    std::fill_n(m_iids.begin() + end, std::min(moved, m_gapSize), kNoIid);
    for (size_t i = size_t(first); i < end; ++i) {
        m_rows[i].reset();
        m_iids[i] = kNoIid;
    }
    m_gapAt = size_t(first);
    m_gapSize += size_t(count);
    endRemoveRows();
}

void CalendarListModel::closeGap()
{
    if (m_gapSize == 0)
        return;
    const size_t from = m_gapAt + m_gapSize;
    std::move(m_rows.begin() + from, m_rows.end(), m_rows.begin() + m_gapAt);
    std::move(m_iids.begin() + from, m_iids.end(), m_iids.begin() + m_gapAt);
    m_rows.resize(m_rows.size() - m_gapSize);
    m_iids.resize(m_iids.size() - m_gapSize);
    m_gapAt = 0;
    m_gapSize = 0;
}

void CalendarListModel::removeRowRange(int first, int count)
{
    closeGap();
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
    m_iids.erase(m_iids.begin() + first, m_iids.begin() + first + count);
    endRemoveRows();
}

int CalendarListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}
