#pragma once

// Small helpers for the data-service suites: a fresh simulated phone per test,
// exact records built through the simulator's store access, and read-back in
// a form that compares well.

#include "CalendarTypes.h"
#include "CalendarUILogic.h"
#include "CommonUtils.h"
#include "RecordBuilders.h"
#include "SimulatedPhone.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace DataFixture {

inline const KOVA_WCHAR *u16(const QString &text)
{
    return reinterpret_cast<const KOVA_WCHAR *>(text.utf16());
}

// A throw-away phone with neutral settings; the service starts afresh so that
// no profile cache survives from an earlier test.
inline void freshPhone()
{
    CCalendarUILogic::Destroy();
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    SimPhone_SetLatencyMicros(0);
    SimPhone_SetProductType(2);
    SimPhone_SetDevStatus(0);
    SimPhone_SetCapacity(2000, 0);
    CommonUtils::SetShuttingDown(false);
}

// One occurrence of a field as the phone stores it.
struct Occurrence
{
    Occurrence(const QString &f = QString(), const QStringList &v = {}, int t = -1, int s = -1,
               const QString &p = QString())
        : field(f), values(v), type(t), subType(s), param(p)
    {
    }
    QString field;
    QStringList values;
    int type;
    int subType;
    QString param;
};

inline int storeRecord(const QList<Occurrence> &occurrences)
{
    int id = -1;
    if (SimPhone_CreateRecord(&id) != 0)
        return -1;
    for (const Occurrence &o : occurrences) {
        const QString joined = o.values.join(QChar(0x1F));
        // No values: an occurrence without any
        if (SimPhone_AddFieldValues(id, o.field.toLatin1().constData(), o.type, o.subType, u16(o.param),
                                    o.values.isEmpty() ? nullptr : u16(joined)) != 0)
            return -1;
    }
    return id;
}

// A typical entry with a title and an end time.
inline int storeEntry(const QString &title, const QString &endTime = QStringLiteral("20240105T093000Z"))
{
    return storeRecord({{QStringLiteral("title"), {title}}, {QStringLiteral("endtime"), {endTime}}});
}

using ::detail;

// Every record of the phone, read with the non-empty reader.
inline QList<CalendarRecord> readBack()
{
    QList<CalendarRecord> records;
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(0, &set) != 0 || !set)
        return records;
    CCalendarUILogic::Instance()->getRecordsFromRecList(0, set, records);
    KOVA_CalSrv_RecordSet_Release(set);
    return records;
}

// The values of one field of a record, all occurrences joined by "|".
inline QString valuesOf(const CalendarRecord &record, const QString &field)
{
    QStringList out;
    for (const CalendarRecordDetail &d : record.details) {
        if (d.name == field)
            out << d.values.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

inline QString describe(const CalendarRecordDetail &d)
{
    return QStringLiteral("%1/%2/%3/%4/[%5]")
        .arg(d.name)
        .arg(d.type)
        .arg(d.subType)
        .arg(d.param, d.values.join(QLatin1Char(',')));
}

inline QStringList describe(const QList<CalendarRecordDetail> &details)
{
    QStringList out;
    for (const CalendarRecordDetail &d : details)
        out << describe(d);
    return out;
}

} // namespace DataFixture
