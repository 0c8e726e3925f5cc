// Calendar files written by other programs (public test data of calendar
// libraries, kept outside the repository), each with what it must give.

#include "IcalFixture.h"

#include "CalendarRecordFields.h"

#include <QDir>
#include <QFileInfo>

using namespace IcalFixture;

// Imports each sample file into an emptied simulated phone and holds the outcome against a table
// row. The data slot gives the counts, the exit code and at most one text to look for; the test
// slot then runs the import, checks the report first and the phone's record count second. Last
// comes the text, which is either a whole line of the report or, behind the prefix "title:", the
// title of a record read back from the phone. In the table, approximate entries are also part of
// the added ones, and a file with skipped entries gives exit code 1.
class TestIcalSamples : public QObject
{
    Q_OBJECT

private slots:
    void samples_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("approximate");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line"); // a line the report must hold, or a title that must arrive ("title:")

        // The tail shared by the rows whose repeat rule is dropped. It starts with a space because
        // each row puts the rule's own text directly before it.
        const QString rule = QStringLiteral(" is not available on the phone; added without repeat");
        QTest::newRow("Google, daily") << "ics/icaljs_daily_recur.ics" << 1 << 0 << 0 << 0 << QString();
        QTest::newRow("Google, reminder") << "ics/icalendar_alarm_google_future.ics" << 1 << 0 << 0 << 0 << QString();
        QTest::newRow("Apple, zones") << "ics/horde_arsenal32FC.ics" << 279 << 0 << 0 << 0 << QString();
        // Of the 36 entries added, 11 are approximate. The exit code stays 0, since an entry that
        // arrives with a loss is not a skipped one.
        QTest::newRow("Apple, holidays")
            << "ics/icalnet_USHolidays.ics" << 36 << 11 << 0 << 0
            << "  Thanksgiving (2002-11-28): repeat rule FREQ=YEARLY;BYDAY=4TH;BYMONTH=11" + rule;
        QTest::newRow("Outlook, long folded lines")
            << "ics/icalnet_Outlook2007LineFolds.ics" << 1 << 1 << 0 << 0
            << "  Example Calendar Export that Blows Up DDay.iCal (2009-06-21): location cut to 128 characters";
        QTest::newRow("Windows Calendar, UTF-16")
            << "ics/icalnet_Bug2912657.ics" << 3 << 3 << 0 << 0
            << "  Weekly by 2times (2009-12-04 02:00): repeat rule FREQ=WEEKLY;COUNT=2" + rule;
        QTest::newRow("Exchange, Windows zone names")
            << "ics/nodeical_Office-2012-owa.ics" << 4 << 4 << 0 << 0
            << "  TEST Syd (2020-10-28 13:30): time zone (GMT+10:00) Canberra, Melbourne, Sydney is unknown; its times "
               "were taken as local time";
        // The two skipped entries do not stop the other 11 from arriving; they turn the exit code
        // to 1.
        QTest::newRow("changed occurrences")
            << "ics/horde_AuthorChats.ics" << 11 << 0 << 2 << 1
            << "  Lady Aibell Chat (2006-07-29 17:00): a changed occurrence of a repeating entry; the phone keeps no "
               "such exceptions";
        QTest::newRow("broken start") << "ics/icalendar_broken_dtstart.ics" << 0 << 0 << 1 << 1
                                      << "  (no title) (-): unreadable (entry at line 4): Can't parse as DATE-TIME value "
                                         "in DTSTART property. Removing entire property: INVALID-DATE";
        QTest::newRow("late errors") << "ics/nodeical_large-file-with-late-error.ics" << 395 << 0 << 6 << 1
                                     << "  Event 060 (-): unreadable (entry at line 359): DTSTART:20240230T100000Z";
        QTest::newRow("bad rule") << "ics/nodeical_badRRULE.ics" << 3 << 3 << 0 << 0
                                  << "title:Academic Time";
        QTest::newRow("events, tasks, journal")
            << "ics/icalendar_issue_1050_calendar_with_events_and_todos.ics" << 2 << 0 << 2 << 1
            << "  Test Journal 1 (-): a journal entry, not an event or task";
        // Nothing is added and nothing skipped, yet the exit code is 2. That sets a file that is
        // no calendar apart from one whose single entry is unreadable, which gives 1.
        QTest::newRow("not a calendar") << "ics/dataical_badlyformed.ics" << 0 << 0 << 0 << 2 << QString();
        QTest::newRow("vCalendar, KOrganizer")
            << "vcs/kcalendarcore_KOrganizer_3.4.vcs" << 13 << 13 << 0 << 0
            << "  20. Mai 2005, 12-13 Uhr, alle 3 Tage, 50 mal (2005-05-20 12:00): repeat rule D3 #50" + rule;
        // The title goes through fromUtf8 because it holds a non-ASCII letter; the check then
        // shows that the file's Latin-1 bytes were decoded.
        QTest::newRow("vCalendar, Latin-1 quoted-printable")
            << "vcs/horde_charset3.ics" << 1 << 0 << 0 << 0 << QString::fromUtf8("title:möchen");
        QTest::newRow("vCalendar, several calendars")
            << "vcs/funambol_vcal10.ics" << 11 << 6 << 0 << 0
            << "  recurr at end of month (2006-04-06 18:00): repeat rule MP1 1+ SU #2" + rule;
        QTest::newRow("vCalendar, task with a due date") << "vcs/biweekly_vcal-example3.vcs" << 2 << 0 << 0 << 0
                                                        << "title:John to pay for lunch";
        QTest::newRow("vCalendar, Gnome") << "vcs/libical_user-cal.vcf" << 4 << 0 << 0 << 0 << QString();
    }

    void samples()
    {
        QFETCH(QString, file);
        QFETCH(int, added);
        QFETCH(int, approximate);
        QFETCH(int, skipped);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        const QString path = QDir(QStringLiteral(CALENDAR_SAMPLES_DIR)).filePath(file);
        // Without the sample the row is skipped and not failed, so the suite also runs where only
        // the source tree is present.
        if (!QFileInfo::exists(path))
            QSKIP("the sample calendar files are not beside the source tree");
        // Must come before the import: the record count below is compared with this file's entries
        // alone, so records left by the row before would break it.
        freshPhone();
        CCalendarImportReport report;
        CCalendarFileTransfer::ImportFile(path, QString(), report);
        const QString text = report.text();
        // The four numbers are checked in one condition so that a mismatch in one of them prints
        // the full report text, which names the entries concerned.
        QVERIFY2(report.addedCount() == added && report.approximateCount() == approximate &&
                     report.skippedCount() == skipped && report.exitCode() == exitCode,
                 qPrintable(text));
        // Asks the phone itself, so a report that counts entries which were not stored fails here.
        QCOMPARE(SimPhone_RecordCount(), added);
        if (line.startsWith(QLatin1String("title:"))) {
            QList<CalendarRecord> records;
            QVERIFY(CCalendarFileTransfer::ReadAll(records));
            QStringList titles;
            for (const CalendarRecord &r : std::as_const(records))
                titles << CalendarRecordFields::Value(r, CalendarFieldName::Title);
            // The prefix "title:" is six characters long, so mid(6) leaves the title. A failure
            // prints the titles found.
            QVERIFY2(titles.contains(line.mid(6)), qPrintable(titles.join(QLatin1Char('|'))));
        } else if (!line.isEmpty()) {
            // The report is split into lines and one must match in full, including its two leading
            // spaces; part of a line is not enough.
            QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestIcalSamples)
#include "tst_ical_samples.moc"
