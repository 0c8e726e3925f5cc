/*
 * Keeps the counters, the injected faults and the delay that enterCall applies when an SDK entry
 * point runs. enterCall counts first, then sleeps, then looks for a fault, so a call made to fail
 * is still counted and delayed. Counters are addressed by enum value, while the functions that
 * take a name look it up with callIndex. A mutex guards the fault list, and an atomic flag beside
 * it tells whether the list holds anything.
 */
#include "SimCalls.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {
namespace {

constexpr int kCallCount = static_cast<int>(Call::Count);

const char *const kCallNames[kCallCount] = {
#define SIM_CALL_NAME(name) #name,
    SIM_CALL_LIST(SIM_CALL_NAME)
#undef SIM_CALL_NAME
};

bool isCalendarCall(Call call)
{
    // 12 is the length of the prefix; the device calls and KOVA_Get_SUMMARY do not match it and
    // get no latency.
    return std::strncmp(kCallNames[static_cast<int>(call)], "KOVA_CalSrv_", 12) == 0;
}

struct Fault
{
    int call;
    int skip; // successful calls still to let through
    int result;
};

// Counters and the armed flag are atomics so that the common path (no fault
// armed) takes no lock.
std::atomic<int> g_counts[kCallCount];
std::atomic<bool> g_faultsArmed{false};
std::atomic<int> g_latencyMicros{0};
std::mutex g_faultMutex;
std::vector<Fault> g_faults;

bool fireFault(int call, int &result)
{
    std::lock_guard<std::mutex> lock(g_faultMutex);
    bool fired = false;
    // The first entry for this call with skip 0 fires and is removed. Other entries count down
    // only on calls where nothing fired: with skip 0 and skip 2 armed, call 1 takes the first,
    // calls 2 and 3 bring the second to 0, and call 4 takes it.
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        if (it->call == call && it->skip == 0) {
            result = it->result;
            g_faults.erase(it);
            fired = true;
            break;
        }
    }
    if (!fired) {
        for (Fault &f : g_faults) {
            if (f.call == call && f.skip > 0)
                --f.skip;
        }
    }
    // Stored under the lock so that it matches the list; once the last fault is gone, calls skip
    // the mutex again.
    g_faultsArmed.store(!g_faults.empty(), std::memory_order_release);
    return fired;
}

} // namespace

bool enterCall(Call call, int &result)
{
    const int idx = static_cast<int>(call);
    g_counts[idx].fetch_add(1, std::memory_order_relaxed);
    const int latency = g_latencyMicros.load(std::memory_order_relaxed);
    if (latency > 0 && isCalendarCall(call))
        std::this_thread::sleep_for(std::chrono::microseconds(latency));
    if (!g_faultsArmed.load(std::memory_order_acquire))
        return false;
    return fireFault(idx, result);
}

int callIndex(const char *name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kCallCount; ++i) {
        if (std::strcmp(kCallNames[i], name) == 0)
            return i;
    }
    return -1;
}

int callCount(const char *name)
{
    const int idx = callIndex(name);
    return idx < 0 ? -1 : g_counts[idx].load(std::memory_order_relaxed);
}

void resetCallCounts()
{
    for (auto &c : g_counts)
        c.store(0, std::memory_order_relaxed);
}

void failCall(const char *name, int skip, int result)
{
    const int idx = callIndex(name);
    if (idx < 0) {
        // A misspelt name would silently arm nothing; say so.
        std::fprintf(stderr, "SimPhone_FailCall: no SDK call named \"%s\"\n", name ? name : "(null)");
        return;
    }
    std::lock_guard<std::mutex> lock(g_faultMutex);
    g_faults.push_back(Fault{idx, skip < 0 ? 0 : skip, result});
    g_faultsArmed.store(true, std::memory_order_release);
}

void clearFaults()
{
    std::lock_guard<std::mutex> lock(g_faultMutex);
    g_faults.clear();
    g_faultsArmed.store(false, std::memory_order_release);
}

void setLatencyMicros(int perCall)
{
    g_latencyMicros.store(perCall > 0 ? perCall : 0, std::memory_order_relaxed);
}

} // namespace sim
