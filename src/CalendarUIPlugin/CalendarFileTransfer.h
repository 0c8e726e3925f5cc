#pragma once

// Calendar files to and from the phone in one go, without a window: the
// command line's export and import, and the tests'. Runs on the calling
// thread through the data service.

#include "CalendarExportFile.h"
#include "CalendarGlobal.h"
#include "CalendarImportOptions.h"
#include "CalendarImportReport.h"
#include "CalendarTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CALENDARUI_EXPORT CCalendarFileTransfer
{
public:
    // Every entry on the phone, in the phone's order; false when the phone could not be read.
    static bool ReadAll(QList<CalendarRecord> &records);
    // The same entries handed on one at a time, none kept; false when the phone could not be read.
    static bool ReadEach(const std::function<void(CalendarRecord &)> &onRecord);
    // The phone's accounts, the default (first) one first; empty when it has none.
    static QStringList Accounts();
    // What an import into the phone needs: its accounts, field profile and entries.
    // account: where every entry goes (empty: as the file says).
    static bool ImportOptions(const QString &account, CalendarImportOptions &options);

    // Writes the entries to path. message: the status line or the error.
    static bool ExportRecords(const QList<CalendarRecord> &records, const QString &path,
                              CCalendarExportFile::Format format, QString &message);
    // Writes every entry on the phone to path, each as it is read; the file is
    // left as it was when the phone cannot be read. leftOut: entries without a
    // readable start.
    static bool ExportPhone(const QString &path, CCalendarExportFile::Format format, QString &message,
                            int *leftOut = nullptr);
    // Reads path and adds its entries to the phone; the report says what happened.
    static void ImportFile(const QString &path, const QString &account, CCalendarImportReport &report);

    // The line that tells an export's end, and the note on entries an
    // import could not add to a full calendar.
    static QString ExportedLine(int written, const QString &path);
    static QString FullNote(int notAdded);
};
