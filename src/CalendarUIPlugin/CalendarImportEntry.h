#pragma once

// One entry as read from a calendar file, before it is checked against the
// phone: moments in seconds since the epoch (UTC), all-day entries from
// local midnight to the local midnight after their last day.

#include <QList>
#include <QString>
#include <QStringList>

struct CalendarImportEntry
{
    QString title;
    QString description;
    QString location;
    QString account;  // as the file names it
    QString category; // the first category, when the file names no account
    QString priority;
    QString rule; // the phone's rule text; empty: no repeat
    bool crlf = false; // the texts break lines with CR LF
    bool hasStart = false;
    bool hasEnd = false;
    bool allDay = false;
    qint64 start = 0;
    qint64 end = 0;
    QList<qint64> alarms;
    QStringList reasons; // what could not be kept
    QString skipReason;  // non-empty: cannot be added
};
