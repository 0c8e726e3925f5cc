/*
 * Turns the stored repeat text into a kind for the edit form and back. Parse matches the text
 * against a fixed list of patterns and hands out the raw captures; KindOfRule reduces that to a
 * kind, while RuleText builds a text from a kind and the start date. A kind holds no day or month,
 * so what a rule says of these is lost in KindOfRule, and RuleText takes them from the start.
 */
#include "CalendarRepeatRule.h"

#include "Change.h"

#include <QRegularExpression>

namespace CalendarRepeatRule {

namespace {

const char *const kWeekdayCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

struct ReadPattern
{
    Pattern pattern;
    QRegularExpression re;
};

// \w and \d as the old rule reader knew them: Unicode letters and digits, not
// only ASCII.
QRegularExpression rx(const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::UseUnicodePropertiesOption);
}

// Built on the first call and kept. \w+ takes any single word, so "W1 XX #0" is read as weekly
// with c1 "XX"; whoever uses a capture has to check it.
const QList<ReadPattern> &readPatterns()
{
    static const QList<ReadPattern> patterns = {
        {DailyPattern, rx("D1 #0")},
        {WorkdayPattern, rx("W1 MO TU WE TH FR #0")},
        {WorkdayPattern, rx("W1 FR TH WE TU MO #0")},
        {TwoWeekWorkdayPattern, rx("W2 MO TU WE TH FR #0")},
        {TwoWeekWorkdayPattern, rx("W2 FR TH WE TU MO #0")},
        {WeekendPattern, rx("W1 SA SU #0")},
        {WeeklyPattern, rx("W1 (\\w+) #0")},
        {TwoWeeklyPattern, rx("W2 (\\w+) #0")},
        {MonthlyPosPattern, rx("MP1 (\\d+)\\+ (\\w+) #0")},
        {MonthlyDayPattern, rx("MD1 (\\d+) #0")},
        {YearlyPattern, rx("YM1 (\\d+)\\+ (\\d+) #0")},
    };
    return patterns;
}

} // namespace

Match Parse(const QString &rule)
{
    Match result;
    if (rule.isEmpty())
        return result;
    for (const ReadPattern &p : readPatterns()) {
        // A match anchored at 0 exists exactly when the leftmost match starts at 0.
        const QRegularExpressionMatch m =
            p.re.match(rule, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            continue;
        result.pattern = p.pattern;
        result.c1 = m.captured(1);
        result.c2 = m.captured(2);
        break;
    }
    return result;
}

int KindOfRule(const QString &rule)
{
    switch (Parse(rule).pattern) {
    case DailyPattern:
        return EveryDay;
    case WorkdayPattern:
    case WeekendPattern:
        return WorkdayOrWeekend;
    case TwoWeekWorkdayPattern:
        return EveryTwoWeeksWorkday;
    case WeeklyPattern:
        return EveryWeek;
    case TwoWeeklyPattern:
        return EveryTwoWeeks;
    case MonthlyPosPattern:
        return MonthlyByWeekday;
    case MonthlyDayPattern:
        return MonthlyByDay;
    case YearlyPattern:
        return Yearly;
    case NoPattern:
        break;
    }
    // An unreadable rule ends here as well as an empty one, so Once does not prove that the field
    // was empty.
    return Once;
}

QString RuleText(int kind, const QDate &start)
{
    if (kind == Once)
        return QString();
    if (kind == EveryDay)
        return QStringLiteral("D1 #0");
    // This kind and the two above need nothing from the start, so they are answered before it is
    // checked and work with an invalid date.
    if (kind == EveryTwoWeeksWorkday)
        return QStringLiteral("W2 MO TU WE TH FR #0");
    if (kind < Once || kind > Yearly || !start.isValid())
        return QString(); // the other kinds are worked out from the start date

    int n = 0;
    int w = 0;
    // For a Tuesday the 14th of May, n is 2 and w is 2, which leads to "MP1 2+ TU #0", "MD1 14 #0"
    // or "YM1 5+ 14 #0", depending on the kind.
    WeekOfMonth(start, n, w);
    const QString code = WeekdayCode(w);
    switch (kind) {
    case WorkdayOrWeekend:
        return IsWeekend(start) ? QStringLiteral("W1 SA SU #0") : QStringLiteral("W1 MO TU WE TH FR #0");
    case EveryWeek:
        return QStringLiteral("W1 %1 #0").arg(code);
    case EveryTwoWeeks:
        return QStringLiteral("W2 %1 #0").arg(code);
    case MonthlyByWeekday:
        return QStringLiteral("MP1 %1+ %2 #0").arg(n).arg(code);
    case MonthlyByDay:
        return QStringLiteral("MD1 %1 #0").arg(start.day());
    case Yearly:
        return QStringLiteral("YM1 %1+ %2 #0").arg(start.month()).arg(start.day());
    default:
        break;
    }
    return QString();
}

QString WeekdayCode(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return QString();
    return QString::fromLatin1(kWeekdayCodes[weekday - 1]);
}

int WeekdayOfCode(const QString &code)
{
    for (int i = 0; i < 7; ++i) {
        if (code == QLatin1String(kWeekdayCodes[i]))
            return i + 1;
    }
    return 0;
}

void WeekOfMonth(const QDate &date, int &n, int &w)
{
    w = date.dayOfWeek();
    // Days 1 to 7 give 1 and days 29 to 31 give 5; an invalid date gives 0 for both n and w.
    n = date.isValid() ? (date.day() - 1) / 7 + 1 : 0;
}

bool IsWeekend(const QDate &date)
{
    return date.dayOfWeek() >= 6;
}

Kind RowToKind(int row, const QDate &start)
{
    // With a weekend start, rows from 3 up stand for the next kind: row 3 is EveryWeek (4) and row
    // 7 is Yearly (8).
    return Kind((IsWeekend(start) && row >= EveryTwoWeeksWorkday) ? row + 1 : row);
}

int KindToRow(Kind kind, const QDate &start)
{
    return (IsWeekend(start) && kind > EveryTwoWeeksWorkday) ? kind - 1 : kind;
}

bool UsesConcatenatedForms()
{
    return Change::GetLangName() == QLatin1String("th");
}

} // namespace CalendarRepeatRule
