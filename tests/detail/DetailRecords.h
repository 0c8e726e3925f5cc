#pragma once

// Small builders for records as the phone stores them.

#include "CalendarTypes.h"
#include "RecordBuilders.h"

#include <QDateTime>
#include <QStringList>

// A stored text for a UTC moment.
inline QString stamp(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
}

// The stored text for a local wall-clock moment.
inline QString stampOfLocal(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::LocalTime).toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
}

inline QStringList namesOf(const CalendarRecord &r)
{
    QStringList names;
    for (const CalendarRecordDetail &d : r.details)
        names << d.name;
    return names;
}

// Values of the last detail of that name (what the readers keep).
inline QStringList valuesOf(const CalendarRecord &r, const QString &name)
{
    QStringList values;
    bool found = false;
    for (const CalendarRecordDetail &d : r.details) {
        if (d.name == name) {
            values = d.values;
            found = true;
        }
    }
    return found ? values : QStringList{QStringLiteral("<none>")};
}
