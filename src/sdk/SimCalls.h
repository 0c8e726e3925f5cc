// Call table of the simulated phone: every SDK entry point has an id, a call
// counter, optional injected faults and (calendar calls only) a link latency.
#ifndef SIM_CALLS_H
#define SIM_CALLS_H

#include <cstddef>

namespace sim {

// One list feeds both the enum below and the name table in SimCalls.cpp, so an entry's position is
// at once its enum value, its index in the names and its counter. KOVA_CalSrv_BeginTransaction is
// 0, and KOVA_DevSrv_GetDevStatus, after thirty calendar calls, is 30. Adding a line here extends
// all three. The backslash must stay on every line but the last, and the KOVA_CalSrv_ prefix
// decides whether the link latency applies.
#define SIM_CALL_LIST(X)                                                                                               \
    X(KOVA_CalSrv_BeginTransaction)                                                                                    \
    X(KOVA_CalSrv_EndTransaction)                                                                                      \
    X(KOVA_CalSrv_RecordSet_Get)                                                                                       \
    X(KOVA_CalSrv_RecordSet_GetCount)                                                                                  \
    X(KOVA_CalSrv_RecordSet_MoveFirst)                                                                                 \
    X(KOVA_CalSrv_RecordSet_MoveNext)                                                                                  \
    X(KOVA_CalSrv_RecordSet_GetCurrentID)                                                                              \
    X(KOVA_CalSrv_RecordSet_GetValueByField)                                                                           \
    X(KOVA_CalSrv_RecordSet_Release)                                                                                   \
    X(KOVA_CalSrv_GetRecordByID)                                                                                       \
    X(KOVA_CalSrv_Record_GetValueByField)                                                                              \
    X(KOVA_CalSrv_Record_GetFieldValue)                                                                                \
    X(KOVA_CalSrv_Record_CreateNew)                                                                                    \
    X(KOVA_CalSrv_Record_SetValueType)                                                                                 \
    X(KOVA_CalSrv_Record_SetFieldValue)                                                                                \
    X(KOVA_CalSrv_Record_SetValue)                                                                                     \
    X(KOVA_CalSrv_Record_AddNew)                                                                                       \
    X(KOVA_CalSrv_Record_Update)                                                                                       \
    X(KOVA_CalSrv_Record_Delete)                                                                                       \
    X(KOVA_CalSrv_Record_Release)                                                                                      \
    X(KOVA_CalSrv_GetGroupList)                                                                                        \
    X(KOVA_CalSrv_GroupSet_Release)                                                                                    \
    X(KOVA_CalSrv_GetAddrInGroupByID)                                                                                  \
    X(KOVA_CalSrv_GetProfile)                                                                                          \
    X(KOVA_CalSrv_ProfileRelease)                                                                                      \
    X(KOVA_CalSrv_GetCapacity)                                                                                         \
    X(KOVA_CalSrv_GetAccount)                                                                                          \
    X(KOVA_CalSrv_ContentCodingJudge)                                                                                  \
    X(KOVA_CalSrv_RegisterCallback)                                                                                    \
    X(KOVA_CalSrv_UnRegisterCallback)                                                                                  \
    X(KOVA_DevSrv_GetDevStatus)                                                                                        \
    X(KOVA_DevSrv_GetProductType)                                                                                      \
    X(KOVA_Get_SUMMARY)                                                                                                \
    X(KOVA_DevSrv_RegisterDevInitEventCallback)                                                                        \
    X(KOVA_DevSrv_UnRegisterDevInitEventCallback)                                                                      \
    X(KOVA_DevSrv_RegisterDevMgrCallback)                                                                              \
    X(KOVA_DevSrv_UnRegisterDevMgrCallback)

// Values run from 0 without gaps, since no entry is given a number. Count comes last and so equals
// the number of calls; the arrays in SimCalls.cpp are sized by it. It must not be passed to
// enterCall, which would index past their end.
enum class Call {
#define SIM_CALL_ENUM(name) name,
    SIM_CALL_LIST(SIM_CALL_ENUM)
#undef SIM_CALL_ENUM
        Count
};

// Counts the call, applies the link latency to calendar calls and fires an
// armed fault. Returns true when a fault fired; result then holds what the
// call must return without doing anything else.
bool enterCall(Call call, int &result);

// -1 when the name is no SDK call.
int callIndex(const char *name);
// Calls made since the start or the last reset, faulted ones included; -1 for an unknown or null
// name, so 0 means a known call that was not made.
int callCount(const char *name);
// Counters are cleared one by one, not as a single step, so calls running on other threads may
// already count again before it returns. Armed faults and the latency stay.
void resetCallCounts();

// Arms one failure: the named call goes through skip times, then returns result once and works
// again. With just this fault armed and skip 2, the third call fails. A negative skip counts as 0.
// Faults add up rather than replace each other, so two failures in a row take two calls with skip
// 0. An unknown or null name arms nothing and prints a line to stderr.
void failCall(const char *name, int skip, int result);
// Drops the faults of all calls, including those still counting down; counters and latency stay.
void clearFaults();

// Microseconds that each calendar call sleeps on the calling thread; zero or a negative value
// turns the delay off.
void setLatencyMicros(int perCall);

} // namespace sim

#endif
