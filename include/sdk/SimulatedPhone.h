/* Control interface of the simulated phone behind KovaSdk.h: used by the host
 * application, the tests and the benchmarks to open a store, plug the phone in
 * and out, and inject faults. */
#ifndef SIMULATED_PHONE_H
#define SIMULATED_PHONE_H

#include "KovaSdk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Open or create the store; ":memory:" for a throw-away phone; 0 on success.
 * Opening closes the previous store (committing it), drops every handle, and
 * resets call counts, faults and the capacity. Calls that need the store fail
 * with KOVA_ERR_NOT_CONNECTED while none is open. */
KOVA_API int SimPhone_Open(const char *storePath);
KOVA_API void SimPhone_Close(void);
/* Fill with count realistic generated entries; deterministic per seed; 0 on success. */
KOVA_API int SimPhone_SeedSample(int count, unsigned seed);
/* Plug in (status becomes 3, event 6014) or pull out (status 0, event 6016); events come from the simulator's
 * thread. Event 6014 goes to the device-init callbacks, 6016 and 6630 to the device-manager callbacks, any other
 * event to the calendar-service callbacks: a client that registered one function with all three services sees
 * each event once. */
KOVA_API void SimPhone_SetConnected(int connected);
/* What GetDevStatus reports, without an event. */
KOVA_API void SimPhone_SetDevStatus(int status);
/* Raise an event on the simulator's thread without changing any state. */
KOVA_API void SimPhone_RaiseEvent(int event);
/* Blocks until every event raised so far has been delivered to the callbacks. */
KOVA_API void SimPhone_WaitEventsDelivered(void);
/* What GetAccount hands out; null: the call fails. */
KOVA_API void SimPhone_SetAccounts(const KOVA_WCHAR *text);
/* What GetProductType reports (default 2). */
KOVA_API void SimPhone_SetProductType(int productType);
/* What GetCapacity reports (default 2000, second count 0); AddNew returns KOVA_ERR_STORE_FULL once the store holds
 * that many records. Open and SeedSample raise it to the record count + 1000 when the store has reached it. */
KOVA_API void SimPhone_SetCapacity(int capacity, int secondCount);
/* The call named (e.g. "KOVA_CalSrv_Record_AddNew") returns result once, after skip successful calls; the failing
 * call does nothing else (handle out-pointers are set to null). Several faults for one call fire in turn. */
KOVA_API void SimPhone_FailCall(const char *callName, int skip, int result);
KOVA_API void SimPhone_ClearFaults(void);
/* Simulated link latency on every calendar call. */
KOVA_API void SimPhone_SetLatencyMicros(int perCall);
/* How often a call was made since Open (or since SimPhone_ResetCallCounts); -1 for a name that is no SDK call. */
KOVA_API int SimPhone_CallCount(const char *callName);
KOVA_API void SimPhone_ResetCallCounts(void);
/* Record sets, records, group sets and profiles handed out and not released. */
KOVA_API int SimPhone_OpenHandles(void);
/* Number of records in the store, or -1 when no store is open. */
KOVA_API int SimPhone_RecordCount(void);
/* Nesting depth of the transaction currently open, summed over the threads inside one (0 when none). */
KOVA_API int SimPhone_TransactionDepth(void);

/* Direct store access for tests and seeding: add one occurrence of a field to a
 * stored record (values separated by the unit separator 0x1F; a null text adds
 * an occurrence without values, "" one empty value), or create an empty record
 * (type 0, whatever the capacity). 0 on success. */
KOVA_API int SimPhone_CreateRecord(int *newId);
KOVA_API int SimPhone_AddFieldValues(int id, const char *field, int type, int subType, const KOVA_WCHAR *param,
                                     const KOVA_WCHAR *valuesSeparatedBy0x1F);

/* Groups exist for calendar types other than 0 only: add a group of a type,
 * and put a stored record of that type into it. 0 on success. */
KOVA_API int SimPhone_AddGroup(int type, const char *name, int *groupId);
KOVA_API int SimPhone_AddGroupMember(int groupId, int recordId);

#ifdef __cplusplus
}
#endif
#endif
