#include "CalendarLocalDates.h"

#include "CalendarICalTime.h"

#include <ctime>

namespace {
// 1902-01-01 to 2999-12-31 UTC: well inside the range in which Qt converts
// local times with localtime_r.
constexpr qint64 kFirst = -2145916800;
constexpr qint64 kLast = 32503679999;
} // namespace

CCalendarLocalDates::CCalendarLocalDates()
{
    tzset();
}

QDate CCalendarLocalDates::date(qint64 seconds) const
{
    if (seconds < kFirst || seconds > kLast)
        return CalendarICalTime::LocalDate(seconds);
    const time_t t = time_t(seconds);
    tm local{};
    if (!localtime_r(&t, &local))
        return CalendarICalTime::LocalDate(seconds);
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
