/*
 * Runs one calendar export or import against the connected phone and turns the outcome into an
 * exit code. The job sets up the calendar logic, connects the phone, hands over to the export or
 * import helper and then tears the logic down. Results go to out, and failures to err.
 */
#include "HostCalendarFiles.h"

#include "CalendarFileTransfer.h"
#include "CalendarImportReport.h"
#include "CalendarUILogic.h"
#include "HostOptions.h"
#include "PhoneSession.h"

#include <QTextStream>

namespace {

int exportCalendar(const HostOptions &options, QTextStream &out, QTextStream &err)
{
    // An explicit format wins over the file's suffix: "vcs" with a file named a.ics still writes
    // vCalendar.
    const CCalendarExportFile::Format format =
        options.exportFormat.isEmpty() ? CCalendarExportFile::FormatOfPath(options.exportFile)
        : options.exportFormat == QLatin1String("vcs") ? CCalendarExportFile::Vcs
                                                       : CCalendarExportFile::Ics;
    QString message;
    int leftOut = 0;
    if (!CCalendarFileTransfer::ExportPhone(options.exportFile, format, message, &leftOut)) {
        err << message << Qt::endl;
        return 2;
    }
    out << message << Qt::endl;
    // The file has been written, but with entries missing, so the caller gets 1 rather than 0.
    if (leftOut > 0) {
        out << CCalendarImportReport::tr("IDS_ICAL_REPORT_SKIPPED").arg(leftOut) << " ("
            << CCalendarImportReport::tr("IDS_ICAL_WHY_NO_START") << ")" << Qt::endl;
        return 1;
    }
    return 0;
}

int importCalendar(const HostOptions &options, QTextStream &out, QTextStream &err)
{
    // An unknown account is refused before the file is touched. An empty name passes and goes to
    // ImportFile as it is.
    if (!options.importAccount.isEmpty() && !CCalendarFileTransfer::Accounts().contains(options.importAccount)) {
        err << "calendar-host: the phone has no account \"" << options.importAccount << "\" (it has: "
            << CCalendarFileTransfer::Accounts().join(QStringLiteral(", ")) << ")" << Qt::endl;
        return 2;
    }
    CCalendarImportReport report;
    CCalendarFileTransfer::ImportFile(options.importFile, options.importAccount, report);
    (report.exitCode() == 2 ? err : out) << report.text();
    out.flush();
    return report.exitCode();
}

} // namespace

int runCalendarFileJob(PhoneSession &phone, const HostOptions &options, QTextStream &out, QTextStream &err)
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    logic->RegisterCallbacks();
    phone.setConnected(true);
    // Stays 2 when no phone is available.
    int code = 2;
    if (!logic->IsDevAvailable())
        err << CCalendarImportReport::tr("IDS_ICAL_ERR_NO_PHONE") << Qt::endl;
    else if (!options.exportFile.isEmpty())
        code = exportCalendar(options, out, err);
    else
        code = importCalendar(options, out, err);
    // Every branch above ends up here; logic must not be used afterwards.
    CCalendarUILogic::Destroy();
    return code;
}
