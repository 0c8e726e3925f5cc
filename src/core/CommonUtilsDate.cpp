// Stored date-time texts: "yyyyMMddThhmmssZ" in UTC. These run for every row
// of a list of many thousands, so the text is checked by hand.
#include "CommonUtils.h"

#include <QDateTime>

#include <cstdio>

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
    const QDateTime local =
        QDateTime(QDate(s.year, s.month, s.day), QTime(s.hour, s.minute, s.second), Qt::UTC).toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid() || !t.isValid())
        return QString();
    // Local time can leave the four-digit years at both ends (0001-01-01 west of UTC).
    char buf[40];
    const int year = d.year();
    const int n = std::snprintf(buf, sizeof buf, year < 0 ? "-%04d-%02d-%02d %02d:%02d" : "%04d-%02d-%02d %02d:%02d",
                                year < 0 ? -year : year, d.month(), d.day(), t.hour(), t.minute());
    return QString::fromLatin1(buf, n);
}
