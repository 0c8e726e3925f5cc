#pragma once

// Maps the top-level components of an iCalendar file to entries: VEVENT and
// VTODO (DUE as the end), with the file's VTIMEZONEs for their times.

#include "CalendarImportEntry.h"
#include "CalendarLocalDates.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <utility>

#include <libical/ical.h>

class CCalendarICalEventReader
{
public:
    CCalendarICalEventReader() = default;
    ~CCalendarICalEventReader();
    CCalendarICalEventReader(const CCalendarICalEventReader &) = delete;
    CCalendarICalEventReader &operator=(const CCalendarICalEventReader &) = delete;

    // Takes ownership of component. Returns what emit returned (true for
    // components that are no entries).
    bool take(icalcomponent *component, int line, const std::function<bool(const CalendarImportEntry &)> &onEntry);
    // Fills entry from an event or task, as far as it can be read.
    void describe(icalcomponent *component, CalendarImportEntry &entry, int line = 0);

private:
    // Moment of a DTSTART/DTEND/DUE property; false when it has none.
    bool moment(icalproperty *property, icaltimetype time, CalendarImportEntry &entry, qint64 &seconds,
                bool &isDate);

    // The rule text a kept phone rule maps to; false when it maps to none.
    std::pair<bool, QString> keptRuleText(const QString &kept);

    static constexpr qsizetype kMaxKeptRules = 4096;
    QHash<QByteArray, icaltimezone *> m_zones;
    QHash<QString, std::pair<bool, QString>> m_keptRules;
    CCalendarLocalDates m_dates;
};
