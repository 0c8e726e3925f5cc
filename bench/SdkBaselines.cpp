/*
 * Makes the phone's SDK calls in bare loops to give a page's read and deletion something to be
 * measured against, and reads the store directly for checks. A read baseline takes the names from
 * profileFieldNames() into bareRead(), which walks the record set and hands every field of each
 * record to bareField(). callCounts() then samples the simulated phone's counters, and
 * countDifferences() compares two such samples. The counters live in the phone, so each sample has
 * to be taken before further SDK calls raise them.
 */
#include "SdkBaselines.h"

#include "SimulatedPhone.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace bench {

namespace {

// The reader's limits, so that both make exactly the same calls.
constexpr int kMaxEmptyOccurrencesInARow = 64;
constexpr int kMaxOccurrences = 1 << 16;
constexpr int kMaxValuesPerOccurrence = 1 << 16;
constexpr int kDeleteBatch = 200;

// Walks one field of the current record by occurrence and value index until the SDK answers
// KOVA_ERR_NO_OCCURRENCE. With two occurrences of one value each, the calls are (0,0), (0,1),
// (1,0), (1,1) and (2,0), the last one ending the walk.
void bareField(void *set, const char *field)
{
    int type = -1;
    int subType = -1;
    int emptyInARow = 0;
    for (int occurrence = 0; occurrence < kMaxOccurrences; ++occurrence) {
        bool anyValue = false;
        bool lastOccurrence = false;
        for (int index = 0;; ++index) {
            // Reset to null for every call, so the frees below are harmless when the SDK hands out
            // nothing and never see an old pointer.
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
        // One occurrence with a value restarts the count, so gaps shorter than 64 empty
        // occurrences do not end the walk.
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
        // From here a set was obtained, so an empty one gives 0 and not -1.
        count = 0;
        KOVA_CalSrv_BeginTransaction(type);
        if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
            do {
                int iid = -1;
                // A record whose id cannot be had ends the walk and is not counted.
                if (KOVA_CalSrv_RecordSet_GetCurrentID(set, &iid) != 0)
                    break;
                for (const QByteArray &name : fieldNames)
                    bareField(set, name.constData());
                ++count;
            } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
        }
        KOVA_CalSrv_EndTransaction(type);
    }
    // Tested apart from rc, so a set handed out along with an error is released too.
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
        // Also true at i = 0, where the transaction just opened is closed and reopened at once.
        // 450 ids restart it at 0, 200 and 400, which makes four transactions.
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

QList<QByteArray> profileFieldNames()
{
    QList<QByteArray> names;
    KOVA_CAL_FIELD_PROFILE *entries = nullptr;
    int count = 0;
    if (KOVA_CalSrv_GetProfile(0, &entries, &count) != 0 || !entries)
        return names;
    for (int i = 0; i < count; ++i) {
        // QByteArray copies the name, which must happen before the profile is released below.
        if (entries[i].name)
            names.append(QByteArray(entries[i].name));
    }
    KOVA_CalSrv_ProfileRelease(0, &entries);
    return names;
}

QMap<QByteArray, int> callCounts(const QList<QByteArray> &callNames)
{
    QMap<QByteArray, int> counts;
    for (const QByteArray &name : callNames)
        counts.insert(name, SimPhone_CallCount(name.constData()));
    return counts;
}

QList<QByteArray> readCallNames()
{
    return {
        "KOVA_CalSrv_RecordSet_Get",          "KOVA_CalSrv_RecordSet_MoveFirst",       "KOVA_CalSrv_RecordSet_MoveNext",
        "KOVA_CalSrv_RecordSet_GetCurrentID", "KOVA_CalSrv_RecordSet_GetValueByField", "KOVA_CalSrv_RecordSet_Release"};
}

QString countDifferences(const QMap<QByteArray, int> &page, const QMap<QByteArray, int> &bare)
{
    QStringList differences;
    for (auto it = bare.cbegin(); it != bare.cend(); ++it) {
        // A name absent from page counts as -1 and so shows up as a difference, while names found
        // only in page are not looked at. 12 calls against 10 give "name 12/10".
        const int seen = page.value(it.key(), -1);
        if (seen != it.value())
            differences << QStringLiteral("%1 %2/%3").arg(QLatin1String(it.key())).arg(seen).arg(it.value());
    }
    return differences.join(QStringLiteral(", "));
}

namespace {
// Takes value 0 of occurrence 0 only. A failed call and a missing value both give a null QString.
QString firstValue(void *set, const char *field)
{
    int type = 0;
    int subType = 0;
    KOVA_WCHAR *param = nullptr;
    KOVA_WCHAR *value = nullptr;
    QString text;
    if (KOVA_CalSrv_RecordSet_GetValueByField(set, field, 0, 0, &type, &subType, &param, &value) == 0 && value)
        text = QString::fromUtf16(value);
    free(param);
    free(value);
    return text;
}
} // namespace

std::vector<StoredRow> storedRows()
{
    std::vector<StoredRow> rows;
    KOVA_CalSrv_BeginTransaction(0);
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(0, &set) == 0 && set) {
        if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
            do {
                StoredRow row;
                KOVA_CalSrv_RecordSet_GetCurrentID(set, &row.id);
                row.title = firstValue(set, "title");
                row.location = firstValue(set, "location");
                rows.push_back(row);
            } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
        }
        KOVA_CalSrv_RecordSet_Release(set);
    }
    KOVA_CalSrv_EndTransaction(0);
    return rows;
}

QList<int> sortedStoredIds()
{
    QList<int> ids;
    for (const StoredRow &row : storedRows())
        ids.append(row.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace bench
