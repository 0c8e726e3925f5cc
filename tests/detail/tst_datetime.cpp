// Stored date-time texts: reading them by their digits, local time in the
// form, UTC on the phone, and the all-day encoding, in the zone of the run.

#include "DetailRecords.h"
#include "DetailTestAccess.h"

#include "Change.h"
#include "SimulatedPhone.h"

#include <QScopeGuard>
#include <QtTest>

using A = DetailTestAccess;

namespace {

// Returns the bytes of TZ as set, so the comparisons need the exact zone name. An unset variable
// gives an empty array, which knownZone() rejects.
QByteArray zone()
{
    return qgetenv("TZ");
}

// Per-zone expectations, worked out by hand for the zones the suite runs in.
struct ZoneValue
{
    const char *utc, *shanghai, *newYork, *berlin;
    QString pick() const
    {
        const QByteArray z = zone();
        if (z == "Asia/Shanghai")
            return QString::fromLatin1(shanghai);
        if (z == "America/New_York")
            return QString::fromLatin1(newYork);
        if (z == "Europe/Berlin")
            return QString::fromLatin1(berlin);
        return QString::fromLatin1(utc);
    }
};

// Has to name the same zones as ZoneValue::pick(). A zone added here but not there would be
// checked against the UTC texts.
bool knownZone()
{
    const QByteArray z = zone();
    return z == "UTC" || z == "Asia/Shanghai" || z == "America/New_York" || z == "Europe/Berlin";
}

CalendarRecord timedRecord(const QString &start, const QString &end, const QStringList &alarms = {})
{
    QList<CalendarRecordDetail> details = {field(QStringLiteral("title"), {QStringLiteral("Dentist")}),
                                           field(QStringLiteral("starttime"), {start}),
                                           field(QStringLiteral("endtime"), {end})};
    if (!alarms.isEmpty())
        details << field(QStringLiteral("alarm"), alarms);
    return makeRecord(3, details);
}

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order declared, calling a slot that
// has a _data partner once per row. The first three pairs check the static text functions by
// themselves; the later tests go through the edit form and the view page, where a wrong conversion
// shows as a wrong date or time.
class TestDateTime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dateFromText_data();
    void dateFromText();
    void timeFromText_data();
    void timeFromText();
    void dateTimeText_data();
    void dateTimeText();
    void shownLocalStoredUtc_data();
    void shownLocalStoredUtc();
    void typedTimeStoredUtc_data();
    void typedTimeStoredUtc();
    void unreadableStoredTextKeepsDefault();
    void alldayOneDay();
    void alldayEndShownAsLastDay_data();
    void alldayEndShownAsLastDay();
};

void TestDateTime::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the remaining tests, so an unlisted zone
    // gives this one message instead of a row of wrong times.
    QVERIFY2(knownZone(), "run with TZ set to one of the suite's zones");
    installFailSafeResponder();
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    Change::SetLanguage(QStringLiteral("en"));
}

void TestDateTime::dateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("stored") << "20100615T083000Z" << QDate(2010, 6, 15);
    QTest::newRow("date only") << "20100615" << QDate(2010, 6, 15);
    QTest::newRow("no Z") << "20100615T0830" << QDate(2010, 6, 15);
    QTest::newRow("leap day") << "20120229T000000Z" << QDate(2012, 2, 29);
    QTest::newRow("no leap day") << "20110229T000000Z" << QDate();
    QTest::newRow("month 13") << "20101315T000000Z" << QDate();
    QTest::newRow("not a number") << "abc" << QDate();
    QTest::newRow("empty") << QString() << QDate();
    QTest::newRow("out of range") << "99999999T999999Z" << QDate();
    // 201006150000 is above 2147483647, the largest 32-bit int. The text has to be refused, not
    // cut to its first eight digits.
    QTest::newRow("too long for an int") << "201006150000T000000Z" << QDate();
    // Taken as a number, 615 splits into year 0, month 6, day 15, and QDate has no year 0.
    QTest::newRow("too short") << "615T0830Z" << QDate();
}

void TestDateTime::dateFromText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // Starts as a valid date that no row expects, so a call that left it untouched on bad text
    // would fail the comparison.
    QDate out(1999, 1, 1);
    CCalendarUIDetailEdit::GetDateFromText(text, out);
    QCOMPARE(out, date);
}

void TestDateTime::timeFromText_data()
{
    // Two failures are told apart here: text that gives no number yields midnight, while a number
    // that is no time of day yields an invalid QTime.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::newRow("stored") << "20100615T083000Z" << QTime(8, 30);
    QTest::newRow("seconds ignored") << "20100615T083045Z" << QTime(8, 30);
    QTest::newRow("last minute") << "20101231T235959Z" << QTime(23, 59);
    // Without "Z" the whole text is read, which is no number.
    QTest::newRow("no Z") << "20100615T0830" << QTime(0, 0);
    QTest::newRow("Z before T") << "Z20100615T0830" << QTime(0, 0);
    QTest::newRow("nothing between") << "20100615TZ" << QTime(0, 0);
    // 2359 is read as a number in hhmmss form, that is 002359: hour 0, minute 23, second 59. With
    // the seconds dropped this is 00:23, not 23:59.
    QTest::newRow("short digits") << "20100615T2359Z" << QTime(0, 23);
    QTest::newRow("not a number") << "20100615TabcdefZ" << QTime(0, 0);
    QTest::newRow("hour 99") << "99999999T999999Z" << QTime();
}

void TestDateTime::timeFromText()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QTime out(11, 11, 11);
    CCalendarUIDetailEdit::GetTimeFromText(text, out);
    QCOMPARE(out.isValid(), time.isValid());
    if (time.isValid())
        QCOMPARE(out, time);
}

void TestDateTime::dateTimeText_data()
{
    // The expected texts are the same in all zones: the digits are written as given and the Z is
    // added without any conversion. A caller therefore has to pass a date and time already in UTC.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QDate(2010, 6, 15) << QTime(8, 30) << "20100615T083000Z";
    QTest::newRow("seconds written as 00") << QDate(2010, 6, 15) << QTime(8, 30, 45) << "20100615T083000Z";
    QTest::newRow("zero-filled") << QDate(999, 1, 2) << QTime(0, 5) << "09990102T000500Z";
    QTest::newRow("end of year") << QDate(2010, 12, 31) << QTime(23, 59, 59) << "20101231T235900Z";
}

void TestDateTime::dateTimeText()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(CCalendarUIDetailEdit::GetDateTimeText(date, time), text);
}

void TestDateTime::shownLocalStoredUtc_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QString>("shownTime");
    QTest::addColumn<QString>("written");

    // Summer offsets apply in June: Shanghai is 8 hours ahead, New York 4 behind and Berlin 2
    // ahead, so 08:30 UTC shows as 16:30, 04:30 and 10:30.
    QTest::newRow("summer") << "20100615T083000Z"
                            << ZoneValue{"2010-06-15", "2010-06-15", "2010-06-15", "2010-06-15"}.pick()
                            << ZoneValue{"08:30", "16:30", "04:30", "10:30"}.pick() << "20100615T083000Z";
    QTest::newRow("stored seconds") << "20100615T083045Z"
                                    << ZoneValue{"2010-06-15", "2010-06-15", "2010-06-15", "2010-06-15"}.pick()
                                    << ZoneValue{"08:30", "16:30", "04:30", "10:30"}.pick() << "20100615T083000Z";
    // 20:00 UTC plus 8 hours is 04:00 on the 16th in Shanghai, so the date has to be converted
    // together with the time. New York and Berlin are on winter offsets, -5 and +1.
    QTest::newRow("other local day") << "20100115T200000Z"
                                     << ZoneValue{"2010-01-15", "2010-01-16", "2010-01-15", "2010-01-15"}.pick()
                                     << ZoneValue{"20:00", "04:00", "15:00", "21:00"}.pick() << "20100115T200000Z";
    // The hour Berlin repeats when DST ends: both moments keep their offset.
    QTest::newRow("first 02:30 of 31 Oct")
        << "20101031T003000Z" << ZoneValue{"2010-10-31", "2010-10-31", "2010-10-30", "2010-10-31"}.pick()
        << ZoneValue{"00:30", "08:30", "20:30", "02:30"}.pick() << "20101031T003000Z";
    // 00:30 UTC is 02:30 at offset +2, and 01:30 UTC is 02:30 at offset +1. In Berlin the edits
    // show the same digits for both, so the stored text cannot be rebuilt from the digits alone.
    // New York is still at -4 on this date.
    QTest::newRow("second 02:30 of 31 Oct")
        << "20101031T013000Z" << ZoneValue{"2010-10-31", "2010-10-31", "2010-10-30", "2010-10-31"}.pick()
        << ZoneValue{"01:30", "09:30", "21:30", "02:30"}.pick() << "20101031T013000Z";
}

void TestDateTime::shownLocalStoredUtc()
{
    QFETCH(QString, stored);
    QFETCH(QString, shownDate);
    QFETCH(QString, shownTime);
    QFETCH(QString, written);

    MessageLog messages;
    CCalendarUIDetailEdit form;
    // One text serves as start, end and reminder. The form's coupling allows equal moments, so
    // none of the three is moved before it is compared.
    form.SetRecordContent(timedRecord(stored, stored, {stored}));
    QCOMPARE(A::startDate(&form)->date().toString(Qt::ISODate), shownDate);
    QCOMPARE(A::startTime(&form)->time().toString(QStringLiteral("hh:mm")), shownTime);
    QCOMPARE(A::remindTime(&form, 0)->time().toString(QStringLiteral("hh:mm")), shownTime);

    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, QStringLiteral("starttime")), QStringList{written});
    QCOMPARE(valuesOf(out, QStringLiteral("endtime")), QStringList{written});
    QCOMPARE(valuesOf(out, QStringLiteral("alarm")), QStringList{written});
}

void TestDateTime::typedTimeStoredUtc_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("written");
    QTest::newRow("winter")
        << QDate(2010, 1, 15) << QTime(9, 0)
        << ZoneValue{"20100115T090000Z", "20100115T010000Z", "20100115T140000Z", "20100115T080000Z"}.pick();
    // 23:30 plus New York's 4 hours is 03:30 UTC on 2 July, so the stored date can be later than
    // the typed one.
    QTest::newRow("summer")
        << QDate(2010, 7, 1) << QTime(23, 30)
        << ZoneValue{"20100701T233000Z", "20100701T153000Z", "20100702T033000Z", "20100701T213000Z"}.pick();
    // 02:30 does not exist in Berlin on 28 March 2010: read with the offset
    // in force before the change (CET), so it is 01:30 UTC.
    QTest::newRow("skipped hour")
        << QDate(2010, 3, 28) << QTime(2, 30)
        << ZoneValue{"20100328T023000Z", "20100327T183000Z", "20100328T063000Z", "20100328T013000Z"}.pick();
}

void TestDateTime::typedTimeStoredUtc()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QString, written);

    MessageLog messages;
    CCalendarUIDetailEdit form;
    // Both stored times lie before the dates of all rows, so moving the end forward first cannot
    // put it before the start. The end goes to the day after the typed date, which keeps it later
    // whatever time it shows: 00:00 on 2 July still follows 23:30 on 1 July.
    form.SetRecordContent(timedRecord(QStringLiteral("20000101T000000Z"), QStringLiteral("20000101T000000Z")));
    // The user types the end first, then the start (the end never precedes it).
    A::endDate(&form)->setDate(date.addDays(1));
    A::startDate(&form)->setDate(date);
    A::startTime(&form)->setTime(time);
    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, QStringLiteral("starttime")), QStringList{written});
    QCOMPARE(messages.texts(), QStringList());
}

void TestDateTime::unreadableStoredTextKeepsDefault()
{
    // A date the edits cannot show leaves the default (now) instead of the
    // previous record's values.
    MessageLog messages;
    CCalendarUIDetailEdit form;
    form.SetRecordContent(timedRecord(QStringLiteral("20100615T083000Z"), QStringLiteral("20100615T093000Z")));
    // The two bounds are taken around the second filling. The minute of slack lets a default pass
    // whose seconds were dropped, which may lie up to 59 seconds before the call.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    form.SetRecordContent(
        timedRecord(QStringLiteral("garbage"), QStringLiteral("99999999T999999Z"), {QStringLiteral("2010")}));
    const QDateTime after = QDateTime::currentDateTime().addSecs(60);
    for (const QDateTime &shown : {QDateTime(A::startDate(&form)->date(), A::startTime(&form)->time()),
                                   QDateTime(A::endDate(&form)->date(), A::endTime(&form)->time()),
                                   QDateTime(A::remindDate(&form, 0)->date(), A::remindTime(&form, 0)->time())}) {
        QVERIFY2(shown >= before && shown <= after, qPrintable(shown.toString(Qt::ISODate)));
    }
    QCOMPARE(A::shownRemindRows(&form), QList<int>{0});
}

void TestDateTime::alldayOneDay()
{
    // A new entry made late in the evening would end on the next day, and
    // moving its end back to the start's day would rightly warn.
    CCalendarUIDetailEdit::SetClock([] { return QDateTime(QDate(2010, 2, 10), QTime(10, 17)); });
    // The clock is set on the class, not on one form, and so outlives this test. The guard clears
    // it on the early return of a failed QCOMPARE too.
    const auto restoreClock = qScopeGuard([] { CCalendarUIDetailEdit::SetClock(nullptr); });
    MessageLog messages;
    CCalendarUIDetailEdit form;
    form.SetRecordContent(CalendarRecord());
    // Moving the start past the old end makes the form pull the end along silently, so setting the
    // end to the same day afterwards raises no warning.
    A::startDate(&form)->setDate(QDate(2010, 3, 1));
    A::endDate(&form)->setDate(QDate(2010, 3, 1));
    A::allday(&form)->click();
    QCOMPARE(A::startTime(&form)->time(), QTime(0, 0));
    QCOMPARE(A::endTime(&form)->time(), QTime(0, 0));

    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, QStringLiteral("allday")), QStringList{"1"});
    // Local midnight of 1 March and of the day after the last day, in UTC.
    const QString start =
        ZoneValue{"20100301T000000Z", "20100228T160000Z", "20100301T050000Z", "20100228T230000Z"}.pick();
    // The stored end is exclusive. In Berlin midnight of 2 March is 23:00 UTC on 1 March, while
    // the form itself shows 1 March as the end.
    const QString end =
        ZoneValue{"20100302T000000Z", "20100301T160000Z", "20100302T050000Z", "20100301T230000Z"}.pick();
    QCOMPARE(valuesOf(out, QStringLiteral("starttime")), QStringList{start});
    QCOMPARE(valuesOf(out, QStringLiteral("endtime")), QStringList{end});
    QVERIFY(messages.requests.isEmpty());

    // Filled again, the form shows 1 March to 1 March, all day.
    CCalendarUIDetailEdit again;
    out.iid = 12;
    again.SetRecordContent(out);
    QCOMPARE(A::startDate(&again)->date(), QDate(2010, 3, 1));
    QCOMPARE(A::endDate(&again)->date(), QDate(2010, 3, 1));
    QVERIFY(A::allday(&again)->isChecked());
    QVERIFY(!A::startTime(&again)->isEnabled());
    QVERIFY(!A::endTime(&again)->isEnabled());
    CalendarRecord twice;
    // Filling takes a day off the stored end and collecting adds it again. If one of the two steps
    // were missing, the end would drift by a day with each save.
    again.GetRecordContent(twice);
    QCOMPARE(valuesOf(twice, QStringLiteral("endtime")), valuesOf(out, QStringLiteral("endtime")));

    // The view page shows the same day.
    CCalendarUIDetailDlg panel;
    panel.SetContact(out);
    QCOMPARE(A::startLabel(&panel)->text(), QStringLiteral("2010-03-01"));
    QCOMPARE(A::endLabel(&panel)->text(), QStringLiteral("2010-03-01"));
}

void TestDateTime::alldayEndShownAsLastDay_data()
{
    QTest::addColumn<QDate>("lastDay");
    QTest::newRow("1 March") << QDate(2010, 3, 1);
    // In Berlin this day lasts 23 hours, and the stored end is 22:00 UTC on the 28th. Taking 24
    // hours off it would give 23:00 local time on the 27th, so the step back has to be one
    // calendar day.
    QTest::newRow("DST starts in Berlin and New York") << QDate(2010, 3, 28);
    QTest::newRow("DST ends in Berlin") << QDate(2010, 10, 30);
    QTest::newRow("end of year") << QDate(2010, 12, 31);
    QTest::newRow("end of February, leap year") << QDate(2012, 2, 28);
}

void TestDateTime::alldayEndShownAsLastDay()
{
    QFETCH(QDate, lastDay);
    // As the edit form stores it: local midnights, the end on the day after.
    CalendarRecord r =
        makeRecord(5, {field(QStringLiteral("title"), {QStringLiteral("Holiday")}),
                       field(QStringLiteral("allday"), {QStringLiteral("1")}),
                       field(QStringLiteral("starttime"), {stampOfLocal(lastDay, QTime(0, 0))}),
                       field(QStringLiteral("endtime"), {stampOfLocal(lastDay.addDays(1), QTime(0, 0))})});
    CCalendarUIDetailDlg panel;
    const QString shown = lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(panel.GetAllDayEndDate(valuesOf(r, QStringLiteral("endtime")).value(0)), shown);
    panel.SetContact(r);
    QCOMPARE(A::endLabel(&panel)->text(), shown);
    QCOMPARE(A::startLabel(&panel)->text(), shown);
    QVERIFY(A::viewRows(&panel).allday);
    QVERIFY(A::alldayCheck(&panel)->isChecked());

    CCalendarUIDetailEdit form;
    form.SetRecordContent(r);
    QCOMPARE(A::endDate(&form)->date(), lastDay);
    QCOMPARE(A::startDate(&form)->date(), lastDay);

    // Unreadable text gives an empty text here, not the current date as in the edit form.
    QCOMPARE(panel.GetAllDayEndDate(QStringLiteral("not a date")), QString());
}

QTEST_MAIN(TestDateTime)
#include "tst_datetime.moc"
