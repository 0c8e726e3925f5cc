#pragma once

// Reads iCalendar (.ics) and vCalendar 1.0 (.vcs) files into the phone's
// records. An iCalendar file is read line by line through libical's parser,
// one top-level component at a time, so that a large file is never held as
// one tree of components.

#include "CalendarGlobal.h"
#include "CalendarImportBuilder.h"
#include "CalendarImportOptions.h"
#include "CalendarImportReport.h"
#include "CalendarTypes.h"

#include <QByteArray>
#include <QString>

#include <functional>

class CALENDARUI_EXPORT CCalendarICalImporter
{
public:
    // Gets each entry that can be added, in file order; it records the entry
    // in the report (added, or skipped when the phone refuses it). Returning
    // false stops the reading.
    using Sink = std::function<bool(const CalendarRecord &record, const CCalendarImportReport::Item &item)>;

    static constexpr qint64 kMaxFileBytes = qint64(100) * 1024 * 1024;

    explicit CCalendarICalImporter(const CalendarImportOptions &options);

    // False when the file cannot be used at all (the report says why; the sink
    // was not called).
    bool importFile(const QString &path, const Sink &sink);
    // name: how the messages call the data (the file's name).
    bool importData(const QByteArray &data, const QString &name, const Sink &sink);
    // Why the file cannot be imported at all (unreadable, too large, empty,
    // not a calendar), as importFile would report it, looking at its start
    // only; empty when it may be imported.
    static QString FileProblem(const QString &path);

    CCalendarImportReport &report() { return m_report; }

private:
    // Gives the next physical line without its line break (valid until the
    // next call); false at the end.
    using LineSource = std::function<bool(const char *&begin, qsizetype &length)>;
    bool importICal(const LineSource &physical, const QString &name, const Sink &sink);
    // Takes one entry read from the file: skipped into the report, or to the sink.
    bool deliver(const struct CalendarImportEntry &entry, const Sink &sink);

    CCalendarImportReport m_report;
    CCalendarImportBuilder m_builder;
    friend class CCalendarVcsReader;
};
