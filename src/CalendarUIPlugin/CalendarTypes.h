#pragma once

// Value types in which calendar data travels between the device SDK, the data
// service, the worker thread and the user interface. Member order and types are
// part of the exported interface of CCalendarUILogic.

#include "KovaSdk.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// Record field names the user interface relies on.
namespace CalendarFieldName {
inline const QString Title = QStringLiteral("title");
inline const QString Summary = QStringLiteral("summary");
inline const QString Location = QStringLiteral("location");
inline const QString StartTime = QStringLiteral("starttime");
inline const QString EndTime = QStringLiteral("endtime");
inline const QString AllDay = QStringLiteral("allday");
inline const QString Repeat = QStringLiteral("repeat");
inline const QString Alarm = QStringLiteral("alarm");
inline const QString Account = QStringLiteral("x_account");
inline const QString Priority = QStringLiteral("priority");
} // namespace CalendarFieldName

// One occurrence of one field of a record.
struct CalendarRecordDetail
{
    QString name;
    int type = -1;
    int subType = -1;
    QString param;
    QList<QString> values;

    bool isEmpty() const { return name.isEmpty() && param.isEmpty() && type == -1 && values.isEmpty(); }
    bool operator==(const CalendarRecordDetail &o) const
    {
        return name == o.name && type == o.type && subType == o.subType && param == o.param && values == o.values;
    }
    bool operator!=(const CalendarRecordDetail &o) const { return !(*this == o); }
};

// One calendar entry; iid -1 until the device has stored it.
struct CalendarRecord
{
    int iid = -1;
    QList<CalendarRecordDetail> details;

    bool operator==(const CalendarRecord &o) const { return iid == o.iid && details == o.details; }
    bool operator!=(const CalendarRecord &o) const { return !(*this == o); }
};

// Both hold only implicitly shared Qt values: lists of them move by memmove
// (removing one record from a store of thousands shifts bytes, not records).
Q_DECLARE_TYPEINFO(CalendarRecordDetail, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(CalendarRecord, Q_RELOCATABLE_TYPE);

// One field description of the device's field profile.
struct CalendarField
{
    QString name;
    QString text1;
    QString text2;
    QString text3;
    QString text4;
    bool flag1 = false;
    bool flag2 = false;
    int number1 = 0;
    int number2 = 0;
    int number3 = 0;
    int maxLength = 0;
    int number4 = 0;
};

// One field entry of an account in "./calfieldprofile.xml".
struct ACCOUNT_FIELD_PROFILE
{
    QString name;
    bool visible = true;
    int count = -1;
    QMap<int, bool> typeVisible;
};

// One account entry of "./calfieldprofile.xml".
struct ACCOUNT_PROFILE
{
    QString name;
    bool editEnabled = true;
    bool deleteEnabled = true;
    QList<ACCOUNT_FIELD_PROFILE> fields;
};

Q_DECLARE_METATYPE(CalendarRecordDetail)
Q_DECLARE_METATYPE(CalendarRecord)
