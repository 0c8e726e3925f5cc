/*
 * Times exporting entries to a calendar file and importing it again, each beside libical and bare
 * SDK calls in the same run. measure() seeds a phone, prepares the baseline's input outside the
 * clock, runs the paired exports, then feeds the exported file to both import sides. The order
 * matters: the imports need the file that the last export left, and the bare adds need the records
 * the page's import has just stored. runFileBench() does this for 10,000 and 100,000 entries and
 * turns the two results into overhead, growth and memory figures.
 */
#include "FileBench.h"

#include "Baselines.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "SdkBaselines.h"

#include "CalendarFileTransfer.h"
#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"
#include "CalendarRuleMapping.h"
#include "CalendarUILogic.h"
#include "SimulatedPhone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

namespace {

using namespace CalendarRecordFields;

// One entry as plain libical input, prepared before the timing.
struct PlainEvent
{
    QByteArray title, description, location, account, uid, ruleText;
    icaltimetype start, end;
    // Tells whether rule was filled; plainWrite() reads rule only when this is true.
    bool hasRule = false;
    icalrecurrencetype rule;
    std::vector<int> alarmOffsets;
    int priority = 0;
};

// Does the field lookups, text conversions and time parsing up front, so that plainWrite() is
// timed on libical's work alone. The events keep the order of the records.
std::vector<PlainEvent> plainEvents(const QList<CalendarRecord> &records)
{
    std::vector<PlainEvent> events;
    events.reserve(size_t(records.size()));
    for (const CalendarRecord &r : records) {
        PlainEvent e;
        e.title = Value(r, CalendarFieldName::Title).toUtf8();
        e.description = Value(r, CalendarFieldName::Summary).toUtf8();
        e.location = Value(r, CalendarFieldName::Location).toUtf8();
        e.account = Value(r, CalendarFieldName::Account).toUtf8();
        // The record id keeps the uids of one store apart.
        e.uid = QByteArray::number(r.iid) + "@bench";
        qint64 start = 0, end = 0;
        CalendarICalTime::ParsePhoneText(Value(r, CalendarFieldName::StartTime), start);
        CalendarICalTime::ParsePhoneText(Value(r, CalendarFieldName::EndTime), end);
        e.start = CalendarICalTime::UtcTime(start);
        e.end = CalendarICalTime::UtcTime(end);
        e.hasRule = CalendarRuleMapping::ToRecurrence(Value(r, CalendarFieldName::Repeat), e.rule);
        e.ruleText = Value(r, CalendarFieldName::Repeat).toUtf8();
        for (const QString &a : Values(r, CalendarFieldName::Alarm)) {
            qint64 m = 0;
            CalendarICalTime::ParsePhoneText(a, m);
            // Alarms are held as points in time, while the trigger written later takes signed
            // seconds from the start: an alarm a quarter of an hour ahead becomes -900.
            e.alarmOffsets.push_back(int(m - start));
        }
        e.priority = Value(r, CalendarFieldName::Priority).toInt();
        events.push_back(e);
    }
    return events;
}

// libical building and writing the same components, nothing around it.
QByteArray plainWrite(const std::vector<PlainEvent> &events)
{
    QByteArray out("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n");
    // One stamp serves the whole file, so the clock is not read for each event.
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    for (const PlainEvent &e : events) {
        icalcomponent *c = icalcomponent_new_vevent();
        icalcomponent_add_property(c, icalproperty_new_uid(e.uid.constData()));
        icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(c, icalproperty_new_dtstart(e.start));
        icalcomponent_add_property(c, icalproperty_new_dtend(e.end));
        icalcomponent_add_property(c, icalproperty_new_summary(e.title.constData()));
        if (!e.description.isEmpty())
            icalcomponent_add_property(c, icalproperty_new_description(e.description.constData()));
        if (!e.location.isEmpty())
            icalcomponent_add_property(c, icalproperty_new_location(e.location.constData()));
        // The same properties as the export: ours beside the standard ones.
        if (e.hasRule) {
            icalcomponent_add_property(c, icalproperty_new_rrule(e.rule));
            icalproperty *x = icalproperty_new_x(e.ruleText.constData());
            icalproperty_set_x_name(x, "X-KOVA-REPEAT");
            icalcomponent_add_property(c, x);
        }
        if (!e.account.isEmpty()) {
            icalproperty *x = icalproperty_new_x(e.account.constData());
            icalproperty_set_x_name(x, "X-KOVA-ACCOUNT");
            icalcomponent_add_property(c, x);
            icalcomponent_add_property(c, icalproperty_new_categories(e.account.constData()));
        }
        // Zero stands for no priority and writes no property.
        if (e.priority)
            icalcomponent_add_property(c, icalproperty_new_priority(e.priority));
        for (int offset : e.alarmOffsets) {
            icalcomponent *a = icalcomponent_new_valarm();
            icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icaltriggertype t;
            // A null time makes libical write the trigger as the duration instead of a point in
            // time.
            t.time = icaltime_null_time();
            t.duration = icaldurationtype_from_int(offset);
            icalcomponent_add_property(a, icalproperty_new_trigger(t));
            icalcomponent_add_property(a, icalproperty_new_description(e.title.constData()));
            icalcomponent_add_component(c, a);
        }
        // The _r variant returns a buffer the caller owns, so it is freed once its text is
        // appended. Freeing the component then releases the properties and alarms attached to it.
        char *text = icalcomponent_as_ical_string_r(c);
        out.append(text);
        icalmemory_free_buffer(text);
        icalcomponent_free(c);
    }
    out.append("END:VCALENDAR\r\n");
    return out;
}

// libical reading the same file line by line, keeping nothing.
int plainParse(const QByteArray &text)
{
    icalparser *parser = icalparser_new();
    int events = 0;
    qsizetype pos = 0;
    QByteArray line;
    while (pos < text.size()) {
        qsizetype nl = text.indexOf('\n', pos);
        // A last line without a line break runs to the end of the text.
        if (nl < 0)
            nl = text.size();
        line = text.mid(pos, nl - pos);
        pos = nl + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        // unfold
        while (pos < text.size() && (text.at(pos) == ' ' || text.at(pos) == '\t')) {
            qsizetype next = text.indexOf('\n', pos);
            if (next < 0)
                next = text.size();
            // Skips the single blank that marks a continuation: "SUMMARY:Lun" followed by " ch"
            // joins to "SUMMARY:Lunch".
            QByteArray more = text.mid(pos + 1, next - pos - 1);
            if (more.endsWith('\r'))
                more.chop(1);
            line += more;
            pos = next + 1;
        }
        // The calendar's own wrapper lines are kept from the parser. Each event is then a
        // top-level component, handed back at its END line, instead of everything being held until
        // the calendar closes.
        if (line.startsWith("BEGIN:VCALENDAR") || line.startsWith("END:VCALENDAR") || line.startsWith("VERSION") ||
            line.startsWith("PRODID") || line.startsWith("CALSCALE"))
            continue;
        // Null until a top-level component is complete; an alarm inside an event therefore does
        // not count by itself. The returned component belongs to the caller.
        if (icalcomponent *c = icalparser_add_line(parser, line.data())) {
            ++events;
            icalcomponent_free(c);
        }
    }
    icalparser_free(parser);
    return events;
}

// The data service's SDK calls for the same records, in a plain loop.
int plainAdd(const QList<CalendarRecord> &records)
{
    int added = 0;
    std::vector<std::u16string> values;
    KOVA_CalSrv_BeginTransaction(0);
    for (int i = 0; i < records.size(); ++i) {
        // Commits in batches of 200: record 200 closes the transaction of records 0 to 199 and
        // opens the next. The call after the loop closes the last batch, even a partial one.
        if (i > 0 && i % 200 == 0) {
            KOVA_CalSrv_EndTransaction(0);
            KOVA_CalSrv_BeginTransaction(0);
        }
        void *record = nullptr;
        // A record that cannot be created is skipped and missing from the returned count, which
        // measure() compares with the number expected.
        if (KOVA_CalSrv_Record_CreateNew(0, &record) != 0)
            continue;
        for (const CalendarRecordDetail &d : records.at(i).details) {
            const QByteArray field = d.name.toLatin1();
            KOVA_CalSrv_Record_SetValueType(record, field.constData(), -1, -1, reinterpret_cast<const KOVA_WCHAR *>(u""));
            for (const QString &v : d.values)
                KOVA_CalSrv_Record_SetFieldValue(record, field.constData(),
                                                 reinterpret_cast<const KOVA_WCHAR *>(v.utf16()));
            // Called once per field, after its type and all of its values have been given.
            KOVA_CalSrv_Record_SetValue(record, field.constData());
        }
        int id = 0;
        if (KOVA_CalSrv_Record_AddNew(record, &id) == 0)
            ++added;
        // The handle is released whether or not the add succeeded.
        KOVA_CalSrv_Record_Release(record);
    }
    KOVA_CalSrv_EndTransaction(0);
    return added;
}

// Reads the kernel's high-water mark of resident memory, given in kB: 2048 becomes 2097152 bytes.
// Returns 0 when the file or the entry is not there.
std::size_t peakResident()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::size_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        // Drops the rest of the line, so the next word read is again a key.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// On Linux, writing 5 here sets the high-water mark back to the current resident size. Without it
// peakResident() would report the largest size since the process began. The temporary stream is
// flushed when it is destroyed at the end of the statement.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Gives each side of an import pair an empty store, so that neither meets the entries the other
// has added.
bool freshEmptyPhone()
{
    if (SimPhone_Open(":memory:") != 0)
        return false;
    SimPhone_SetCapacity(400000, 0);
    SimPhone_SetConnected(1);
    SimPhone_WaitEventsDelivered();
    return true;
}

// What one measure() call found: times are medians in milliseconds, ratios are medians of the
// paired runs. The two peak values stay 0 unless the peak was asked for.
struct Figures
{
    double exportMs = 0;
    double importMs = 0;
    double exportBaselineMs = 0;
    double importBaselineMs = 0;
    double exportRatio = 0;
    double importRatio = 0;
    double peakBytesPerEvent = 0;
    double peakToFile = 0;
};

// Stops with false at the first step that fails or gives an unexpected count. The times and ratios
// in figures are filled only at the very end, after all runs have passed.
bool measure(int entries, int runs, const QString &dir, Figures &figures, bool measurePeak)
{
    if (!seedStore(entries))
        return false;
    SimPhone_SetCapacity(400000, 0);
    QList<CalendarField> fieldList;
    CCalendarUILogic::Instance()->GetAllFields(fieldList, 0);
    QList<QByteArray> fields;
    for (const CalendarField &f : fieldList)
        fields << f.name.toLatin1();
    QList<CalendarRecord> records;
    // These records feed the baseline, so a short read would leave it with less work than the
    // page.
    if (!CCalendarFileTransfer::ReadAll(records) || records.size() != entries)
        return false;
    const std::vector<PlainEvent> plain = plainEvents(records);
    // Sampled entries may share title, start and end: the import adds one of each.
    QSet<QString> keys;
    for (const CalendarRecord &r : std::as_const(records))
        keys.insert(DuplicateKey(r));
    // Records with equal keys count once: 10,000 entries of which 3 repeat earlier ones give
    // 9,997, the number an import into an empty phone must add.
    const int distinct = int(keys.size());
    const QString path = dir + QStringLiteral("/bench.ics");

    Paired exporting, exportingCpu;
    std::vector<double> readPart, bareReadPart;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        double cpu = processCpuMs();
        QString message;
        // The command line's export: the phone read beside the file's writing.
        if (!CCalendarFileTransfer::ExportPhone(path, CCalendarExportFile::Ics, message))
            return false;
        const double page = msSince(timer);
        const double pageCpu = processCpuMs() - cpu;
        // The reading alone, for the note.
        timer.restart();
        int read = 0;
        if (!CCalendarFileTransfer::ReadEach([&read](CalendarRecord &) { ++read; }) || read != entries)
            return false;
        readPart.push_back(msSince(timer));
        // The baseline's clock starts here and runs on through the bare read, the libical writing
        // and the file. The bare read's figure is a reading on the way: 40 ms at that point and
        // 100 ms at the end give a read part of 40 and a baseline of 100.
        timer.restart();
        cpu = processCpuMs();
        if (bareRead(fields) != entries)
            return false;
        bareReadPart.push_back(msSince(timer));
        const QByteArray text = plainWrite(plain);
        QFile out(dir + QStringLiteral("/plain.ics"));
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
        // Closed before the clock is read, so that writing out buffered bytes belongs to the
        // baseline.
        out.close();
        exporting.add(page, msSince(timer));
        exportingCpu.add(pageCpu, processCpuMs() - cpu);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file of the last export run, held in memory for the baseline's parser and as the size
    // the peak is compared with. The page's import below opens the file by its path instead.
    const QByteArray text = file.readAll();
    file.close();
    note(QStringLiteral("export of %1: reading the phone %2 ms (bare read %3 ms)")
             .arg(entries)
             .arg(median(readPart), 0, 'f', 1)
             .arg(median(bareReadPart), 0, 'f', 1));
    note(QStringLiteral("export of %1: %2 ms (bare read + libical %3 ms), file %4 bytes")
             .arg(entries)
             .arg(exporting.measuredMedian(), 0, 'f', 1)
             .arg(exporting.baselineMedian(), 0, 'f', 1)
             .arg(text.size()));
    // The export's two threads share the work: their CPU time, for the reader.
    note(QStringLiteral("export of %1: CPU time of all threads %2 ms (bare read + libical %3 ms), ratio %4")
             .arg(entries)
             .arg(exportingCpu.measuredMedian(), 0, 'f', 1)
             .arg(exportingCpu.baselineMedian(), 0, 'f', 1)
             .arg(exportingCpu.ratio(), 0, 'f', 2));

    Paired importing, importingCpu;
    for (int run = 0; run < runs; ++run) {
        if (!freshEmptyPhone())
            return false;
        // Freed pages go back first; otherwise the import could reuse them and its growth would
        // look smaller than it is.
        trimHeap();
        const std::size_t before = residentBytes();
        // Reset after the starting size is taken and before the import, so the mark covers the
        // import and not the exports before it.
        if (measurePeak)
            resetPeak();
        QElapsedTimer timer;
        timer.start();
        double cpu = processCpuMs();
        CCalendarImportReport report;
        CCalendarFileTransfer::ImportFile(path, QString(), report);
        const double page = msSince(timer);
        const double pageCpu = processCpuMs() - cpu;
        // The page's report and the phone's own count must both match; either alone could hide
        // entries that were lost or added twice.
        if (report.addedCount() != distinct || SimPhone_RecordCount() != distinct) {
            note(QStringLiteral("import added %1 of %2").arg(report.addedCount()).arg(entries));
            return false;
        }
        // Only the first run counts for memory, and the mark is read before the records are read
        // back below, which would raise it.
        if (measurePeak && run == 0) {
            const std::size_t peak = peakResident();
            // The sizes are unsigned, so a peak below the start must give 0 instead of wrapping
            // round to a huge number.
            const double growth = peak > before ? double(peak - before) : 0.0;
            // Parsed line by line: the peak grows by less than three times the file.
            figures.peakBytesPerEvent = growth / entries;
            // Growth of 50 MB for a 20 MB file gives 2.5.
            figures.peakToFile = growth / text.size();
            note(QStringLiteral("import of %1: peak resident growth %2 MB for a file of %3 MB (%4 x)")
                     .arg(entries)
                     .arg(growth / 1e6, 0, 'f', 1)
                     .arg(text.size() / 1e6, 0, 'f', 1)
                     .arg(growth / text.size(), 0, 'f', 2));
        }
        // Read back before the phone is emptied again: the bare loop adds exactly the records that
        // the page's import stored.
        QList<CalendarRecord> imported;
        if (!CCalendarFileTransfer::ReadAll(imported))
            return false;
        if (!freshEmptyPhone())
            return false;
        timer.restart();
        cpu = processCpuMs();
        const int parsed = plainParse(text);
        const int added = plainAdd(imported);
        const double bare = msSince(timer);
        // The file holds every entry, repeats included, so the parser must see all of them, while
        // the bare adds start from the records left after repeats were dropped.
        if (parsed != entries || added != distinct)
            return false;
        importing.add(page, bare);
        importingCpu.add(pageCpu, processCpuMs() - cpu);
    }
    note(QStringLiteral("import of %1: %2 ms (libical parse + bare adds %3 ms)")
             .arg(entries)
             .arg(importing.measuredMedian(), 0, 'f', 1)
             .arg(importing.baselineMedian(), 0, 'f', 1));
    note(QStringLiteral("import of %1: CPU time of all threads %2 ms (libical parse + bare adds %3 ms), ratio %4")
             .arg(entries)
             .arg(importingCpu.measuredMedian(), 0, 'f', 1)
             .arg(importingCpu.baselineMedian(), 0, 'f', 1)
             .arg(importingCpu.ratio(), 0, 'f', 2));
    figures.exportMs = exporting.measuredMedian();
    figures.importMs = importing.measuredMedian();
    figures.exportBaselineMs = exporting.baselineMedian();
    figures.importBaselineMs = importing.baselineMedian();
    figures.exportRatio = exporting.ratio();
    figures.importRatio = importing.ratio();
    return true;
}

} // namespace

// A missed target still returns true, since the report keeps count of it. False means that a
// measurement broke off, and the figures after that point are not reported.
bool runFileBench(int runs, int runs100k, Report &report)
{
    // Both sizes use the same file names in this directory, which is removed with its contents on
    // return.
    QTemporaryDir dir;
    Figures small;
    if (!measure(10000, runs, dir.path(), small, false))
        return false;
    // The paired ratio may reach 1.2: an export of 120 ms beside a baseline of 100 ms just passes.
    report.figure("export_overhead_10k", small.exportRatio, 1.2, 2, true);
    report.figure("import_overhead_10k", small.importRatio, 1.2, 2, true);
    Figures large;
    if (!measure(100000, runs100k, dir.path(), large, true))
        return false;
    // The phone's reading and libical themselves grow faster than the
    // number of entries: their growth in the same run, beside ours.
    note(QStringLiteral("growth to 100000: export %1 x (bare read + libical %2 x), import %3 x (libical parse + "
                        "bare adds %4 x)")
             .arg(large.exportMs / small.exportMs, 0, 'f', 1)
             .arg(large.exportBaselineMs / small.exportBaselineMs, 0, 'f', 1)
             .arg(large.importMs / small.importMs, 0, 'f', 1)
             .arg(large.importBaselineMs / small.importBaselineMs, 0, 'f', 1));
    // Ten times the entries may take up to eleven times as long: 300 ms growing to 3200 ms is 10.7
    // and passes.
    report.figure("export_growth_100k", large.exportMs / small.exportMs, 11.0, 1, true);
    report.figure("import_growth_100k", large.importMs / small.importMs, 11.0, 1, true);
    report.info("import_peak_bytes_per_event_100k", large.peakBytesPerEvent, 0);
    report.figure("import_peak_growth_to_file_size_100k", large.peakToFile, 3.0, 2, true);
    return true;
}

} // namespace bench
