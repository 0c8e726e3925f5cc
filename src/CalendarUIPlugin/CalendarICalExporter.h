#pragma once

// Writes calendar entries as an iCalendar (RFC 5545) file through libical,
// one VEVENT at a time so that a large export never holds the whole calendar
// as components.

#include "CalendarGlobal.h"
#include "CalendarLocalDates.h"
#include "CalendarTypes.h"

#include <QByteArray>
#include <QHash>

#include <utility>

#include <libical/ical.h>

class CALENDARUI_EXPORT CCalendarICalExporter
{
public:
    // stamp: the DTSTAMP of every entry (the moment of the export, UTC).
    explicit CCalendarICalExporter(qint64 stampSeconds);

    QByteArray header() const;
    QByteArray footer() const;
    // Appends the entry; false (nothing appended) when it has no readable start.
    bool appendRecord(const CalendarRecord &record, QByteArray &out) const;
    // The entry's VEVENT, owned by the caller; null without a readable start.
    // Builds use the exporter's caches: one thread at a time.
    icalcomponent *buildEvent(const CalendarRecord &record) const;
    // Appends a built VEVENT's text; touches nothing of the exporter's own.
    static void AppendEvent(const icalcomponent *event, QByteArray &out);

    static const char *ProductId();

private:
    icaltimetype m_stamp;
    CCalendarLocalDates m_dates;
    // Rule texts repeat across entries: each is mapped once per export.
    mutable QHash<QString, std::pair<bool, icalrecurrencetype>> m_rules;
};
