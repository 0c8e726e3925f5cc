// Registry of the handles the phone hands out. A handle is an opaque token
// (odd, never reused), so a stale, foreign or garbage pointer is simply not
// found: the call fails instead of touching freed memory. Profiles are the
// exception: the caller reads the entry array, so its address is the key.
// Not thread-safe by itself: the caller holds the phone's lock.
#ifndef SIM_HANDLES_H
#define SIM_HANDLES_H

#include "KovaSdk.h"
#include "SimRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

enum class Kind { RecordSet, Record, GroupSet, Profile };

struct HandleObject
{
    virtual ~HandleObject() = default;
};

struct RecordSetObject : HandleObject
{
    int type = 0;
    std::vector<int> ids; // snapshot taken by RecordSet_Get
    size_t pos = 0;       // ids.size() once past the end
    // Records [chunkFirst, chunkFirst + chunk.size()) of ids, loaded together.
    size_t chunkFirst = 0;
    Records chunk;
    bool chunkValid = false;
    uint64_t chunkGeneration = 0; // store writes since make the chunk stale
};

struct RecordObject : HandleObject
{
    int type = 0;
    Records data;      // exactly one record
    bool open = false; // the last occurrence still takes values
};

struct GroupSetObject : HandleObject
{
    int type = 0;
    std::map<int, std::vector<int>> groups;
};

struct ProfileObject : HandleObject
{
    int type = 0;
    std::vector<KOVA_CAL_FIELD_PROFILE> entries;
};

class Handles
{
public:
    void *add(Kind kind, std::unique_ptr<HandleObject> object);
    // The object behind a handle of that kind, or null.
    HandleObject *find(const void *handle, Kind kind);
    template <class T> T *get(const void *handle, Kind kind) { return static_cast<T *>(find(handle, kind)); }
    bool release(const void *handle, Kind kind);
    size_t size() const { return m_entries.size(); }
    void clear();

private:
    struct Entry
    {
        Kind kind;
        std::unique_ptr<HandleObject> object;
    };
    std::unordered_map<uintptr_t, Entry> m_entries;
    uintptr_t m_nextToken = 0x5100001; // odd: never the address of an object
    // One-entry cache: the reader calls many times in a row on one set.
    uintptr_t m_lastKey = 0;
    Entry *m_lastEntry = nullptr;
};

} // namespace sim

#endif
