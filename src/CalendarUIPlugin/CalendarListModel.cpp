/*
 * Holds calendar records as the rows of a Qt list model, keeping each record in packed form and
 * reading title, location and search text out of it on demand. Chunks of a read gather in the
 * pending members and go in as one insertion with the last chunk; a single record overwrites the
 * row with its iid or goes in at the top. m_rows and m_iids run in parallel and may hold a gap
 * during a burst of deletions, so row numbers pass through slot(). m_store lists iids and records
 * separately for the Get methods. Removals use the proxy, when it sits on this model, to propose
 * the next current row.
 */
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

// Appends to out and keeps what is already there. text must not be a view into out: its pointer is
// taken before out is resized, and the resize may move the storage.
void CalendarListModel::appendFolded(QStringView text, QString &out)
{
    // Simple case folding per code point, the rule Qt's case-insensitive
    // search applies; ASCII outside A-Z is taken as it is. A fold takes at
    // most two code units per unit: room for that is made first (growing
    // the text geometrically, as appends would), the rest cut off after.
    const qsizetype n = text.size();
    const char16_t *p = text.utf16();
    const qsizetype at = out.size();
    if (out.capacity() < at + 2 * n)
        out.reserve(std::max(2 * out.capacity(), at + 2 * n));
    out.resize(at + 2 * n);
    // Taken only after the resize, which may have moved the buffer. With 5 units present and 3 to
    // fold, out is 11 long here and writing starts at unit 5.
    char16_t *d = reinterpret_cast<char16_t *>(out.data()) + at;
    char16_t *const begin = d;
    for (qsizetype i = 0; i < n;) {
        char32_t c = p[i];
        if (c < 0x80) {
            *d++ = char16_t(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
            ++i;
            continue;
        }
        // A surrogate without its partner falls to the other branch and is taken as a single unit,
        // so broken text neither reads past the end nor swallows its neighbour.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), p[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            *d++ = QChar::highSurrogate(f);
            *d++ = QChar::lowSurrogate(f);
        } else {
            *d++ = char16_t(f);
        }
    }
    // Cuts off the unused room. If the 3 units above folded to 3, the length becomes 5 + 3 = 8.
    out.resize(at + (d - begin));
}

QString CalendarListModel::foldCase(const QString &text)
{
    // A text without letters to fold is returned shared.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The first unit that might fold decides, and then the whole text is folded from its
        // start. Any unit from 0x80 up counts as a candidate, even if folding leaves it unchanged.
        if (c >= 0x80 || (c >= 'A' && c <= 'Z')) {
            QString out;
            out.reserve(text.size());
            appendFolded(text, out);
            return out;
        }
    }
    return text;
}

QString CalendarListModel::stripSpaces(const QString &text)
{
    // Only U+0020 is removed; tabs and other white space stay. A text without blanks is returned
    // shared instead of being copied.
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
    // Made on the first call, without a parent, and not deleted by this class.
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
    // Only remembered here. The deleting methods check that its source model is this one before
    // they map rows through it.
    m_sortFilterModel = pSortFilterModel;
}

namespace {
// Table numbers must fit their members.
constexpr int kAccountLimit = 0xffff;
// TextTable::number() refuses a new text once the table has limit entries, so the highest number
// given out is limit - 1: 254 for states, which fits the quint8 it is stored in.
constexpr int kStateLimit = 0xff;

// Field numbers of the names a row is built from, looked up once.
struct RowFields
{
    int title = CalendarRecordPack::FieldNumber(CalendarFieldName::Title);
    int location = CalendarRecordPack::FieldNumber(CalendarFieldName::Location);
    int endTime = CalendarRecordPack::FieldNumber(CalendarFieldName::EndTime);
    int allDay = CalendarRecordPack::FieldNumber(CalendarFieldName::AllDay);
    int account = CalendarRecordPack::FieldNumber(CalendarFieldName::Account);
};
const RowFields &rowFields()
{
    // Being local to the function, the table is filled at the first call and not during static
    // initialisation.
    static const RowFields fields;
    return fields;
}
} // namespace

// "yyyy-MM-dd" as QDate::toString gives it, written by hand for the
// four-digit years (many thousand rows are built at a time).
QString CalendarListModel::dayText(const QDate &date)
{
    const int year = date.year();
    // An invalid date has year 0 and so ends up here too; toString() gives an empty text for it.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    const int month = date.month();
    const int day = date.day();
    // For 7 March 2024 the year digits are 2024 / 1000 = 2, 2024 / 100 % 10 = 0, 2024 / 10 % 10 =
    // 2 and 2024 % 10 = 4, giving "2024-03-07".
    const char16_t text[10] = {char16_t(u'0' + year / 1000),     char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),  char16_t(u'0' + year % 10),
                               u'-',                             char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),      u'-',
                               char16_t(u'0' + day / 10),        char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

int CalendarListModel::TextTable::number(const QString &text, int limit)
{
    // Number 0 stands for the null text, which is why the searches below start at 1. An empty text
    // that is not null gets a number of its own.
    if (text.isNull())
        return 0;
    // Rows after one another mostly share their texts, and a phone has a
    // few accounts: compared before the hash is asked.
    if (m_last > 0 && m_texts.at(m_last) == text)
        return m_last;
    // While the table is this small a plain comparison does without hashing the text. Every hit
    // also sets m_last for the shortcut above.
    if (m_texts.size() <= 16) {
        for (int n = 1; n < int(m_texts.size()); ++n) {
            if (m_texts.at(n) == text)
                return m_last = n;
        }
    }
    const auto it = m_numbers.constFind(text);
    if (it != m_numbers.cend())
        return m_last = it.value();
    // A full table still finds the texts it has; only a new one is refused. Callers must test for
    // -1 and keep such a text elsewhere.
    if (m_texts.size() >= limit)
        return -1;
    // The number is the position the text is about to take in m_texts. Entries are not removed
    // here, so numbers already stored in rows stay good.
    const int n = int(m_texts.size());
    m_texts.append(text);
    m_numbers.insert(text, n);
    return m_last = n;
}

bool CalendarListModel::isBuildable(CalendarRecordRef record)
{
    // An iid of 0 is valid. A record with a negative iid still gets a row as long as it has
    // details.
    return CalendarRecordPack::Iid(record) >= 0 || CalendarRecordPack::HasDetails(record);
}

// Reads one text straight from the packed fields. The search text is title and location joined in
// the record's own field order with nothing between them: "Tea" and "Room 4" give "TeaRoom 4". Any
// role other than search and title is taken as location. Without a matching field the result is a
// null text.
QString CalendarListModel::recordText(CalendarRecordRef record, int role)
{
    const RowFields &f = rowFields();
    QString text;
    CalendarRecordPack::Reader reader(record);
    while (reader.Next()) {
        if (!reader.HasValues())
            continue;
        const int field = reader.FieldNumber();
        if (role == SearchTextRole) {
            if (field == f.title || field == f.location)
                reader.AppendFirstValue(text);
        } else if (field == (role == TitleRole ? f.title : f.location)) {
            // The last one counts.
            text = reader.FirstValue();
        }
    }
    return text;
}

// Works out in one pass over the fields what a row stores or sorts by. The search text must be put
// together exactly as recordText() does it, because rows do not store it and later read it back
// through that method.
CalendarListModel::RowValues CalendarListModel::computeRowValues(CalendarRecordRef record, const QString &pending,
                                                                 const QString &done, const QDateTime &nowUtc)
{
    const RowFields &f = rowFields();
    RowValues values;
    bool accountSeen = false;
    bool allDay = false;
    bool hasEnd = false;
    QString endText;

    CalendarRecordPack::Reader reader(record);
    while (reader.Next()) {
        const int field = reader.FieldNumber();
        // The first account field counts, even one without values, which gives an empty text. A
        // record with no account field keeps a null text, and the account table tells the two
        // apart.
        if (!accountSeen && field == f.account) {
            accountSeen = true;
            values.account = reader.HasValues() ? reader.FirstValue() : QString(QLatin1String(""));
        }
        if (!reader.HasValues())
            continue;
        if (field == f.title || field == f.location) {
            reader.AppendFirstValue(values.searchText);
        } else if (field == f.endTime) {
            // A later end time replaces an earlier one, while title and location parts add up.
            endText = reader.FirstValue();
            hasEnd = true;
        } else if (field == f.allDay && reader.FirstValueIs("1")) {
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
    // An end with a date but no readable time counts as midnight UTC. Without a valid date endUtc
    // stays invalid, and the record is then taken as done.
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
            // Example for UTC+8: an event whose last day is 5 March 2024 ends at 16:00 UTC on that
            // day, which is local midnight of 6 March. timeText becomes "2024-03-06 00:00" and
            // shownTime "2024-03-05".
            QDate localDate;
            QTime localTime;
            CommonUtils::UtcToLocal(endUtc.date(), endUtc.time(), localDate, localTime);
            values.timeText = dayText(localDate) + QLatin1String(" 00:00");
            values.shownTime = dayText(localDate.addDays(-1));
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

// Turns the computed values into a compact row, with account and state as table numbers and the
// time as a packed key. The folded search text is not set here; each caller adds it, since a batch
// shares one buffer while a single record keeps its own text.
std::unique_ptr<CalendarListModel::Row> CalendarListModel::makeRow(CalendarRecordRef record, const RowValues &values)
{
    auto row = std::make_unique<Row>();
    row->record = record;
    row->iid = CalendarRecordPack::Iid(record);
    row->timeKey = packTimeKey(values.timeText);
    row->stateKey = values.stateKey;
    row->checkState = Qt::Unchecked;
    // Must be set before the storeExtra() calls below: storeExtra() clears the bit of a role it
    // takes over, and setting the bits afterwards would claim that the typed member holds it.
    row->present = SlotIid | SlotTitle | SlotLocation | SlotTimeText | SlotStateKey | SlotSearch | SlotCheck |
                   SlotAccount | SlotState;
    const int account = m_accounts.number(values.account, kAccountLimit);
    const int state = m_states.number(values.state, kStateLimit);
    // Texts beyond the tables' room go to the side map, as any odd value does.
    if (account >= 0)
        row->account = quint16(account);
    else
        storeExtra(*row, AccountRole, values.account);
    if (state >= 0)
        row->state = quint8(state);
    else
        storeExtra(*row, StateRole, values.state);
    // Only all-day rows carry a shown time.
    if (!values.shownTime.isEmpty())
        storeExtra(*row, TimeShownRole, values.shownTime);
    // A null time also has no shape but is not odd, because unpacking such a key gives a null text
    // back. Only a text that could not be packed needs the side map.
    const bool timeOdd = row->timeKey.shape < 0 && !values.timeText.isNull();
    if (timeOdd)
        storeExtra(*row, TimeTextRole, values.timeText);
    // Tells later code that a value used for sorting or searching lies in the side map and that
    // the typed members alone do not describe the row. The shown time does not count, so all-day
    // rows are not odd for having one.
    row->odd = account < 0 || state < 0 || timeOdd;
    return row;
}

// Keeps a copy whose characters live until ClearAllCalendar() and returns a view of it. Nothing is
// dropped in between, so a row that changes its folded text leaves the old one behind until then.
QStringView CalendarListModel::keepText(const QString &text)
{
    if (text.isEmpty())
        return QStringView();
    m_texts.push_back(text);
    return m_texts.back();
}

CalendarRecordRef CalendarListModel::keepRecord(const CalendarRecord &record)
{
    auto pack = std::make_unique<CalendarRecordPack>();
    pack->Append(record);
    pack->Squeeze();
    // Taken once the pack is final, after Append and Squeeze. The pack is held by pointer, so it
    // stays at its address when m_packs grows.
    const CalendarRecordRef ref = pack->At(0);
    m_packs.push_back(std::move(pack));
    return ref;
}

// Takes over the pack and makes rows, store entries and folded texts from it, all in pending
// members that no view sees yet. insertPending() publishes them.
void CalendarListModel::buildPending(std::unique_ptr<CalendarRecordPack> pack)
{
    // Fetched once per pack, so that all its records are judged against the same moment.
    const QString pending = pendingText();
    const QString done = doneText();
    const QDateTime nowUtc = QDateTime::currentDateTimeUtc();

    // The folded search texts of the pack side by side in one text.
    QString folded;
    folded.reserve(qsizetype(pack->Count()) * 48);
    // Offsets and lengths rather than views, because folded may move while it grows. They become
    // views once the text has its final place.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    // No exact reserve per pack: the lists grow geometrically over a read
    // of hundreds of packs instead of being copied again for each.
    const int first = int(m_pending.size());
    for (int i = 0; i < pack->Count(); ++i) {
        const CalendarRecordRef record = pack->At(i);
        // A record without iid and fields gets no row; it is skipped, not
        // stored, and the rest of the batch goes in as usual.
        if (!isBuildable(record)) {
            CAL_LOG_WARN("record without identifier and fields skipped");
            continue;
        }
        const RowValues values = computeRowValues(record, pending, done, nowUtc);
        const qsizetype at = folded.size();
        appendFolded(values.searchText, folded);
        spans.emplace_back(at, folded.size() - at);
        m_pending.push_back(makeRow(record, values));
        m_pendingStore.push_back({pack->IidAt(i), record});
    }
    if (!spans.empty()) {
        // Skipped records added neither a span nor a row, so span i belongs to pending row first +
        // i.
        m_pendingTexts.push_back(std::move(folded));
        const QString &kept = m_pendingTexts.back();
        for (size_t i = 0; i < spans.size(); ++i)
            m_pending[size_t(first) + i]->folded = QStringView(kept).mid(spans[i].first, spans[i].second);
    }
    // Kept even if no record of it became a row: the rows refer to it, and AddRecordChunk() looks
    // at the pending packs to recognise an empty read.
    m_pendingPacks.push_back(std::move(pack));
    orderPending(size_t(first));
}

// Sorts the rows from first onwards by time key into a run of their own, so that the whole batch
// can later be handed over already sorted.
void CalendarListModel::orderPending(size_t first)
{
    // Once one row has spoilt the order it stays given up for the batch; insertPending() and
    // DiscardPendingRecords() start afresh.
    if (!m_pendingInKeyOrder || first >= m_pending.size())
        return;
    std::vector<KeyedRow> run;
    run.reserve(m_pending.size() - first);
    for (size_t i = first; i < m_pending.size(); ++i) {
        const Row &row = *m_pending[i];
        // Packed keys compare like their texts only within one shape, since blanks are left out of
        // the key. An odd row, one without a time or one of another shape therefore ends the
        // attempt for the whole batch.
        if (row.odd || row.timeKey.shape < 0 || (m_pendingShape >= 0 && row.timeKey.shape != m_pendingShape)) {
            m_pendingInKeyOrder = false;
            m_pendingRuns.clear();
            return;
        }
        m_pendingShape = row.timeKey.shape;
        run.push_back({row.timeKey.high, row.timeKey.low, int(i)});
    }
    std::stable_sort(run.begin(), run.end());
    m_pendingRuns.push_back(std::move(run));
    // Keeps each run longer than the one after it, so rows are not merged again for every chunk.
    // With chunks of 100 rows the runs go 100, then 200, then 200 and 100, then 400.
    while (m_pendingRuns.size() >= 2 && m_pendingRuns[m_pendingRuns.size() - 2].size() <= m_pendingRuns.back().size())
        mergeLastPendingRuns();
}

// Needs at least two runs, which both callers check. Only neighbouring runs are joined, as the
// order among equal keys depends on it.
void CalendarListModel::mergeLastPendingRuns()
{
    // Runs hold earlier rows the further left they are, and std::merge takes
    // the left one of equal keys first: the order stays stable.
    std::vector<KeyedRow> &left = m_pendingRuns[m_pendingRuns.size() - 2];
    const std::vector<KeyedRow> &right = m_pendingRuns.back();
    std::vector<KeyedRow> merged(left.size() + right.size());
    std::merge(left.begin(), left.end(), right.begin(), right.end(), merged.begin());
    // The result takes the place of the left run before the right one is dropped; right refers
    // into m_pendingRuns and must not be used after pop_back().
    left.swap(merged);
    m_pendingRuns.pop_back();
}

// Gives listeners the inserted rows sorted by time key while insertPending() announces them. The
// range must be exactly the one announced, otherwise the result is null. The pointer must not be
// kept, as the list is released right after the insertion.
const std::vector<int> *CalendarListModel::InsertedRowsInKeyOrder(int first, int last) const
{
    if (m_insertedFirst != first || m_insertedInKeyOrder.size() != size_t(last - first + 1))
        return nullptr;
    return &m_insertedInKeyOrder;
}

void CalendarListModel::insertPending()
{
    for (auto &pack : m_pendingPacks)
        m_packs.push_back(std::move(pack));
    m_pendingPacks.clear();
    m_store.insert(m_store.end(), m_pendingStore.begin(), m_pendingStore.end());
    m_pendingStore.clear();
    // Moving a QString leaves its characters where they are, so the views held by the pending rows
    // stay valid.
    for (QString &text : m_pendingTexts)
        m_texts.push_back(std::move(text));
    m_pendingTexts.clear();

    // One insertion for the whole batch: the proxy maps it in one pass
    // instead of once per row.
    if (!m_pending.empty()) {
        // The raw size equals rowCount() only while no gap is open; DeleteRecords() closes its gap
        // before it ends.
        const int first = int(m_rows.size());
        if (m_pendingInKeyOrder) {
            while (m_pendingRuns.size() >= 2)
                mergeLastPendingRuns();
            // The sorted list is offered only if it covers every pending row. A run's index counts
            // from the start of m_pending, so with 500 rows already there index 3 becomes row 503.
            if (m_pendingRuns.size() == 1 && m_pendingRuns.front().size() == m_pending.size()) {
                m_insertedInKeyOrder.reserve(m_pending.size());
                for (const KeyedRow &row : m_pendingRuns.front())
                    m_insertedInKeyOrder.push_back(first + row.index);
                m_insertedFirst = first;
            }
        }
        // Reset before the insertion is announced, so the next batch starts without a run or shape
        // from this one.
        m_pendingRuns.clear();
        m_pendingInKeyOrder = true;
        m_pendingShape = -1;
        beginInsertRows(QModelIndex(), first, first + int(m_pending.size()) - 1);
        m_rows.reserve(m_rows.size() + m_pending.size());
        m_iids.reserve(m_rows.size() + m_pending.size());
        for (auto &row : m_pending) {
            // The iid is copied before the row is moved away. Both vectors must get their entries
            // in the same order, since one slot number serves both.
            m_iids.push_back(row->iid);
            m_rows.push_back(std::move(row));
        }
        m_pending.clear();
        endInsertRows();
        // Swapping with an empty vector frees the memory, which clear() would keep. With
        // m_insertedFirst at -1, InsertedRowsInKeyOrder() no longer answers for this batch.
        std::vector<int>().swap(m_insertedInKeyOrder);
        m_insertedFirst = -1;
    }

    emit signCalendarExist(rowCount() >= 1);
    emit signRecordsCount(rowCount(), rowCount());
}

// Takes ownership of pPack. Nothing shows up in the list until the chunk with bLast arrives; then
// all pending chunks go in together.
void CalendarListModel::AddRecordChunk(CalendarRecordPack *pPack, bool bLast)
{
    std::unique_ptr<CalendarRecordPack> pack(pPack);
    if (!pack) {
        CAL_LOG_ARG_NULL();
        return;
    }
    buildPending(std::move(pack));
    if (bLast) {
        // An empty read leaves the list as it was and says nothing.
        if (m_pendingStore.empty() && m_pending.empty() && m_pendingPacks.size() == 1 &&
            m_pendingPacks.front()->IsEmpty()) {
            m_pendingPacks.clear();
            return;
        }
        insertPending();
    }
}

void CalendarListModel::DiscardPendingRecords()
{
    m_pendingRuns.clear();
    m_pendingInKeyOrder = true;
    m_pendingShape = -1;
    // Rows go before the texts and packs they refer to.
    m_pending.clear();
    m_pendingTexts.clear();
    m_pendingStore.clear();
    m_pendingPacks.clear();
}

// Appends the records as one batch at the end and does not look for iids that already have a row.
// The list remains the caller's.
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
    auto pack = std::make_unique<CalendarRecordPack>();
    for (const CalendarRecord &record : std::as_const(*pRecords))
        pack->Append(record);
    pack->Squeeze();
    // Chunks of a read that has not finished would otherwise go in together with these records.
    DiscardPendingRecords();
    buildPending(std::move(pack));
    insertPending();
}

// Overwrites the first row with the record's iid in place, or else adds a new row at the top. A
// record with neither iid nor details changes nothing, but the signals at the end are still sent,
// with row 0 as the proposed entry.
void CalendarListModel::AddRecord(const CalendarRecord &record, int iUnused, bool bSelected)
{
    Q_UNUSED(iUnused)
    CAL_LOG_ENTER();
    int row = 0;
    // The same condition as isBuildable(), asked of the unpacked record so that nothing is packed
    // in vain.
    if (record.iid >= 0 || !record.details.isEmpty()) {
        const CalendarRecordRef ref = keepRecord(record);
        const RowValues values = computeRowValues(ref, pendingText(), doneText(), QDateTime::currentDateTimeUtc());
        const int found = FindRowByIID(record.iid);
        if (found >= 0) {
            row = found;
            Row &cell = *m_rows[slot(row)];
            // Role by role, each change told on its own, as a cell written
            // role by role tells it; the tick stays.
            const QModelIndex at = index(row, 0);
            QList<int> changed;
            // These three are read from the packed record, so their old values have to be fetched
            // before cell.record changes; afterwards there would be nothing to compare with.
            const QVariant oldTitle = roleValue(cell, TitleRole);
            const QVariant oldLocation = roleValue(cell, LocationRole);
            const QVariant oldSearch = roleValue(cell, SearchTextRole);
            // The row now reads its texts from the new record.
            cell.record = ref;
            auto write = [&](int role, const QVariant &value) {
                if (storeRole(cell, role, value))
                    changed << role;
            };
            // For texts that come from the record: an override held in the side map is dropped so
            // that the new record shows through, and the role counts as changed if it was absent
            // before or its value differs.
            auto derived = [&](int role, const QVariant &old) {
                if (cell.extra)
                    cell.extra->remove(role);
                const bool wasShown = (cell.present & slotOf(role)) != 0;
                cell.present |= slotOf(role);
                if (!wasShown || old != roleValue(cell, role))
                    changed << role;
            };
            // Writing the iid also restores it if only m_iids and the side map knew it in another
            // form.
            write(RecordIIDRole, record.iid);
            derived(TitleRole, oldTitle);
            derived(LocationRole, oldLocation);
            write(TimeTextRole, values.timeText);
            write(AccountRole, values.account);
            write(StateRole, values.state);
            write(StateKeyRole, values.stateKey);
            derived(SearchTextRole, oldSearch);
            // A row that stops being all-day loses its shown time.
            if (!values.shownTime.isEmpty() || roleValue(cell, TimeShownRole).isValid())
                write(TimeShownRole, values.shownTime.isEmpty() ? QVariant() : QVariant(values.shownTime));
            // Needed although write() refreshes too: the record swap and derived() change the
            // search text and the side map without touching the odd flag or the folded text.
            refreshDerived(cell);
            m_iids[slot(row)] = cell.iid;
            // Sent only after the cell and m_iids are complete, so that a listener reacting to the
            // first role already sees the whole new record.
            for (int role : std::as_const(changed))
                emit dataChanged(at, at, {role});
            // The entry is replaced where it stands, so the order given by GetAllRecords() does
            // not change.
            const int stored = findStoredRecord(record.iid);
            if (stored >= 0)
                m_store[size_t(stored)].record = ref;
        } else {
            // Filled before it goes in, so that the proxy tests the real row.
            std::unique_ptr<Row> fresh = makeRow(ref, values);
            fresh->folded = keepText(foldCase(values.searchText));
            beginInsertRows(QModelIndex(), 0, 0);
            m_rows.insert(m_rows.begin(), std::move(fresh));
            m_iids.insert(m_iids.begin(), record.iid);
            endInsertRows();
            // A new record goes to the top of the rows but to the end of the store; positions in
            // the two must not be mixed.
            m_store.push_back({record.iid, ref});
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
        // Mapped before the removal, as the row has no proxy position afterwards. A row the proxy
        // hides maps to -1.
        const int proxyRow = proxy ? proxy->mapFromSource(index(row, 0)).row() : row;
        removeRowRange(row, 1);
        const int stored = findStoredRecord(iid);
        if (stored >= 0)
            m_store.erase(m_store.begin() + stored);

        // Proposes the row above the deleted one: shown row 5 gives 4, while row 0 and a hidden
        // row both give 0.
        announceRemoval(proxy, proxyRow < 1 ? 0 : proxyRow - 1);
    } else {
        // An iid without a row changes nothing, but the counts are still sent; -1 means that no
        // current entry is proposed.
        announceRemoval(proxy, -1);
    }
    CAL_LOG_LEAVE();
}

namespace {
// The iids of a burst of deletions: where each was last mentioned, whether
// its row was met, and whether its stored record went. A flat table over
// the iids' range when that is compact, as the phone's ids mostly are; a
// hash otherwise.
class BurstIids
{
public:
    explicit BurstIids(const QList<int> &iids)
    {
        if (iids.isEmpty())
            return;
        const auto [low, high] = std::minmax_element(iids.cbegin(), iids.cend());
        // Worked out in 64 bits, because the distance between two ints can exceed an int: the
        // lowest and the highest int span 2^32 ids.
        const qint64 range = qint64(*high) - qint64(*low) + 1;
        // Five bytes per id of the range: at most 40 per iid beyond a base of
        // 1.3 MB, which covers a burst scattered over a phone of 250,000 ids.
        m_flat = range <= 8 * qint64(iids.size()) + (1 << 18);
        m_low = *low;
        if (m_flat)
            m_table.assign(size_t(range), Entry());
        for (int i = 0; i < iids.size(); ++i) {
            Entry &entry = m_flat ? m_table[size_t(qint64(iids.at(i)) - m_low)] : m_hash[iids.at(i)];
            // Repeated iids count once but move the position on. The list 7, 9, 7 gives two
            // distinct iids, with position 2 for 7 and 1 for 9.
            m_distinct += entry.position < 0 ? 1 : 0;
            entry.position = i;
        }
    }
    int distinct() const { return m_distinct; }
    int metCount() const { return m_met; }
    // The first time a wanted iid's row is met: the position of its last
    // mention; -1 otherwise.
    int meet(int iid)
    {
        // Moves the entry from state 0 to 1, so a second row with the same iid gets -1 and stays
        // in the list.
        Entry *entry = advance(iid, 0, 1);
        if (!entry)
            return -1;
        ++m_met;
        return entry->position;
    }
    // True once for each iid whose row was met.
    bool takeStored(int iid) { return advance(iid, 1, 2) != nullptr; }

private:
    struct Entry
    {
        int position = -1; // of the last mention; -1: not wanted
        char state = 0;    // 0: row not met, 1: row met, 2: stored record taken
    };
    Entry *find(int iid)
    {
        // With an empty list the flat table is empty as well, so nothing is ever found.
        if (m_flat) {
            const qint64 at = qint64(iid) - m_low;
            return at >= 0 && at < qint64(m_table.size()) ? &m_table[size_t(at)] : nullptr;
        }
        const auto it = m_hash.find(iid);
        return it == m_hash.end() ? nullptr : &it.value();
    }
    // Each entry passes its states once and in order, 0 to 1 to 2. A call that does not find the
    // expected state changes nothing, which is what makes meet() and takeStored() answer once per
    // iid.
    Entry *advance(int iid, char from, char to)
    {
        Entry *entry = find(iid);
        if (!entry || entry->position < 0 || entry->state != from)
            return nullptr;
        entry->state = to;
        return entry;
    }

    bool m_flat = true;
    qint64 m_low = 0;
    int m_distinct = 0;
    int m_met = 0;
    std::vector<Entry> m_table;
    QHash<int, Entry> m_hash;
};
} // namespace

// Gives the same result as deleting the iids one after another, but with one pass over the rows
// and one announcement at the end. An empty list removes nothing and only sends the counts.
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
    BurstIids wanted(iids);
    QList<int> rows;
    rows.reserve(wanted.distinct());
    int lastRow = -1;
    int lastPos = -1;
    {
        const int n = rowCount();
        // Stops as soon as every distinct iid has been found. rows comes out in ascending order,
        // which the grouping into runs below relies on.
        for (int row = 0; row < n && wanted.metCount() < wanted.distinct(); ++row) {
            const qint64 id = rowIid(row);
            // Must be tested before the cast to int below, as the marker for a row without an iid
            // is not an iid to look up.
            if (id == kNoIid)
                continue;
            const int position = wanted.meet(int(id));
            if (position < 0)
                continue;
            rows.append(row);
            // Remembers the row whose iid stands last in the list among those found: one-by-one
            // deletion would leave the current entry next to that one.
            if (position > lastPos) {
                lastPos = position;
                lastRow = row;
            }
        }
    }

    if (!rows.isEmpty()) {
        // Where the last one sat once those before it had gone: the visible
        // rows above it that are deleted too no longer count.
        int neighbour = 0;
        if (proxy) {
            // All mapping is done while the rows still exist. Example: shown rows 2, 5 and 8 go
            // and 8 was named last; two of them lie above it, so the neighbour is 8 - 2 - 1 = 5.
            // If the last one is hidden, the neighbour stays 0.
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
            // Collects rows that follow one another into one removal. Rows 3, 4, 5 and 9 become a
            // removal of one row at 9 and then of three rows at 3.
            int begin = end;
            while (begin > 0 && rows.at(begin - 1) == rows.at(begin) - 1)
                --begin;
            removeRunOfBurst(rows.at(begin), end - begin + 1);
            end = begin - 1;
        }
        // insertPending() and AddRecord() work on raw vector positions and need the gap gone.
        closeGap();
        if (soft)
            soft->EndSourceRemoval();

        // The first stored record of each iid goes, as DeleteRecord does.
        m_store.erase(std::remove_if(m_store.begin(), m_store.end(),
                                     [&wanted](const Stored &stored) { return wanted.takeStored(stored.iid); }),
                      m_store.end());

        announceRemoval(proxy, neighbour);
    } else {
        announceRemoval(proxy, -1);
    }
}

// neighbour counts rows of the proxy if there is one and of this model otherwise; a negative value
// proposes nothing.
void CalendarListModel::announceRemoval(QAbstractProxyModel *proxy, int neighbour)
{
    // The neighbour (a shown row) is proposed as the current entry, then the count follows.
    if (neighbour >= 0) {
        // The signal carries an index of this model, so a proxy row is mapped back first. When no
        // row is left the index is invalid and no entry is proposed.
        const QModelIndex current = proxy ? proxy->mapToSource(proxy->index(neighbour, 0)) : index(neighbour, 0);
        if (current.isValid())
            emit signSetCurrentIndex(current, true);
    }
    const int shown = proxy ? proxy->rowCount() : rowCount();
    emit signCalendarExist(shown >= 1);
    SendRecourdCountSign(shown);
}

// Empties store, rows, packs and texts, but not the account and state tables or the time shapes:
// pending rows already hold numbers into them.
void CalendarListModel::ClearAllCalendar()
{
    CAL_LOG_ENTER();
    // A read's packs still to be shown stay: the read clears the list first.
    m_store.clear();
    // The test is needed because removeRowRange() announces a range, and zero rows would make one
    // that ends before it starts. The rows have to go before the packs and texts they refer to.
    if (rowCount() > 0)
        removeRowRange(0, rowCount());
    // No row reads from them any more.
    m_packs.clear();
    m_texts.clear();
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
    // If the iid is unknown, *pRecord is left as the caller passed it.
    const int stored = findStoredRecord(iid);
    if (stored >= 0)
        *pRecord = CalendarRecordPack::Unpack(m_store[size_t(stored)].record);
}

// Replaces the contents of the list with all stored records, in the order of the store, which can
// differ from the order of the rows.
void CalendarListModel::GetAllRecords(QList<CalendarRecord> *pRecords) const
{
    if (!pRecords) {
        CAL_LOG_ARG_NULL();
        return;
    }
    pRecords->clear();
    pRecords->reserve(qsizetype(m_store.size()));
    for (const Stored &stored : m_store)
        pRecords->append(CalendarRecordPack::Unpack(stored.record));
}

QList<int> CalendarListModel::GetAllIids() const
{
    QList<int> iids;
    iids.reserve(qsizetype(m_store.size()));
    for (const Stored &stored : m_store)
        iids.append(stored.iid);
    return iids;
}

// Adds to pRecords without clearing it, in the order of the indexes. Indexes without an iid or
// without a stored record are passed over.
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
        firstStored.reserve(qsizetype(m_store.size()));
        // Runs from back to front so that the lowest position overwrites the others. With one iid
        // at positions 2 and 7 the hash ends at 2, the entry findStoredRecord() would return.
        for (int i = int(m_store.size()) - 1; i >= 0; --i)
            firstStored.insert(m_store[size_t(i)].iid, i);
    }
    for (const QModelIndex &index : indexes) {
        // Asked through the index itself, so indexes of a proxy work as well as those of this
        // model.
        const QVariant iid = index.data(RecordIIDRole);
        if (!iid.isValid())
            continue;
        const int stored = useHash ? firstStored.value(iid.toInt(), -1) : findStoredRecord(iid.toInt());
        if (stored >= 0)
            pRecords->append(CalendarRecordPack::Unpack(m_store[size_t(stored)].record));
    }
}

void CalendarListModel::SetTicks(const QList<int> &rows, Qt::CheckState state)
{
    const QVariant value = int(state);
    const int count = rowCount();
    int first = -1;
    int last = -1;
    // A whole list picked or let go at once: one notice, not one per row.
    for (int row : rows) {
        // Rows outside the list and rows that already have this tick are skipped and do not widen
        // the announced range.
        if (row < 0 || row >= count || !storeRole((*m_rows[slot(row)]), Qt::CheckStateRole, value))
            continue;
        first = first < 0 ? row : qMin(first, row);
        last = qMax(last, row);
    }
    // One range from the lowest to the highest changed row: for rows 2 and 9 it covers 2 to 9,
    // including rows in between that did not change.
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, 0), {Qt::CheckStateRole});
}

// Replaces the state texts after a change of language. The text follows from the stored state key,
// not from the clock, so a record that has ended since its row was built still reads as pending.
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
        // An odd row may hold its key in the side map, where the typed member would read 0.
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

// Sends the number of all rows together with the number of those found or shown.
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
    // Turns a slot back into a row number by leaving out the gap. With a gap of 3 at slot 4, slot
    // 9 is row 6. Slots inside the gap hold kNoIid and so do not match.
    return int(at < m_gapAt ? at : at - m_gapSize);
}

// Returns the first entry with the iid, or -1. The scan is linear, so callers with many iids
// should build a hash as GetAllSelectRecords() does.
int CalendarListModel::findStoredRecord(int iid) const
{
    const int n = int(m_store.size());
    for (int i = 0; i < n; ++i) {
        if (m_store[size_t(i)].iid == iid)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Item-model access

int CalendarListModel::slotOf(int role)
{
    // Gives the bit in Row::present for a role that has a typed member or is read from the record.
    // Roles that get 0, such as the shown time, can only live in the side map.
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

bool isKeyRole(int role)
{
    // Roles that make a row odd when they are held in the side map, and whose change calls for
    // refreshDerived(). Title, location and tick are not among them.
    return role == RecordIIDRole || role == AccountRole || role == StateRole || role == StateKeyRole ||
           role == TimeTextRole || role == SearchTextRole;
}

} // namespace

// Packs a time text into two 64-bit numbers whose order is that of the texts of the same shape.
// "2024-03-07 09:30" gets the pattern "0000-00-00 00:00", with "2024-03-" in high and "07" and
// "09:30" in low. Texts that do not fit give a key without a shape.
CalendarListModel::TimeKey CalendarListModel::packTimeKey(const QString &text) const
{
    TimeKey key;
    const qsizetype n = text.size();
    // The second test keeps the loop within the fixed pattern array.
    if (n == 0 || n > qsizetype(std::size(TimeShape().pattern)))
        return key;
    TimeShape shape;
    shape.length = int(n);
    int packed = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool digit = c >= '0' && c <= '9';
        // A blank is recorded in the pattern only and takes no room in the key, so the 16 packed
        // places are left for the other characters.
        if (c == u' ') {
            shape.pattern[i] = c;
            continue;
        }
        // At most 16 packed characters, ASCII digits and punctuation.
        if (packed == 16 || !(digit || (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))))
            return TimeKey();
        shape.pattern[i] = digit ? u'0' : c;
        // Big-endian: the first character is the most significant byte.
        (packed < 8 ? key.high : key.low) |= quint64(c) << (8 * (7 - (packed & 7)));
        ++packed;
    }
    // A text made only of blanks has nothing to compare by.
    if (packed == 0)
        return TimeKey();
    for (size_t s = 0; s < m_timeShapes.size(); ++s) {
        const TimeShape &seen = m_timeShapes[s];
        if (seen.length == shape.length && std::equal(seen.pattern, seen.pattern + n, shape.pattern)) {
            key.shape = int(s);
            return key;
        }
    }
    // Shapes are only added, never removed or moved, because keys in rows refer to them by
    // position.
    key.shape = int(m_timeShapes.size());
    m_timeShapes.push_back(shape);
    return key;
}

// Rebuilds the exact text: blanks come from the pattern, every other character from the next byte
// of the key, in the order packTimeKey() put them in.
QString CalendarListModel::unpackTimeKey(const TimeKey &key) const
{
    if (key.shape < 0)
        return QString();
    const TimeShape &shape = m_timeShapes[size_t(key.shape)];
    QString text(shape.length, Qt::Uninitialized);
    QChar *out = text.data();
    int packed = 0;
    for (int i = 0; i < shape.length; ++i) {
        if (shape.pattern[i] == u' ') {
            out[i] = QLatin1Char(' ');
            continue;
        }
        out[i] = QChar(char16_t(((packed < 8 ? key.high : key.low) >> (8 * (7 - (packed & 7)))) & 0xff));
        ++packed;
    }
    return text;
}

QVariant CalendarListModel::roleValue(const Row &row, int role) const
{
    // Edit and display are one value here; storeRole() maps them the same way, so both must change
    // together.
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    // The side map comes first: a value in it overrides the typed member and the record.
    if (row.extra) {
        const auto it = row.extra->constFind(role);
        if (it != row.extra->cend())
            return it.value();
    }
    const int slot = slotOf(role);
    // The bit tells a role that was never set from one whose member happens to be 0; the former
    // must give an invalid value.
    if (!slot || !(row.present & slot))
        return QVariant();
    switch (role) {
    case RecordIIDRole:
        return row.iid;
    case StateKeyRole:
        return row.stateKey;
    case Qt::CheckStateRole:
        return row.checkState;
    case AccountRole:
        return m_accounts.text(row.account);
    case StateRole:
        return m_states.text(row.state);
    case TimeTextRole:
        return unpackTimeKey(row.timeKey);
    default:
        return row.record ? recordText(row.record, role) : QString();
    }
}

void CalendarListModel::clearSlot(Row &row, int role)
{
    const int slot = slotOf(role);
    if (!slot)
        return;
    // For title, location and search text this is all there is to clear, as they have no member of
    // their own.
    row.present &= ~slot;
    switch (role) {
    case RecordIIDRole:
        row.iid = 0;
        break;
    case StateKeyRole:
        row.stateKey = 0;
        break;
    case Qt::CheckStateRole:
        row.checkState = 0;
        break;
    case AccountRole:
        row.account = 0;
        break;
    case StateRole:
        row.state = 0;
        break;
    case TimeTextRole:
        row.timeKey = TimeKey();
        break;
    default:
        break;
    }
}

bool CalendarListModel::storeExtra(Row &row, int role, const QVariant &value)
{
    if (!row.extra)
        row.extra = std::make_unique<QMap<int, QVariant>>();
    const auto it = row.extra->constFind(role);
    // Types are compared as well, since QVariant can call an int and a double equal; without that
    // a change of type alone would be lost.
    const bool changed = it == row.extra->cend() || it.value().metaType() != value.metaType() || it.value() != value;
    if (changed) {
        // The typed member no longer holds the role.
        clearSlot(row, role);
        row.extra->insert(role, value);
    }
    return changed;
}

// Stores one role and returns whether listeners should be told. A value of the role's own type
// goes to its typed member, an invalid one removes the role, and everything else goes to the side
// map. The caller sends dataChanged and keeps m_iids in step.
bool CalendarListModel::storeRole(Row &row, int role, const QVariant &value)
{
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    const int slot = slotOf(role);
    const QMetaType wanted = isIntSlot(role) ? QMetaType::fromType<int>() : QMetaType::fromType<QString>();
    bool changed = false;
    if (slot && value.isValid() && value.metaType() == wanted) {
        const bool held = (row.present & slot) != 0;
        // Read before the member is overwritten, for the comparison further down.
        const QVariant before = roleValue(row, role);
        if (isIntSlot(role)) {
            const int v = *static_cast<const int *>(value.constData());
            int &field = role == RecordIIDRole ? row.iid : role == StateKeyRole ? row.stateKey : row.checkState;
            field = v;
        } else {
            const QString &v = *static_cast<const QString *>(value.constData());
            if (role == TimeTextRole) {
                const TimeKey key = packTimeKey(v);
                // A text that cannot be packed is kept as it is in the side map. A null text needs
                // no shape and stays in the member.
                if (key.shape < 0 && !v.isNull()) {
                    changed = storeExtra(row, role, value);
                    if (changed)
                        refreshDerived(row);
                    return changed;
                }
                row.timeKey = key;
            } else if (role == AccountRole || role == StateRole) {
                const int number = role == AccountRole ? m_accounts.number(v, kAccountLimit)
                                                       : m_states.number(v, kStateLimit);
                // The table is full and does not know this text, so the text itself is kept beside
                // the row.
                if (number < 0) {
                    changed = storeExtra(row, role, value);
                    if (changed)
                        refreshDerived(row);
                    return changed;
                }
                if (role == AccountRole)
                    row.account = quint16(number);
                else
                    row.state = quint8(number);
            } else if (!row.record || recordText(row.record, role) != v) {
                // A text the record does not carry: held beside the row.
                changed = storeExtra(row, role, value);
                if (changed)
                    refreshDerived(row);
                return changed;
            }
        }
        // An older override would hide the member just written, so it goes, and its going counts
        // as a change.
        const bool fromExtra = row.extra && row.extra->remove(role) > 0;
        row.present |= slot;
        changed = fromExtra || !held || before != value;
    } else if (!value.isValid()) {
        // Removing a role a cell does not hold is still told.
        changed = true;
        if (row.extra)
            row.extra->remove(role);
        clearSlot(row, role);
    } else {
        changed = storeExtra(row, role, value);
    }
    // An empty map is dropped so that a set pointer means that something is held; clearItemData()
    // relies on this.
    if (row.extra && row.extra->isEmpty())
        row.extra.reset();
    if (changed && isKeyRole(role))
        refreshDerived(row);
    return changed;
}

void CalendarListModel::refreshDerived(Row &row)
{
    // Worked out afresh from the whole side map, since a removed override may make the row regular
    // again.
    row.odd = false;
    if (row.extra) {
        for (auto it = row.extra->cbegin(); it != row.extra->cend() && !row.odd; ++it)
            row.odd = isKeyRole(it.key());
    }
    const QString folded = foldCase(roleValue(row, SearchTextRole).toString());
    // Compared first because each kept text stays in memory until ClearAllCalendar().
    if (folded != row.folded)
        row.folded = keepText(folded);
}

int CalendarListModel::rowCount(const QModelIndex &parent) const
{
    // Slots in the gap are empty and no rows, so they are left out while a burst of deletions is
    // under way.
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
        // m_iids repeats the iid of each row for fast lookup and has to follow every change of the
        // role, including its removal.
        if (role == RecordIIDRole) {
            const QVariant v = roleValue((*m_rows[slot(row)]), RecordIIDRole);
            m_iids[slot(row)] = v.isValid() ? qint64(v.toInt()) : kNoIid;
        }
        const bool display = role == Qt::DisplayRole || role == Qt::EditRole;
        // Display and edit share one value, so both are named. A write that changes nothing is
        // still reported as successful, but without a notice.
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
                     int(AccountRole), int(StateRole), int(StateKeyRole), int(TimeTextRole), int(SearchTextRole)}) {
        // A role held in the side map has its bit cleared, so it is added by the loop below
        // instead.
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
        // storeRole() stands on the left of the || so that it runs for every role even after one
        // has changed.
        changed = storeRole((*m_rows[slot(row)]), it.key(), it.value()) || changed;
        keys.append(it.key());
        hasDisplay = hasDisplay || it.key() == Qt::DisplayRole;
        hasEdit = hasEdit || it.key() == Qt::EditRole;
    }
    if (hasEdit && !hasDisplay)
        keys.append(Qt::DisplayRole);
    else if (hasDisplay && !hasEdit)
        keys.append(Qt::EditRole);
    // Done after all roles are in, whether or not the iid was among them, and before the notice
    // goes out.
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
    // Already empty, so there is nothing to tell.
    if (row.present == 0 && !row.extra)
        return true;
    // A fresh row replaces the old one at the same place. The store entry of the record is not
    // touched. The empty role list in the notice means that all roles may have changed.
    m_rows[slot(index.row())] = std::make_unique<Row>();
    m_iids[slot(index.row())] = kNoIid;
    emit dataChanged(index, index, {});
    return true;
}

Qt::ItemFlags CalendarListModel::flags(const QModelIndex &index) const
{
    // Drops are accepted on the list as a whole, outside its rows.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return kRowFlags;
}

bool CalendarListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    // The insertions below use row as a position in the vectors, which is right only without a
    // gap.
    closeGap();
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // Row pointers cannot be copied, so the new rows are made one by one and moved in. They have
    // no iid until one is set through setData() or setItemData().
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
    // Only the rows go; unlike DeleteRecord() this leaves the store as it is.
    removeRowRange(row, count);
    return true;
}

// Removes a run without shifting all the rows behind it: the freed slots join a gap that wanders
// upwards through the list. It pays only if runs come from the bottom up, as DeleteRecords() sends
// them.
void CalendarListModel::removeRunOfBurst(int first, int count)
{
    const size_t end = size_t(first) + size_t(count);
    // A run that does not lie wholly before the gap takes the ordinary way, which closes the gap
    // first. Before the gap, row numbers and slots are the same.
    if (m_gapSize > 0 && end > m_gapAt) {
        removeRowRange(first, count);
        return;
    }
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    // Opens an empty gap right behind the run, so that nothing has to move for the first one.
    if (m_gapSize == 0)
        m_gapAt = end;
    // The rows between this run and the gap go to its far side.
    const size_t moved = m_gapAt - end;
    // Example with 10 rows: after row 7 has gone the gap is slot 7. Removing rows 3 and 4 moves
    // slots 5 and 6 to 6 and 7, and the gap becomes slots 3 to 5.
    std::move_backward(m_rows.begin() + end, m_rows.begin() + m_gapAt, m_rows.begin() + m_gapAt + m_gapSize);
    std::move_backward(m_iids.begin() + end, m_iids.begin() + m_gapAt, m_iids.begin() + m_gapAt + m_gapSize);
    // Moved row pointers are left null, but moved iids are plain copies and would still be found
    // by FindRowByIID(). Only slots that nothing was moved into need this, hence the smaller of
    // the two counts.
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
    // In the example above slots 6 to 9 slide down to 3 to 6 and both vectors shrink from 10 to 7.
    // The number of rows stays the same, so nothing is announced.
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
    // first is used as a position in the vectors, so the gap must be closed before anything else.
    // count has to be at least 1.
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
