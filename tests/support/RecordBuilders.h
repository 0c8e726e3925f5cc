#pragma once

// Records and fields as the phone stores them, for the fixtures of every suite.

#include "CalendarTypes.h"

#include <QList>
#include <QStringList>

// A field with its type, sub-type and parameter where the profile has them.
inline CalendarRecordDetail detail(const QString &name, const QStringList &values, int type = -1, int subType = -1,
                                   const QString &param = QString())
{
    CalendarRecordDetail d;
    d.name = name;
    d.type = type;
    d.subType = subType;
    d.param = param;
    d.values = values;
    return d;
}

// A field with its values alone.
inline CalendarRecordDetail field(const QString &name, const QStringList &values)
{
    return detail(name, values);
}

inline CalendarRecord makeRecord(int iid, const QList<CalendarRecordDetail> &details)
{
    CalendarRecord r;
    r.iid = iid;
    r.details = details;
    return r;
}
