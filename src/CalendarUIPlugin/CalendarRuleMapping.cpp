/*
 * Translates repeat rules between the phone's texts and libical's recurrence struct, and completes
 * vCalendar rules that leave out the day. ToRecurrence and FromVcalRule both pass their text
 * through phoneForm, which rebuilds it from checked parts; FromRecurrence works from the struct's
 * BY arrays and the start date. Each direction gives up with false or an empty text when it finds
 * no matching form, so callers must be ready for a repeat that is not carried over.
 */
#include "CalendarRuleMapping.h"

#include "CalendarRepeatRule.h"

#include <QList>
#include <QStringList>

#include <cstdlib>

namespace CalendarRuleMapping {

namespace {

const QString kWorkdays = QStringLiteral("MO TU WE TH FR");
const QString kWorkdaysReversed = QStringLiteral("FR TH WE TU MO");

// Comparing with the number written out again refuses forms such as "05" or "+5", which toInt
// accepts. value is set even when the result is false.
bool inRange(const QString &number, int low, int high, int &value)
{
    bool ok = false;
    value = number.toInt(&ok);
    return ok && value >= low && value <= high && number == QString::number(value);
}

// libical numbers weekdays from Sunday (1) to Saturday (7); the phone from Monday.
int phoneWeekday(int icalWeekday)
{
    return icalWeekday == 1 ? 7 : icalWeekday - 1;
}

int count(const short *array, int size)
{
    int n = 0;
    // libical ends a BY array with this marker; size bounds the search when the array is full.
    while (n < size && array[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// The stored text exactly as one of the phone's forms writes it, or empty.
QString phoneForm(const QString &rule)
{
    using namespace CalendarRepeatRule;
    const Match m = Parse(rule);
    QString exact;
    int a = 0;
    int b = 0;
    switch (m.pattern) {
    case NoPattern:
        return QString();
    case DailyPattern:
        exact = QStringLiteral("D1 #0");
        break;
    case WorkdayPattern:
    case TwoWeekWorkdayPattern:
    case WeekendPattern:
        // Parse matched, so "#0" is there; the cut drops whatever follows it and keeps the days in
        // their stored order.
        exact = rule.left(rule.indexOf(QLatin1String("#0")) + 2);
        break;
    case WeeklyPattern:
    case TwoWeeklyPattern:
        // The pattern takes any word here, so the code is checked against the seven known ones.
        if (WeekdayOfCode(m.c1) == 0)
            return QString();
        exact = QStringLiteral("W%1 %2 #0").arg(m.pattern == WeeklyPattern ? 1 : 2).arg(m.c1);
        break;
    case MonthlyPosPattern:
        if (!inRange(m.c1, 1, 5, a) || WeekdayOfCode(m.c2) == 0)
            return QString();
        exact = QStringLiteral("MP1 %1+ %2 #0").arg(a).arg(m.c2);
        break;
    case MonthlyDayPattern:
        if (!inRange(m.c1, 1, 31, a))
            return QString();
        exact = QStringLiteral("MD1 %1 #0").arg(a);
        break;
    case YearlyPattern:
        if (!inRange(m.c1, 1, 12, a) || !inRange(m.c2, 1, 31, b))
            return QString();
        exact = QStringLiteral("YM1 %1+ %2 #0").arg(a).arg(b);
        break;
    }
    return exact;
}

} // namespace

bool ToRecurrence(const QString &phoneRule, icalrecurrencetype &out)
{
    using namespace CalendarRepeatRule;
    const QString form = phoneForm(phoneRule);
    if (form.isEmpty())
        return false;
    // Read a second time so that the captures come from the checked form; the toInt calls below
    // then have plain numbers to work on.
    const Match m = Parse(form);
    QString text;
    switch (m.pattern) {
    case DailyPattern:
        text = QStringLiteral("FREQ=DAILY");
        break;
    case WorkdayPattern:
        text = QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
        break;
    case TwoWeekWorkdayPattern:
        text = QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR");
        break;
    case WeekendPattern:
        text = QStringLiteral("FREQ=WEEKLY;BYDAY=SA,SU");
        break;
    case WeeklyPattern:
        text = QStringLiteral("FREQ=WEEKLY;BYDAY=%1").arg(m.c1);
        break;
    case TwoWeeklyPattern:
        text = QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=%1").arg(m.c1);
        break;
    case MonthlyPosPattern:
        text = QStringLiteral("FREQ=MONTHLY;BYDAY=%1%2").arg(m.c1.toInt()).arg(m.c2);
        break;
    case MonthlyDayPattern:
        text = QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=%1").arg(m.c1.toInt());
        break;
    case YearlyPattern:
        text = QStringLiteral("FREQ=YEARLY;BYMONTH=%1;BYMONTHDAY=%2").arg(m.c1.toInt()).arg(m.c2.toInt());
        break;
    case NoPattern:
        return false;
    }
    // From here on out is overwritten even when the result is false; the earlier returns leave it
    // alone. libical reports a text it cannot parse through the frequency.
    out = icalrecurrencetype_from_string(text.toLatin1().constData());
    return out.freq != ICAL_NO_RECURRENCE;
}

QString FromRecurrence(const icalrecurrencetype &r, const QDate &start)
{
    using namespace CalendarRepeatRule;
    // The texts written here all end in #0 and have no place for a count or an end date, so a
    // limited repeat is refused rather than turned into an endless one.
    if (!start.isValid() || r.count != 0 || !icaltime_is_null_time(r.until))
        return QString();
    if (count(r.by_second, ICAL_BY_SECOND_SIZE) || count(r.by_minute, ICAL_BY_MINUTE_SIZE) ||
        count(r.by_hour, ICAL_BY_HOUR_SIZE) || count(r.by_year_day, ICAL_BY_YEARDAY_SIZE) ||
        count(r.by_week_no, ICAL_BY_WEEKNO_SIZE) || count(r.by_set_pos, ICAL_BY_SETPOS_SIZE))
        return QString();
    const int days = count(r.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = count(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int months = count(r.by_month, ICAL_BY_MONTH_SIZE);
    const int interval = r.interval <= 0 ? 1 : r.interval;

    // Weekdays without positions, in the phone's numbering; empty when one has a position.
    QList<int> weekdays;
    for (int i = 0; i < days; ++i) {
        // A position is accepted just for a lone weekday in a plain monthly rule, as in 2TU, and
        // ends the function either way. After the loop, the weekdays collected have none.
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            return r.freq == ICAL_MONTHLY_RECURRENCE && days == 1 && monthDays == 0 && months == 0 && interval == 1
                       ? QStringLiteral("MP1 %1+ %2 #0")
                             .arg(icalrecurrencetype_day_position(r.by_day[i]))
                             .arg(WeekdayCode(phoneWeekday(int(icalrecurrencetype_day_day_of_week(r.by_day[i])))))
                       : QString();
        weekdays.append(phoneWeekday(int(icalrecurrencetype_day_day_of_week(r.by_day[i]))));
    }
    // Sorted and without repeats, so that the list comparisons below do not depend on the order of
    // BYDAY or on doubles in it.
    std::sort(weekdays.begin(), weekdays.end());
    weekdays.erase(std::unique(weekdays.begin(), weekdays.end()), weekdays.end());
    const bool workdays = weekdays == QList<int>{1, 2, 3, 4, 5};

    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        if (interval != 1 || monthDays || months)
            return QString();
        if (weekdays.isEmpty())
            return QStringLiteral("D1 #0");
        return workdays ? QStringLiteral("W1 MO TU WE TH FR #0") : QString();
    case ICAL_WEEKLY_RECURRENCE:
        if (interval > 2 || monthDays || months)
            return QString();
        // A weekly rule without BYDAY repeats on the start's weekday. workdays was worked out
        // before this and stays false.
        if (weekdays.isEmpty())
            weekdays.append(start.dayOfWeek());
        if (workdays)
            return QStringLiteral("W%1 MO TU WE TH FR #0").arg(interval);
        // There is no two-week weekend form, so SA,SU with an interval of 2 falls through to the
        // empty text.
        if (weekdays == QList<int>{6, 7} && interval == 1)
            return QStringLiteral("W1 SA SU #0");
        if (weekdays.size() == 1)
            return QStringLiteral("W%1 %2 #0").arg(interval).arg(WeekdayCode(weekdays.first()));
        return QString();
    case ICAL_MONTHLY_RECURRENCE:
        if (interval != 1 || months || days)
            return QString();
        if (monthDays == 0)
            return QStringLiteral("MD1 %1 #0").arg(start.day());
        // Negative values count from the end of the month in iCalendar and have no form here.
        if (monthDays == 1 && r.by_month_day[0] >= 1 && r.by_month_day[0] <= 31)
            return QStringLiteral("MD1 %1 #0").arg(r.by_month_day[0]);
        return QString();
    case ICAL_YEARLY_RECURRENCE: {
        if (interval != 1 || days || months > 1 || monthDays > 1)
            return QString();
        // A bare FREQ=YEARLY with a start on the 14th of May gives "YM1 5+ 14 #0".
        const int month = months ? r.by_month[0] : start.month();
        const int day = monthDays ? r.by_month_day[0] : start.day();
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return QString();
        return QStringLiteral("YM1 %1+ %2 #0").arg(month).arg(day);
    }
    default:
        return QString();
    }
}

QString FromVcalRule(const QString &rule, const QDate &start)
{
    const QString text = rule.trimmed();
    const QString form = phoneForm(text);
    // An exact form needs no start date. A text with something after its #0 differs from its form
    // and goes on to the checks below, where the last part must be #0.
    if (!form.isEmpty() && form == text)
        return form;
    if (!start.isValid())
        return QString();
    // The plain vCalendar forms that name no day take it from the start.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2 || parts.last() != QLatin1String("#0"))
        return QString();
    const QString head = parts.first();
    if (parts.size() == 2) {
        // "W2 #0" with a Tuesday start becomes "W2 TU #0".
        if (head == QLatin1String("W1") || head == QLatin1String("W2"))
            return QStringLiteral("%1 %2 #0").arg(head, CalendarRepeatRule::WeekdayCode(start.dayOfWeek()));
        if (head == QLatin1String("MD1"))
            return QStringLiteral("MD1 %1 #0").arg(start.day());
        if (head == QLatin1String("YM1"))
            return QStringLiteral("YM1 %1+ %2 #0").arg(start.month()).arg(start.day());
        if (head == QLatin1String("YD1"))
            return QStringLiteral("YM1 %1+ %2 #0").arg(start.month()).arg(start.day());
    }
    if (parts.size() == 3) {
        int month = 0;
        // "YM1 5 #0" names the month alone; with a start on the 14th it becomes "YM1 5+ 14 #0".
        if (head == QLatin1String("YM1") && inRange(parts.at(1), 1, 12, month))
            return QStringLiteral("YM1 %1+ %2 #0").arg(month).arg(start.day());
        int day = 0;
        // "MD1 14 #0" has returned above already; this takes the same rule with extra spaces,
        // which the split has dropped.
        if (head == QLatin1String("MD1") && inRange(parts.at(1), 1, 31, day))
            return QStringLiteral("MD1 %1 #0").arg(day);
    }
    return QString();
}

} // namespace CalendarRuleMapping
