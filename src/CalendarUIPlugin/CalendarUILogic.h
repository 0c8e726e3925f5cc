#pragma once

// The calendar data service: one object per process between the user
// interface and the device SDK. Its public operations are exported to other
// modules of the host.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class CalendarRecordPack;

class CALENDARUI_EXPORT CCalendarUILogic : public QObject
{
    Q_OBJECT
public:
    static CCalendarUILogic *Instance();
    // Stops and waits for a running worker operation first, so that the
    // service never goes away under it.
    static void Destroy();
    // SDK callback; runs on whatever thread the SDK calls it from.
    static int OnDeviceMgrInitEvent(int enNotifyType, void *data);

    // Device state and counts
    void RegisterCallbacks();
    bool IsDevAvailable();
    bool GetSummaryInfo();
    int GetCapacity(_KOVA_EN_CALENDAR_TYPE type, int &capacity, int &secondCount);
    void UpdateCalCapacity(_KOVA_EN_CALENDAR_TYPE type, int count);
    int GetCount(_KOVA_EN_CALENDAR_TYPE type);
    // The last known record count (or capacity) of a type; 0 when unknown.
    int GetRecordCountEntry(_KOVA_EN_CALENDAR_TYPE type) const;

    // Field profile and accounts
    int GetAllFields(QList<CalendarField> &fields, _KOVA_EN_CALENDAR_TYPE type);
    void GetFieldNames(_KOVA_EN_CALENDAR_TYPE type, QList<QString> &names);
    void GetFieldString(QString &out, QString text, int maxLength, _KOVA_EN_CALENDAR_TYPE type);
    int GetAccount(_KOVA_EN_CALENDAR_TYPE type, QString &accounts);
    bool GetSortPreserve();
    int GetAccountProfile(QList<ACCOUNT_PROFILE> &profiles);

    // Reading
    int getRecordByFieldNameVcal(void *handle, bool isRecordSet, QString fieldName, CalendarRecord *record);
    int getRecordByFieldName(void *handle, bool isRecordSet, QString fieldName, QList<CalendarRecordDetail> &details);
    int getRecordsFromRecList(_KOVA_EN_CALENDAR_TYPE type, void *recordSet, QList<CalendarRecord> &records);
    // As getRecordsFromRecList, each record handed on as it is read (and not
    // kept): for callers that write records out one by one.
    int ForEachRecord(_KOVA_EN_CALENDAR_TYPE type, void *recordSet,
                      const std::function<void(CalendarRecord &)> &onRecord);
    int GetRecordInGroup(QList<CalendarRecord> &records, _KOVA_EN_CALENDAR_TYPE type, int groupId);
    int getRecordInRoot(QList<CalendarRecord> &records, _KOVA_EN_CALENDAR_TYPE type, int groupId,
                        QList<CalendarField> fields);
    int GetRecord(_KOVA_EN_CALENDAR_TYPE type, int id, QList<QString> &values);

    // Writing and deletion
    int AddRecord(_KOVA_EN_CALENDAR_TYPE type, QList<CalendarRecordDetail> details, int &newId);
    int UpdateRecord(_KOVA_EN_CALENDAR_TYPE type, int id, const QList<CalendarRecordDetail> &details);
    int DelRecord(_KOVA_EN_CALENDAR_TYPE type, const int &id);
    bool createCalRecSetValues(_KOVA_EN_CALENDAR_TYPE type, void *&record, QList<CalendarRecordDetail> details,
                               QList<CalendarField> fields, int &valueCount);
    int sendCalRecSetValuesToSDK(void *&record, QString fieldName, CalendarRecordDetail &detail);

    // The occurrence reading shared by the readers and the worker's bulk read.
    enum class OccurrenceMode {
        NonEmpty,            // only details that carry something
        Every,               // every position tried, also the last (normally empty) one
        NonEmptyWithSubType, // as NonEmpty, subType taken from the record-set call
    };
    // field is the ASCII form of fieldName, converted once by the caller.
    static void ReadFieldOccurrences(void *handle, bool isRecordSet, const char *field, const QString &fieldName,
                                     OccurrenceMode mode, QList<CalendarRecordDetail> &out);
    // As ReadFieldOccurrences with NonEmptyWithSubType over a record set,
    // each detail written into pack under that field number.
    static void PackFieldOccurrences(void *set, const char *field, int fieldNumber, CalendarRecordPack &pack);
    // The ASCII field names of a profile, for callers that read many records.
    static QList<QByteArray> AsciiFieldNames(const QList<CalendarField> &fields);
    // Release a handle (null does nothing) and clear it. A refused release is
    // logged and tried once more, so that the handle is not lost.
    static void ReleaseRecordSet(void *&set);
    static void ReleaseRecord(void *&record);
    static void ReleaseGroupSet(void *&groupSet);
    // Ends an SDK transaction; a refused end is logged and tried once more, so
    // that no transaction stays open on the phone.
    static void EndTransaction(_KOVA_EN_CALENDAR_TYPE type);

signals:
    void signalDeviceConnected(bool bConnected);
    void signalCalendarDeviceReady();

private:
    CCalendarUILogic();
    ~CCalendarUILogic() override;

    // As createCalRecSetValues, without copying what it is given.
    bool createRecord(_KOVA_EN_CALENDAR_TYPE type, void *&record, const QList<CalendarRecordDetail> &details,
                      const QList<CalendarField> &fields, int &valueCount);
    int readRecordSet(_KOVA_EN_CALENDAR_TYPE type, void *set, const QList<CalendarField> &fields, OccurrenceMode mode,
                      const std::function<void(CalendarRecord &)> &onRecord);

    KOVA_CAL_FIELD_PROFILE *m_pProfile = nullptr;
    QHash<_KOVA_EN_CALENDAR_TYPE, QList<CalendarField>> m_fieldCache;
    QHash<_KOVA_EN_CALENDAR_TYPE, int> m_recordCount;
    // Guards m_pProfile and m_fieldCache: the worker and the GUI thread both
    // reach the profile.
    QMutex m_profileMutex;
    // Guards m_recordCount, written by readers on either thread.
    mutable QMutex m_countMutex;

    // Read by the SDK callback on the device's thread.
    static std::atomic<CCalendarUILogic *> s_pInstance;
};
