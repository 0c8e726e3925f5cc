#include "CalendarLocalDates.h"

#include "CalendarICalTime.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <ctime>

namespace {
// 1903-01-01 to 2998-12-31 UTC: well inside the range in which Qt converts
// local times with localtime_r and mktime.
constexpr qint64 kFirst = -2114380800;
constexpr qint64 kLast = 32472057599;
constexpr qint64 kDay = 86400;
constexpr qint64 kSpan = qint64(1) << 25; // about a year

qint64 spanOf(qint64 seconds)
{
    return seconds >= 0 ? seconds / kSpan : -((-seconds + kSpan - 1) / kSpan);
}

bool localTm(qint64 seconds, tm &local)
{
    const time_t t = time_t(seconds);
    return localtime_r(&t, &local) != nullptr;
}
} // namespace

CCalendarLocalDates::CCalendarLocalDates()
{
    tzset();
}

QDate CCalendarLocalDates::date(qint64 seconds) const
{
    tm local{};
    if (seconds < kFirst || seconds > kLast || !localTm(seconds, local))
        return CalendarICalTime::LocalDate(seconds);
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool CCalendarLocalDates::nearTransition(qint64 seconds) const
{
    if (!m_zoneRead) {
        m_zoneRead = true;
        m_zone = QTimeZone::systemTimeZone();
    }
    if (!m_zone.isValid() || !m_zone.hasTransitions())
        return true;
    const qint64 from = seconds - 3 * kDay / 2;
    const qint64 to = seconds + 3 * kDay / 2;
    for (qint64 span = spanOf(from); span <= spanOf(to); ++span) {
        auto it = m_transitions.find(span);
        if (it == m_transitions.end()) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(span * kSpan, Qt::UTC);
            const QDateTime end = QDateTime::fromSecsSinceEpoch((span + 1) * kSpan - 1, Qt::UTC);
            QList<qint64> changes;
            int offset = m_zone.offsetFromUtc(start.addSecs(-1));
            for (const QTimeZone::OffsetData &t : m_zone.transitions(start, end)) {
                if (t.offsetFromUtc != offset)
                    changes.append(t.atUtc.toSecsSinceEpoch());
                offset = t.offsetFromUtc;
            }
            it = m_transitions.insert(span, changes);
        }
        const auto next = std::lower_bound(it->cbegin(), it->cend(), from);
        if (next != it->cend() && *next <= to)
            return true;
    }
    return false;
}

qint64 CCalendarLocalDates::moment(const QDate &date, int hour, int minute, int second) const
{
    const auto qt = [&] { return CalendarICalTime::LocalMoment(date, hour, minute, second); };
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return qt();
    // The wall-clock time counted as if it were UTC; the zone's offset is at
    // most a day, so the moment lies within a day of it.
    const qint64 wall = QDate(1970, 1, 1).daysTo(date) * kDay + hour * 3600 + minute * 60 + second;
    if (wall < kFirst + 2 * kDay || wall > kLast - 2 * kDay)
        return qt();
    tm before{}, after{};
    if (!localTm(wall - kDay, before) || !localTm(wall + kDay, after) || before.tm_gmtoff != after.tm_gmtoff)
        return qt();
    // One offset on both sides and no change between: exactly one moment has
    // this wall-clock time (none skipped, none twice).
    const qint64 moment = wall - before.tm_gmtoff;
    tm local{};
    if (!localTm(moment, local) || local.tm_gmtoff != before.tm_gmtoff || local.tm_hour != hour ||
        local.tm_min != minute || local.tm_sec != second || local.tm_mday != date.day() ||
        local.tm_mon + 1 != date.month() || local.tm_year + 1900 != date.year() || nearTransition(wall))
        return qt();
    return moment;
}
