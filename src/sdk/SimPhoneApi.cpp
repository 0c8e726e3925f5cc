// The SDK's C interface and the simulator's control interface, on top of the
// store, handles, transactions, events and the call table.
//
// Locking: one mutex (the phone's) around the store, the handles and the
// transaction state; held only for the duration of a call and never while a
// callback runs, so two threads calling at once cannot dead-lock. Link
// latency and fault checks happen before the lock is taken.
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include "SimCalls.h"
#include "SimDevice.h"
#include "SimEvents.h"
#include "SimHandles.h"
#include "SimRecord.h"
#include "SimSeed.h"
#include "SimStore.h"
#include "SimTransactions.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

using namespace sim;

namespace {

constexpr int kDefaultCapacity = 2000;
constexpr size_t kChunk = 64; // records a record set loads at once

struct Phone
{
    std::mutex mutex;
    Store store;
    Handles handles;
    Transactions transactions;
    std::u16string accounts = defaultAccounts();
    bool hasAccounts = true;
    int capacity = kDefaultCapacity;
    int secondCount = 0;
    uint64_t generation = 0; // bumped by every write; record sets reload their chunk
};

// Built before the event thread (see touchPhone), so it outlives every callback.
Phone &phone()
{
    static Phone p;
    return p;
}

// Atomics outside Phone, so the status and the product type are read and set without taking the
// phone's lock.
std::atomic<int> g_devStatus{0};
std::atomic<int> g_productType{2};

using Lock = std::lock_guard<std::mutex>;

// Accepts the calendar types 0 and 1. Any other number cast to the enum is turned down before the
// store is asked.
bool validType(int type)
{
    return type == 0 || type == 1;
}

// A field name has 1 to 255 characters, each from 0x21 to 0x7E, so spaces and control characters
// fail. Bytes above 0x7E fail whether char is signed or not, because as negative values they fall
// below 0x21.
bool validFieldName(const char *field)
{
    if (!field || !*field)
        return false;
    size_t n = 0;
    for (const char *p = field; *p; ++p, ++n) {
        if (*p < 0x21 || *p > 0x7E || n >= 255)
            return false;
    }
    return true;
}

// Room for a new record once the store has reached its capacity.
void growCapacityIfFull(Phone &p)
{
    const int n = p.store.countAll();
    // Example: 2000 records at capacity 2000 raise it to 3000, while 1999 leave it at 2000 with
    // room for one more.
    if (n >= p.capacity)
        p.capacity = n + 1000;
}

// Call this after a change to the store, with the lock held. The new generation makes each record
// set reload its chunk at the next read; without it a set would go on handing out the old values.
void wrote(Phone &p)
{
    ++p.generation;
    p.transactions.afterWrite(p.store);
}

// The current record of a set, loading its chunk when needed; -1 when none.
long currentIndex(Phone &p, RecordSetObject &set)
{
    if (set.pos >= set.ids.size())
        return -1;
    // Compares with the chunk's real size, not kChunk, because the last chunk of a set can be
    // shorter.
    const bool inChunk = set.chunkValid && set.pos >= set.chunkFirst && set.pos < set.chunkFirst + set.chunk.size();
    if (!inChunk || set.chunkGeneration != p.generation) {
        // A chunk starts at the current position, not at a multiple of 64. With 100 ids, position
        // 0 asks for 64 records and position 64 for the remaining 36. After a write, a read at
        // position 10 asks for positions 10 to 73.
        const size_t n = std::min(kChunk, set.ids.size() - set.pos);
        set.chunkValid = p.store.loadRecords(&set.ids[set.pos], n, set.chunk) == KOVA_OK;
        set.chunkFirst = set.pos;
        set.chunkGeneration = p.generation;
        // A failed load looks like "no current record" to the caller. Since chunkValid is now
        // false, the next read tries the load again.
        if (!set.chunkValid)
            return -1;
    }
    // The index counts within the chunk, not within ids: position 70 in a chunk that starts at 64
    // gives 6.
    return static_cast<long>(set.pos - set.chunkFirst);
}

// One value of an occurrence, as the two GetValueByField calls hand it out.
int valueOut(const Records &data, size_t rec, const char *field, int occurrence, int index, int *type, int *subType,
             KOVA_WCHAR **param, KOVA_WCHAR **value)
{
    // Two codes end a reader's two nested loops: this one the loop over occurrences,
    // KOVA_ERR_NO_MORE_VALUES the loop over the values of one occurrence.
    const Occurrence *o = data.find(rec, field, occurrence);
    if (!o)
        return KOVA_ERR_NO_OCCURRENCE;
    // The negative test must come first, since -1 cast to unsigned would be a huge index. An index
    // equal to valueCount is the normal end of the values: with 2 values, 0 and 1 succeed and 2
    // ends the loop.
    if (index < 0 || static_cast<uint32_t>(index) >= o->valueCount)
        return KOVA_ERR_NO_MORE_VALUES;
    const Span &v = data.value(o->valueFirst + static_cast<uint32_t>(index));
    // The caller gets copies of its own, because the texts inside data go away when a chunk is
    // reloaded or the handle is released, which can happen as soon as the lock is free.
    char16_t *p = mallocText(data.text(o->param), o->param.len);
    char16_t *t = mallocText(data.text(v), v.len);
    // If one copy failed, the other is freed here (free accepts null). The outputs are set only
    // when both exist, so the caller never gets half a result.
    if (!p || !t) {
        std::free(p);
        std::free(t);
        return KOVA_ERR_FAILED;
    }
    *type = o->type;
    // Null when called for a single record, whose interface has no sub-type output.
    if (subType)
        *subType = o->subType;
    *param = p;
    *value = t;
    return KOVA_OK;
}

// Returns the record's last occurrence if it still takes values and belongs to this field,
// otherwise null. Only the last one can qualify, as new values are appended at the end of the
// record. After SetValueType for "title", asking for "location" gives null.
const Occurrence *openOccurrence(RecordObject &r, const char *field)
{
    if (!r.open || !field)
        return nullptr;
    const Records::Rec &rec = r.data.rec(0);
    if (rec.occCount == 0)
        return nullptr;
    const Occurrence &o = r.data.occ(rec.occFirst + rec.occCount - 1);
    return std::strcmp(r.data.name(o), field) == 0 ? &o : nullptr;
}

// Begins an SDK call. When enterCall reports a fault, the return leaves the calling function
// itself with the injected code, so the macro fits only functions that return int. It has to stand
// before the lock, or the simulated latency would hold up other threads. The do/while makes it a
// single statement.
#define SIM_ENTER(call)                                                                                                \
    do {                                                                                                               \
        int injected_ = 0;                                                                                             \
        if (enterCall(Call::call, injected_))                                                                          \
            return injected_;                                                                                          \
    } while (0)

} // namespace

extern "C" {

// ---- transactions -------------------------------------------------------------------------------------------------

KOVA_API int KOVA_CalSrv_BeginTransaction(_KOVA_EN_CALENDAR_TYPE type)
{
    SIM_ENTER(KOVA_CalSrv_BeginTransaction);
    if (!validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // The type is checked but not passed on, so both calendar types share one transaction state.
    return p.transactions.begin(p.store);
}

KOVA_API int KOVA_CalSrv_EndTransaction(_KOVA_EN_CALENDAR_TYPE type)
{
    SIM_ENTER(KOVA_CalSrv_EndTransaction);
    if (!validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    return p.transactions.end(p.store);
}

// ---- record sets --------------------------------------------------------------------------------------------------

KOVA_API int KOVA_CalSrv_RecordSet_Get(_KOVA_EN_CALENDAR_TYPE type, void **set)
{
    // Cleared before the fault check, so that an injected failure also leaves null and not an old
    // handle the caller might use. The other calls that hand out pointers do the same.
    if (set)
        *set = nullptr;
    SIM_ENTER(KOVA_CalSrv_RecordSet_Get);
    if (!set || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    auto obj = std::make_unique<RecordSetObject>();
    obj->type = type;
    // The ids are a snapshot. Records added later do not appear in this set, and a record deleted
    // later keeps its place and still counts in GetCount.
    if (int r = p.store.recordIds(type, obj->ids))
        return r;
    // The result is KOVA_OK but the handle stays null, so a caller has to test the handle as well
    // as the code. There is nothing to release in that case.
    if (obj->ids.empty())
        return KOVA_OK; // an empty store has no set
    *set = p.handles.add(Kind::RecordSet, std::move(obj));
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_RecordSet_GetCount(void *set, int *count)
{
    SIM_ENTER(KOVA_CalSrv_RecordSet_GetCount);
    if (!count)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *s = p.handles.get<RecordSetObject>(set, Kind::RecordSet);
    if (!s)
        return KOVA_ERR_INVALID_ARG;
    *count = static_cast<int>(s->ids.size());
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_RecordSet_MoveFirst(void *set)
{
    SIM_ENTER(KOVA_CalSrv_RecordSet_MoveFirst);
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *s = p.handles.get<RecordSetObject>(set, Kind::RecordSet);
    if (!s)
        return KOVA_ERR_INVALID_ARG;
    // A new set already stands at its first record; this rewinds one that has been read. The chunk
    // can stay as it is, since currentIndex reloads it when the position lies outside.
    s->pos = 0;
    return s->ids.empty() ? KOVA_ERR_NOT_FOUND : KOVA_OK;
}

KOVA_API int KOVA_CalSrv_RecordSet_MoveNext(void *set)
{
    SIM_ENTER(KOVA_CalSrv_RecordSet_MoveNext);
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *s = p.handles.get<RecordSetObject>(set, Kind::RecordSet);
    if (!s)
        return KOVA_ERR_INVALID_ARG;
    // With 3 ids, two moves go to positions 1 and 2. The third finds no next record and sets the
    // position to 3, past the end, where there is no current record; further moves stay there
    // until MoveFirst.
    if (s->pos + 1 < s->ids.size()) {
        ++s->pos;
        return KOVA_OK;
    }
    s->pos = s->ids.size();
    return KOVA_ERR_NOT_FOUND;
}

KOVA_API int KOVA_CalSrv_RecordSet_GetCurrentID(void *set, int *id)
{
    SIM_ENTER(KOVA_CalSrv_RecordSet_GetCurrentID);
    if (!id)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *s = p.handles.get<RecordSetObject>(set, Kind::RecordSet);
    if (!s)
        return KOVA_ERR_INVALID_ARG;
    // True after a MoveNext that ran past the end. Otherwise the id comes from the snapshot, so
    // its record may have been deleted meanwhile.
    if (s->pos >= s->ids.size())
        return KOVA_ERR_NOT_FOUND;
    *id = s->ids[s->pos];
    return KOVA_OK;
}

// Whatever cannot be answered (bad handle or arguments, no current record)
// reports "no such occurrence": readers loop over occurrences until that code.
KOVA_API int KOVA_CalSrv_RecordSet_GetValueByField(void *set, const char *field, int occurrence, int index, int *type,
                                                   int *subType, KOVA_WCHAR **param, KOVA_WCHAR **value)
{
    if (param)
        *param = nullptr;
    if (value)
        *value = nullptr;
    SIM_ENTER(KOVA_CalSrv_RecordSet_GetValueByField);
    if (!field || !type || !subType || !param || !value)
        return KOVA_ERR_NO_OCCURRENCE;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *s = p.handles.get<RecordSetObject>(set, Kind::RecordSet);
    if (!s || !p.store.isOpen())
        return KOVA_ERR_NO_OCCURRENCE;
    // This may read from the store, which is why the store must be open even though the set has
    // its ids. A negative result means either the end of the set or a failed load.
    const long rec = currentIndex(p, *s);
    if (rec < 0)
        return KOVA_ERR_NO_OCCURRENCE;
    return valueOut(s->chunk, static_cast<size_t>(rec), field, occurrence, index, type, subType, param, value);
}

KOVA_API int KOVA_CalSrv_RecordSet_Release(void *set)
{
    SIM_ENTER(KOVA_CalSrv_RecordSet_Release);
    Phone &p = phone();
    Lock lock(p.mutex);
    // Only a live record-set handle is accepted: releasing twice, or passing a record handle,
    // gives KOVA_ERR_INVALID_ARG.
    return p.handles.release(set, Kind::RecordSet) ? KOVA_OK : KOVA_ERR_INVALID_ARG;
}

// ---- records ------------------------------------------------------------------------------------------------------

KOVA_API int KOVA_CalSrv_GetRecordByID(int id, _KOVA_EN_CALENDAR_TYPE type, void **record)
{
    if (record)
        *record = nullptr;
    SIM_ENTER(KOVA_CalSrv_GetRecordByID);
    if (!record || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    auto obj = std::make_unique<RecordObject>();
    obj->type = type;
    // Loaded before the handle is made, so a failure leaves nothing to release. The object keeps
    // this copy: unlike a record set it is not reloaded after later writes.
    if (int r = p.store.loadRecord(id, type, obj->data))
        return r;
    *record = p.handles.add(Kind::Record, std::move(obj));
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_GetValueByField(void *record, const char *field, int occurrence, int index, int *type,
                                                KOVA_WCHAR **param, KOVA_WCHAR **value)
{
    if (param)
        *param = nullptr;
    if (value)
        *value = nullptr;
    SIM_ENTER(KOVA_CalSrv_Record_GetValueByField);
    if (!field || !type || !param || !value)
        return KOVA_ERR_NO_OCCURRENCE;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r)
        return KOVA_ERR_NO_OCCURRENCE;
    // A record object holds exactly one record, hence index 0. The null leaves out the sub-type.
    return valueOut(r->data, 0, field, occurrence, index, type, nullptr, param, value);
}

KOVA_API int KOVA_CalSrv_Record_GetFieldValue(void *record, const char *field, KOVA_WCHAR **value)
{
    if (value)
        *value = nullptr;
    SIM_ENTER(KOVA_CalSrv_Record_GetFieldValue);
    if (!field || !value)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r)
        return KOVA_ERR_INVALID_ARG;
    // Looks only at the first value of the first occurrence; the others are reached through
    // Record_GetValueByField.
    const Occurrence *o = r->data.find(0, field, 0);
    if (!o || o->valueCount == 0)
        return KOVA_OK; // a field without a value gives no text
    const Span &v = r->data.value(o->valueFirst);
    *value = mallocText(r->data.text(v), v.len);
    return *value ? KOVA_OK : KOVA_ERR_FAILED;
}

KOVA_API int KOVA_CalSrv_Record_CreateNew(_KOVA_EN_CALENDAR_TYPE type, void **record)
{
    if (record)
        *record = nullptr;
    SIM_ENTER(KOVA_CalSrv_Record_CreateNew);
    if (!record || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    auto obj = std::make_unique<RecordObject>();
    obj->type = type;
    // The object needs its one record from the start, because the Set calls add to it. Nothing
    // reaches the store before AddNew or Update.
    obj->data.beginRecord(0);
    *record = p.handles.add(Kind::Record, std::move(obj));
    return KOVA_OK;
}

// A field is built in three steps: SetValueType opens an occurrence, each SetFieldValue appends
// one value to it, and SetValue closes it. Calling SetFieldValue twice therefore gives two values,
// not a replacement. After SetValue the field takes further values only through another
// SetValueType, which adds a new occurrence.
KOVA_API int KOVA_CalSrv_Record_SetValueType(void *record, const char *field, int type, int subType,
                                             const KOVA_WCHAR *param)
{
    SIM_ENTER(KOVA_CalSrv_Record_SetValueType);
    if (!validFieldName(field))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r)
        return KOVA_ERR_INVALID_ARG;
    // A new occurrence closes the one still open.
    r->data.addOccurrence(field, std::strlen(field), type, subType, param, textLength(param));
    r->open = true;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_SetFieldValue(void *record, const char *field, const KOVA_WCHAR *value)
{
    SIM_ENTER(KOVA_CalSrv_Record_SetFieldValue);
    if (!field || !value)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r || !openOccurrence(*r, field))
        return KOVA_ERR_INVALID_ARG; // values go to the open occurrence of that field only
    r->data.addValue(value, textLength(value));
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_SetValue(void *record, const char *field)
{
    SIM_ENTER(KOVA_CalSrv_Record_SetValue);
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    // openOccurrence also turns down a null field, so no separate test is needed here.
    if (!r || !openOccurrence(*r, field))
        return KOVA_ERR_INVALID_ARG;
    // Only the flag changes; the values stay in the record, and later SetFieldValue calls fail
    // until an occurrence is opened again.
    r->open = false;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_AddNew(void *record, int *newId)
{
    SIM_ENTER(KOVA_CalSrv_Record_AddNew);
    if (!newId)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r)
        return KOVA_ERR_INVALID_ARG;
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // One capacity covers the whole store, whatever the record's type. The record is not in the
    // store yet, so equality already means full: at capacity 2000, the call succeeds with 1999
    // records and fails with 2000.
    if (p.store.countAll() >= p.capacity)
        return KOVA_ERR_STORE_FULL;
    int id = 0;
    // On failure neither the generation nor *newId changes. On success the handle stays open, so
    // the caller still has to release it.
    if (int rc = p.store.addRecord(r->type, r->data, 0, id))
        return rc;
    wrote(p);
    *newId = id;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_Update(void *record, int id)
{
    SIM_ENTER(KOVA_CalSrv_Record_Update);
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *r = p.handles.get<RecordObject>(record, Kind::Record);
    if (!r)
        return KOVA_ERR_INVALID_ARG;
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // Hands over all of the object's data, not just changed fields, under the type the object was
    // created with. No capacity test is needed, since a replacement adds no record.
    if (int rc = p.store.replaceRecord(id, r->type, r->data, 0))
        return rc;
    wrote(p);
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_Delete(int id, _KOVA_EN_CALENDAR_TYPE type)
{
    SIM_ENTER(KOVA_CalSrv_Record_Delete);
    if (!validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    if (int rc = p.store.deleteRecord(id, type))
        return rc;
    // Sets opened earlier still list the deleted id; the new generation keeps them from serving
    // the record out of an old chunk.
    wrote(p);
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_Record_Release(void *record)
{
    SIM_ENTER(KOVA_CalSrv_Record_Release);
    Phone &p = phone();
    Lock lock(p.mutex);
    return p.handles.release(record, Kind::Record) ? KOVA_OK : KOVA_ERR_INVALID_ARG;
}

// ---- groups -------------------------------------------------------------------------------------------------------

KOVA_API int KOVA_CalSrv_GetGroupList(_KOVA_EN_CALENDAR_TYPE type, void **groupSet)
{
    if (groupSet)
        *groupSet = nullptr;
    SIM_ENTER(KOVA_CalSrv_GetGroupList);
    if (!groupSet || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    // Tested before the store, so type 0 gives this code even while the store is closed.
    if (type == 0)
        return KOVA_ERR_NOT_FOUND; // the phone's own calendar has no groups
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    auto obj = std::make_unique<GroupSetObject>();
    obj->type = type;
    if (int r = p.store.groups(type, obj->groups))
        return r;
    // As with record sets, no groups means KOVA_OK with a null handle.
    if (obj->groups.empty())
        return KOVA_OK;
    *groupSet = p.handles.add(Kind::GroupSet, std::move(obj));
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_GroupSet_Release(void *groupSet)
{
    SIM_ENTER(KOVA_CalSrv_GroupSet_Release);
    Phone &p = phone();
    Lock lock(p.mutex);
    return p.handles.release(groupSet, Kind::GroupSet) ? KOVA_OK : KOVA_ERR_INVALID_ARG;
}

KOVA_API int KOVA_CalSrv_GetAddrInGroupByID(void *groupSet, int groupId, int *count, int **ids)
{
    if (ids)
        *ids = nullptr;
    SIM_ENTER(KOVA_CalSrv_GetAddrInGroupByID);
    if (!count || !ids)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto *g = p.handles.get<GroupSetObject>(groupSet, Kind::GroupSet);
    if (!g)
        return KOVA_ERR_INVALID_ARG;
    // The ids handed out belong to the group set: the caller must not free them and may read them
    // only until the set is released or the phone is opened or closed. An unknown group fails and
    // leaves *count as it was, while a group without members gives KOVA_OK, a count of 0 and null.
    auto it = g->groups.find(groupId);
    if (it == g->groups.end())
        return KOVA_ERR_NOT_FOUND;
    *count = static_cast<int>(it->second.size());
    *ids = it->second.empty() ? nullptr : it->second.data();
    return KOVA_OK;
}

// ---- profile, capacity, accounts, coding ------------------------------------------------------------------------

KOVA_API int KOVA_CalSrv_GetProfile(_KOVA_EN_CALENDAR_TYPE type, KOVA_CAL_FIELD_PROFILE **entries, int *count)
{
    if (entries)
        *entries = nullptr;
    if (count)
        *count = 0;
    SIM_ENTER(KOVA_CalSrv_GetProfile);
    if (!entries || !count || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    auto obj = std::make_unique<ProfileObject>();
    obj->type = type;
    obj->entries = fieldProfile();
    // Taken before obj is moved away. Moving the unique_ptr does not move the vector's array, so
    // the address stays right, and it is also the key under which the profile is registered.
    KOVA_CAL_FIELD_PROFILE *array = obj->entries.data();
    const int n = static_cast<int>(obj->entries.size());
    p.handles.add(Kind::Profile, std::move(obj));
    *entries = array;
    *count = n;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_ProfileRelease(_KOVA_EN_CALENDAR_TYPE type, KOVA_CAL_FIELD_PROFILE **entries)
{
    SIM_ENTER(KOVA_CalSrv_ProfileRelease);
    if (!entries || !*entries)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    // The array address serves as the handle, so the caller must pass the pointer it got, not one
    // advanced into the array. The type must be the one the profile was asked for.
    auto *obj = p.handles.get<ProfileObject>(*entries, Kind::Profile);
    if (!obj || obj->type != type)
        return KOVA_ERR_INVALID_ARG;
    // This frees the array, so the caller's pointer is set to null afterwards and a second release
    // fails at the argument test above.
    p.handles.release(*entries, Kind::Profile);
    *entries = nullptr;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_GetCapacity(_KOVA_EN_CALENDAR_TYPE type, int *capacity, int *secondCount)
{
    SIM_ENTER(KOVA_CalSrv_GetCapacity);
    if (!capacity || !secondCount || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    // The type only had to be valid: both calendars report the same two figures.
    Phone &p = phone();
    Lock lock(p.mutex);
    *capacity = p.capacity;
    *secondCount = p.secondCount;
    return KOVA_OK;
}

KOVA_API int KOVA_CalSrv_GetAccount(int reserved, KOVA_WCHAR **accounts)
{
    if (accounts)
        *accounts = nullptr;
    SIM_ENTER(KOVA_CalSrv_GetAccount);
    if (!accounts || reserved != 0)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    // No account text at all is an error of its own; a text that is merely empty goes on to the
    // copy below.
    if (!p.hasAccounts)
        return KOVA_ERR_NOT_FOUND;
    *accounts = mallocText(p.accounts.data(), p.accounts.size());
    return *accounts ? KOVA_OK : KOVA_ERR_FAILED;
}

KOVA_API int KOVA_CalSrv_ContentCodingJudge(const KOVA_WCHAR *text, int length, int notProductType1, int encodeAll,
                                            short *encodedLength)
{
    SIM_ENTER(KOVA_CalSrv_ContentCodingJudge);
    // A null text is allowed only with length 0 and then counts as empty; null with -1 is turned
    // down.
    if (!encodedLength || (!text && length != 0))
        return KOVA_ERR_INVALID_ARG;
    // Never read past the terminating NUL, whatever length claims.
    size_t n = 0;
    if (text) {
        // A negative length means "up to the NUL". For a text of 4 characters, length 10 or -1
        // gives 4 and length 2 gives 2.
        const size_t limit = length < 0 ? SIZE_MAX : static_cast<size_t>(length);
        while (n < limit && text[n])
            ++n;
    }
    *encodedLength = storedLength(text, n, notProductType1 != 0, encodeAll != 0);
    return KOVA_OK;
}

// ---- device -------------------------------------------------------------------------------------------------------

KOVA_API int KOVA_DevSrv_GetDevStatus(int *status)
{
    SIM_ENTER(KOVA_DevSrv_GetDevStatus);
    if (!status)
        return KOVA_ERR_INVALID_ARG;
    *status = g_devStatus.load();
    return KOVA_OK;
}

KOVA_API int KOVA_DevSrv_GetProductType(int *productType)
{
    SIM_ENTER(KOVA_DevSrv_GetProductType);
    if (!productType)
        return KOVA_ERR_INVALID_ARG;
    *productType = g_productType.load();
    return KOVA_OK;
}

// Asks the phone to refresh its summary; non-zero means the request was taken.
KOVA_API int KOVA_Get_SUMMARY(int what)
{
    SIM_ENTER(KOVA_Get_SUMMARY);
    (void)what;
    return 1;
}

KOVA_API int KOVA_DevSrv_RegisterDevInitEventCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_DevSrv_RegisterDevInitEventCallback);
    // Makes sure the phone exists before registerCallback touches the event thread. Statics are
    // destroyed in reverse order of construction, so the thread is joined while the phone is still
    // there for a running callback.
    phone();
    return registerCallback(CallbackList::DevInit, cb);
}

KOVA_API int KOVA_DevSrv_UnRegisterDevInitEventCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_DevSrv_UnRegisterDevInitEventCallback);
    // Called without the phone's lock on purpose: it may wait for a running callback, and that
    // callback may itself need the lock for an SDK call.
    return unregisterCallback(CallbackList::DevInit, cb);
}

KOVA_API int KOVA_DevSrv_RegisterDevMgrCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_DevSrv_RegisterDevMgrCallback);
    phone();
    return registerCallback(CallbackList::DevMgr, cb);
}

KOVA_API int KOVA_DevSrv_UnRegisterDevMgrCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_DevSrv_UnRegisterDevMgrCallback);
    return unregisterCallback(CallbackList::DevMgr, cb);
}

KOVA_API int KOVA_CalSrv_RegisterCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_CalSrv_RegisterCallback);
    phone();
    return registerCallback(CallbackList::CalSrv, cb);
}

KOVA_API int KOVA_CalSrv_UnRegisterCallback(KOVA_EVENT_CALLBACK cb)
{
    SIM_ENTER(KOVA_CalSrv_UnRegisterCallback);
    return unregisterCallback(CallbackList::CalSrv, cb);
}

// ---- control interface --------------------------------------------------------------------------------------------

KOVA_API int SimPhone_Open(const char *storePath)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // Everything tied to the previous store goes before the new one is opened, so it is gone even
    // if opening fails. The account text, device status, product type and registered callbacks are
    // kept.
    p.handles.clear();
    p.transactions.reset();
    resetCallCounts();
    clearFaults();
    ++p.generation;
    p.capacity = kDefaultCapacity;
    p.secondCount = 0;
    const int r = p.store.open(storePath);
    // A store that opens with 2000 records or more would otherwise refuse every new one.
    if (r == KOVA_OK)
        growCapacityIfFull(p);
    return r;
}

KOVA_API void SimPhone_Close(void)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // Destroys the objects behind handles that clients still hold. Later calls with those handles
    // fail as unknown, but profile arrays and group id arrays obtained earlier must not be read
    // any more.
    p.handles.clear();
    p.transactions.reset();
    ++p.generation;
    p.store.close();
}

KOVA_API int SimPhone_SeedSample(int count, unsigned seed)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // Without an account text the sample is built with an empty list of names.
    const std::vector<std::u16string> names = p.hasAccounts ? accountNames(p.accounts) : std::vector<std::u16string>();
    const int r = seedSample(p.store, names, count, seed);
    // Done whatever seedSample returned, so that record sets also reload if it stopped after
    // writing some of the records.
    wrote(p);
    // Seeding is not held to the capacity, so it is adjusted afterwards: 3000 records at capacity
    // 2000 raise it to 4000.
    growCapacityIfFull(p);
    return r;
}

KOVA_API void SimPhone_SetConnected(int connected)
{
    phone();
    // Stored before the event is raised, so a callback that asks for the status sees the new
    // value.
    g_devStatus.store(connected ? KOVA_DEV_STATUS_READY : 0);
    raiseEvent(connected ? KOVA_EVENT_DEV_DEVICE_INIT_FINISH : KOVA_EVENT_DEV_DEVICE_DISCONNECTED);
}

KOVA_API void SimPhone_SetDevStatus(int status)
{
    // Changes the status silently; only SimPhone_SetConnected raises an event along with it.
    g_devStatus.store(status);
}

KOVA_API void SimPhone_RaiseEvent(int event)
{
    phone();
    raiseEvent(event);
}

KOVA_API void SimPhone_WaitEventsDelivered(void)
{
    // Must not hold the phone's lock, because a callback still to be delivered may need it to
    // finish.
    waitEventsDelivered();
}

KOVA_API void SimPhone_SetAccounts(const KOVA_WCHAR *text)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // Null means "no accounts", which GetAccount reports as not found. The stored text is emptied
    // as well, with u"" standing in because assign must not be given a null pointer.
    p.hasAccounts = text != nullptr;
    p.accounts.assign(text ? text : u"", textLength(text));
}

KOVA_API void SimPhone_SetProductType(int productType)
{
    g_productType.store(productType);
}

KOVA_API void SimPhone_SetCapacity(int capacity, int secondCount)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // Taken as given, even below the current number of records; AddNew then reports a full store,
    // and with 0 it does so at once. Opening a store sets both figures back.
    p.capacity = capacity;
    p.secondCount = secondCount;
}

KOVA_API void SimPhone_FailCall(const char *callName, int skip, int result)
{
    // The control functions do not go through SIM_ENTER, so they are not counted as calls and
    // injected faults do not hit them.
    failCall(callName, skip, result);
}
KOVA_API void SimPhone_ClearFaults(void)
{
    clearFaults();
}
KOVA_API void SimPhone_SetLatencyMicros(int perCall)
{
    setLatencyMicros(perCall);
}
KOVA_API int SimPhone_CallCount(const char *callName)
{
    return callCount(callName);
}
KOVA_API void SimPhone_ResetCallCounts(void)
{
    resetCallCounts();
}

KOVA_API int SimPhone_OpenHandles(void)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // Counts handles of all kinds, profiles included, so a client that has released everything
    // should see 0.
    return static_cast<int>(p.handles.size());
}

KOVA_API int SimPhone_RecordCount(void)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    // -1 tells a closed store from an open one without records, which gives 0.
    return p.store.isOpen() ? p.store.countAll() : -1;
}

KOVA_API int SimPhone_TransactionDepth(void)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    return p.transactions.total();
}

KOVA_API int SimPhone_CreateRecord(int *newId)
{
    if (!newId)
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // Stores a record of type 0 without any fields, to be filled through SimPhone_AddFieldValues.
    // There is no capacity test as in AddNew, so this works on a full store too.
    Records empty;
    empty.beginRecord(0);
    int id = 0;
    if (int r = p.store.addRecord(0, empty, 0, id))
        return r;
    wrote(p);
    *newId = id;
    return KOVA_OK;
}

KOVA_API int SimPhone_AddFieldValues(int id, const char *field, int type, int subType, const KOVA_WCHAR *param,
                                     const KOVA_WCHAR *valuesSeparatedBy0x1F)
{
    if (!validFieldName(field))
        return KOVA_ERR_INVALID_ARG;
    std::vector<std::u16string> values;
    if (valuesSeparatedBy0x1F) {
        // Starting with one value means that n separators give n + 1 values: "a", 0x1F, "b" gives
        // two, "a", 0x1F gives "a" and an empty one, and an empty text gives a single empty value.
        // A null text gives no values.
        values.emplace_back();
        for (const KOVA_WCHAR *c = valuesSeparatedBy0x1F; *c; ++c) {
            if (*c == 0x1F)
                values.emplace_back();
            else
                values.back().push_back(*c);
        }
    }
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // Goes straight to the store. Open record sets show the new values after wrote, while record
    // handles loaded before keep their old copy.
    if (int r = p.store.appendOccurrence(id, field, type, subType, param, values))
        return r;
    wrote(p);
    return KOVA_OK;
}

KOVA_API int SimPhone_AddGroup(int type, const char *name, int *groupId)
{
    // The two type tests together leave only type 1, matching GetGroupList, which finds no groups
    // for type 0.
    if (!groupId || !name || type == 0 || !validType(type))
        return KOVA_ERR_INVALID_ARG;
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    if (int r = p.store.addGroup(type, name, *groupId))
        return r;
    wrote(p);
    return KOVA_OK;
}

KOVA_API int SimPhone_AddGroupMember(int groupId, int recordId)
{
    Phone &p = phone();
    Lock lock(p.mutex);
    if (!p.store.isOpen())
        return KOVA_ERR_NOT_CONNECTED;
    // Group sets already handed out hold their own copy of the members, so a client sees the new
    // one only after another GetGroupList.
    if (int r = p.store.addGroupMember(groupId, recordId))
        return r;
    wrote(p);
    return KOVA_OK;
}

} // extern "C"
