#pragma once

// Turns entries read from a file into the phone's records: the account, the
// reminder limit of that account, the field lengths of the phone, and the
// duplicate check against the phone and the file itself.

#include "CalendarGlobal.h"
#include "CalendarImportEntry.h"
#include "CalendarImportOptions.h"
#include "CalendarImportReport.h"
#include "CalendarTypes.h"

#include <QHash>
#include <QSet>

class CALENDARUI_EXPORT CCalendarImportBuilder
{
public:
    explicit CCalendarImportBuilder(const CalendarImportOptions &options);

    // False when the entry cannot be added; item.reasons then says why. On
    // true, item.reasons lists what was kept only approximately.
    bool build(const CalendarImportEntry &entry, CalendarRecord &record, CCalendarImportReport::Item &item);

    // Reminders an account keeps.
    static int ReminderLimit(const QString &account);

private:
    QString cut(const QString &field, const QString &value, QStringList &reasons) const;

    CalendarImportOptions m_options;
    QHash<QString, int> m_maxLength;
    QSet<QString> m_seen;
};
