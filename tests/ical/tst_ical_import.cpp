// Import cases, each with the exact report the user reads and the entries
// that reach the phone (in Europe/Berlin, so that local times show).

#include "IcalFixture.h"

#include "CalendarICalImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace IcalFixture;

namespace {

// content in a file of this name in dir: its path, empty when it could not be written.
QString fileWith(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure too. The caller sees the empty path and stops, instead of
    // importing half a file and comparing the wrong report.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return file.fileName();
}

// The lines of one event without the calendar around it, so that several can be joined before
// ics() adds the frame. The title also serves as UID, so two calls with the same title and body
// give the same entry twice.
QStringList vevent(const QString &title, const QStringList &body)
{
    return QStringList{QStringLiteral("BEGIN:VEVENT"), QStringLiteral("UID:") + title,
                       QStringLiteral("SUMMARY:") + title} +
           body + QStringList{QStringLiteral("END:VEVENT")};
}

// 08:00 UTC is 10:00 in Berlin on this date, which is why the reports say "2025-06-15 10:00" while
// the stored fields say 080000Z. The day is the third Sunday of June, and the repeat rules below
// depend on that.
const QString kStart = QStringLiteral("DTSTART:20250615T080000Z");
const QString kEnd = QStringLiteral("DTEND:20250615T090000Z");

// trigger is a whole line including its property name, so a case can add parameters such as
// RELATED=END.
QStringList alarm(const QString &trigger)
{
    return {QStringLiteral("BEGIN:VALARM"), QStringLiteral("ACTION:DISPLAY"), QStringLiteral("DESCRIPTION:x"), trigger,
            QStringLiteral("END:VALARM")};
}

// A zone defined only by the file, with +03:00 in summer. Berlin has +02:00 then, so an import
// that ignored the definition and took the times as local would be an hour off.
const QStringList kZone = {
    "BEGIN:VTIMEZONE",        "TZID:Office Time",          "BEGIN:DAYLIGHT",
    "DTSTART:19700329T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
    "TZOFFSETFROM:+0100",     "TZOFFSETTO:+0300",           "END:DAYLIGHT",
    "BEGIN:STANDARD",         "DTSTART:19701025T030000",   "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
    "TZOFFSETFROM:+0300",     "TZOFFSETTO:+0100",           "END:STANDARD",
    "END:VTIMEZONE"};

const QString kRuleNote = QStringLiteral(" is not available on the phone; added without repeat");

} // namespace

// Each row starts on a new phone in memory that holds just the entry "Standup". Record counts
// therefore include one entry that no file brought, and lists of added entries begin at index 1.
// The tests import through CCalendarFileTransfer and then compare both sides, the report and what
// ReadAll finds on the phone.
class TestIcalImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshPhone();
        // One entry on the phone already, for the duplicate case.
        QVERIFY(storeRecord({{"title", {"Standup"}},
                             {"starttime", {"20250615T080000Z"}},
                             {"endtime", {"20250615T090000Z"}},
                             {"allday", {"0"}}}) > 0);
    }

    // The report is compared word for word, line breaks included, and added holds the new entries
    // as show() prints them. A row thus fails both when an entry is stored wrongly and when the
    // user is told something else than what happened.
    void cases_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("added"); // field maps of the new entries, in order
        QTest::addColumn<int>("exitCode");

        // show() prints the fields of a QMap, which is sorted by name. A further field must be put
        // in at its alphabetical place: alarm before allday, priority and repeat before starttime.
        const QString plain = QStringLiteral("allday=0; endtime=20250615T090000Z; starttime=20250615T080000Z; "
                                             "title=%1; x_account=Phone");
        // The report for a single entry that was added with something lost. The entry counts under
        // both "Added" and "Added approximately", and the exit code stays 0.
        auto approx = [](const QString &title, const QString &start, const QString &why) {
            return QStringLiteral("Added: 1\nAdded approximately: 1\n  %1 (%2): %3\nSkipped: 0\n").arg(title, start, why);
        };
        // One row for a repeat rule the phone cannot keep. The report quotes the rule as it stands
        // in the file, and the entry arrives without a repeat field. The lambda captures by
        // reference, so it must not outlive this function.
        auto rule = [&](const char *name, const char *rrule, const QStringList &extra = {}) {
            QTest::newRow(name) << ics(vevent(QStringLiteral("R"), QStringList{kStart, kEnd,
                                                                            QStringLiteral("RRULE:") + rrule} + extra))
                                << approx(QStringLiteral("R"), QStringLiteral("2025-06-15 10:00"),
                                          QStringLiteral("repeat rule ") + QLatin1String(rrule) + kRuleNote)
                                << QStringList{plain.arg(QStringLiteral("R"))} << 0;
        };
        rule("every 3 weeks", "FREQ=WEEKLY;INTERVAL=3");
        rule("count", "FREQ=DAILY;COUNT=5");
        rule("until", "FREQ=DAILY;UNTIL=20250701T000000Z");
        rule("bysetpos", "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1");
        rule("hourly", "FREQ=HOURLY");
        rule("monthly every 2", "FREQ=MONTHLY;INTERVAL=2");
        rule("weekly two days", "FREQ=WEEKLY;BYDAY=MO,WE");

        // An exception costs the entry its whole repeat, since a plain daily rule would bring back
        // the very day the file excludes.
        QTest::newRow("exdate") << ics(vevent("X", {kStart, kEnd, "RRULE:FREQ=DAILY", "EXDATE:20250617T080000Z"}))
                                << approx("X", "2025-06-15 10:00",
                                          "repeat exceptions (EXDATE, RDATE) are not available on the phone; "
                                          "added without repeat")
                                << QStringList{plain.arg("X")} << 0;

        // The phone's form spells out what the file leaves to the start date, Sunday 15 June.
        // Every second week becomes "W2 SU", the third Sunday "MP1 3+ SU", and the yearly rule
        // names month 6 and day 15. Daily from Monday to Friday is stored as a weekly rule with
        // five days. In the vCalendar notation #0 stands for a repeat without end.
        QTest::newRow("kept rules")
            << ics(vevent("A", {kStart, kEnd, "RRULE:FREQ=WEEKLY;INTERVAL=2"}) +
                   vevent("B", {kStart, kEnd, "RRULE:FREQ=MONTHLY;BYDAY=3SU"}) +
                   vevent("C", {kStart, kEnd, "RRULE:FREQ=YEARLY"}) +
                   vevent("D", {kStart, kEnd, "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR"}))
            << QStringLiteral("Added: 4\nSkipped: 0\n")
            << QStringList{plain.arg("A").replace("starttime=", "repeat=W2 SU #0; starttime="),
                           plain.arg("B").replace("starttime=", "repeat=MP1 3+ SU #0; starttime="),
                           plain.arg("C").replace("starttime=", "repeat=YM1 6+ 15 #0; starttime="),
                           plain.arg("D").replace("starttime=", "repeat=W1 MO TU WE TH FR #0; starttime=")}
            << 0;

        // 11:00 at +03:00 is 08:00 UTC, so the stored entry equals the plain one.
        QTest::newRow("zone in the file")
            << ics(kZone + vevent("Z", {"DTSTART;TZID=Office Time:20250615T110000",
                                       "DTEND;TZID=Office Time:20250615T120000"}))
            << QStringLiteral("Added: 1\nSkipped: 0\n") << QStringList{plain.arg("Z")} << 0;
        // New York is four hours behind UTC in June, so 04:00 there is again 08:00 UTC.
        QTest::newRow("zone of the system")
            << ics(vevent("N", {"DTSTART;TZID=America/New_York:20250615T040000",
                               "DTEND;TZID=America/New_York:20250615T050000"}))
            << QStringLiteral("Added: 1\nSkipped: 0\n") << QStringList{plain.arg("N")} << 0;
        // Only the start names the unknown zone. It is read as 10:00 Berlin time, which gives
        // 08:00 UTC, and the end is in UTC already. The entry is kept, but the report has to name
        // the guess.
        QTest::newRow("unknown zone")
            << ics(vevent("U", {"DTSTART;TZID=Nowhere/Land:20250615T100000", "DTEND:20250615T090000Z"}))
            << approx("U", "2025-06-15 10:00", "time zone Nowhere/Land is unknown; its times were taken as local time")
            << QStringList{plain.arg("U")} << 0;
        // An alarm without a TRIGGER line gives no moment to ring. It is left out and counted, and
        // the entry itself is kept. The next two rows cover the singular and the plural wording.
        const QStringList noTrigger{"BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:x", "END:VALARM"};
        QTest::newRow("one reminder without a time")
            << ics(vevent("A", QStringList{kStart, kEnd} + noTrigger))
            << approx("A", "2025-06-15 10:00", "1 reminder without a readable time was left out")
            << QStringList{plain.arg("A")} << 0;
        QTest::newRow("two reminders without a time")
            << ics(vevent("A", QStringList{kStart, kEnd} + noTrigger + noTrigger))
            << approx("A", "2025-06-15 10:00", "2 reminders without a readable time were left out")
            << QStringList{plain.arg("A")} << 0;
        // Without a Z or a TZID a time is local wherever it is read, here 10:00 in Berlin.
        QTest::newRow("floating") << ics(vevent("F", {"DTSTART:20250615T100000", "DTEND:20250615T110000"}))
                                  << QStringLiteral("Added: 1\nSkipped: 0\n") << QStringList{plain.arg("F")} << 0;
        // The end is worked out from start and length: 08:00 plus one hour gives the usual 09:00
        // UTC.
        QTest::newRow("duration") << ics(vevent("D", {kStart, "DURATION:PT1H"})) << QStringLiteral("Added: 1\nSkipped: 0\n")
                                  << QStringList{plain.arg("D")} << 0;
        // The end date of an all-day event is exclusive, so this one covers 15 and 16 June. Both
        // limits are stored as local midnights in UTC: the start of 15 June in Berlin is 22:00 on
        // the 14th, the start of the 17th is 22:00 on the 16th.
        QTest::newRow("all day")
            << ics(vevent("H", {"DTSTART;VALUE=DATE:20250615", "DTEND;VALUE=DATE:20250617"}))
            << QStringLiteral("Added: 1\nSkipped: 0\n")
            << QStringList{"allday=1; endtime=20250616T220000Z; starttime=20250614T220000Z; title=H; x_account=Phone"}
            << 0;
        // A task goes through the same path as an event; its DUE time is stored as endtime.
        QTest::newRow("task") << ics({"BEGIN:VTODO", "SUMMARY:T", kStart, "DUE:20250615T090000Z", "PRIORITY:3",
                                      "END:VTODO"})
                              << QStringLiteral("Added: 1\nSkipped: 0\n")
                              << QStringList{plain.arg("T").replace("starttime", "priority=3; starttime")} << 0;

        // The triggers lie 10, 20 and so on up to 70 minutes before 08:00. The first five in the
        // file are kept, 07:50 to 07:10, and the ones at 60 and 70 minutes are dropped.
        QStringList seven;
        for (int i = 1; i <= 7; ++i)
            seven += alarm(QStringLiteral("TRIGGER:-PT%1M").arg(i * 10));
        QTest::newRow("too many reminders")
            << ics(vevent("M", QStringList{kStart, kEnd} + seven))
            << approx("M", "2025-06-15 10:00", "7 reminders, the phone keeps 5")
            << QStringList{"alarm=20250615T075000Z|20250615T074000Z|20250615T073000Z|20250615T072000Z|20250615T071000Z; " +
                           plain.arg("M")}
            << 0;
        // Five minutes before the end at 09:00 is 08:55, and the absolute time is taken as it is.
        // The reminders keep the order of the file and are not sorted by time.
        QTest::newRow("reminders from the end and absolute")
            << ics(vevent("E", QStringList{kStart, kEnd} + alarm("TRIGGER;RELATED=END:-PT5M") +
                                  alarm("TRIGGER;VALUE=DATE-TIME:20250615T083000Z")))
            << QStringLiteral("Added: 1\nSkipped: 0\n")
            << QStringList{"alarm=20250615T085500Z|20250615T083000Z; " + plain.arg("E")} << 0;
        // An account the phone has is used without a remark. One it lacks does not stop the entry,
        // which goes to Phone and is reported as approximate.
        QTest::newRow("account of the file")
            << ics(vevent("W", {kStart, kEnd, "X-KOVA-ACCOUNT:Work"}) + vevent("V", {kStart, kEnd, "X-KOVA-ACCOUNT:Gone"}))
            << QStringLiteral("Added: 2\nAdded approximately: 1\n  V (2025-06-15 10:00): account Gone is not on the "
                              "phone; added to Phone\nSkipped: 0\n")
            << QStringList{plain.arg("W").replace("x_account=Phone", "x_account=Work"), plain.arg("V")} << 0;

        // "Standup" matches the entry stored by init(). The second "Twice" matches the first, so
        // entries added earlier in the same import must be part of the comparison. One skipped
        // entry is enough to make the exit code 1.
        QTest::newRow("duplicates")
            << ics(vevent("Standup", {kStart, kEnd}) + vevent("Twice", {kStart, kEnd}) + vevent("Twice", {kStart, kEnd}))
            << QStringLiteral("Added: 1\nSkipped: 2\n  Standup (2025-06-15 10:00): already on the phone\n"
                              "  Twice (2025-06-15 10:00): already on the phone\n")
            << QStringList{plain.arg("Twice")} << 1;
        // Names of properties and components are case-insensitive in iCalendar, and so is the
        // check for the first line of the file.
        QTest::newRow("names in lower case")
            << QByteArray("begin:vcalendar\r\nversion:2.0\r\nbegin:vevent\r\nsummary:L\r\n"
                          "dtstart:20250615T080000Z\r\ndtend:20250615T090000Z\r\nend:vevent\r\nend:vcalendar\r\n")
            << QStringLiteral("Added: 1\nSkipped: 0\n") << QStringList{plain.arg("L")} << 0;
        // Without a start there is no date to print, so the report shows a dash. The good entry
        // after it must still be added.
        QTest::newRow("no start") << ics(vevent("S", {kEnd}) + vevent("Good", {kStart, kEnd}))
                                  << QStringLiteral("Added: 1\nSkipped: 1\n  S (-): no start time\n")
                                  << QStringList{plain.arg("Good")} << 1;
        QTest::newRow("broken date")
            << ics(vevent("B", {"DTSTART:20251345T250000Z", kEnd}))
            << QStringLiteral("Added: 0\nSkipped: 1\n  B (-): unreadable (entry at line 4): ")
            << QStringList{} << 1;
        QTest::newRow("truncated")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Whole\r\nDTSTART:20250615T080000Z\r\n"
                          "END:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:Cut\r\nDTSTART:20250615T080000Z\r\n")
            << QStringLiteral("Added: 1\nSkipped: 1\n  Cut (-): the file ends inside this entry (it begins at line 7; "
                              "END missing)\ncase.ics, line 9: the file ends without END:VCALENDAR; the entries before "
                              "it were read.\n")
            << QStringList{"allday=0; endtime=20250615T080000Z; starttime=20250615T080000Z; title=Whole; x_account=Phone"}
            << 1;
        // The older format: =FC is "ü" in ISO-8859-1, =0D=0A a line break inside the title, and
        // the = at the end of the line joins it with the next. The stored title keeps the break,
        // while the report shows a space so that the entry stays on one line. A limit of 27
        // repeats cannot be kept. "MD1 #0" can, and gets the 15th from the start date. AALARM and
        // DALARM both end up as reminders.
        QTest::newRow("vcalendar")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
                          "SUMMARY;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCnchen=0D=0A=\r\nzwei\r\n"
                          "DTSTART:20250615T080000Z\r\nDTEND:20250615T090000Z\r\nRRULE:W2 TU TH #27\r\n"
                          "AALARM:20250615T074500Z;;;\r\nDALARM:20250615T075500Z;;;x\r\nEND:VEVENT\r\n"
                          "BEGIN:VEVENT\r\nSUMMARY:Monthly\r\nDTSTART:20250615T080000Z\r\nDTEND:20250615T090000Z\r\n"
                          "RRULE:MD1 #0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            << QString::fromUtf8("Added: 2\nAdded approximately: 1\n  München zwei (2025-06-15 10:00): repeat rule W2 TU "
                                 "TH #27 is not available on the phone; added without repeat\nSkipped: 0\n")
            << QStringList{"alarm=20250615T074500Z|20250615T075500Z; " + plain.arg(QString::fromUtf8("München\r\nzwei")),
                           plain.arg("Monthly").replace("starttime=", "repeat=MD1 15 #0; starttime=")}
            << 0;
        // With a file that is no calendar there is nothing to count, so the report is the error
        // alone and the exit code is 2.
        QTest::newRow("not a calendar") << QByteArray("hello\r\n")
                                        << QStringLiteral("case.ics, line 1: this is not a calendar file (BEGIN:VCALENDAR "
                                                          "expected).\n")
                                        << QStringList{} << 2;
        // A file of nothing but white space counts as empty.
        QTest::newRow("empty") << QByteArray(" \r\n") << QStringLiteral("case.ics: the file is empty.\n") << QStringList{}
                               << 2;
    }

    // Imports the file, then compares the report, the exit code and the content of the phone. The
    // name of the file becomes known only here, so the "case.ics" in the expected text is replaced
    // by the full path.
    void cases()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, report);
        QFETCH(QStringList, added);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("case.ics"), file);
        QVERIFY(!path.isEmpty());

        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        const QString text = result.text();
        // Messages of libical itself are only checked for their start.
        report.replace(QStringLiteral("case.ics"), QDir::toNativeSeparators(path));
        // A report that ends in an opened explanation marks a case whose last words come from the
        // library. All others must match to the end.
        if (report.endsWith(QStringLiteral("): ")))
            QVERIFY2(text.startsWith(report), qPrintable(text));
        else
            QCOMPARE(text, report);
        QCOMPARE(result.exitCode(), exitCode);

        QList<CalendarRecord> records;
        QVERIFY(CCalendarFileTransfer::ReadAll(records));
        QStringList got;
        // Index 0 is the entry from init(); the rest must be the new ones in the order of the
        // file.
        for (int i = 1; i < records.size(); ++i)
            got << show(fieldMap(records.at(i)));
        QCOMPARE(got, added);
    }

    // An entry the phone refuses is listed where it stands in the file,
    // among the entries skipped for other reasons; once its calendar is full
    // the phone is not called again and the rest is listed as not added.
    void refusedEntryKeepsItsPlace_data()
    {
        // capacity includes the entry from init(). failedAdd counts the add calls from 0, and only
        // entries that reach the phone make one. In the first row call 0 is A and call 1 is B,
        // while "Standup" and C are sorted out before.
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("failedAdd"); // -1: none
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("addCalls");
        QTest::addColumn<int>("records");
        // A, B and D are sent, which makes three calls. B is refused, so "Standup", A and D
        // remain: three records.
        QTest::newRow("refused") << 100 << 1
                                 << QStringLiteral("Added: 2\nSkipped: 3\n"
                                                   "  Standup (2025-06-15 10:00): already on the phone\n"
                                                   "  B (2025-06-15 10:00): the phone did not accept it\n"
                                                   "  C (-): no start time\n")
                                 << 3 << 3;
        // "Standup" and A fill the two places. B is the second call and learns that the calendar
        // is full, so D is reported without being sent. C keeps its own reason, since it could not
        // have been added in any case.
        QTest::newRow("calendar full") << 2 << -1
                                       << QStringLiteral("Added: 1\nSkipped: 4\n"
                                                         "  Standup (2025-06-15 10:00): already on the phone\n"
                                                         "  B (2025-06-15 10:00): the phone's calendar is full\n"
                                                         "  C (-): no start time\n"
                                                         "  D (2025-06-15 10:00): the phone's calendar is full\n"
                                                         "The phone's calendar is full: 2 entries were not added. "
                                                         "Delete entries on the phone to make room, then import the "
                                                         "file again.\n")
                                       << 2 << 2;
    }

    void refusedEntryKeepsItsPlace()
    {
        QFETCH(int, capacity);
        QFETCH(int, failedAdd);
        QFETCH(QString, report);
        QFETCH(int, addCalls);
        QFETCH(int, records);
        SimPhone_SetCapacity(capacity, 0);
        if (failedAdd >= 0)
            SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", failedAdd, KOVA_ERR_STORE);
        // The order matters: the duplicate, the refused entry and the one without a start follow
        // each other, so a report that grouped entries by reason would list them differently.
        const QByteArray file = ics(vevent("A", {kStart, kEnd}) + vevent("Standup", {kStart, kEnd}) +
                                    vevent("B", {kStart, kEnd}) + vevent("C", {kEnd}) + vevent("D", {kStart, kEnd}));
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("full.ics"), file);
        QVERIFY(!path.isEmpty());
        // Counting begins here, so addCalls covers the import alone. The failure armed above has
        // to survive the reset.
        SimPhone_ResetCallCounts();
        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        QCOMPARE(result.text(), report);
        QCOMPARE(result.exitCode(), 1);
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_AddNew"), addCalls);
        QCOMPARE(SimPhone_RecordCount(), records);
    }

    // The same across many batches of adds: refusals, entries the file lacks
    // a start for and the full calendar's rest, each where it stands in the file.
    void refusalsInLaterBatchesKeepTheirPlace()
    {
        // Of 700 entries, 8 have no start (5, 102, 199 and so on up to 684) and 2 are refused.
        // With "Standup" there, 599 more fit, which leaves 700 - 8 - 2 - 599 = 91 for the full
        // calendar.
        constexpr int kEntries = 700;
        constexpr int kCapacity = 600; // with the entry already there
        QStringList lines, titles;
        int noStart = 0;
        for (int i = 0; i < kEntries; ++i) {
            // The number is padded to three digits, as in E005. Each title is unique and so
            // identifies an entry both in the report and on the phone.
            const QString title = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
            titles << title;
            const bool startless = i % 97 == 5;
            noStart += startless ? 1 : 0;
            lines += vevent(title, startless ? QStringList{kEnd} : QStringList{QStringLiteral("DTSTART:20250701T080000Z"), kEnd});
        }
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("many.ics"), ics(lines));
        QVERIFY(!path.isEmpty());
        SimPhone_SetCapacity(kCapacity, 0);
        // Both failing calls come well before the 599 adds that fill the calendar, so they must be
        // reported as refusals and not as lack of room.
        SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", 250, KOVA_ERR_STORE);
        SimPhone_FailCall("KOVA_CalSrv_Record_AddNew", 180, KOVA_ERR_STORE);

        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        QList<CalendarRecord> onPhone;
        QVERIFY(CCalendarFileTransfer::ReadAll(onPhone));
        QCOMPARE(onPhone.size(), kCapacity);
        // The entry from init() takes one of the places.
        QCOMPARE(result.addedCount(), kCapacity - 1);
        QSet<QString> added;
        // The phone itself is asked which titles arrived. The expected list is built from that, so
        // it does not depend on what the report claims.
        for (const CalendarRecord &r : std::as_const(onPhone))
            added.insert(fieldMap(r).value(QStringLiteral("title")).value(0));
        QStringList expected; // every entry not on the phone, in file order
        for (const QString &title : std::as_const(titles)) {
            if (!added.contains(title))
                expected << title;
        }
        QStringList skipped;
        QMap<QString, int> reasons;
        // firstFull begins past the last index, so that qMin takes the first match whatever its
        // position.
        int lastAdded = -1, firstFull = kEntries;
        for (const CCalendarImportReport::Item &item : result.skipped()) {
            skipped << item.title;
            // The joined reasons form the key. An entry with two reasons would get a key of its
            // own and be missing from the counts checked below.
            reasons[item.reasons.join(QLatin1Char(';'))]++;
            if (item.reasons.join(QString()).contains(QLatin1String("full")))
                firstFull = qMin(firstFull, int(titles.indexOf(item.title)));
        }
        for (int i = 0; i < kEntries; ++i)
            lastAdded = added.contains(titles.at(i)) ? i : lastAdded;
        // Equal lists mean that no entry is lost or listed twice, and that the order is that of
        // the file, although the refusals become known only when a batch is sent.
        QCOMPARE(skipped, expected);
        QCOMPARE(reasons.value(QStringLiteral("no start time")), noStart);
        QCOMPARE(reasons.value(QStringLiteral("the phone did not accept it")), 2);
        QCOMPARE(reasons.value(QStringLiteral("the phone's calendar is full")), kEntries - noStart - 2 - (kCapacity - 1));
        // A single add after the first report of a full calendar would mean that a later entry
        // took a place an earlier one was denied.
        QVERIFY2(firstFull > lastAdded, "nothing is added once the calendar is full");
    }

    // A file much larger than one read: lines and folds across the reads, and
    // one line longer than a read.
    void largeFileReadInPieces_data()
    {
        // Both line ends are tried, because a CR LF pair can itself be split between two reads and
        // a lone LF cannot.
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
    }

    void largeFileReadInPieces()
    {
        QFETCH(QByteArray, lineBreak);
        constexpr int kEntries = 2500;
        QByteArray file = "BEGIN:VCALENDAR" + lineBreak + "VERSION:2.0" + lineBreak;
        QMap<QString, QString> descriptions;
        for (int i = 0; i < kEntries; ++i) {
            const QByteArray title = "Entry " + QByteArray::number(i);
            // Length and letter change from entry to entry, so line ends fall at ever different
            // places relative to the reads. A byte lost or doubled at a boundary changes a
            // description and is found by the comparison below.
            const QByteArray description = title + ": " + QByteArray(100 + i % 97, char('a' + i % 26));
            descriptions.insert(QString::fromLatin1(title), QString::fromLatin1(description));
            file += "BEGIN:VEVENT" + lineBreak + "UID:" + QByteArray::number(i) + lineBreak + "SUMMARY:" + title +
                    lineBreak + "DTSTART:20250615T080000Z" + lineBreak;
            // Long lines are folded as iCalendar asks: at most 75 bytes, and each continuation
            // begins with a space that does not belong to the text. The space counts towards the
            // 75. The text is plain ASCII, so no character is cut in two.
            QByteArray folded = "DESCRIPTION:" + description;
            while (folded.size() > 75) {
                file += folded.left(75) + lineBreak;
                folded = " " + folded.mid(75);
            }
            file += folded + lineBreak;
            // The one very long line stands inside entry 1250. It must not disturb the entry
            // around it or be mentioned in the report.
            if (i == kEntries / 2)
                file += "X-FILLER:" + QByteArray(300 * 1024, 'x') + lineBreak;
            file += "END:VEVENT" + lineBreak;
        }
        file += "END:VCALENDAR" + lineBreak;
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("large.ics"), file);
        QVERIFY(!path.isEmpty());

        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        // The exact text also rules out entries added approximately, as these would have a line of
        // their own.
        QCOMPARE(result.text(), QStringLiteral("Added: %1\nSkipped: 0\n").arg(kEntries));
        QList<CalendarRecord> records;
        QVERIFY(CCalendarFileTransfer::ReadAll(records));
        QCOMPARE(records.size(), kEntries + 1);
        for (int i = 1; i < records.size(); ++i) {
            const QMap<QString, QStringList> fields = fieldMap(records.at(i));
            const QString title = fields.value(QStringLiteral("title")).value(0);
            // The names cross over: SUMMARY of the file is stored as title, and DESCRIPTION is
            // stored in the field called summary.
            QCOMPARE(fields.value(QStringLiteral("summary")).value(0), descriptions.value(title));
        }
    }

    // Three ways in which reading fails before any entry is seen: there is no such file, the path
    // is a folder, or the size is over the limit. The messages are searched for inside the error,
    // as the path in front of them is known only at run time.
    void unreadableFileWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("missing.ics") << QStringLiteral("missing.ics cannot be read: ");
        QTest::newRow("folder") << QStringLiteral("folder.ics") << QStringLiteral("folder.ics cannot be read: ");
        QTest::newRow("too large") << QStringLiteral("large.ics")
                                   << QStringLiteral("large.ics: the file is larger than 100 MB.");
    }

    void unreadableFileWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The names choose what is put at the path. For "missing" nothing is created at all.
        if (name == QLatin1String("folder.ics"))
            QVERIFY(QDir().mkdir(path));
        if (name == QLatin1String("large.ics")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size that must be refused.
            QVERIFY(f.resize(CCalendarICalImporter::kMaxFileBytes + 1)); // sparse: no disk used
        }
        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        QVERIFY2(result.fileError().contains(message), qPrintable(result.fileError()));
        QCOMPARE(result.exitCode(), 2);
        // Only the entry from init() is left, so the failed import added nothing.
        QCOMPARE(SimPhone_RecordCount(), 1);
    }

    void fileProblemAgreesWithTheRead_data()
    {
        const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:Dentist\r\n"
                                    "DTSTART:20250615T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        // Writes the mark FF FE for little-endian UTF-16 and then the code units as they lie in
        // memory, two bytes each. Mark and text agree where the machine itself is little-endian.
        auto utf16 = [](const QByteArray &text) {
            const QString decoded = QString::fromUtf8(text);
            return QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char *>(decoded.utf16()), decoded.size() * 2);
        };
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("saidAtOnce"); // the start alone shows the file is no use
        QTest::newRow("calendar") << calendar << false;
        QTest::newRow("not a calendar") << QByteArray("Name;Phone\nAnna;1234\n") << true;
        QTest::newRow("blank") << QByteArray("\r\n \r\n") << true;
        // FileProblem looks only at the start of the file, and 70000 line breaks go beyond that.
        // It cannot decide yet, so it has to stay silent, and the import then finds the calendar.
        QTest::newRow("blank beyond the look at the start") << QByteArray(70000, '\n') + calendar << false;
        // Here the first line has not ended where the look stops, so the check says nothing, and
        // what the import makes of the file is left open.
        QTest::newRow("first line beyond the look at the start") << QByteArray(70000, 'x') + "\n" << false;
        QTest::newRow("UTF-16 calendar") << utf16(calendar) << false;
        QTest::newRow("UTF-16, not a calendar") << utf16("Name;Phone\r\n") << true;
    }

    void fileProblemAgreesWithTheRead()
    {
        // The page asks the check before anything else: it must never refuse
        // a file the read takes, and says what the read would say.
        QFETCH(QByteArray, content);
        QFETCH(bool, saidAtOnce);
        QTemporaryDir dir;
        const QString path = fileWith(dir, QStringLiteral("chosen.ics"), content);
        QVERIFY(!path.isEmpty());
        const QString problem = CCalendarICalImporter::FileProblem(path);
        CCalendarImportReport result;
        CCalendarFileTransfer::ImportFile(path, QString(), result);
        // The check may be silent about a bad file, but a good one must never be called a problem.
        QCOMPARE(!problem.isEmpty(), saidAtOnce);
        // Where the check does speak, its words must equal those of the import, so that the user
        // reads the same message either way. Where it is silent and the import reports no file
        // error, the single entry must have been added.
        if (saidAtOnce)
            QCOMPARE(problem, result.fileError());
        else if (!result.hasFileError())
            QCOMPARE(result.addedCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestIcalImport)
#include "tst_ical_import.moc"
