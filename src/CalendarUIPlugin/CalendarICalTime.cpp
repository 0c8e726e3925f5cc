#include "CalendarICalTime.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdio>

namespace CalendarICalTime {

namespace {
int digits(const QChar *p, int n, bool &ok)
{
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
} // namespace

bool ParsePhoneText(const QString &text, qint64 &seconds)
{
    if (text.size() != 16 || text.at(8) != QLatin1Char('T') || text.at(15) != QLatin1Char('Z'))
        return false;
    const QChar *p = text.constData();
    bool ok = true;
    const int y = digits(p, 4, ok), mo = digits(p + 4, 2, ok), d = digits(p + 6, 2, ok);
    const int h = digits(p + 9, 2, ok), mi = digits(p + 11, 2, ok), s = digits(p + 13, 2, ok);
    if (!ok || !QDate::isValid(y, mo, d) || h > 23 || mi > 59 || s > 59)
        return false;
    seconds = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

QString PhoneText(qint64 seconds)
{
    qint64 days = seconds / 86400;
    qint64 rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    QDate(1970, 1, 1).addDays(days).getDate(&year, &month, &day);
    year %= 10000;
    if (year < 0) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", year, month, day, int(rest / 3600),
                      int(rest / 60 % 60), int(rest % 60));
        return QString::fromLatin1(buf, 16);
    }
    // Written digit by digit: this runs for every moment of an import.
    char16_t text[16];
    auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    put(4, month, 2);
    put(6, day, 2);
    text[8] = u'T';
    put(9, int(rest / 3600), 2);
    put(11, int(rest / 60 % 60), 2);
    put(13, int(rest % 60), 2);
    text[15] = u'Z';
    return QString(reinterpret_cast<const QChar *>(text), 16);
}

icaltimetype UtcTime(qint64 seconds)
{
    return icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
}

QDate LocalDate(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime).date();
}

qint64 LocalMidnight(const QDate &date)
{
    return LocalMoment(date, 0, 0, 0);
}

icaltimetype DateValue(const QDate &date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

qint64 LocalMoment(const QDate &date, int hour, int minute, int second)
{
    // A wall-clock time that the zone skips is moved forward by Qt.
    return QDateTime(date, QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
}

} // namespace CalendarICalTime
