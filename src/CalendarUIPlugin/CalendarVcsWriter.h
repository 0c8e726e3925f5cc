#pragma once

// Writes calendar entries as a vCalendar 1.0 file, the form phones exchange.
// No library writes it for us; the format is small: one property a line,
// texts that are not plain ASCII in UTF-8 quoted-printable, and the phone's
// own repeat-rule text, which is already vCalendar 1.0.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QByteArray>

class CALENDARUI_EXPORT CCalendarVcsWriter
{
public:
    QByteArray header() const;
    QByteArray footer() const;
    // Appends the entry; false (nothing appended) when it has no readable start.
    bool appendRecord(const CalendarRecord &record, QByteArray &out) const;

    // "NAME:value" or "NAME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:..." with
    // soft line breaks that keep lines within 76 octets.
    static void AppendText(QByteArray &out, const char *name, const QString &text);
};
