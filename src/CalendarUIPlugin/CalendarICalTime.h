#pragma once

// Moments of the phone's date-time texts ("20250615T083000Z", always UTC) as
// libical times, and the local dates of all-day entries. Shared by the file
// writers and readers.

#include "CalendarGlobal.h"

#include <QDate>
#include <QString>

#include <libical/ical.h>

namespace CalendarICalTime {

// Seconds since the epoch of a phone text; false for a text that is not one.
CALENDARUI_EXPORT bool ParsePhoneText(const QString &text, qint64 &seconds);
// The phone text of a moment (seconds written as stored).
CALENDARUI_EXPORT QString PhoneText(qint64 seconds);
// A UTC libical time of a moment.
CALENDARUI_EXPORT icaltimetype UtcTime(qint64 seconds);
// The local date on which a moment falls.
CALENDARUI_EXPORT QDate LocalDate(qint64 seconds);
// The moment of local midnight at the start of a date (the first valid local
// time of that day where a zone skips midnight).
CALENDARUI_EXPORT qint64 LocalMidnight(const QDate &date);
// A libical DATE value.
CALENDARUI_EXPORT icaltimetype DateValue(const QDate &date);
// The moment of a wall-clock time taken as local time.
CALENDARUI_EXPORT qint64 LocalMoment(const QDate &date, int hour, int minute, int second);

} // namespace CalendarICalTime
