#include "CalendarListModel.h"

#include "CalendarLog.h"

#include "Change.h"
#include "CommonUtils.h"

#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>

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

// ---------------------------------------------------------------------------
// CalendarListItem

CalendarListItem::CalendarListItem() = default;

QStandardItem *CalendarListItem::clone() const
{
    return new CalendarListItem(*this);
}

void CalendarListItem::setData(const QVariant &value, int role)
{
    QStandardItem::setData(value, role);
    updateKey(role);
}

void CalendarListItem::updateKey(int role)
{
    switch (role) {
    case RecordIIDRole: {
        const QVariant v = data(RecordIIDRole);
        m_hasIid = v.isValid();
        m_iid = v.toInt();
        break;
    }
    case AccountRole:
        m_account = data(AccountRole).toString();
        break;
    case StateRole:
        m_state = data(StateRole).toString();
        break;
    case StateKeyRole:
        m_stateKey = data(StateKeyRole).toInt();
        break;
    case SearchTextRole:
        m_foldedSearch = foldCase(data(SearchTextRole).toString());
        break;
    case TimeTextRole:
        m_sortKey = stripSpaces(data(TimeTextRole).toString());
        break;
    default:
        break;
    }
}

void CalendarListItem::refreshKeys()
{
    for (int role : {int(RecordIIDRole), int(AccountRole), int(StateRole), int(StateKeyRole), int(SearchTextRole),
                     int(TimeTextRole)})
        updateKey(role);
}

QString CalendarListItem::foldCase(const QString &text)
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

QString CalendarListItem::stripSpaces(const QString &text)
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

CalendarListModel::CalendarListModel(QObject *parent) : QStandardItemModel(0, 1, parent)
{
    // Rows the base creates by itself (setRowCount, setData on an empty cell)
    // carry the row keys as well.
    setItemPrototype(new CalendarListItem);

    // The iids of the rows side by side, for look-ups that do not visit every
    // item. Connected first, so that it is current for every other receiver.
    auto drop = [this] { m_rowIidsValid = false; };
    connect(this, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (parent.isValid() || !m_rowIidsValid)
            return;
        QList<qint64> ids;
        ids.reserve(last - first + 1);
        for (int row = first; row <= last; ++row)
            ids.append(rowIid(row));
        m_rowIids.insert(first, ids.size(), 0);
        std::copy(ids.cbegin(), ids.cend(), m_rowIids.begin() + first);
    });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (!parent.isValid() && m_rowIidsValid)
            m_rowIids.remove(first, last - first + 1);
    });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (!m_rowIidsValid || topLeft.parent().isValid() || topLeft.column() > 0)
                    return;
                if (!roles.isEmpty() && !roles.contains(RecordIIDRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row() && row < m_rowIids.size(); ++row)
                    m_rowIids[row] = rowIid(row);
            });
    connect(this, &QAbstractItemModel::rowsMoved, this, drop);
    connect(this, &QAbstractItemModel::columnsInserted, this, drop);
    connect(this, &QAbstractItemModel::columnsRemoved, this, drop);
    connect(this, &QAbstractItemModel::columnsMoved, this, drop);
    connect(this, &QAbstractItemModel::layoutChanged, this, drop);
    connect(this, &QAbstractItemModel::modelReset, this, drop);
}

qint64 CalendarListModel::rowIid(int row) const
{
    const QStandardItem *cell = invisibleRootItem()->child(row, 0);
    if (!cell)
        return kNoIid;
    if (cell->type() == CalendarListItem::Type) {
        const auto *listItem = static_cast<const CalendarListItem *>(cell);
        return listItem->hasIid() ? listItem->iid() : kNoIid;
    }
    const QVariant v = cell->data(RecordIIDRole);
    return v.isValid() ? v.toInt() : kNoIid;
}

CalendarListModel::~CalendarListModel() = default;

void CalendarListModel::SetSortFilterModel(QSortFilterProxyModel *pSortFilterModel)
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

void CalendarListModel::writeRowValues(QStandardItem *item, int iid, const RowValues &values)
{
    item->setData(iid, RecordIIDRole);
    item->setData(values.title, TitleRole);
    item->setData(values.location, LocationRole);
    item->setData(values.timeText, TimeTextRole);
    item->setData(values.account, AccountRole);
    item->setData(values.state, StateRole);
    item->setData(values.stateKey, StateKeyRole);
    item->setData(values.searchText, SearchTextRole);
    // Only all-day rows carry a shown time; a row that stops being all-day
    // loses it.
    if (!values.shownTime.isEmpty() || item->data(TimeShownRole).isValid())
        item->setData(values.shownTime.isEmpty() ? QVariant() : QVariant(values.shownTime), TimeShownRole);
}

CalendarListItem *CalendarListModel::CreateItem(const CalendarRecord &record, const QString &pending,
                                                const QString &done, const QDateTime &nowUtc) const
{
    if (!isBuildable(record))
        return nullptr;
    // Copied from a row that already holds every role in the order they are
    // written: each write then replaces a value in place instead of growing
    // the item's role list one role at a time. The placeholders are of a type
    // no role takes, so every write stores its own value.
    static const CalendarListItem prototype = [] {
        CalendarListItem proto;
        const QVariant placeholder(-1.0);
        for (int role : {int(RecordIIDRole), int(TitleRole), int(LocationRole), int(TimeTextRole), int(AccountRole),
                         int(StateRole), int(StateKeyRole), int(SearchTextRole)})
            proto.setData(placeholder, role);
        proto.setData(Qt::Unchecked, Qt::CheckStateRole);
        return proto;
    }();
    auto *item = new CalendarListItem(prototype);
    writeRowValues(item, record.iid, computeRowValues(record, pending, done, nowUtc));
    return item;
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
    QList<QStandardItem *> items;
    items.reserve(pRecords->size());
    m_records.reserve(m_records.size() + pRecords->size());
    for (const CalendarRecord &record : std::as_const(*pRecords)) {
        CalendarListItem *item = CreateItem(record, pending, done, nowUtc);
        if (!item) {
            CAL_LOG_WARN("record without identifier and fields skipped");
            continue;
        }
        items.append(item);
        m_records.append(record);
    }

    // One insertion for the whole batch: the proxy maps it in one pass
    // instead of once per row.
    if (!items.isEmpty())
        invisibleRootItem()->appendRows(items);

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
            QStandardItem *target = item(row, 0);
            const QVariant checkState = target->data(Qt::CheckStateRole);
            writeRowValues(target, record.iid, values);
            target->setData(checkState, Qt::CheckStateRole);
            const int stored = findStoredRecord(record.iid);
            if (stored >= 0)
                m_records[stored] = record;
        } else {
            // Filled before it goes in, so that the proxy tests the real row.
            auto *fresh = new CalendarListItem;
            writeRowValues(fresh, record.iid, values);
            fresh->setData(Qt::Unchecked, Qt::CheckStateRole);
            insertRow(0, fresh);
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
    QSortFilterProxyModel *proxy =
        (m_sortFilterModel && m_sortFilterModel->sourceModel() == this) ? m_sortFilterModel.data() : nullptr;

    const int row = FindRowByIID(iid);
    if (row >= 0) {
        const int proxyRow = proxy ? proxy->mapFromSource(index(row, 0)).row() : row;
        removeRow(row);
        const int stored = findStoredRecord(iid);
        if (stored >= 0)
            m_records.removeAt(stored);

        const int neighbour = proxyRow < 1 ? 0 : proxyRow - 1;
        const QModelIndex current = proxy ? proxy->mapToSource(proxy->index(neighbour, 0)) : index(neighbour, 0);
        if (current.isValid())
            emit signSetCurrentIndex(current, true);
    }

    const int shown = proxy ? proxy->rowCount() : rowCount();
    emit signCalendarExist(shown >= 1);
    SendRecourdCountSign(shown);
    CAL_LOG_LEAVE();
}

void CalendarListModel::DeleteRecords(const QList<int> &iids)
{
    CAL_LOG_SCOPE();
    if (iids.size() == 1) {
        DeleteRecord(iids.first());
        return;
    }
    QSortFilterProxyModel *proxy =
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

        // Bottom up, so that the rows still to go keep their numbers.
        for (int end = rows.size() - 1; end >= 0;) {
            int begin = end;
            while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
                --begin;
            removeRows(rows.at(begin), end - begin + 1);
            end = begin - 1;
        }
        // The first stored record of each iid goes, as DeleteRecord does.
        m_records.removeIf([&seen](const CalendarRecord &record) { return seen.remove(record.iid); });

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
        removeRows(0, rowCount());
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
    {
        // One change notice for the whole list instead of one per row.
        const QSignalBlocker blocker(this);
        for (int row = 0; row < rows; ++row) {
            QStandardItem *cell = item(row, 0);
            if (!cell)
                continue;
            const int key = cell->data(StateKeyRole).toInt();
            if (key != RecordStatePending && key != RecordStateDone)
                continue;
            const QString &text = key == RecordStatePending ? pending : done;
            if (cell->data(StateRole).toString() == text)
                continue;
            cell->setData(text, StateRole);
            if (first < 0)
                first = row;
            last = row;
        }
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
    if (!m_rowIidsValid) {
        const int rows = rowCount();
        m_rowIids.resize(rows);
        for (int row = 0; row < rows; ++row)
            m_rowIids[row] = rowIid(row);
        m_rowIidsValid = true;
    }
    const qsizetype row = m_rowIids.indexOf(qint64(iid));
    return int(row);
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

bool CalendarListModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    const bool ok = QStandardItemModel::setItemData(index, roles);
    QStandardItem *cell = itemFromIndex(index);
    if (cell && cell->type() == CalendarListItem::Type)
        static_cast<CalendarListItem *>(cell)->refreshKeys();
    return ok;
}

bool CalendarListModel::clearItemData(const QModelIndex &index)
{
    const bool ok = QStandardItemModel::clearItemData(index);
    QStandardItem *cell = itemFromIndex(index);
    if (cell && cell->type() == CalendarListItem::Type)
        static_cast<CalendarListItem *>(cell)->refreshKeys();
    return ok;
}
