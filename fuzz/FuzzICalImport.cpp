// Calendar file import: the input as an iCalendar or vCalendar 1.0 file, read
// by the importer against a phone with accounts and entries of its own, in a
// time zone the first byte picks. Whatever the file holds, every entry ends up
// added or skipped, and what would be added is what the phone can keep.

#include "FuzzSupport.h"

#include "CalendarICalImporter.h"
#include "CalendarICalTime.h"
#include "CalendarImportBuilder.h"
#include "CalendarRecordFields.h"
#include "CalendarRepeatRule.h"

#include <QCoreApplication>

namespace {

using FuzzSupport::show;

// Checks one record as the importer hands it over, before it is counted as added. The times must
// parse as phone text, and each failed check reports the offending value through show, so control
// characters in the input cannot garble the message.
void checkRecord(const CalendarRecord &record)
{
    using namespace CalendarRecordFields;
    qint64 start = 0;
    qint64 end = 0;
    const QString startText = Value(record, CalendarFieldName::StartTime);
    const QString endText = Value(record, CalendarFieldName::EndTime);
    FUZZ_CHECK(CalendarICalTime::ParsePhoneText(startText, start), "start %s", show(startText).constData());
    FUZZ_CHECK(CalendarICalTime::ParsePhoneText(endText, end), "end %s", show(endText).constData());
    // Compared as parsed moments, not as strings. Equal is allowed, so an entry of zero length
    // passes.
    FUZZ_CHECK(end >= start, "end %s before start %s", show(endText).constData(), show(startText).constData());
    const QString allDay = Value(record, CalendarFieldName::AllDay);
    FUZZ_CHECK(allDay == QLatin1String("0") || allDay == QLatin1String("1"), "allday %s", show(allDay).constData());
    const QString rule = Value(record, CalendarFieldName::Repeat);
    // An empty rule means the entry does not repeat; any other text must be one that KindOfRule
    // recognises, since 0 is its answer for none.
    FUZZ_CHECK(rule.isEmpty() || CalendarRepeatRule::KindOfRule(rule) != 0, "rule %s", show(rule).constData());
    const QStringList alarms = Values(record, CalendarFieldName::Alarm);
    const QString account = Value(record, CalendarFieldName::Account);
    // The limit depends on the record's own account, so the same number of reminders can pass for
    // one account and fail for another.
    FUZZ_CHECK(alarms.size() <= CCalendarImportBuilder::ReminderLimit(account), "%d reminders for %s",
               int(alarms.size()), show(account).constData());
    for (const QString &alarm : alarms) {
        qint64 moment = 0;
        FUZZ_CHECK(CalendarICalTime::ParsePhoneText(alarm, moment), "reminder %s", show(alarm).constData());
    }
    // The same 128 as the title field's maxLength in the options below; change both together.
    // Counted in UTF-16 units, so a character outside the BMP counts as two.
    FUZZ_CHECK(Value(record, CalendarFieldName::Title).size() <= 128, "title of %d characters",
               int(Value(record, CalendarFieldName::Title).size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Runs once per process, as the fuzzer calls this function repeatedly. QCoreApplication keeps
    // references to argc and argv, hence the statics.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz_icalimport";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    FuzzSupport::Reader in(data, size);
    FuzzSupport::setZone(FuzzSupport::zoneOf(in.byte()));
    // The zone byte is not part of the file. Empty input needs its own case because size - 1 would
    // wrap around; the reader then yields 0, which picks UTC. A first byte of 16 picks index 16 %
    // 10 = 6, Asia/Kathmandu.
    const QByteArray file(reinterpret_cast<const char *>(data) + (size ? 1 : 0), qsizetype(size ? size - 1 : 0));

    CalendarImportOptions options;
    options.defaultAccount = QStringLiteral("Phone");
    options.accounts = {QStringLiteral("Phone"), QStringLiteral("user@example.com;Exchange"), QStringLiteral("Work")};
    // One entry already on the phone, so that a file with the same title, start and end can meet
    // the duplicate check.
    options.existing.insert(CalendarRecordFields::DuplicateKey(QStringLiteral("On the phone"),
                                                               QStringLiteral("20250101T090000Z"),
                                                               QStringLiteral("20250101T100000Z")));
    CalendarField title;
    title.name = QStringLiteral("title");
    title.maxLength = 128;
    options.fields << title;

    CCalendarICalImporter importer(options);
    int delivered = 0;
    const bool usable = importer.importData(file, QStringLiteral("fuzz.ics"),
                                            [&](const CalendarRecord &record, const CCalendarImportReport::Item &item) {
                                                checkRecord(record);
                                                // The callback does the counting itself; without
                                                // this call addedCount would not match delivered
                                                // below.
                                                importer.report().addAdded(item);
                                                ++delivered;
                                                return true;
                                            });
    const CCalendarImportReport &report = importer.report();
    // The return value and the report must agree: unusable exactly when a file error is recorded.
    FUZZ_CHECK(usable == !report.hasFileError(), "usable %d, file error %s", int(usable),
               show(report.fileError()).constData());
    FUZZ_CHECK(!usable ? delivered == 0 : true, "%d entries from an unusable file", delivered);
    FUZZ_CHECK(report.addedCount() == delivered, "added %d, delivered %d", report.addedCount(), delivered);
    for (const CCalendarImportReport::Item &item : report.skipped())
        FUZZ_CHECK(!item.reasons.isEmpty(), "skipped without a reason: %s", show(item.title).constData());
    const QString text = report.text();
    FUZZ_CHECK(!text.isEmpty(), "empty report");
    return 0;
}
