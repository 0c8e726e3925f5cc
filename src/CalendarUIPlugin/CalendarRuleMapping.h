#pragma once

// Between the phone's repeat-rule texts and the recurrence rules of calendar
// files. The phone keeps a fixed set of kinds; every other rule is refused
// here, and the caller adds the entry without repeat and says so.

#include "CalendarGlobal.h"

#include <QDate>
#include <QString>

#include <libical/ical.h>

namespace CalendarRuleMapping {

// The iCalendar rule of a stored rule text; false when none of the phone's
// kinds reads the text (the entry then does not repeat on the phone either).
CALENDARUI_EXPORT bool ToRecurrence(const QString &phoneRule, icalrecurrencetype &out);
// The phone's rule text for an iCalendar rule of an entry that starts on the
// local date start; empty when the phone has no such kind.
CALENDARUI_EXPORT QString FromRecurrence(const icalrecurrencetype &rule, const QDate &start);
// The phone's rule text for a vCalendar 1.0 rule; empty when the phone has no
// such kind. The phone's own forms are kept as written.
CALENDARUI_EXPORT QString FromVcalRule(const QString &rule, const QDate &start);

} // namespace CalendarRuleMapping
