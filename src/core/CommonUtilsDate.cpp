// Stored date-time texts: "yyyyMMddThhmmssZ" in UTC. These run for every row
// of a list of many thousands, so the text is checked by hand.
#include "CommonUtils.h"

#include <QDateTime>
#include <QMutex>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Stamp
{
    int year, month, day, hour, minute, second;
};

// Two or four ASCII digits from position pos; -1 when one is no digit.
inline int number(const QChar *p, int pos, int count)
{
    int value = 0;
    for (int i = pos; i < pos + count; ++i) {
        const char16_t u = p[i].unicode();
        if (u < u'0' || u > u'9')
            return -1;
        value = value * 10 + int(u - u'0');
    }
    return value;
}

bool parseStamp(const QString &text, Stamp &out)
{
    if (text.size() != 16)
        return false;
    const QChar *p = text.constData();
    if (p[8] != QLatin1Char('T') || p[15] != QLatin1Char('Z'))
        return false;
    const Stamp s{number(p, 0, 4), number(p, 4, 2),  number(p, 6, 2),
                  number(p, 9, 2), number(p, 11, 2), number(p, 13, 2)};
    if (s.year < 0 || s.month < 0 || s.day < 0 || s.hour < 0 || s.minute < 0 || s.second < 0)
        return false;
    if (!QDate::isValid(s.year, s.month, s.day) || !QTime::isValid(s.hour, s.minute, s.second))
        return false;
    out = s;
    return true;
}

} // namespace

// Local date and time of a UTC moment, as QDateTime::toLocalTime() gives
// them. That call re-reads the zone on every conversion (tzset: a stat of
// /etc/localtime when TZ is unset), which a list of many thousand rows pays
// per row; here the zone is read again only when TZ changes. Outside the
// range where Qt itself uses localtime_r, Qt's own conversion is kept.
bool CommonUtils::UtcToLocal(const QDate &date, const QTime &time, QDate &localDate, QTime &localTime)
{
    const qint64 secs = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    if (secs < 0 || secs > qint64(0x7fffffff)) {
        const QDateTime local = QDateTime(date, time, Qt::UTC).toLocalTime();
        localDate = local.date();
        localTime = local.time();
        return true;
    }
    {
        static QBasicMutex mutex;
        static bool zoneRead = false;
        static bool tzWasSet = false;
        static std::string tzSeen;
        QMutexLocker locker(&mutex);
        const char *tz = std::getenv("TZ");
        if (!zoneRead || tzWasSet != (tz != nullptr) || (tz && tzSeen != tz)) {
            tzset();
            zoneRead = true;
            tzWasSet = tz != nullptr;
            tzSeen = tz ? tz : "";
        }
    }
    const time_t t = time_t(secs);
    struct tm tm;
    if (!localtime_r(&t, &tm))
        return false;
    localDate = QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    localTime = QTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
    return true;
}

bool CommonUtils::GetDateFromString(const QString &text, QDate &date)
{
    Stamp s;
    if (!parseStamp(text, s))
        return false;
    date = QDate(s.year, s.month, s.day);
    return true;
}

bool CommonUtils::GetTimeFromString(const QString &text, QTime &time)
{
    Stamp s;
    if (!parseStamp(text, s))
        return false;
    time = QTime(s.hour, s.minute, s.second);
    return true;
}

QString CommonUtils::GetDateTimeStringFromString(const QString &text)
{
    Stamp s;
    if (!parseStamp(text, s))
        return QString();
    QDate d;
    QTime t;
    if (!UtcToLocal(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute, s.second), d, t) || !d.isValid() ||
        !t.isValid())
        return QString();
    const int y = d.year();
    if (y >= 1 && y <= 9999) {
        // The common case by hand: this runs for every row of a list.
        const char16_t text[16] = {char16_t(u'0' + y / 1000),          char16_t(u'0' + y / 100 % 10),
                                   char16_t(u'0' + y / 10 % 10),       char16_t(u'0' + y % 10),
                                   u'-',                               char16_t(u'0' + d.month() / 10),
                                   char16_t(u'0' + d.month() % 10),    u'-',
                                   char16_t(u'0' + d.day() / 10),      char16_t(u'0' + d.day() % 10),
                                   u' ',                               char16_t(u'0' + t.hour() / 10),
                                   char16_t(u'0' + t.hour() % 10),     u':',
                                   char16_t(u'0' + t.minute() / 10),   char16_t(u'0' + t.minute() % 10)};
        return QString(reinterpret_cast<const QChar *>(text), 16);
    }
    // Local time can leave the four-digit years at both ends (0001-01-01 west of UTC).
    char buf[40];
    const int year = d.year();
    const int n = std::snprintf(buf, sizeof buf, year < 0 ? "-%04d-%02d-%02d %02d:%02d" : "%04d-%02d-%02d %02d:%02d",
                                year < 0 ? -year : year, d.month(), d.day(), t.hour(), t.minute());
    return QString::fromLatin1(buf, n);
}
