// The detail panel on a simulated phone: the view page, the modes, saving new
// and changed entries to the phone and into the list, a failed save, and the
// prompt before unsaved changes would be lost.

#include "DetailRecords.h"
#include "DetailTestAccess.h"

#include "CalendarListModel.h"
#include "CalendarUILogic.h"
#include "Change.h"
#include "CommonUtils.h"
#include "KovaSdk.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstdlib>

using A = DetailTestAccess;

namespace {

// Reads zero-terminated UTF-16 text. A null pointer becomes a null QString, which compares equal
// to an empty one, so the caller needs no check of its own.
QString fromWide(const KOVA_WCHAR *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The values of the first occurrence of a field as the phone holds them;
// {"<none>"} when the record has no such field.
QStringList phoneValues(int id, const char *name)
{
    // The handle starts as null so that the next line can tell a record that was not delivered
    // from one that was, even if the return code is 0.
    void *record = nullptr;
    // The marker text cannot be mistaken for a field value the tests expect, so a missing record
    // shows up in the QCOMPARE output as itself and not as an empty field.
    if (KOVA_CalSrv_GetRecordByID(id, 0, &record) != 0 || !record)
        return {QStringLiteral("<no record>")};
    QStringList values;
    // There is no upper bound: the index grows until the phone answers with a non-zero code. With
    // two alarm values, indexes 0 and 1 succeed and the call for index 2 ends the loop.
    for (int index = 0;; ++index) {
        int type = 0;
        KOVA_WCHAR *param = nullptr;
        KOVA_WCHAR *value = nullptr;
        const int rc = KOVA_CalSrv_Record_GetValueByField(record, name, 0, index, &type, &param, &value);
        if (rc == 0)
            values << fromWide(value);
        // The strings are allocated by the phone and owned by the caller. They are freed before
        // the break below, so the pass that ends the loop frees too; both start as null in each
        // pass, and free() accepts null.
        free(param);
        free(value);
        if (rc != 0)
            break;
    }
    // The record handle must go back before returning, because cleanup() fails a test that leaves
    // handles open on the phone.
    KOVA_CalSrv_Record_Release(record);
    // A field that is present with an empty value comes back as one empty string, so it stays
    // distinguishable from a field the record lacks.
    return values.isEmpty() ? QStringList{QStringLiteral("<none>")} : values;
}

// Puts an entry on the phone as another program would have, and returns it
// as the list hands it to the panel.
CalendarRecord storeOnPhone(const QList<CalendarRecordDetail> &details)
{
    // AddRecord() delivers the new id through its last argument; the return code decides whether
    // that id is used.
    int id = -1;
    // A refused add yields a default-constructed record instead of stopping the test, since
    // QCOMPARE and QVERIFY cannot abort the caller from inside a helper. saveChangedEntry() checks
    // the iid for this reason.
    if (CCalendarUILogic::Instance()->AddRecord(0, details, id) != 0)
        return CalendarRecord();
    // Built from the details passed in, not read back from the phone. The entry is not put into
    // the list model either; a test that needs it there adds it itself.
    return makeRecord(id, details);
}

// A timed one-hour entry, stored on the phone but not in the list. An empty account leaves the
// x_account field out altogether instead of storing it empty, which
// accountOfPreviousRecordDoesNotLeak() relies on.
CalendarRecord sampleEntry(const QString &title, const QString &account = QStringLiteral("Work"))
{
    QList<CalendarRecordDetail> details = {field("title", {title}), field("location", {"Room 4"}),
                                           field("starttime", {"20100615T080000Z"}),
                                           field("endtime", {"20100615T090000Z"}), field("allday", {"0"})};
    if (!account.isEmpty())
        details << field("x_account", {account});
    return storeOnPhone(details);
}

// Replaces the title by key events, as a user would, so the change reaches the form through the
// widget's own editing path. Selecting the whole text first makes the first key overwrite the old
// title instead of adding to it.
void typeTitle(CCalendarUIDetailDlg *panel, const QString &text)
{
    QTextEdit *title = A::title(A::form(panel));
    title->selectAll();
    QTest::keyClicks(title, text);
}

// The result of the lookup is not checked; the record starts default-constructed and the caller's
// comparison decides.
CalendarRecord modelRecord(int iid)
{
    CalendarRecord r;
    CalendarListModel::GetInstance()->GetRecordByIID(iid, &r);
    return r;
}

} // namespace

// Qt Test runs the private slots as tests. init() and cleanup() surround each data row, not just
// each function, and a slot ending in _data fills the table for the slot of the same name. The
// list model is a singleton shared by the tests, so init() has to reset it.
class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void viewPage_data();
    void viewPage();
    void modesAndButtons();
    void saveNewEntry_data();
    void saveNewEntry();
    void saveChangedEntry();
    void failedSave_data();
    void failedSave();
    void savePrompt_data();
    void savePrompt();
    void failedSaveOnPromptKeepsForm_data();
    void failedSaveOnPromptKeepsForm();
    void deleteRequest();
    void accountOfPreviousRecordDoesNotLeak();
};

// Runs once, before the first data table is built. English matters for the tables: viewPage_data()
// fills the weekday into the weekly text with arg(), which needs a text that has a placeholder.
void TestPanel::initTestCase()
{
    installFailSafeResponder();
    Change::SetLanguage(QStringLiteral("en"));
}

// Gives each row an empty phone and an empty list. Tests compare absolute numbers, such as one
// record after one save, so anything left from the row before would break them.
void TestPanel::init()
{
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    // A fault set by a test that stopped early may still be waiting for its call; without this it
    // would hit the next test.
    SimPhone_ClearFaults();
    // The model outlives the panels and the phone database, so it has to be emptied separately.
    CalendarListModel::GetInstance()->ClearAllCalendar();
}

// Runs after failed rows too. A record handle still open here means that a helper or the code
// under test did not release it.
void TestPanel::cleanup()
{
    QCOMPARE(SimPhone_OpenHandles(), 0);
}

// An expected text left empty also means that its row must be hidden: viewPage() derives the
// visibility from the text, so there are no separate columns for it, apart from allday.
void TestPanel::viewPage_data()
{
    QTest::addColumn<CalendarRecord>("record");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QStringList>("reminders");
    QTest::addColumn<bool>("allday");

    const QString s = QStringLiteral("20100615T080000Z");
    const QString e = QStringLiteral("20100615T093000Z");
    // The expected times go through the same conversion as the panel's, so the rows hold in
    // whatever time zone the suite runs. They check that the right field lands in the right label,
    // not how a time is formatted.
    const QString shownS = CommonUtils::GetDateTimeStringFromString(s);
    const QString shownE = CommonUtils::GetDateTimeStringFromString(e);
    const QString markup = QStringLiteral("<h1>Big</h1><img src=x>");

    QTest::newRow("title and times only")
        << makeRecord(1, {field("title", {"Call"}), field("starttime", {s}), field("endtime", {e})}) << "Call" << shownS
        << shownE << QString() << QString() << QString() << QStringList() << false;
    // An empty title shows the placeholder text. The next row expects the same of a title field
    // that carries no value at all, where taking the first value without a check would fail.
    QTest::newRow("empty title") << makeRecord(1,
                                               {field("title", {""}), field("starttime", {s}), field("endtime", {e})})
                                 << T("IDS_STR_NO_TITLE") << shownS << shownE << QString() << QString() << QString()
                                 << QStringList() << false;
    QTest::newRow("title without values")
        << makeRecord(1, {field("title", {}), field("starttime", {s}), field("endtime", {e})}) << T("IDS_STR_NO_TITLE")
        << shownS << shownE << QString() << QString() << QString() << QStringList() << false;
    // Both alarms are expected, in stored order. The account and the priority have no column,
    // because viewPage() looks at no label for them.
    QTest::newRow("everything") << makeRecord(2, {field("title", {"Review"}), field("location", {"Room 4"}),
                                                  field("starttime", {s}), field("endtime", {e}),
                                                  field("summary", {"Slides"}), field("repeat", {"W1 TU #0"}),
                                                  field("alarm", {"20100615T073000Z", "20100615T074500Z"}),
                                                  field("x_account", {"Work"}), field("priority", {"3"})})
                                << "Review" << shownS << shownE << "Room 4"
                                << "Slides" << T("IDS_STR_EVERY_WEEK").arg(T("IDS_STR_TUESDAY"))
                                << QStringList{CommonUtils::GetDateTimeStringFromString("20100615T073000Z"),
                                               CommonUtils::GetDateTimeStringFromString("20100615T074500Z")}
                                << false;
    // Monday and Tuesday together are neither the workday set nor the weekend, so the rule has no
    // description, and without a text the row must disappear.
    QTest::newRow("repeat rule not read hides its row")
        << makeRecord(3, {field("title", {"X"}), field("starttime", {s}), field("endtime", {e}),
                          field("repeat", {"W1 MO TU #0"})})
        << "X" << shownS << shownE << QString() << QString() << QString() << QStringList() << false;
    QTest::newRow("later field of a name wins")
        << makeRecord(
               4, {field("title", {"Old"}), field("title", {"New"}), field("starttime", {s}), field("endtime", {e})})
        << "New" << shownS << shownE << QString() << QString() << QString() << QStringList() << false;
    // The tags must come back literally in the labels, for the location as well as for the title.
    QTest::newRow("markup shown as text")
        << makeRecord(5, {field("title", {markup}), field("location", {"<b>here</b>"}), field("starttime", {s}),
                          field("endtime", {e})})
        << markup << shownS << shownE << "<b>here</b>" << QString() << QString() << QStringList() << false;
    // All-day bounds are built from local midnights, because the panel shows them as dates; a
    // fixed UTC stamp could fall on the neighbouring day in some zones.
    const QString adStart = stampOfLocal(QDate(2010, 3, 1), QTime(0, 0));
    // The stored end is exclusive: midnight at the start of 3 March closes an entry whose last
    // shown day is 2 March, which makes two days.
    const QString adEnd = stampOfLocal(QDate(2010, 3, 3), QTime(0, 0));
    QTest::newRow("all-day, two days") << makeRecord(6, {field("title", {"Trip"}), field("allday", {"1"}),
                                                         field("starttime", {adStart}), field("endtime", {adEnd})})
                                       << "Trip"
                                       << "2010-03-01"
                                       << "2010-03-02" << QString() << QString() << QString() << QStringList() << true;
    // The field being present is not enough to make an entry all-day; its value counts.
    QTest::newRow("allday 0 is timed") << makeRecord(7, {field("title", {"T"}), field("allday", {"0"}),
                                                         field("starttime", {s}), field("endtime", {e})})
                                       << "T" << shownS << shownE << QString() << QString() << QString()
                                       << QStringList() << false;
}

// Shows each record on a panel that has just shown another one, then compares label texts and row
// visibility. The first record fills the optional rows, so a row that SetContact() forgets to
// clear or hide is caught.
void TestPanel::viewPage()
{
    QFETCH(CalendarRecord, record);
    QFETCH(QString, title);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, location);
    QFETCH(QString, summary);
    QFETCH(QString, repeat);
    QFETCH(QStringList, reminders);
    QFETCH(bool, allday);

    CCalendarUIDetailDlg panel;
    // A full record first: its rows must not stay behind.
    panel.SetContact(
        makeRecord(99, {field("title", {"Full"}), field("location", {"L"}), field("summary", {"S"}),
                        field("repeat", {"D1 #0"}), field("allday", {"1"}), field("alarm", {"20100101T000000Z"})}));
    panel.SetContact(record);

    // Page 0 of the stack is the view page and page 1 is the form; the other tests use the same
    // numbers.
    QCOMPARE(A::stack(&panel)->currentIndex(), 0);
    QCOMPARE(A::titleLabel(&panel)->text(), title);
    QCOMPARE(A::startLabel(&panel)->text(), start);
    QCOMPARE(A::endLabel(&panel)->text(), end);
    QCOMPARE(A::locationLabel(&panel)->text(), location);
    QCOMPARE(A::summaryLabel(&panel)->text(), summary);
    QCOMPARE(A::repeatLabel(&panel)->text(), repeat);
    // Reminders are joined by CR LF in one label. Skipping empty parts turns an empty label into
    // an empty list and makes a trailing separator harmless.
    QCOMPARE(A::remindLabel(&panel)->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), reminders);

    const DetailTestAccess::ViewRows rows = A::viewRows(&panel);
    QVERIFY(rows.start);
    QVERIFY(rows.end);
    QCOMPARE(rows.location, !location.isEmpty());
    QCOMPARE(rows.summary, !summary.isEmpty());
    QCOMPARE(rows.repeat, !repeat.isEmpty());
    QCOMPARE(rows.remind, !reminders.isEmpty());
    QCOMPARE(rows.allday, allday);
    // The state of the check box matters only while its row is shown.
    if (allday)
        QVERIFY(A::alldayCheck(&panel)->isChecked());
    // text() returns the string as it was set, whether or not the label renders tags, so the
    // comparisons above cannot see markup being interpreted. The format has to be checked as well.
    for (QLabel *label : {A::titleLabel(&panel), A::locationLabel(&panel), A::summaryLabel(&panel)})
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

// Walks one panel through its states: nothing shown, a record shown, the form unchanged, the form
// changed, and back to the view after discarding.
void TestPanel::modesAndButtons()
{
    CCalendarUIDetailDlg panel;
    QPushButton *edit = A::editButton(&panel);
    QPushButton *del = A::deleteButton(&panel);
    QPushButton *save = A::saveButton(&panel);
    QPushButton *cancel = A::cancelButton(&panel);
    QCOMPARE(A::stack(&panel)->currentIndex(), 0);
    // isHidden() is used because the panel itself is never shown: isVisible() would be false for
    // every child, while isHidden() reports what the panel decided for the button.
    QVERIFY(save->isHidden() && cancel->isHidden());
    QVERIFY(!save->isEnabled());
    QVERIFY(!edit->isEnabled() && !del->isEnabled());
    // These object names are looked up literally, spelling included, so renaming a widget breaks
    // the test. The last name is carried by two widgets, hence the count instead of a single
    // lookup.
    QVERIFY(panel.findChild<QWidget *>("CalendarUIPlugin_CalendarUIDetail_ButtonWidget"));
    QVERIFY(panel.findChild<QLabel *>("CalendarUIPlugin_CalendarUIDetail_Title"));
    QVERIFY(panel.findChild<QWidget *>("CalendarUIPlugin_CalendarUIDetail_TitleScorll"));
    QCOMPARE(panel.findChildren<QWidget *>("CalendarUIPlugin_CalendarUIDetail_TopWidget").size(), 2);

    panel.SetEditDeleteEnabled(true);
    QVERIFY(edit->isEnabled() && del->isEnabled());
    panel.SetContact(sampleEntry("Review"));
    QVERIFY(edit->isEnabled());

    // click() does nothing on a disabled button, so tests that go through Edit call
    // SetEditDeleteEnabled(true) first.
    edit->click();
    QCOMPARE(A::stack(&panel)->currentIndex(), 1);
    QVERIFY(!save->isHidden() && !cancel->isHidden());
    // Opening the form is not a change: Save stays off until something is typed, while Cancel
    // works at once.
    QVERIFY(!save->isEnabled());
    QVERIFY(cancel->isEnabled());
    QVERIFY(edit->isHidden() && del->isHidden());
    QCOMPARE(A::title(A::form(&panel))->toPlainText(), QStringLiteral("Review"));

    typeTitle(&panel, "Retro");
    QVERIFY(save->isEnabled());

    // MessageLog answers the prompt with the given button and keeps what was asked. Cancel here
    // means discarding the changes.
    MessageLog messages(QMessageBox::Cancel);
    cancel->click();
    QCOMPARE(messages.texts(), QStringList{T("IDS_STR_SAVE_CHANGE")});
    QCOMPARE(A::stack(&panel)->currentIndex(), 0);
    QVERIFY(!save->isEnabled() && save->isHidden());
    QVERIFY(edit->isEnabled() && !edit->isHidden());

    // The permission can also be withdrawn while a record is shown, and must take both buttons
    // with it.
    panel.SetEditDeleteEnabled(false);
    QVERIFY(!edit->isEnabled() && !del->isEnabled());
}

// The chosen calendar account takes precedence, and the default fills in when none is chosen. The
// last column is the number of reminder rows left after five clicks on the add button: five
// normally, one for an account that looks like a mail address.
void TestPanel::saveNewEntry_data()
{
    QTest::addColumn<QString>("calendarAccount");
    QTest::addColumn<QString>("defaultAccount");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("reminderRows");
    QTest::newRow("no account chosen: the default") << QString() << "Phone"
                                                    << "Phone" << 5;
    QTest::newRow("chosen account") << "Work"
                                    << "Phone"
                                    << "Work" << 5;
    QTest::newRow("mail account: one reminder") << "me@example.com"
                                                << "Phone"
                                                << "me@example.com" << 1;
}

// Follows a new entry through the form, onto the phone, into the list model and back to the view
// page.
void TestPanel::saveNewEntry()
{
    QFETCH(QString, calendarAccount);
    QFETCH(QString, defaultAccount);
    QFETCH(QString, stored);
    QFETCH(int, reminderRows);

    MessageLog messages;
    CCalendarUIDetailDlg panel;
    CalendarListModel *model = CalendarListModel::GetInstance();
    // The spy has to exist before the save, since the signal is sent while the entry goes into the
    // list.
    QSignalSpy current(model, &CalendarListModel::signSetCurrentIndex);
    panel.SetCalendarAccount(calendarAccount);
    panel.SetDefaultAccount(defaultAccount);
    panel.NewContact();
    QCOMPARE(A::stack(&panel)->currentIndex(), 1);
    CCalendarUIDetailEdit *form = A::form(&panel);
    // Five clicks reach the limit of an ordinary account. With a mail account the clicks after the
    // first must add nothing.
    for (int i = 0; i < 5; ++i)
        A::addRemind(form)->click();
    QCOMPARE(A::shownRemindRows(form).size(), reminderRows);

    typeTitle(&panel, "Dinner");
    A::location(form)->setText("Home");
    A::saveButton(&panel)->click();

    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(SimPhone_RecordCount(), 1);
    // After the save the panel holds the record under the id given by the phone, and the following
    // lookups use that id.
    const CalendarRecord saved = A::currentRecord(&panel);
    QVERIFY(saved.iid >= 0);
    QCOMPARE(phoneValues(saved.iid, "title"), QStringList{"Dinner"});
    QCOMPARE(phoneValues(saved.iid, "location"), QStringList{"Home"});
    QCOMPARE(phoneValues(saved.iid, "x_account"), QStringList{stored});
    // Each reminder row is stored as one value of a single alarm field.
    QCOMPARE(phoneValues(saved.iid, "alarm").size(), reminderRows);

    // Into the list, proposed as the current row.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->FindRowByIID(saved.iid), 0);
    // The list and the panel must hold equal records, or selecting the new row later would show
    // something other than what was saved.
    QCOMPARE(modelRecord(saved.iid), saved);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(1).toBool(), true);

    QCOMPARE(A::stack(&panel)->currentIndex(), 0);
    QVERIFY(!A::saveButton(&panel)->isEnabled());
    QVERIFY(A::editButton(&panel)->isEnabled());
}

// Edits an entry that is on the phone and in the list, and checks that the save changes that entry
// in place instead of creating a second one.
void TestPanel::saveChangedEntry()
{
    MessageLog messages;
    QList<CalendarRecordDetail> details = {field("title", {"Review"}), field("starttime", {"20100615T080000Z"}),
                                           field("endtime", {"20100615T090000Z"}), field("x_account", {"Work"}),
                                           field("priority", {"2"})};
    const CalendarRecord stored = storeOnPhone(details);
    QVERIFY(stored.iid >= 0);
    // storeOnPhone() writes to the phone alone, so the list gets its copy here; otherwise the row
    // count at the end would say nothing about replacing a row.
    CalendarListModel::GetInstance()->AddRecord(stored, -1, false);

    CCalendarUIDetailDlg panel;
    panel.SetCalendarAccount("Other"); // the chosen account does not move a stored entry
    panel.SetContact(stored);
    panel.SetEditDeleteEnabled(true);
    A::editButton(&panel)->click();
    typeTitle(&panel, "Review v2");
    // The form shows local time, but adding 1800 seconds moves the stored UTC end by the same half
    // hour, from 09:00 to 09:30.
    A::endTime(A::form(&panel))->setTime(A::endTime(A::form(&panel))->time().addSecs(1800));
    A::saveButton(&panel)->click();

    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(SimPhone_RecordCount(), 1);
    QCOMPARE(phoneValues(stored.iid, "title"), QStringList{"Review v2"});
    QCOMPARE(phoneValues(stored.iid, "endtime"), QStringList{"20100615T093000Z"});
    // Untouched fields must come through the form unchanged, including the trip from UTC to local
    // time and back.
    QCOMPARE(phoneValues(stored.iid, "starttime"), QStringList{"20100615T080000Z"});
    QCOMPARE(phoneValues(stored.iid, "x_account"), QStringList{"Work"});
    // A field the form does not show survives the update.
    QCOMPARE(phoneValues(stored.iid, "priority"), QStringList{"2"});
    QCOMPARE(valuesOf(modelRecord(stored.iid), "title"), QStringList{"Review v2"});
    QCOMPARE(CalendarListModel::GetInstance()->rowCount(), 1);
}

// The second column names the phone call that will be refused: saving a new entry goes through one
// call, saving a stored one through the other.
void TestPanel::failedSave_data()
{
    QTest::addColumn<bool>("newEntry");
    QTest::addColumn<QString>("call");
    QTest::newRow("add refused") << true << "KOVA_CalSrv_Record_AddNew";
    QTest::newRow("update refused") << false << "KOVA_CalSrv_Record_Update";
}

void TestPanel::failedSave()
{
    QFETCH(bool, newEntry);
    QFETCH(QString, call);

    CCalendarUIDetailDlg panel;
    panel.SetEditDeleteEnabled(true);
    CalendarRecord stored;
    if (!newEntry) {
        stored = sampleEntry("Review");
        panel.SetContact(stored);
        A::editButton(&panel)->click();
    } else {
        panel.NewContact();
    }
    // Counted after the setup, so it is 0 for a new entry and 1 for a stored one.
    const int recordsBefore = SimPhone_RecordCount();
    typeTitle(&panel, "Typed by the user");
    A::summary(A::form(&panel))->setText("and a description");

    MessageLog messages;
    // Set right before the click, so that storing the sample entry is not hit by it. The Latin-1
    // copy lives until the end of the statement, long enough for the call.
    SimPhone_FailCall(call.toLatin1().constData(), 0, 7);
    A::saveButton(&panel)->click();
    QCOMPARE(messages.texts(), QStringList{T("IDS_STR_FAILED")});
    QCOMPARE(messages.requests.at(0).icon, QMessageBox::Warning);
    QCOMPARE(messages.requests.at(0).button1, QStringLiteral("IDS_CORE_OK"));
    QCOMPARE(SimPhone_RecordCount(), recordsBefore);
    if (!newEntry)
        QCOMPARE(phoneValues(stored.iid, "title"), QStringList{"Review"});
    // The sample entry was never put into the list, so a row here would mean that the panel
    // announced a save the phone had refused.
    QCOMPARE(CalendarListModel::GetInstance()->rowCount(), 0);
    // Nothing typed is lost: the form stays with it, unsaved. (The view page
    // would show the entry shown before, while Edit and Delete acted on this
    // one.)
    QCOMPARE(A::stack(&panel)->currentIndex(), 1);
    QCOMPARE(A::title(A::form(&panel))->toPlainText(), QStringLiteral("Typed by the user"));
    QCOMPARE(A::summary(A::form(&panel))->text(), QStringLiteral("and a description"));
    QVERIFY(A::saveButton(&panel)->isEnabled());

    // It saves once the phone takes it.
    A::summary(A::form(&panel))->setText("and a longer description");
    // The fault is not cleared by hand: it covers one call, so the same button now succeeds. The
    // message count stays at 1 because the retry raises no further box.
    A::saveButton(&panel)->click();
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(A::stack(&panel)->currentIndex(), 0);
    const CalendarRecord saved = A::currentRecord(&panel);
    QCOMPARE(phoneValues(saved.iid, "title"), QStringList{"Typed by the user"});
    QCOMPARE(phoneValues(saved.iid, "summary"), QStringList{"and a longer description"});
    QCOMPARE(phoneValues(saved.iid, "x_account").size(), 1);
    // The refused attempt must leave nothing behind: a new entry brings the count from 0 to 1, a
    // changed one leaves it at 1.
    QCOMPARE(SimPhone_RecordCount(), newEntry ? recordsBefore + 1 : recordsBefore);
}

// The page is the one expected after the answer. The form title is compared on page 1 only, so an
// empty one there means a blank new entry, and on page 0 it is unused.
void TestPanel::savePrompt_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("formTitle");

    const int ok = QMessageBox::Ok;
    const int cancel = QMessageBox::Cancel;
    // Ok saves and keeps the form open; Cancel drops the changes and shows
    // the other record.
    QTest::newRow("select another row, Ok") << "select" << ok << true << 1 << "Edited";
    QTest::newRow("select another row, Cancel") << "select" << cancel << false << 0 << QString();
    // Ok saves, then starts the new entry; Cancel leaves the form as it is.
    QTest::newRow("New, Ok") << "new" << ok << true << 1 << QString();
    QTest::newRow("New, Cancel") << "new" << cancel << false << 1 << "Edited";
    // Ok saves and stays; Cancel goes back to the record as saved.
    QTest::newRow("Cancel, Ok") << "cancel" << ok << true << 1 << "Edited";
    QTest::newRow("Cancel, Cancel") << "cancel" << cancel << false << 0 << QString();
}

// Changes a title, then leaves the form in one of three ways and answers the prompt. The answer
// decides what is on the phone, which page is open and whether Save is still on.
void TestPanel::savePrompt()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(int, page);
    QFETCH(QString, formTitle);

    const CalendarRecord edited = sampleEntry("Original");
    const CalendarRecord other = sampleEntry("Other");
    CCalendarUIDetailDlg panel;
    panel.SetEditDeleteEnabled(true);
    panel.SetContact(edited);

    // No changes yet: no question anywhere.
    {
        // The log lives in its own block so that it is gone before the one with the tested answer
        // is created.
        MessageLog quiet;
        A::editButton(&panel)->click();
        A::cancelButton(&panel)->click();
        A::editButton(&panel)->click();
        panel.SetContact(edited);
        A::editButton(&panel)->click();
        QVERIFY(quiet.requests.isEmpty());
    }
    typeTitle(&panel, "Edited");

    MessageLog messages(answer);
    if (action == QLatin1String("select"))
        panel.SetContact(other);
    else if (action == QLatin1String("new"))
        panel.NewContact();
    else
        A::cancelButton(&panel)->click();

    QCOMPARE(messages.requests.size(), 1);
    const MessageRequest &q = messages.requests.at(0);
    QCOMPARE(q.icon, QMessageBox::Question);
    QCOMPARE(q.text, T("IDS_STR_SAVE_CHANGE"));
    QCOMPARE(q.title, T("IDS_CORE_PROMPT"));
    // The buttons are labelled Save and Discard, but the answer still arrives as Ok or Cancel.
    QCOMPARE(q.button1, QStringLiteral("IDS_CORE_SAVE"));
    QCOMPARE(q.button2, QStringLiteral("IDS_CORE_DISCARD"));

    QCOMPARE(phoneValues(edited.iid, "title"), QStringList{saved ? "Edited" : "Original"});
    QCOMPARE(SimPhone_RecordCount(), 2);
    QCOMPARE(A::stack(&panel)->currentIndex(), page);
    if (page == 1) {
        QCOMPARE(A::title(A::form(&panel))->toPlainText(), formTitle);
        // After Ok the form has nothing unsaved, so Save is off. The one unsaved case on page 1 is
        // New answered with Cancel, where the form stays as typed.
        QCOMPARE(A::saveButton(&panel)->isEnabled(), !saved);
    } else {
        // Discarding on a selection shows the newly selected record; discarding on Cancel returns
        // to the edited one with its stored title.
        const QString shown = action == QLatin1String("select") ? "Other" : "Original";
        QCOMPARE(A::titleLabel(&panel)->text(), shown);
        QCOMPARE(A::currentRecord(&panel).iid, action == QLatin1String("select") ? other.iid : edited.iid);
        QVERIFY(!A::saveButton(&panel)->isEnabled());
    }
}

void TestPanel::failedSaveOnPromptKeepsForm_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("select another row") << "select";
    QTest::newRow("New") << "new";
    QTest::newRow("Cancel") << "cancel";
}

// The user agrees to save, but the phone refuses. The action that raised the prompt must then be
// dropped, because carrying it out would replace the form and lose the typed text.
void TestPanel::failedSaveOnPromptKeepsForm()
{
    QFETCH(QString, action);
    const CalendarRecord edited = sampleEntry("Original");
    const CalendarRecord other = sampleEntry("Other");
    CCalendarUIDetailDlg panel;
    panel.SetEditDeleteEnabled(true);
    panel.SetContact(edited);
    A::editButton(&panel)->click();
    typeTitle(&panel, "Edited");

    MessageLog messages(QMessageBox::Ok);
    SimPhone_FailCall("KOVA_CalSrv_Record_Update", 0, 7);
    if (action == QLatin1String("select"))
        panel.SetContact(other);
    else if (action == QLatin1String("new"))
        panel.NewContact();
    else
        A::cancelButton(&panel)->click();

    // The order counts: first the question, then the failure. A third text would mean that the
    // panel asked again.
    QCOMPARE(messages.texts(), QStringList({T("IDS_STR_SAVE_CHANGE"), T("IDS_STR_FAILED")}));
    QCOMPARE(phoneValues(edited.iid, "title"), QStringList{"Original"});
    // Still editing what the user typed, still unsaved.
    QCOMPARE(A::stack(&panel)->currentIndex(), 1);
    QCOMPARE(A::title(A::form(&panel))->toPlainText(), QStringLiteral("Edited"));
    QVERIFY(A::saveButton(&panel)->isEnabled());
    // The refusal covered one call, so a plain Save now stores the text that was kept.
    A::saveButton(&panel)->click();
    QCOMPARE(phoneValues(edited.iid, "title"), QStringList{"Edited"});
}

// Delete sends a signal with the iid of the shown record. With no record shown there is no iid to
// send, so an enabled button must still stay silent.
void TestPanel::deleteRequest()
{
    CCalendarUIDetailDlg panel;
    QSignalSpy asked(&panel, &CCalendarUIDetailDlg::signDeleteRecord);
    panel.SetEditDeleteEnabled(true);
    A::deleteButton(&panel)->click();
    QCOMPARE(asked.count(), 0); // nothing shown yet

    const CalendarRecord entry = sampleEntry("Review");
    panel.SetContact(entry);
    A::deleteButton(&panel)->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toInt(), entry.iid);
    QCOMPARE(SimPhone_RecordCount(), 1); // the panel only asks; the list deletes
}

// Shows an entry with an account and then one without, and saves the second. An account remembered
// from the first would be written into the second.
void TestPanel::accountOfPreviousRecordDoesNotLeak()
{
    MessageLog messages;
    const CalendarRecord work = sampleEntry("In Work", "Work");
    const CalendarRecord none = sampleEntry("No account", QString());
    CCalendarUIDetailDlg panel;
    panel.SetEditDeleteEnabled(true);
    panel.SetContact(work);
    panel.SetContact(none);
    A::editButton(&panel)->click();
    typeTitle(&panel, "Still no account");
    A::saveButton(&panel)->click();
    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(phoneValues(none.iid, "title"), QStringList{"Still no account"});
    // Tests for the absence of the first entry's account only, so it holds whether the saved entry
    // has no account field or another value in it.
    QVERIFY(!phoneValues(none.iid, "x_account").contains("Work"));
    QCOMPARE(phoneValues(work.iid, "x_account"), QStringList{"Work"});
}

// Creates the application object the widgets need and runs the test class. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
