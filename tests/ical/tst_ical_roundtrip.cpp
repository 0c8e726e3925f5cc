// A phone's calendar written to a file and read into a fresh phone comes back
// field for field, in .ics and in .vcs; the .ics files pass libical's own
// checks.

#include "IcalFixture.h"

#include "CalendarImportBuilder.h"
#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <libical/ical.h>

using namespace IcalFixture;

// Fills a simulated phone with seeded sample entries and hand-made ones, exports them, clears the
// phone, imports the file and compares every field with what was first read. The private helpers
// store the awkward entries and put .ics text through libical. The slots share one simulated
// phone, so each starts with a fresh one before seeding. A second test compares two export routes
// and then makes the phone fail during an export over an existing file.
class TestIcalRoundTrip : public QObject
{
    Q_OBJECT

    // Entries the sample has no shape for: long texts with every character
    // that needs escaping, each repeat kind, all-day spans, five reminders,
    // one after the start, and the reversed working-day list other programs write.
    void storeHandMade()
    {
        // The CR LF, commas, semicolons, backslash and quotes each test escaping, and the
        // multi-byte characters test line folding. Four repeats make the text far longer than one
        // 75-octet line.
        const QString longText =
            QStringLiteral("Agenda, part 1; part 2 \\ backslash, \"quotes\"\r\nSecond line: ünïcødé 中文 ไทย عربي 😀; ")
                .repeated(4);
        // The start is 08:30 UTC, so the first four reminders come 60, 30, 15 and 5 minutes before
        // it and the last, at 09:00, 30 minutes after. A failed check here leaves only this
        // helper; the count in roundTrip() also catches an entry that was not stored.
        QCOMPARE(storeRecord({{"title", {QStringLiteral("Review, budget; Q3 \\ 😀 เรื่อง")}},
                              {"summary", {longText.trimmed()}},
                              {"location", {QStringLiteral("Room 4; floor 2, \"east\"")}},
                              {"starttime", {"20250615T083000Z"}},
                              {"endtime", {"20250615T093000Z"}},
                              {"allday", {"0"}},
                              {"repeat", {"W2 FR TH WE TU MO #0"}},
                              {"alarm",
                               {"20250615T073000Z", "20250615T080000Z", "20250615T081500Z", "20250615T082500Z",
                                "20250615T090000Z"}},
                              {"x_account", {"Work"}},
                              {"priority", {"2"}}}) > 0,
                 true);
        const QStringList rules = {"D1 #0",        "W1 MO TU WE TH FR #0", "W1 SA SU #0",  "W2 MO TU WE TH FR #0",
                                   "W1 TU #0",     "W2 SU #0",             "MP1 5+ FR #0", "MD1 31 #0",
                                   "YM1 2+ 29 #0", "W1 FR TH WE TU MO #0"};
        // Starts run from 10 to 19 January 2024 as i goes from 0 to 9. They need not fall on a day
        // the rule names: "W1 TU #0" (i = 4) starts on the 14th, a Sunday, and must still come
        // back unchanged.
        for (int i = 0; i < rules.size(); ++i) {
            QCOMPARE(storeRecord({{"title", {QStringLiteral("Rule %1").arg(i)}},
                                  {"starttime", {QStringLiteral("202401%1T220000Z").arg(i + 10)}},
                                  {"endtime", {QStringLiteral("20241231T230000Z")}},
                                  {"allday", {"0"}},
                                  {"repeat", {rules.at(i)}},
                                  {"x_account", {"Phone"}}}) > 0,
                     true);
        }
        // All day over three local days: local midnights as the edit form stores them.
        const qint64 first = QDateTime(QDate(2025, 3, 29), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
        // The end is exclusive: midnight of 1 April closes 29, 30 and 31 March. It is built from
        // the date, not by adding 3 * 86400, because a clock change inside the span alters its
        // length; where clocks go forward on 30 March it is 71 hours.
        const qint64 after = QDateTime(QDate(2025, 4, 1), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
        // The account holds a semicolon, which has to survive the escaping of the file format as
        // well.
        QCOMPARE(storeRecord({{"title", {"Trip"}},
                              {"starttime", {CalendarICalTime::PhoneText(first)}},
                              {"endtime", {CalendarICalTime::PhoneText(after)}},
                              {"allday", {"1"}},
                              {"repeat", {"YM1 3+ 29 #0"}},
                              {"alarm", {CalendarICalTime::PhoneText(first - 86400)}},
                              {"x_account", {"user@example.com;Exchange"}}}) > 0,
                 true);
    }

    // Another program, which knows nothing of our own X- properties, reads
    // each entry's account from CATEGORIES as the phone has it.
    static void checkCategoriesAreAccounts(const QByteArray &text)
    {
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        QVERIFY(calendar);
        // The check macros return from the function when they fail, so the guard frees the tree on
        // those paths too. The properties read below belong to this tree.
        const auto freeCalendar = qScopeGuard([calendar] { icalcomponent_free(calendar); });
        int checked = 0;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            QString account;
            for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
                 p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
                if (qstrcmp(icalproperty_get_x_name(p), "X-KOVA-ACCOUNT") == 0)
                    account = QString::fromUtf8(icalproperty_get_x(p));
            }
            icalproperty *categories = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY);
            // Works both ways: an entry with an account must have CATEGORIES, and one without must
            // not have it.
            QCOMPARE(categories != nullptr, !account.isEmpty());
            if (!categories)
                continue;
            QCOMPARE(QString::fromUtf8(icalproperty_get_categories(categories)), account);
            ++checked;
        }
        // Without this, a file with no events, or none with an account, would pass with nothing
        // compared.
        QVERIFY(checked > 0);
    }

    static void checkValidIcs(const QByteArray &text)
    {
        icalcomponent *calendar = icalparser_parse_string(text.constData());
        QVERIFY(calendar);
        // libical wraps several top-level components in an XROOT, so this also shows that the file
        // holds exactly one calendar.
        QCOMPARE(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
        // Counted before the restriction check as well, so that errors the parser itself recorded
        // are told apart from those the checker adds.
        QCOMPARE(icalcomponent_count_errors(calendar), 0);
        QVERIFY2(icalrestriction_check(calendar), "icalrestriction_check found a fault");
        // The checker reports faults as X-LIC-ERROR properties.
        QCOMPARE(icalcomponent_count_errors(calendar), 0);
        icalcomponent_free(calendar);
        // Splitting at LF leaves the CR on each line. The size is in bytes, as the limit requires,
        // so a Thai letter counts as three.
        for (const QByteArray &line : text.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<uint>("seed");
        for (const char *format : {"ics", "vcs"}) {
            for (uint seed : {1u, 7u, 2025u})
                QTest::addRow("%s seed %u", format, seed) << QString::fromLatin1(format) << seed;
        }
    }

    // The expected values are what the phone returns after storing, not the texts passed in, so
    // any change made on storing does not count as a loss in the file.
    void roundTrip()
    {
        QFETCH(QString, format);
        QFETCH(uint, seed);
        freshPhone();
        QCOMPARE(SimPhone_SeedSample(150, seed), 0);
        storeHandMade();
        QList<CalendarRecord> original;
        QVERIFY(CCalendarFileTransfer::ReadAll(original));
        // 150 sample entries, plus 1 long entry, 10 rules and 1 trip.
        QCOMPARE(original.size(), 162);

        QTemporaryDir dir;
        // The suffix matters: FormatOfPath() picks the export format from it.
        const QString path = dir.filePath(QStringLiteral("calendar.") + format);
        QString message;
        QVERIFY2(CCalendarFileTransfer::ExportRecords(original, path, CCalendarExportFile::FormatOfPath(path), message),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("162")), qPrintable(message));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        if (format == QLatin1String("ics")) {
            checkValidIcs(text);
            checkCategoriesAreAccounts(text);
        } else
            QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\nVERSION:1.0\r\n"));

        // The phone must be emptied before the import, or the entries would be skipped as already
        // there, as the end of this test shows.
        freshPhone();
        CCalendarImportReport report;
        CCalendarFileTransfer::ImportFile(path, QString(), report);
        QList<CalendarRecord> imported;
        QVERIFY(CCalendarFileTransfer::ReadAll(imported));
        QVERIFY2(report.skippedCount() == 0, qPrintable(report.text()));
        QCOMPARE(report.addedCount(), original.size());
        QCOMPARE(imported.size(), original.size());

        int cut = 0;
        // Entries are paired by position, so the import must also keep the order in which
        // ReadAll() returns them.
        for (int i = 0; i < original.size(); ++i) {
            QMap<QString, QStringList> expected = fieldMap(original.at(i));
            // An account synchronised with a mail server keeps one reminder: said in the report.
            const QString account = expected.value(QStringLiteral("x_account")).value(0);
            const int limit = CCalendarImportBuilder::ReminderLimit(account);
            if (expected.value(QStringLiteral("alarm")).size() > limit) {
                // The first reminders of the list are kept: with a limit of 1, a list of five
                // keeps only its first. The variable cut counts entries, not dropped reminders.
                expected[QStringLiteral("alarm")] = expected.value(QStringLiteral("alarm")).mid(0, limit);
                ++cut;
            }
            const QMap<QString, QStringList> got = fieldMap(imported.at(i));
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                QVERIFY2(got.value(it.key()) == it.value(),
                         qPrintable(QStringLiteral("entry %1, %2\n got      %3\n expected %4")
                                        .arg(i)
                                        .arg(it.key(), got.value(it.key()).join(QLatin1Char('|')),
                                             it.value().join(QLatin1Char('|')))));
            // The loop above looks only at expected fields; comparing the keys also catches fields
            // the import added.
            QVERIFY2(got.keys() == expected.keys(), qPrintable(show(got)));
        }
        // Every shortened entry must be reported, and no other, each with the reminder limit as
        // its single reason.
        QCOMPARE(report.approximateCount(), cut);
        for (const CCalendarImportReport::Item &item : report.approximate())
            QVERIFY2(item.reasons.size() == 1 && item.reasons.first().contains(QStringLiteral("the phone keeps 1")),
                     qPrintable(item.reasons.join(QLatin1Char('|'))));

        // The same file again adds nothing.
        CCalendarImportReport again;
        // The file still lists all reminders of an entry that was shortened on import, so such an
        // entry must be recognised although the phone now holds fewer.
        CCalendarFileTransfer::ImportFile(path, QString(), again);
        QCOMPARE(again.addedCount(), 0);
        QCOMPARE(again.skippedCount(), original.size());
        QCOMPARE(SimPhone_RecordCount(), original.size());
        QVERIFY(again.skipped().first().reasons.first().contains(QStringLiteral("already on the phone")));
    }

    // The export straight from the phone writes what the export of the read
    // entries writes; a phone that fails part-way leaves the file as it was.
    void exportFromThePhone()
    {
        freshPhone();
        QCOMPARE(SimPhone_SeedSample(60, 7), 0);
        QList<CalendarRecord> records;
        QVERIFY(CCalendarFileTransfer::ReadAll(records));
        QTemporaryDir dir;
        const QString listed = dir.filePath(QStringLiteral("listed.ics"));
        const QString streamed = dir.filePath(QStringLiteral("streamed.ics"));
        QString message;
        QVERIFY(CCalendarFileTransfer::ExportRecords(records, listed, CCalendarExportFile::Ics, message));
        // Starts at -1 so that the 0 checked below must have been written by the export.
        int leftOut = -1;
        QVERIFY2(CCalendarFileTransfer::ExportPhone(streamed, CCalendarExportFile::Ics, message, &leftOut),
                 qPrintable(message));
        // The space after the number keeps a count such as 600 from matching.
        QVERIFY2(message.startsWith(QStringLiteral("60 ")), qPrintable(message));
        QCOMPARE(leftOut, 0);
        // DTSTAMP lines are dropped because the two exports may run in different seconds; all
        // other lines must match in content and order.
        auto withoutStamps = [](const QString &path) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return QByteArrayList();
            QByteArrayList lines = f.readAll().split('\n');
            lines.removeIf([](const QByteArray &line) { return line.startsWith("DTSTAMP:"); });
            return lines;
        };
        QCOMPARE(withoutStamps(streamed), withoutStamps(listed));

        // Set only after both good exports, so that they run undisturbed.
        SimPhone_FailCall("KOVA_CalSrv_RecordSet_GetCurrentID", 20, KOVA_ERR_FAILED);
        // Asks for the other format over the .ics file, so anything written there would show up in
        // the comparison below.
        QVERIFY(!CCalendarFileTransfer::ExportPhone(listed, CCalendarExportFile::Vcs, message));
        QCOMPARE(message, CCalendarImportReport::tr("IDS_ICAL_ERR_NO_PHONE"));
        // The streamed file serves as the reference, having just been shown equal to the listed
        // one.
        QCOMPARE(withoutStamps(listed), withoutStamps(streamed));
        SimPhone_ClearFaults();
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestIcalRoundTrip)
#include "tst_ical_roundtrip.moc"
