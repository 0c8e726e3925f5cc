#pragma once

// One export to a file: the entries are written to a temporary file beside
// the target, which replaces the target only when the export completes, so
// that a cancelled or failed export leaves no half-written file.

#include "CalendarGlobal.h"
#include "CalendarICalExporter.h"
#include "CalendarTypes.h"
#include "CalendarVcsWriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

class CALENDARUI_EXPORT CCalendarExportFile
{
public:
    enum Format { Ics, Vcs };

    // .vcs (any case) is vCalendar 1.0, everything else iCalendar.
    static Format FormatOfPath(const QString &path);

    CCalendarExportFile(const QString &path, Format format);

    // An entry made ready for the file. prepare() and add() may run on two
    // threads, each on one: the reading side prepares while the file's side
    // writes what was prepared before.
    class Entry
    {
    public:
        Entry() = default;
        Entry(Entry &&other) noexcept;
        Entry &operator=(Entry &&other) noexcept;
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        ~Entry();

    private:
        friend class CCalendarExportFile;
        CalendarRecord record; // vCalendar: written as it is
        icalcomponent *event = nullptr; // iCalendar: built; null without a readable start
    };

    bool open(QString &error);
    Entry prepare(CalendarRecord &record) const;
    void add(Entry &entry);
    void add(const CalendarRecord &record);
    // Completes the file; false (the target unchanged) when it cannot be written.
    bool commit(QString &error);
    // Drops what was written; the target stays as it was.
    void cancel();

    int written() const { return m_written; }
    // Entries left out because their start could not be read.
    int leftOut() const { return m_leftOut; }

private:
    bool flush();
    // One entry appended (or left out); the buffer goes to the file when full.
    void count(bool ok);

    QSaveFile m_file;
    Format m_format;
    CCalendarICalExporter m_ics;
    CCalendarVcsWriter m_vcs;
    QByteArray m_buffer;
    int m_written = 0;
    int m_leftOut = 0;
    bool m_failed = false;
};
