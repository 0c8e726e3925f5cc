#pragma once

// Local dates and times of many moments in a row (an export, an import). Qt
// asks the C library to re-read the zone for every conversion, which without
// TZ means a stat of /etc/localtime each time; here the zone is read once,
// when the object is made, and each moment goes to localtime_r, as Qt itself
// does in this range. Moments outside it, and wall-clock times near a change
// of the zone's offset, go to Qt.

#include "CalendarGlobal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QTimeZone>

class CALENDARUI_EXPORT CCalendarLocalDates
{
public:
    CCalendarLocalDates();

    // As CalendarICalTime::LocalDate.
    QDate date(qint64 seconds) const;
    // As CalendarICalTime::LocalMoment and LocalMidnight.
    qint64 moment(const QDate &date, int hour, int minute, int second) const;
    qint64 midnight(const QDate &date) const { return moment(date, 0, 0, 0); }

private:
    // Whether the zone changes its offset within a day and a half of the moment.
    bool nearTransition(qint64 seconds) const;

    // The zone's offset changes, read a span of about a year at a time.
    mutable QTimeZone m_zone;
    mutable bool m_zoneRead = false;
    mutable QHash<qint64, QList<qint64>> m_transitions; // span -> moments, ascending
};
