#pragma once

// Local dates of many moments in a row (an export, an import). Qt asks the C
// library to re-read the zone for every conversion, which without TZ means a
// stat of /etc/localtime each time; here the zone is read once, when the
// object is made, and each moment goes to localtime_r, as Qt itself does in
// this range. Moments outside it go to Qt.

#include "CalendarGlobal.h"

#include <QDate>

class CALENDARUI_EXPORT CCalendarLocalDates
{
public:
    CCalendarLocalDates();

    // As CalendarICalTime::LocalDate.
    QDate date(qint64 seconds) const;
};
