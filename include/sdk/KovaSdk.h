/* Device SDK: the C interface through which the page reaches the phone. */
#ifndef KOVA_SDK_H
#define KOVA_SDK_H

#if defined(_WIN32)
#  define KOVA_API __declspec(dllimport)
#else
#  define KOVA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
/* C++ has char16_t built in, while C gets it from uchar.h. Text is therefore in 16-bit units on
   every platform, unlike wchar_t, which has 32 bits on Linux. */
typedef char16_t KOVA_WCHAR;
extern "C" {
#else
#include <uchar.h>
typedef char16_t KOVA_WCHAR;
#endif

/* A plain int to the compiler: an id and a type passed in the wrong order still compile, and the
   functions below differ in which comes first. */
typedef int _KOVA_EN_CALENDAR_TYPE; /* an int enumeration; the system uses 0 */
/* No user pointer is given at registration, so a receiver must find its object through static or
   global state. The simulated phone calls it on its own thread. */
typedef int (*KOVA_EVENT_CALLBACK)(int event, void *data);

/* Device events */
#define KOVA_EVENT_DEV_DEVICE_INIT_FINISH 6014
#define KOVA_EVENT_DEV_DEVICE_DISCONNECTED 6016
#define KOVA_EVENT_DEVICE_ADB_SOCKET_RETCON 6630

/* Device status reported by KOVA_DevSrv_GetDevStatus when the phone is ready */
#define KOVA_DEV_STATUS_READY 3

/* Result codes */
#define KOVA_OK 0
/* Success is zero, so a result must be compared with KOVA_OK and not used as a truth value. */
#define KOVA_ERR_FAILED 1
#define KOVA_ERR_INVALID_ARG 2
#define KOVA_ERR_NO_OCCURRENCE 3
#define KOVA_ERR_NO_MORE_VALUES 4
#define KOVA_ERR_NOT_FOUND 5
#define KOVA_ERR_NOT_CONNECTED 6
#define KOVA_ERR_STORE 7
/* With a capacity of 2000 and 2000 records stored, the simulated phone answers the next AddNew
   with this code. */
#define KOVA_ERR_STORE_FULL 20

/* The order and types of the members are a binary contract with the library; the two flag bytes
   are followed by padding before number1. */
typedef struct _KOVA_CAL_FIELD_PROFILE {
    const char *name;
    int maxLength;
    const char *text4;
    const char *text3;
    const char *text1;
    const char *text2;
    unsigned char flag1;
    unsigned char flag2;
    int number1;
    int number2;
    int number3;
    int number4;
} KOVA_CAL_FIELD_PROFILE;

KOVA_API int KOVA_CalSrv_BeginTransaction(_KOVA_EN_CALENDAR_TYPE type);
KOVA_API int KOVA_CalSrv_EndTransaction(_KOVA_EN_CALENDAR_TYPE type);
/* The set is an opaque handle that stays open until KOVA_CalSrv_RecordSet_Release. */
KOVA_API int KOVA_CalSrv_RecordSet_Get(_KOVA_EN_CALENDAR_TYPE type, void **set);
KOVA_API int KOVA_CalSrv_RecordSet_GetCount(void *set, int *count);
KOVA_API int KOVA_CalSrv_RecordSet_MoveFirst(void *set);
KOVA_API int KOVA_CalSrv_RecordSet_MoveNext(void *set);
KOVA_API int KOVA_CalSrv_RecordSet_GetCurrentID(void *set, int *id);
/* A field can occur several times in a record and each occurrence can hold several values, so a
   value is addressed by field, occurrence and index. */
KOVA_API int KOVA_CalSrv_RecordSet_GetValueByField(void *set, const char *field, int occurrence, int index,
                                                   int *type, int *subType, KOVA_WCHAR **param,
                                                   KOVA_WCHAR **value);
KOVA_API int KOVA_CalSrv_RecordSet_Release(void *set);
KOVA_API int KOVA_CalSrv_GetRecordByID(int id, _KOVA_EN_CALENDAR_TYPE type, void **record);
KOVA_API int KOVA_CalSrv_Record_GetValueByField(void *record, const char *field, int occurrence, int index,
                                                int *type, KOVA_WCHAR **param, KOVA_WCHAR **value);
KOVA_API int KOVA_CalSrv_Record_GetFieldValue(void *record, const char *field, KOVA_WCHAR **value);
/* The new record is a handle to fill; AddNew stores it and reports its id. The handle still needs
   KOVA_CalSrv_Record_Release afterwards. */
KOVA_API int KOVA_CalSrv_Record_CreateNew(_KOVA_EN_CALENDAR_TYPE type, void **record);
KOVA_API int KOVA_CalSrv_Record_SetValueType(void *record, const char *field, int type, int subType,
                                             const KOVA_WCHAR *param);
KOVA_API int KOVA_CalSrv_Record_SetFieldValue(void *record, const char *field, const KOVA_WCHAR *value);
KOVA_API int KOVA_CalSrv_Record_SetValue(void *record, const char *field);
KOVA_API int KOVA_CalSrv_Record_AddNew(void *record, int *newId);
KOVA_API int KOVA_CalSrv_Record_Update(void *record, int id);
KOVA_API int KOVA_CalSrv_Record_Delete(int id, _KOVA_EN_CALENDAR_TYPE type);
KOVA_API int KOVA_CalSrv_Record_Release(void *record);
KOVA_API int KOVA_CalSrv_GetGroupList(_KOVA_EN_CALENDAR_TYPE type, void **groupSet);
/* Ends the life of the id arrays obtained from this set as well, so copy them before the call. */
KOVA_API int KOVA_CalSrv_GroupSet_Release(void *groupSet);
/* ids stay owned by the group set */
KOVA_API int KOVA_CalSrv_GetAddrInGroupByID(void *groupSet, int groupId, int *count, int **ids);
KOVA_API int KOVA_CalSrv_GetProfile(_KOVA_EN_CALENDAR_TYPE type, KOVA_CAL_FIELD_PROFILE **entries, int *count);
KOVA_API int KOVA_CalSrv_ProfileRelease(_KOVA_EN_CALENDAR_TYPE type, KOVA_CAL_FIELD_PROFILE **entries);
KOVA_API int KOVA_CalSrv_GetCapacity(_KOVA_EN_CALENDAR_TYPE type, int *capacity, int *secondCount);
KOVA_API int KOVA_CalSrv_GetAccount(int reserved, KOVA_WCHAR **accounts);
KOVA_API int KOVA_CalSrv_ContentCodingJudge(const KOVA_WCHAR *text, int length, int notProductType1,
                                            int encodeAll, short *encodedLength);
/* The return value only tells whether the question was answered; the phone is ready when the call
   succeeds and status holds KOVA_DEV_STATUS_READY. */
KOVA_API int KOVA_DevSrv_GetDevStatus(int *status);
KOVA_API int KOVA_DevSrv_GetProductType(int *productType);
KOVA_API int KOVA_Get_SUMMARY(int what);
/* The three services keep separate callback registrations, so a client that wants all events
   registers with each and unregisters from each. */
KOVA_API int KOVA_DevSrv_RegisterDevInitEventCallback(KOVA_EVENT_CALLBACK cb);
KOVA_API int KOVA_DevSrv_UnRegisterDevInitEventCallback(KOVA_EVENT_CALLBACK cb);
KOVA_API int KOVA_DevSrv_RegisterDevMgrCallback(KOVA_EVENT_CALLBACK cb);
KOVA_API int KOVA_DevSrv_UnRegisterDevMgrCallback(KOVA_EVENT_CALLBACK cb);
KOVA_API int KOVA_CalSrv_RegisterCallback(KOVA_EVENT_CALLBACK cb);
KOVA_API int KOVA_CalSrv_UnRegisterCallback(KOVA_EVENT_CALLBACK cb);

#ifdef __cplusplus
}
#endif
#endif
