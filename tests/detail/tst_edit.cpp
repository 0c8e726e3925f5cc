// The edit form: filling and collecting, change tracking, the coupling of
// start, end and reminders with its two warnings, the all-day switch and the
// reminder rows.

#include "DetailRecords.h"
#include "DetailTestAccess.h"

#include "Change.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using A = DetailTestAccess;

namespace {

const QDate kDay(2010, 6, 15);

// An entry on kDay from 10:00 to 11:00 local time, with reminders at the
// given local times of that day.
CalendarRecord meeting(const QList<QTime> &reminders = {}, int iid = 4)
{
    // stampOfLocal() turns the local times into stored texts, so one set of expected local times
    // serves whatever the zone. The account is included although the form does not collect it,
    // which lets the tests see that it is left out.
    QList<CalendarRecordDetail> details = {
        field(QStringLiteral("title"), {QStringLiteral("Review")}),
        field(QStringLiteral("location"), {QStringLiteral("Room 4")}),
        field(QStringLiteral("starttime"), {stampOfLocal(kDay, QTime(10, 0))}),
        field(QStringLiteral("endtime"), {stampOfLocal(kDay, QTime(11, 0))}),
        field(QStringLiteral("repeat"), {QStringLiteral("D1 #0")}),
        field(QStringLiteral("allday"), {QStringLiteral("0")}),
        field(QStringLiteral("x_account"), {QStringLiteral("Work")}),
    };
    QStringList alarms;
    for (const QTime &t : reminders)
        alarms << stampOfLocal(kDay, t);
    if (!alarms.isEmpty())
        details << field(QStringLiteral("alarm"), alarms);
    return makeRecord(iid, details);
}

QDateTime shownStart(CCalendarUIDetailEdit *f)
{
    return QDateTime(A::startDate(f)->date(), A::startTime(f)->time());
}

QDateTime shownEnd(CCalendarUIDetailEdit *f)
{
    return QDateTime(A::endDate(f)->date(), A::endTime(f)->time());
}

QDateTime shownRemind(CCalendarUIDetailEdit *f, int row)
{
    // The row is the position on the form, not the rank among the rows shown: when row 1 is
    // deleted, row 2 is still asked for as 2.
    return QDateTime(A::remindDate(f, row)->date(), A::remindTime(f, row)->time());
}

// The coupling slots run once more on a settled form: nothing may change and
// no warning may come.
void verifySettled(CCalendarUIDetailEdit *f, MessageLog &messages)
{
    // The warnings are counted from here because the calling test may already have caused some;
    // just new ones matter.
    const int before = messages.requests.size();
    CalendarRecord first;
    f->GetRecordContent(first);
    // The slots are called directly, with no edit before them. A value the coupling had left out
    // of order, such as an end before the start, would be moved or warned about now.
    f->onStartDateTimeChange();
    f->onEndDateTimeChange();
    f->onRemindDateTimeChange();
    CalendarRecord second;
    f->GetRecordContent(second);
    // A failed QCOMPARE returns from this helper, not from the test that called it. The test is
    // still marked as failed but goes on with its next line.
    QCOMPARE(second, first);
    QCOMPARE(messages.requests.size(), before);
}

} // namespace

// Each test makes its own form, so nothing a form remembers passes from one test to the next. The
// usual path is to fill the form with SetRecordContent(), change the edits through
// DetailTestAccess, compare what is shown and then what GetRecordContent() collects. A MessageLog,
// where present, records the warnings raised on the way.
class TestEdit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void newEntryDefaults();
    void fillingIsNoChange();
    void fieldsCollected();
    void fieldsOfPreviousRecordDoNotLeak();
    void textsArePlain();
    void notesStartAtThePagesSide();
    void coupling_data();
    void coupling();
    void alldaySwitchRestoresTimes();
    void alldayRememberedTimesBelongToOneRecord();
    void reminderLimit();
    void deleteAndAddReminderRows();
    void newEntryWithoutReminder();
};

void TestEdit::initTestCase()
{
    installFailSafeResponder();
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    Change::SetLanguage(QStringLiteral("en"));
}

void TestEdit::newEntryDefaults()
{
    CCalendarUIDetailEdit form;
    // A previous record must not shine through.
    form.SetRecordContent(meeting({QTime(9, 0), QTime(9, 30)}));
    // The range fits the next full hour: filled at 10:17, the form shows 11:00, which is after
    // 10:16 and no later than 11:17. The minute check below is needed as well, since 10:45 would
    // also lie in the range.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    form.SetRecordContent(CalendarRecord());
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(A::title(&form)->toPlainText(), QString());
    QCOMPARE(A::location(&form)->text(), QString());
    QCOMPARE(A::summary(&form)->text(), QString());
    QCOMPARE(A::repeat(&form)->currentIndex(), 0);
    QCOMPARE(A::repeat(&form)->currentText(), T("IDS_STR_ONCE"));
    QVERIFY(!A::allday(&form)->isChecked());
    QVERIFY(A::startTime(&form)->isEnabled());
    // The next full hour, for one hour; the reminder at the start.
    const QDateTime start = shownStart(&form);
    QVERIFY2(start > before && start <= after.addSecs(3600), qPrintable(start.toString(Qt::ISODate)));
    QCOMPARE(start.time().minute(), 0);
    // Date and time are compared as one moment because the hour may cross midnight: filled at
    // 22:17, the entry runs from 23:00 to 00:00 on the next day.
    QCOMPARE(shownEnd(&form), start.addSecs(3600));
    QCOMPARE(shownRemind(&form, 0), start);
    QCOMPARE(A::shownRemindRows(&form), QList<int>{0});
    QVERIFY(!A::remindArea(&form)->isHidden());
}

void TestEdit::fillingIsNoChange()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    // Connected before the first filling, so a signal sent while the edits are being filled would
    // be counted. The three fillings also change the number of reminder rows, from one to three.
    QSignalSpy changed(&form, &CCalendarUIDetailEdit::DetailChanged);
    // Edits set before any filling are no user changes either.
    A::title(&form)->setPlainText(QStringLiteral("x"));
    form.SetRecordContent(meeting({QTime(9, 0)}));
    form.SetRecordContent(CalendarRecord());
    form.SetRecordContent(meeting({QTime(9, 0), QTime(9, 15), QTime(9, 30)}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!form.IsChanged());

    A::title(&form)->setFocus();
    QTest::keyClick(A::title(&form), Qt::Key_A);
    QCOMPARE(changed.count(), 1);
    QVERIFY(form.IsChanged());

    // Every kind of edit counts.
    changed.clear();
    // After a filling, values set by code count as edits just like the key press above: the form
    // tells filling from editing, not the user from the program.
    A::location(&form)->setText(QStringLiteral("Room 5"));
    A::summary(&form)->setText(QStringLiteral("Bring slides"));
    A::repeat(&form)->setCurrentIndex(4);
    // 09:20 is still before the start at 10:00, so the coupling has nothing to move and the four
    // edits give exactly four signals.
    A::remindTime(&form, 1)->setTime(QTime(9, 20));
    QCOMPARE(changed.count(), 4);
    QVERIFY(messages.requests.isEmpty());
}

void TestEdit::fieldsCollected()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    CalendarRecord stored = meeting({QTime(9, 0), QTime(9, 30), QTime(9, 45)}, 21);
    // A field the form has no edit for. It has to survive a save, or editing an entry would lose
    // data the form does not show.
    stored.details << field(QStringLiteral("priority"), {QStringLiteral("2")});
    form.SetRecordContent(stored);

    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(out.iid, 21);
    // The form's fields in their order, no account (the panel adds it), and
    // the fields the form does not show kept as they were.
    QCOMPARE(namesOf(out), QStringList({"title", "summary", "location", "allday", "starttime", "endtime", "repeat",
                                        "alarm", "priority"}));
    QCOMPARE(valuesOf(out, "title"), QStringList{"Review"});
    // The stored record has no summary. The form still writes the field, with an empty value,
    // whereas without reminders it leaves out the alarm field completely.
    QCOMPARE(valuesOf(out, "summary"), QStringList{""});
    QCOMPARE(valuesOf(out, "location"), QStringList{"Room 4"});
    QCOMPARE(valuesOf(out, "allday"), QStringList{"0"});
    QCOMPARE(valuesOf(out, "starttime"), valuesOf(stored, "starttime"));
    QCOMPARE(valuesOf(out, "endtime"), valuesOf(stored, "endtime"));
    QCOMPARE(valuesOf(out, "repeat"), QStringList{"D1 #0"});
    QCOMPARE(valuesOf(out, "alarm"), valuesOf(stored, "alarm"));
    QCOMPARE(valuesOf(out, "priority"), QStringList{"2"});
    for (const CalendarRecordDetail &d : out.details) {
        QCOMPARE(d.type, -1);
        QCOMPARE(d.subType, -1);
        QCOMPARE(d.param, QString());
    }

    // Collected twice, the list does not grow.
    CalendarRecord again;
    // Collecting must not alter what the form keeps: if it appended its own fields to the kept
    // ones, the second list would be longer.
    form.GetRecordContent(again);
    QCOMPARE(again, out);
}

void TestEdit::fieldsOfPreviousRecordDoNotLeak()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    CalendarRecord first = meeting({QTime(9, 0)});
    first.details << field(QStringLiteral("allday"), {QStringLiteral("1")})
                  << field(QStringLiteral("summary"), {QStringLiteral("Agenda")})
                  << field(QStringLiteral("priority"), {QStringLiteral("1")});
    form.SetRecordContent(first);
    QVERIFY(A::allday(&form)->isChecked()); // the later "allday" replaced the earlier one

    // A bare record: title and times only.
    form.SetRecordContent(makeRecord(9, {field("title", {"Bare"}), field("starttime", {"20100615T120000Z"}),
                                         field("endtime", {"20100615T130000Z"})}));
    QCOMPARE(A::location(&form)->text(), QString());
    QCOMPARE(A::summary(&form)->text(), QString());
    QCOMPARE(A::repeat(&form)->currentIndex(), 0);
    QVERIFY(!A::allday(&form)->isChecked());
    // A stored record without an alarm shows no reminder row, unlike a new entry, which starts
    // with row 0. Add stays enabled so that a reminder can still be given.
    QVERIFY(A::remindArea(&form)->isHidden());
    QCOMPARE(A::shownRemindRows(&form), QList<int>());
    QVERIFY(A::addRemind(&form)->isEnabled());

    CalendarRecord out;
    form.GetRecordContent(out);
    // Neither priority nor alarm may appear: both belonged to the first record, and priority has
    // no edit on the form that would make the leftover visible.
    QCOMPARE(namesOf(out), QStringList({"title", "summary", "location", "allday", "starttime", "endtime", "repeat"}));
    QCOMPARE(valuesOf(out, "repeat"), QStringList{""});
}

// Where each line of the description starts, in the form's viewport.
QList<QRectF> noteLines(CalendarNotesEdit *notes)
{
    QList<QRectF> lines;
    // A block is one paragraph, and just its first laid-out line is measured, so a wrapped
    // paragraph still counts once. naturalTextRect() covers the text and not the whole line width,
    // which is what shows the side the text stands on. A block not yet laid out has no lines and
    // is passed over.
    for (QTextBlock block = notes->document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.layout() && block.layout()->lineCount() > 0)
            lines << block.layout()->lineAt(0).naturalTextRect();
    }
    return lines;
}

void TestEdit::notesStartAtThePagesSide()
{
    // An Arabic line and an English one; the page's direction changes while shown.
    CCalendarUIDetailEdit form;
    form.setLayoutDirection(Qt::RightToLeft);
    // The two paragraphs are written in opposite directions. If the side followed the script, they
    // would stand apart; here both have to stand at the side of the page's direction.
    const QString note = QString::fromUtf8("\u0627\u062c\u062a\u0645\u0627\u0639\nParking behind the building.");
    form.SetRecordContent(makeRecord(2, {field("title", {"Review"}), field("starttime", {"20100615T120000Z"}),
                                         field("endtime", {"20100615T130000Z"}), field("summary", {note})}));
    form.resize(500, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    CalendarNotesEdit *notes = A::summary(&form);
    for (const bool rightToLeft : {true, false}) {
        if (!rightToLeft)
            form.setLayoutDirection(Qt::LeftToRight);
        // The direction change may reach the text layout through posted events, so these are
        // processed before measuring. Otherwise the second pass could still see the lines where
        // the first pass had them.
        QCoreApplication::processEvents();
        const QList<QRectF> lines = noteLines(notes);
        QCOMPARE(lines.size(), 2);
        const qreal width = notes->viewport()->width();
        for (const QRectF &line : lines) {
            // 20 pixels are allowed for margins. Right to left, the left edge is checked too: a
            // line that filled the whole width would touch the right side whatever its alignment.
            QVERIFY2(rightToLeft ? line.right() > width - 20 && line.left() > 20 : line.left() < 20,
                     qPrintable(QStringLiteral("%1 to %2 of %3").arg(line.left()).arg(line.right()).arg(width)));
        }
    }
    // Only where the lines start changed, not the text.
    QCOMPARE(A::summary(&form)->text(), note);
}

void TestEdit::textsArePlain()
{
    CCalendarUIDetailEdit form;
    // Holds tags and an entity. An edit that took it as rich text would give back "Launch &
    // party", and the title would be saved changed.
    const QString markup = QStringLiteral("<b>Launch</b> &amp; <i>party</i>");
    form.SetRecordContent(makeRecord(2, {field("title", {markup}), field("starttime", {"20100615T120000Z"}),
                                         field("endtime", {"20100615T130000Z"})}));
    QCOMPARE(A::title(&form)->toPlainText(), markup);
    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, "title"), QStringList{markup});
}

void TestEdit::coupling_data()
{
    // Starting from 10:00-11:00 with reminders; one user edit; what the form
    // then shows and which warnings came.
    QTest::addColumn<QList<QTime>>("reminders");
    QTest::addColumn<QString>("edit"); // which edit the user changes
    // A full moment, of which just the half named by the edit is used: for endDate, 11:00 on 14
    // June sets the date alone, and the time stays as it was.
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QList<QDateTime>>("shownReminders");
    QTest::addColumn<QStringList>("warnings");

    auto at = [](int h, int m, int dayOffset = 0) { return QDateTime(kDay.addDays(dayOffset), QTime(h, m)); };
    const QString endWarning = T("IDS_STR_END_TIME_INVALID");
    const QString remindWarning = T("IDS_STR_REMIND_TIME_INVALID");
    using Times = QList<QTime>;
    using Moments = QList<QDateTime>;

    // The start wins: 12:00 is past the end at 11:00, so the end becomes 12:00 too. The entry then
    // has no length; its former hour is not kept.
    QTest::newRow("start after the end moves the end, silently")
        << Times{QTime(9, 0)} << "startTime" << at(12, 0) << at(12, 0) << at(12, 0) << Moments{at(9, 0)}
        << QStringList();
    QTest::newRow("start a day later moves the end")
        << Times{} << "startDate" << at(10, 0, 1) << at(10, 0, 1) << at(10, 0, 1) << Moments{} << QStringList();
    QTest::newRow("start equal to the end is kept")
        << Times{} << "startTime" << at(11, 0) << at(11, 0) << at(11, 0) << Moments{} << QStringList();
    // The other way round the end gives way, not the start: 09:00 is refused, the end goes to
    // 10:00 and the user is told.
    QTest::newRow("end before the start warns and takes the start")
        << Times{} << "endTime" << at(9, 0) << at(10, 0) << at(10, 0) << Moments{} << QStringList{endWarning};
    QTest::newRow("end a day earlier warns")
        << Times{} << "endDate" << at(11, 0, -1) << at(10, 0) << at(10, 0) << Moments{} << QStringList{endWarning};
    QTest::newRow("end equal to the start is allowed")
        << Times{} << "endTime" << at(10, 0) << at(10, 0) << at(10, 0) << Moments{} << QStringList();
    // A single reminder moved by a change of the start, here from 09:30 to 09:00, passes without a
    // message. The next rows show that two or three moved reminders share one message.
    QTest::newRow("earlier start, one later reminder moved silently")
        << Times{QTime(9, 30)} << "startTime" << at(9, 0) << at(9, 0) << at(11, 0) << Moments{at(9, 0)}
        << QStringList();
    QTest::newRow("earlier start, two later reminders, one warning")
        << Times{QTime(9, 15), QTime(9, 30)} << "startTime" << at(8, 0) << at(8, 0) << at(11, 0)
        << Moments{at(8, 0), at(8, 0)} << QStringList{remindWarning};
    // The start moves to 08:30. The reminder at 08:00 is still before it and stays; the other
    // three become 08:30. The rows keep their places and are neither sorted nor merged.
    QTest::newRow("earlier start, three later reminders, one warning")
        << Times{QTime(9, 15), QTime(8, 0), QTime(9, 30), QTime(9, 45)} << "startTime" << at(8, 30) << at(8, 30)
        << at(11, 0) << Moments{at(8, 30), at(8, 0), at(8, 30), at(8, 30)} << QStringList{remindWarning};
    QTest::newRow("start a day earlier moves a reminder across days")
        << Times{QTime(9, 30)} << "startDate" << at(10, 0, -1) << at(10, 0, -1) << at(11, 0) << Moments{at(10, 0, -1)}
        << QStringList();
    // The last digit of the edit's name is the row. Here the user moved the reminder itself, so
    // even one reminder is warned about, unlike a single reminder moved by the start.
    QTest::newRow("reminder after the start warns and takes the start")
        << Times{QTime(9, 0), QTime(9, 30)} << "remindTime1" << at(10, 30) << at(10, 0) << at(11, 0)
        << Moments{at(9, 0), at(10, 0)} << QStringList{remindWarning};
    QTest::newRow("reminder a day later warns") << Times{QTime(9, 0)} << "remindDate0" << at(9, 0, 1) << at(10, 0)
                                                << at(11, 0) << Moments{at(10, 0)} << QStringList{remindWarning};
    QTest::newRow("reminder at the start is allowed") << Times{QTime(9, 0)} << "remindTime0" << at(10, 0) << at(10, 0)
                                                      << at(11, 0) << Moments{at(10, 0)} << QStringList();
}

void TestEdit::coupling()
{
    QFETCH(QList<QTime>, reminders);
    QFETCH(QString, edit);
    QFETCH(QDateTime, value);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QList<QDateTime>, shownReminders);
    QFETCH(QStringList, warnings);

    MessageLog messages;
    CCalendarUIDetailEdit form;
    form.SetRecordContent(meeting(reminders));
    QCOMPARE(shownStart(&form), QDateTime(kDay, QTime(10, 0)));

    // Each setter runs the coupling before it returns, which is why the results can be compared
    // without processing events in between.
    if (edit == QLatin1String("startTime"))
        A::startTime(&form)->setTime(value.time());
    else if (edit == QLatin1String("startDate"))
        A::startDate(&form)->setDate(value.date());
    else if (edit == QLatin1String("endTime"))
        A::endTime(&form)->setTime(value.time());
    else if (edit == QLatin1String("endDate"))
        A::endDate(&form)->setDate(value.date());
    else if (edit.startsWith(QLatin1String("remindTime")))
        A::remindTime(&form, edit.right(1).toInt())->setTime(value.time());
    else if (edit.startsWith(QLatin1String("remindDate")))
        A::remindDate(&form, edit.right(1).toInt())->setDate(value.date());
    else
        QFAIL("unknown edit");

    QCOMPARE(shownStart(&form), start);
    QCOMPARE(shownEnd(&form), end);
    QList<QDateTime> shown;
    for (int row : A::shownRemindRows(&form))
        shown << shownRemind(&form, row);
    QCOMPARE(shown, shownReminders);
    QCOMPARE(messages.texts(), warnings);
    for (const MessageRequest &r : messages.requests) {
        QCOMPARE(r.icon, QMessageBox::Warning);
        QCOMPARE(r.title, T("IDS_CORE_PROMPT"));
        QCOMPARE(r.button1, QStringLiteral("IDS_CORE_OK"));
        QCOMPARE(r.parent, &form);
    }

    // What is shown is what is saved.
    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, "starttime"), QStringList{stampOfLocal(start.date(), start.time())});
    QCOMPARE(valuesOf(out, "endtime"), QStringList{stampOfLocal(end.date(), end.time())});
    verifySettled(&form, messages);
}

void TestEdit::alldaySwitchRestoresTimes()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    form.SetRecordContent(meeting({QTime(9, 45)}));
    QSignalSpy changed(&form, &CCalendarUIDetailEdit::DetailChanged);

    // Start and end go to 00:00 of the same day. The reminder at 09:45 is then later than the
    // start and has to follow. The form remembers the old times, 10:00, 11:00 and 09:45, for the
    // second click.
    A::allday(&form)->click();
    QVERIFY(A::allday(&form)->isChecked());
    QCOMPARE(A::startTime(&form)->time(), QTime(0, 0));
    QCOMPARE(A::endTime(&form)->time(), QTime(0, 0));
    QVERIFY(!A::startTime(&form)->isEnabled());
    QVERIFY(!A::endTime(&form)->isEnabled());
    QCOMPARE(A::startDate(&form)->date(), kDay);
    QCOMPARE(A::endDate(&form)->date(), kDay);
    // The reminder follows the start to midnight, without a warning.
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay, QTime(0, 0)));
    QVERIFY(messages.requests.isEmpty());
    QVERIFY(changed.count() >= 1);
    verifySettled(&form, messages);

    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(valuesOf(out, "allday"), QStringList{"1"});
    QCOMPARE(valuesOf(out, "endtime"), QStringList{stampOfLocal(kDay.addDays(1), QTime(0, 0))});

    A::allday(&form)->click();
    QVERIFY(!A::allday(&form)->isChecked());
    QCOMPARE(shownStart(&form), QDateTime(kDay, QTime(10, 0)));
    QCOMPARE(shownEnd(&form), QDateTime(kDay, QTime(11, 0)));
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay, QTime(9, 45)));
    QVERIFY(A::startTime(&form)->isEnabled());
    QVERIFY(A::endTime(&form)->isEnabled());
    QVERIFY(messages.requests.isEmpty());
    verifySettled(&form, messages);

    // Checked again with a reminder the switch need not move: a reminder the
    // user then moves past the start is still warned about.
    A::remindDate(&form, 0)->setDate(kDay.addDays(-1));
    // The reminder stands on 14 June at 09:45, before midnight of the 15th, so the switch leaves
    // it alone. The date change that follows puts it at 09:45 on the 15th, after the start at
    // 00:00, and has to warn: the silence lasts no longer than the switch itself.
    A::allday(&form)->click();
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay.addDays(-1), QTime(9, 45)));
    QVERIFY(messages.requests.isEmpty());
    A::remindDate(&form, 0)->setDate(kDay);
    QCOMPARE(messages.texts(), QStringList{T("IDS_STR_REMIND_TIME_INVALID")});
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay, QTime(0, 0)));
}

void TestEdit::alldayRememberedTimesBelongToOneRecord()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    // An all-day entry with a reminder at midnight, as stored.
    const CalendarRecord holiday = makeRecord(8, {field("title", {"Holiday"}), field("allday", {"1"}),
                                                  field("starttime", {stampOfLocal(kDay, QTime(0, 0))}),
                                                  field("endtime", {stampOfLocal(kDay.addDays(1), QTime(0, 0))}),
                                                  field("alarm", {stampOfLocal(kDay.addDays(-1), QTime(18, 0))})});
    form.SetRecordContent(holiday);
    QCOMPARE(A::endDate(&form)->date(), kDay);

    // Unchecked: nothing remembered, so an hour in the morning, not midnight to midnight.
    A::allday(&form)->click();
    QCOMPARE(shownStart(&form), QDateTime(kDay, QTime(9, 0)));
    QCOMPARE(shownEnd(&form), QDateTime(kDay, QTime(10, 0)));
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay.addDays(-1), QTime(18, 0)));

    // Times remembered while editing one record are not restored into the next.
    form.SetRecordContent(meeting({QTime(9, 45)}));
    // This click remembers 10:00, 11:00 and 09:45 for the meeting. If filling did not clear them,
    // unchecking the holiday would put its reminder at 09:45 instead of leaving it at 18:00 the
    // day before.
    A::allday(&form)->click();
    form.SetRecordContent(holiday);
    A::allday(&form)->click();
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay.addDays(-1), QTime(18, 0)));
    QVERIFY(messages.requests.isEmpty());

    // ResetRemindTimes forgets them within one record too.
    form.SetRecordContent(meeting({QTime(9, 45)}));
    A::allday(&form)->click();
    // Called while all-day is on. The start still returns to 10:00, so the reminder times are
    // forgotten but not the start; the reminder stays at 00:00, where the first click moved it.
    form.ResetRemindTimes();
    A::allday(&form)->click();
    QCOMPARE(shownStart(&form), QDateTime(kDay, QTime(10, 0)));
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay, QTime(0, 0)));
}

void TestEdit::reminderLimit()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    form.SetMaxRemindCount(1);
    const CalendarRecord three = meeting({QTime(9, 0), QTime(9, 15), QTime(9, 30)});
    form.SetRecordContent(three);
    QCOMPARE(A::shownRemindRows(&form), QList<int>({0, 1, 2}));
    QVERIFY(!A::addRemind(&form)->isEnabled());
    CalendarRecord out;
    form.GetRecordContent(out);
    // The limit only stops adding: every stored reminder is saved again.
    QCOMPARE(valuesOf(out, "alarm"), valuesOf(three, "alarm"));

    // Rows beyond the limit are checked like the others: both later ones
    // end at the new start, with one message.
    A::startTime(&form)->setTime(QTime(9, 5));
    QCOMPARE(shownRemind(&form, 0), QDateTime(kDay, QTime(9, 0)));
    QCOMPARE(shownRemind(&form, 1), QDateTime(kDay, QTime(9, 5)));
    QCOMPARE(shownRemind(&form, 2), QDateTime(kDay, QTime(9, 5)));
    QCOMPARE(messages.texts(), QStringList{T("IDS_STR_REMIND_TIME_INVALID")});
    messages.requests.clear();

    // A new entry with the limit 1: only row 0 can be used.
    form.SetRecordContent(CalendarRecord());
    QCOMPARE(A::shownRemindRows(&form), QList<int>{0});
    A::deleteRemind(&form, 0)->click();
    QVERIFY(A::addRemind(&form)->isEnabled());
    A::addRemind(&form)->click();
    QCOMPARE(A::shownRemindRows(&form), QList<int>{0});
    QVERIFY(!A::addRemind(&form)->isEnabled());

    // With five, all five rows, then Add gives up.
    form.SetMaxRemindCount(5);
    form.SetRecordContent(CalendarRecord());
    for (int i = 0; i < 4; ++i)
        A::addRemind(&form)->click();
    QCOMPARE(A::shownRemindRows(&form), QList<int>({0, 1, 2, 3, 4}));
    QVERIFY(!A::addRemind(&form)->isEnabled());
    form.GetRecordContent(out);
    // All five reminders stand at the start, so their texts are equal. They are saved as five
    // values; duplicates are not merged.
    QCOMPARE(valuesOf(out, "alarm").size(), 5);
    QVERIFY(messages.requests.isEmpty());
}

void TestEdit::deleteAndAddReminderRows()
{
    MessageLog messages;
    CCalendarUIDetailEdit form;
    const CalendarRecord stored = meeting({QTime(9, 0), QTime(9, 15), QTime(9, 30)});
    form.SetRecordContent(stored);
    QSignalSpy changed(&form, &CCalendarUIDetailEdit::DetailChanged);

    // The rows do not close up: row 2 stays row 2, and its reminder is written straight after that
    // of row 0.
    A::deleteRemind(&form, 1)->click();
    QCOMPARE(A::shownRemindRows(&form), QList<int>({0, 2}));
    QCOMPARE(changed.count(), 1);
    CalendarRecord out;
    form.GetRecordContent(out);
    const QStringList alarms = valuesOf(stored, "alarm");
    QCOMPARE(valuesOf(out, "alarm"), QStringList({alarms.at(0), alarms.at(2)}));

    // The next Add fills the free row 1, at the start.
    A::addRemind(&form)->click();
    QCOMPARE(A::shownRemindRows(&form), QList<int>({0, 1, 2}));
    QCOMPARE(shownRemind(&form, 1), QDateTime(kDay, QTime(10, 0)));
    QVERIFY(changed.count() >= 2);
    form.GetRecordContent(out);
    // Reminders are written by row, not by time: 09:00, 10:00, 09:30.
    QCOMPARE(valuesOf(out, "alarm"), QStringList({alarms.at(0), stampOfLocal(kDay, QTime(10, 0)), alarms.at(2)}));
    QVERIFY(messages.requests.isEmpty());
    verifySettled(&form, messages);
}

void TestEdit::newEntryWithoutReminder()
{
    CCalendarUIDetailEdit form;
    form.SetRecordContent(CalendarRecord());
    A::deleteRemind(&form, 0)->click();
    QCOMPARE(A::shownRemindRows(&form), QList<int>());
    CalendarRecord out;
    form.GetRecordContent(out);
    QCOMPARE(out.iid, -1);
    // With no row left the alarm field is missing altogether, not written with an empty value as
    // an empty summary is.
    QVERIFY(!namesOf(out).contains("alarm"));
    QVERIFY(!namesOf(out).contains("x_account"));
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
