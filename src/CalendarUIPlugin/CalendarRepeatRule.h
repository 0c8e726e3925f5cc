#pragma once

// The "repeat" field of a record holds a recurrence rule in the vCalendar 1.0
// grammar. The page reads and writes a small subset of it (plus one yearly form
// of its own); this is the codec that the detail panel and the edit form share.

#include "CalendarGlobal.h"

#include <QDate>
#include <QString>

namespace CalendarRepeatRule {

// The repeat kinds of the edit form's repeat selector.
enum Kind {
    Once = 0,
    EveryDay = 1,
    WorkdayOrWeekend = 2, // Monday to Friday, or Saturday and Sunday for a weekend start
    EveryTwoWeeksWorkday = 3,
    EveryWeek = 4,
    EveryTwoWeeks = 5,
    MonthlyByWeekday = 6,
    MonthlyByDay = 7,
    Yearly = 8,
};

// Which of the read patterns heads a rule text.
enum Pattern {
    NoPattern,
    DailyPattern,          // D1 #0
    WorkdayPattern,        // W1 MO TU WE TH FR #0 (or reversed)
    TwoWeekWorkdayPattern, // W2 MO TU WE TH FR #0 (or reversed)
    WeekendPattern,        // W1 SA SU #0
    WeeklyPattern,         // W1 <code> #0
    TwoWeeklyPattern,      // W2 <code> #0
    MonthlyPosPattern,     // MP1 <n>+ <code> #0
    MonthlyDayPattern,     // MD1 <d> #0
    YearlyPattern,         // YM1 <m>+ <d> #0
};

struct Match
{
    Pattern pattern = NoPattern;
    QString c1; // first capture, as stored
    QString c2; // second capture, as stored
};

// The first pattern whose match starts at the first character of the rule;
// whatever follows the matched part is not looked at.
CALENDARUI_EXPORT Match Parse(const QString &rule);
// Repeat kind of a stored rule (0 when no pattern matches).
CALENDARUI_EXPORT int KindOfRule(const QString &rule);
// Rule text for a kind and a start date; empty for kind 0 and for unknown kinds.
CALENDARUI_EXPORT QString RuleText(int kind, const QDate &start);

// "MO".."SU" for 1..7; empty otherwise.
CALENDARUI_EXPORT QString WeekdayCode(int weekday);
// 1..7 for "MO".."SU" (exact, case-sensitive); 0 otherwise.
CALENDARUI_EXPORT int WeekdayOfCode(const QString &code);
// n: which occurrence of its weekday the date is within its month (1..5); w: weekday 1..7.
CALENDARUI_EXPORT void WeekOfMonth(const QDate &date, int &n, int &w);
CALENDARUI_EXPORT bool IsWeekend(const QDate &date);

// The selector has 9 rows for a Monday-to-Friday start and 8 for a weekend
// start (no row for kind 3).
CALENDARUI_EXPORT Kind RowToKind(int row, const QDate &start);
CALENDARUI_EXPORT int KindToRow(Kind kind, const QDate &start);

// Thai texts are built by concatenation instead of %1/%2 placeholders.
CALENDARUI_EXPORT bool UsesConcatenatedForms();

} // namespace CalendarRepeatRule
