#pragma once

// Reading a record's fields by name, as the file writers and the duplicate
// check need them.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QString>
#include <QStringList>

namespace CalendarRecordFields {

// The first value of the first occurrence of a field; empty when absent.
CALENDARUI_EXPORT QString Value(const CalendarRecord &record, const QString &name);
// Every value of every occurrence of a field, in order.
CALENDARUI_EXPORT QStringList Values(const CalendarRecord &record, const QString &name);
// What makes two entries the same for an import: title, start and end.
CALENDARUI_EXPORT QString DuplicateKey(const QString &title, const QString &start, const QString &end);
CALENDARUI_EXPORT QString DuplicateKey(const CalendarRecord &record);
// The start as the page shows it, in local time; empty when unreadable.
CALENDARUI_EXPORT QString ShownStart(const QString &startText, bool allDay);

} // namespace CalendarRecordFields
