/*
 * Maps handles to the objects they stand for. add chooses the key and takes ownership, find
 * resolves a key through a one-entry cache, and release and clear destroy the objects. Each change
 * to the map also resets the cache, whose pointer leads into the map.
 */
#include "SimHandles.h"

namespace sim {

void *Handles::add(Kind kind, std::unique_ptr<HandleObject> object)
{
    uintptr_t key;
    if (kind == Kind::Profile) {
        key = reinterpret_cast<uintptr_t>(static_cast<ProfileObject *>(object.get())->entries.data());
    } else {
        key = m_nextToken;
        // Steps of 2 from an odd start keep tokens odd: 0x5100001, then 0x5100003.
        m_nextToken += 2;
    }
    m_entries[key] = Entry{kind, std::move(object)};
    m_lastKey = 0;
    m_lastEntry = nullptr;
    return reinterpret_cast<void *>(key);
}

HandleObject *Handles::find(const void *handle, Kind kind)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(handle);
    if (!key)
        return nullptr;
    Entry *e = nullptr;
    if (key == m_lastKey) {
        e = m_lastEntry;
    } else {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        e = &it->second;
        m_lastKey = key;
        m_lastEntry = e;
    }
    return e->kind == kind ? e->object.get() : nullptr;
}

bool Handles::release(const void *handle, Kind kind)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(handle);
    auto it = m_entries.find(key);
    if (it == m_entries.end() || it->second.kind != kind)
        return false;
    m_entries.erase(it);
    m_lastKey = 0;
    m_lastEntry = nullptr;
    return true;
}

void Handles::clear()
{
    m_entries.clear();
    m_lastKey = 0;
    m_lastEntry = nullptr;
}

} // namespace sim
