// Editing entries in the real window: what the user types reaches the phone
// as shown, and nothing the user did not touch is lost on the way.

#include "Change.h"
#include "PluginText.h"
#include "ScenarioHost.h"
#include "SimulatedPhone.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeView>

namespace {

// Object name prefixes. The Edit, Save, Cancel and Delete buttons carry the first prefix even
// while the form is open; the input fields of the form carry the second. A lookup with the wrong
// prefix finds no widget.
const QString kDetail = QStringLiteral("CalendarUIPlugin_CalendarUIDetail_");
const QString kEdit = QStringLiteral("CalendarUIPlugin_CalendarUIDetailEdit_");
// Answers for ScenarioHost::queueAnswers, queued before the step that raises the prompt. They
// stand for a button position, so in the question asked on closing without the phone the first
// means stay and the second means close and lose the changes.
const int kSave = 0x00000400;    // first button: Save
const int kDiscard = 0x00400000; // second button: Discard

// Turns a local time into the UTC text used in the store. The seconds are written as a literal 00,
// so start times must lie on whole minutes to survive a round trip. With a local zone of UTC+2,
// 2027-03-10 14:30 becomes 20270310T123000Z.
QString stamp(const QDateTime &local)
{
    return local.toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmm'00Z'"));
}

// An entry as another program left it on the phone.
QMap<QString, QStringList> entry(const QString &title, const QDateTime &start, const QStringList &alarms = {},
                                 const QString &account = QStringLiteral("Phone"), const QString &repeat = QString())
{
    // Each field maps to a list because a field such as alarm can hold several values. The end is
    // fixed at one hour after the start, which tests rely on when they expect 13:45 for a 12:45
    // start.
    QMap<QString, QStringList> fields;
    fields[QStringLiteral("title")] = {title};
    fields[QStringLiteral("starttime")] = {stamp(start)};
    fields[QStringLiteral("endtime")] = {stamp(start.addSecs(3600))};
    fields[QStringLiteral("allday")] = {QStringLiteral("0")};
    fields[QStringLiteral("x_account")] = {account};
    // Without reminders the field is left out altogether, not stored as an empty list. The same
    // goes for repeat below.
    if (!alarms.isEmpty())
        fields[QStringLiteral("alarm")] = alarms;
    if (!repeat.isEmpty())
        fields[QStringLiteral("repeat")] = {repeat};
    return fields;
}

// One running window with the user steps the edit tests share. The steps that return bool are
// meant for QVERIFY and stop at the first part that fails. True means that the clicks landed and
// the host settled, not that the phone accepted anything.
class Session
{
public:
    ScenarioHost host;

    // Needed after ScenarioHost::addStored, which puts an entry on the phone behind the window's
    // back; the row can be clicked once the list has been read again.
    bool refresh() { return host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh")) && host.settle(); }
    bool chooseAccount(const QString &account)
    {
        // Triggers the menu's action directly, without opening the menu. The text must match
        // exactly, so pass the account as the menu shows it, without the kind that the store
        // appends. An account the menu lacks gives false.
        auto *button = host.find<QPushButton>(QStringLiteral("CalendarUIPlugin_ButtonAccount"));
        if (!button || !button->menu())
            return false;
        for (QAction *action : button->menu()->actions()) {
            if (action->text() == account) {
                action->trigger();
                return host.settle();
            }
        }
        return false;
    }
    bool edit(const QString &title)
    {
        // The settle between the two clicks lets the detail panel catch up with the chosen row, so
        // that the Edit button acts on this entry and not on the one shown before.
        return host.clickRow(title) && host.settle() && host.click(kDetail + QStringLiteral("ButtonEdit"));
    }
    QTextEdit *titleEdit() { return host.find<QTextEdit>(kEdit + QStringLiteral("Title")); }
    void typeTitle(const QString &text)
    {
        // The click leaves the cursor wherever it lands in the text, so Ctrl+End moves it behind
        // the last character before typing. The text is therefore appended: "Reminded" and "
        // again" give "Reminded again".
        host.click(titleEdit());
        host.key(titleEdit(), Qt::Key_End, Qt::ControlModifier);
        host.type(titleEdit(), text);
    }
    // Also true when the phone refuses the save. Callers tell the outcome from inEditMode(), the
    // prompts and the store.
    bool save() { return host.click(kDetail + QStringLiteral("ButtonSave")) && host.settle(); }
    bool inEditMode() const
    {
        // The visible Save button stands for the open form. A button that can't be found counts as
        // not editing.
        auto *save = host.find<QPushButton>(kDetail + QStringLiteral("ButtonSave"));
        return save && save->isVisible();
    }
    QString shown(const char *name) const { return host.shownText(kDetail + QLatin1String(name)); }
};

QString shownMoment(const QString &stored)
{
    // The reverse of stamp(), in the format of the view page. The quoted Z is plain text to the
    // parser, so the result is first taken as local time; setTimeSpec relabels it as UTC without
    // moving the clock, and only then does toLocalTime convert it. In UTC+2, 20270310T123000Z
    // gives 2027-03-10 14:30.
    QDateTime utc = QDateTime::fromString(stored, QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
    utc.setTimeSpec(Qt::UTC);
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// The view page shows every field of the entry as the phone holds it.
void verifyShownIsStored(const ScenarioHost &host, int id)
{
    // The record is read afresh from the phone, so this must run after the save has settled. A
    // failed check returns from this helper only: the test is marked as failed, but its caller
    // carries on with the next line.
    const StoredRecord r = ScenarioHost::stored(id);
    QVERIFY(r.id == id);
    auto shown = [&](const char *name) { return host.shownText(kDetail + QLatin1String(name)); };
    QCOMPARE(shown("Title"), r.value(QStringLiteral("title")));
    QCOMPARE(shown("ViewLocation"), r.value(QStringLiteral("location")));
    QCOMPARE(shown("ViewSummary"), r.value(QStringLiteral("summary")));
    // The expected texts below carry a time of day, so all-day entries are left out of this
    // comparison.
    if (r.value(QStringLiteral("allday")) != QLatin1String("1")) {
        QCOMPARE(shown("ViewStart"), shownMoment(r.value(QStringLiteral("starttime"))));
        QCOMPARE(shown("ViewEnd"), shownMoment(r.value(QStringLiteral("endtime"))));
    }
    // One line per reminder, in the order of the store. An entry without reminders gives an empty
    // text, so the page must then show nothing here.
    QStringList alarms;
    for (const QString &alarm : r.fields.value(QStringLiteral("alarm")))
        alarms << shownMoment(alarm);
    QCOMPARE(shown("ViewRemind"), alarms.join(QStringLiteral("\r\n")));
    // The store holds a rule such as "W1 SA #0" while the page words it for the reader, so what is
    // compared is whether both are present or both are empty.
    QCOMPARE(shown("ViewRepeat").isEmpty(), r.value(QStringLiteral("repeat")).isEmpty());
}

} // namespace

// Each test starts its own Session, works through the window and then compares three things: the
// form or view page, the phone's store and the prompts raised. Prompts add up over a session, so a
// count that stays the same after a step proves that the step asked nothing. The _data slots fill
// the rows for the test of the same name, which Qt Test runs once per row.
class TestScenarioEdit : public QObject
{
    Q_OBJECT
private slots:
    void remindersKeptOnSave_data();
    void remindersKeptOnSave();
    void pullOutDuringEdit_data();
    void pullOutDuringEdit();
    void cancelWhileOut();
    void refusedSaveKeepsTheForm_data();
    void refusedSaveKeepsTheForm();
    void startDateKeepsRepeatKind_data();
    void startDateKeepsRepeatKind();
    void datesAndTimesReadLeftToRight_data();
    void datesAndTimesReadLeftToRight();
    void savePromptSaysWhatItDoes();
    void newEntryAndKeys_data();
    void newEntryAndKeys();
    void editTakesTheKeys_data();
    void editTakesTheKeys();
    void closingAsksForUnsavedChanges_data();
    void closingAsksForUnsavedChanges();
    void untickAlldayGivesAnHour();
    void formMirrorsInArabic();
};

void TestScenarioEdit::remindersKeptOnSave_data()
{
    // account is the text picked in the account menu, stored is the value kept in x_account. They
    // differ for the mail account, which is how a save that writes the menu text back would be
    // caught.
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("reminders");
    // The phone keeps the mail account with its kind after a ";".
    const QString mail = QStringLiteral("user@example.com");
    QTest::newRow("mail account, two reminders") << mail << mail + ";Exchange" << 2;
    QTest::newRow("mail account, five reminders") << mail << mail + ";Exchange" << 5;
    QTest::newRow("phone account, five reminders") << "Phone"
                                                   << "Phone" << 5;
    // More than the form has rows for, as another program may store.
    QTest::newRow("phone account, seven reminders") << "Phone"
                                                    << "Phone" << 7;
    QTest::newRow("mail account, seven reminders") << mail << mail + ";Exchange" << 7;
}

void TestScenarioEdit::remindersKeptOnSave()
{
    QFETCH(QString, account);
    QFETCH(QString, stored);
    QFETCH(int, reminders);
    Session s;
    QVERIFY(s.host.start(5));
    const QDateTime start(QDate(2027, 3, 10), QTime(14, 30));
    QStringList alarms;
    // Ten minutes apart, going back from the start: 14:20, 14:10 and so on, down to 13:20 for the
    // seventh. Distinct times make a lost, doubled or reordered reminder show up in the list
    // comparison.
    for (int i = 0; i < reminders; ++i)
        alarms << stamp(start.addSecs(-600 * (i + 1)));
    const int id = ScenarioHost::addStored(entry(QStringLiteral("Reminded"), start, alarms, stored));
    QVERIFY(id >= 0);
    QVERIFY(s.refresh());
    QVERIFY(s.chooseAccount(account));
    QVERIFY(s.edit(QStringLiteral("Reminded")));
    // The ones the form has no row for are said to be kept.
    auto *kept = s.host.find<QLabel>(kEdit + QStringLiteral("ExtraReminders"));
    QVERIFY(kept);
    // The form has five rows. Seven reminders must show the label with a 2 in it; two or five must
    // leave it hidden.
    QCOMPARE(kept->isVisible(), reminders > 5);
    if (reminders > 5)
        QVERIFY(kept->text().contains(QString::number(reminders - 5)));
    // Only the title is changed, so whatever else differs in the store afterwards was altered by
    // the save itself.
    s.typeTitle(QStringLiteral(" again"));
    QVERIFY(s.save());
    QVERIFY(s.host.prompts().isEmpty());

    const StoredRecord record = ScenarioHost::stored(id);
    QCOMPARE(record.value(QStringLiteral("title")), QStringLiteral("Reminded again"));
    // The whole list is compared, order included. With seven reminders this covers the two that
    // the form had no row for and that must be carried through the save unseen.
    QCOMPARE(record.fields.value(QStringLiteral("alarm")), alarms);
    QCOMPARE(record.value(QStringLiteral("x_account")), stored);
    // The page shows what the phone holds.
    verifyShownIsStored(s.host, id);
}

void TestScenarioEdit::pullOutDuringEdit_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("storedTitle");
    QTest::newRow("save") << kSave << "Typed while out";
    QTest::newRow("discard") << kDiscard << "Typed";
}

void TestScenarioEdit::pullOutDuringEdit()
{
    QFETCH(int, answer);
    QFETCH(QString, storedTitle);
    Session s;
    QVERIFY(s.host.start(5));
    const int id = ScenarioHost::addStored(entry(QStringLiteral("Typed"), QDateTime(QDate(2027, 5, 2), QTime(9, 0))));
    QVERIFY(s.refresh());
    QVERIFY(s.edit(QStringLiteral("Typed")));
    s.typeTitle(QStringLiteral(" while out"));

    // The phone goes away with the form open and changed. No prompt may come at this point, since
    // no answer could store the text; the question is due when the phone returns.
    QVERIFY(s.host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(s.host.settle());
    // What was typed is still there while the phone is away.
    QVERIFY(s.titleEdit()->isVisible());
    QCOMPARE(s.titleEdit()->toPlainText(), QStringLiteral("Typed while out"));
    QVERIFY(s.host.prompts().isEmpty());

    // Queued before plugging in, because the prompt comes up while the phone's return is being
    // handled, before the test gets control back.
    s.host.queueAnswers({answer});
    QVERIFY(s.host.menu(QStringLiteral("HostActionPlugIn")));
    QVERIFY(s.host.settle());
    QCOMPARE(s.host.prompts().size(), 1);
    QCOMPARE(s.host.prompts().first().text, T("IDS_STR_SAVE_CHANGE"));

    QCOMPARE(ScenarioHost::stored(id).value(QStringLiteral("title")), storedTitle);
    // The panel shows the selected entry, ready for the next edit.
    QTRY_VERIFY(!s.inEditMode());
    // After Save the saved entry is the current one; after Discard the page is
    // as after any load, showing the first entry.
    const QModelIndexList selected = s.host.listView()->selectionModel()->selectedRows();
    // After Discard the edited entry need not be the one shown, so the expected title is taken
    // from the first row of the list as it stands.
    const QString expected = answer == kSave ? storedTitle : s.host.shownTitles().value(0);
    QCOMPARE(s.shown("Title"), expected);
    if (answer == kSave) {
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(Qt::UserRole + 2).toString(), expected);
        verifyShownIsStored(s.host, id);
    }
    // A matching title alone could sit on a half-filled panel. The start text and the two enabled
    // buttons show that the panel recovered fully from the phone's absence.
    QVERIFY(!s.shown("ViewStart").isEmpty());
    QVERIFY(s.host.find<QPushButton>(kDetail + QStringLiteral("ButtonEdit"))->isEnabled());
    QVERIFY(s.host.find<QPushButton>(kDetail + QStringLiteral("ButtonDelete"))->isEnabled());
    // Five from the start and the one added. Save must update the existing record, not add a
    // second one, and Discard must not remove it.
    QCOMPARE(ScenarioHost::store().size(), 6);
}

void TestScenarioEdit::cancelWhileOut()
{
    Session s;
    QVERIFY(s.host.start(5));
    QVERIFY(s.edit(ScenarioHost::storedTitles().first()));
    s.typeTitle(QStringLiteral(" changed"));
    QVERIFY(s.host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(s.host.settle());
    // Nothing can be saved now; Discard leaves the form, the list stays empty.
    s.host.queueAnswers({kDiscard});
    // No settle follows: the prompt is answered from the queue during the click, so the form must
    // already be closed on the next lines.
    QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonCancel")));
    QCOMPARE(s.host.prompts().size(), 1);
    QVERIFY(!s.inEditMode());
    QVERIFY(s.host.shownTitles().isEmpty());
    QVERIFY(s.host.menu(QStringLiteral("HostActionPlugIn")));
    QVERIFY(s.host.settle());
    // Still the one prompt from Cancel. The form was left while the phone was out, so its return
    // has nothing to ask about.
    QCOMPARE(s.host.prompts().size(), 1);
    QCOMPARE(s.host.shownTitles().size(), 5);
    QCOMPARE(ScenarioHost::storedTitles().filter(QStringLiteral(" changed")), QStringList());
}

void TestScenarioEdit::refusedSaveKeepsTheForm_data()
{
    QTest::addColumn<bool>("newEntry");
    QTest::newRow("new entry, phone full") << true;
    QTest::newRow("changed entry, phone refuses") << false;
}

// A save the phone refuses leaves the user in the form with what was typed,
// and a second Save, once the phone takes it, stores exactly that.
void TestScenarioEdit::refusedSaveKeepsTheForm()
{
    QFETCH(bool, newEntry);
    Session s;
    QVERIFY(s.host.start(5));
    const QString before = ScenarioHost::storedTitles().first();
    if (newEntry) {
        // The phone already holds five entries, so a capacity of five makes it refuse the sixth.
        // Further down the limit is raised to six to let the second Save through.
        SimPhone_SetCapacity(5, 0);
        QVERIFY(s.host.click(QStringLiteral("ImageUIPlugin_ImageAddButton")));
        s.host.type(s.titleEdit(), QStringLiteral("Typed"));
    } else {
        QVERIFY(s.edit(before));
        s.typeTitle(QStringLiteral(" typed"));
        // Makes the update call fail. Nothing resets this before the second Save, which must
        // succeed, so the failure has to be spent by the first one.
        SimPhone_FailCall("KOVA_CalSrv_Record_Update", 0, 7);
    }
    // Read back from the form so that one set of checks serves both cases: "Typed" for the new
    // entry, the old title with " typed" behind it for the changed one.
    const QString typed = s.titleEdit()->toPlainText();
    QVERIFY(s.save());
    QCOMPARE(s.host.prompts().size(), 1);
    QCOMPARE(s.host.prompts().first().text, T("IDS_STR_FAILED"));
    QVERIFY(s.inEditMode());
    QCOMPARE(s.titleEdit()->toPlainText(), typed);
    QCOMPARE(ScenarioHost::storedTitles().size(), 5);
    QVERIFY(!ScenarioHost::storedTitles().contains(typed));

    if (newEntry)
        SimPhone_SetCapacity(6, 0);
    QVERIFY(s.save());
    // The count hasn't moved since the refusal, so the second Save went through without a message.
    QCOMPARE(s.host.prompts().size(), 1);
    QVERIFY(!s.inEditMode());
    QCOMPARE(s.shown("Title"), typed);
    QVERIFY(ScenarioHost::storedTitles().contains(typed));
    QCOMPARE(ScenarioHost::storedTitles().size(), newEntry ? 6 : 5);
    // A new entry leaves the earlier title in place, while a changed entry replaces it. The match
    // is on the whole title, so the old title extended by " typed" doesn't count as the old one.
    QCOMPARE(ScenarioHost::storedTitles().contains(before), newEntry);
}

void TestScenarioEdit::startDateKeepsRepeatKind_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("savedRule");
    // 2026-11-14 is a Saturday, 2027-11-14 a Sunday, 2025-11-18 a Tuesday, 2026-11-18 a Wednesday.
    QTest::newRow("two weeks on workdays, weekend start") << QDate(2026, 11, 14) << "W2 MO TU WE TH FR #0"
                                                          << "W2 MO TU WE TH FR #0";
    // The start moves from a Tuesday to a Wednesday, both named by the rule. The rule lists the
    // workdays rather than the day of the start, so it must stay as it is, just as with the
    // weekend start above.
    QTest::newRow("two weeks on workdays, weekday start") << QDate(2025, 11, 18) << "W2 MO TU WE TH FR #0"
                                                          << "W2 MO TU WE TH FR #0";
    // 2025-11-18 is the third Tuesday of its month and 2026-11-18 the third Wednesday, so the 3+
    // stays and TU becomes WE.
    QTest::newRow("monthly by weekday, relabelled") << QDate(2025, 11, 18) << "MP1 3+ TU #0"
                                                    << "MP1 3+ WE #0";
    QTest::newRow("weekly, relabelled") << QDate(2026, 11, 14) << "W1 SA #0"
                                        << "W1 SU #0";
}

void TestScenarioEdit::startDateKeepsRepeatKind()
{
    QFETCH(QDate, start);
    QFETCH(QString, rule);
    QFETCH(QString, savedRule);
    Session s;
    QVERIFY(s.host.start(3));
    const int id = ScenarioHost::addStored(
        entry(QStringLiteral("Repeating"), QDateTime(start, QTime(12, 0)), {}, QStringLiteral("Phone"), rule));
    QVERIFY(s.refresh());
    QVERIFY(s.edit(QStringLiteral("Repeating")));
    auto *repeat = s.host.find<QComboBox>(kEdit + QStringLiteral("Repeat"));
    const QString before = repeat->currentText();

    // Up on the year of the start date.
    auto *date = s.host.find<QDateEdit>(kEdit + QStringLiteral("StartDate"));
    // The click near the left edge gives the field the keys. Home then selects the first section,
    // which is the year in yyyy-MM-dd, and Up adds one to it. The date check that follows proves
    // that the year was stepped and not the month or day.
    s.host.click(date, QPoint(8, date->height() / 2));
    s.host.key(date, Qt::Key_Home);
    s.host.key(date, Qt::Key_Up);
    QCOMPARE(date->date(), start.addYears(1));
    // The workday rule must keep its wording. The monthly and weekly choices must be reworded, as
    // the day they fall on has moved with the start date.
    if (rule.startsWith(QLatin1String("W2 MO")))
        QCOMPARE(repeat->currentText(), before);
    else
        QVERIFY(repeat->currentText() != before);
    QVERIFY(s.save());
    QCOMPARE(ScenarioHost::stored(id).value(QStringLiteral("repeat")), savedRule);
    verifyShownIsStored(s.host, id);
    QVERIFY(!s.shown("ViewRepeat").isEmpty());
}

void TestScenarioEdit::datesAndTimesReadLeftToRight_data()
{
    ScenarioHost::addLanguageRows();
}

void TestScenarioEdit::datesAndTimesReadLeftToRight()
{
    QFETCH(QString, language);
    Session s;
    QVERIFY(s.host.start(3, language));
    const QDateTime start(QDate(2015, 11, 17), QTime(12, 45));
    // The reminder lies 900 seconds before 12:45, which gives the 12:30 expected below; the end of
    // 13:45 comes from the fixed hour in entry().
    ScenarioHost::addStored(entry(QStringLiteral("Lunch"), start, {stamp(start.addSecs(-900))}));
    QVERIFY(s.refresh());
    QVERIFY(s.edit(QStringLiteral("Lunch")));
    const struct
    {
        const char *name;
        QString text;
    } fields[] = {{"StartDate", QStringLiteral("2015-11-17")},   {"StartTime", QStringLiteral("12:45")},
                  {"EndDate", QStringLiteral("2015-11-17")},     {"EndTime", QStringLiteral("13:45")},
                  {"RemindDate0", QStringLiteral("2015-11-17")}, {"RemindTime0", QStringLiteral("12:30")}};
    for (const auto &field : fields) {
        // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so one lookup type serves the
        // six fields.
        auto *edit = s.host.find<QDateTimeEdit>(kEdit + QLatin1String(field.name));
        QVERIFY2(edit, field.name);
        QCOMPARE(edit->text(), field.text);
        // Drawn from the left, whatever the page's direction.
        QVERIFY2(edit->isLeftToRight(), field.name);
    }
    // The form writes dates as the view does.
    QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonCancel")));
    QVERIFY(s.shown("ViewStart").startsWith(QLatin1String("2015-11-17")));
}

void TestScenarioEdit::savePromptSaysWhatItDoes()
{
    Session s;
    QVERIFY(s.host.start(3, QStringLiteral("th")));
    ScenarioHost::addStored(entry(QStringLiteral("First"), QDateTime(QDate(2027, 1, 5), QTime(8, 0))));
    ScenarioHost::addStored(entry(QStringLiteral("Second"), QDateTime(QDate(2027, 1, 6), QTime(8, 0))));
    QVERIFY(s.refresh());
    QVERIFY(s.edit(QStringLiteral("First")));
    s.typeTitle(QStringLiteral("!"));
    // Clicking another row while the form holds a change is what raises the prompt, so the answer
    // has to be waiting before clickRow.
    s.host.queueAnswers({kDiscard});
    QVERIFY(s.host.clickRow(QStringLiteral("Second")));
    QVERIFY(s.host.settle());
    QCOMPARE(s.host.prompts().size(), 1);
    const MessageRequest &prompt = s.host.prompts().first();
    // Looked up after the host has started in Thai. The whole list is compared, so the order
    // counts too: Save first, Discard second, as kSave and kDiscard assume.
    const QStringList buttons = {Change::tr(QStringLiteral("IDS_CORE_SAVE"), QStringLiteral("Core")),
                                 Change::tr(QStringLiteral("IDS_CORE_DISCARD"), QStringLiteral("Core"))};
    QCOMPARE(prompt.buttonTexts, buttons);
    QVERIFY(!(prompt.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Discard dropped the edit; Second is shown.
    QCOMPARE(s.shown("Title"), QStringLiteral("Second"));
    QStringList titles = ScenarioHost::storedTitles();
    QVERIFY(titles.contains(QStringLiteral("First")));
    QVERIFY(!titles.contains(QStringLiteral("First!")));
}

void TestScenarioEdit::newEntryAndKeys_data()
{
    ScenarioHost::addLanguageRows({QStringLiteral("en"), QStringLiteral("ar")});
}

void TestScenarioEdit::newEntryAndKeys()
{
    QFETCH(QString, language);
    Session s;
    QVERIFY(s.host.start(3, language));
    // Taken before the click, so the proposed start can be bounded against it. Opened at 14:20,
    // the form must propose 15:00 to 16:00; the upper bound is inclusive because at exactly 14:00
    // the next full hour is 3600 seconds away.
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(s.host.click(QStringLiteral("ImageUIPlugin_ImageAddButton")));
    QVERIFY(s.inEditMode());
    // The cursor is in the title; the entry takes the next full hour, for an hour.
    QCOMPARE(s.host.window()->focusWidget(), static_cast<QWidget *>(s.titleEdit()));
    const QDateTime start(s.host.find<QDateEdit>(kEdit + QStringLiteral("StartDate"))->date(),
                          s.host.find<QTimeEdit>(kEdit + QStringLiteral("StartTime"))->time());
    const QDateTime end(s.host.find<QDateEdit>(kEdit + QStringLiteral("EndDate"))->date(),
                        s.host.find<QTimeEdit>(kEdit + QStringLiteral("EndTime"))->time());
    QVERIFY2(start > before && start <= before.addSecs(3600), qPrintable(start.toString(Qt::ISODate)));
    QCOMPARE(start.time().minute(), 0);
    QCOMPARE(end, start.addSecs(3600));
    // Shortcuts are told in the tooltips.
    QVERIFY(s.host.find<QPushButton>(kDetail + QStringLiteral("ButtonSave"))
                ->toolTip()
                .contains(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));

    // No title: a clear message, nothing written, the form stays.
    s.host.type(s.host.find<QPlainTextEdit>(kEdit + QStringLiteral("Summary")), QStringLiteral("notes"));
    // The title is still empty here. The notes typed just before must outlast this refused save,
    // and they are looked for in the stored entry later.
    s.host.key(s.titleEdit(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(s.host.prompts().size(), 1);
    QCOMPARE(s.host.prompts().first().text, T("IDS_STR_TITLE_EMPTY"));
    QCOMPARE(ScenarioHost::store().size(), 3);
    QVERIFY(s.inEditMode());

    // Ctrl+S saves.
    s.host.type(s.titleEdit(), QStringLiteral("Planning"));
    s.host.key(s.titleEdit(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(s.host.settle());
    QVERIFY(!s.inEditMode());
    QCOMPARE(ScenarioHost::store().size(), 4);
    // Filled by the loop when the title matches. The id check behind the loop depends on a
    // default-constructed record having a negative id.
    StoredRecord saved;
    for (const StoredRecord &record : ScenarioHost::store()) {
        if (record.value(QStringLiteral("title")) == QLatin1String("Planning"))
            saved = record;
    }
    QVERIFY(saved.id >= 0);
    QCOMPARE(saved.value(QStringLiteral("summary")), QStringLiteral("notes"));
    QCOMPARE(saved.value(QStringLiteral("starttime")), stamp(start));
    QCOMPARE(saved.value(QStringLiteral("endtime")), stamp(end));
    // The test added no reminder itself: a new entry comes with one, at its start time.
    QCOMPARE(saved.fields.value(QStringLiteral("alarm")), QStringList{stamp(start)});
    verifyShownIsStored(s.host, saved.id);

    // Escape with nothing changed leaves the form without asking.
    QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonEdit")));
    s.host.key(s.titleEdit(), Qt::Key_Escape);
    QVERIFY(!s.inEditMode());
    // Still the single prompt from the empty title, so this Escape asked nothing.
    QCOMPARE(s.host.prompts().size(), 1);
    // Escape after a change asks; Discard drops the change.
    QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonEdit")));
    s.typeTitle(QStringLiteral(" later"));
    s.host.queueAnswers({kDiscard});
    s.host.key(s.titleEdit(), Qt::Key_Escape);
    QVERIFY(s.host.settle());
    QCOMPARE(s.host.prompts().size(), 2);
    QCOMPARE(s.host.prompts().last().text, T("IDS_STR_SAVE_CHANGE"));
    QVERIFY(!s.inEditMode());
    QCOMPARE(ScenarioHost::stored(saved.id).value(QStringLiteral("title")), QStringLiteral("Planning"));
    QCOMPARE(s.shown("Title"), QStringLiteral("Planning"));
}

void TestScenarioEdit::editTakesTheKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Edit button, the search box had the keys") << QStringLiteral("button");
    QTest::newRow("Enter in the list") << QStringLiteral("enter");
    QTest::newRow("double click") << QStringLiteral("double click");
}

void TestScenarioEdit::editTakesTheKeys()
{
    // Once the form is open, what the user types goes into it, and its keys
    // (Ctrl+S, Escape) work, however the editing was started.
    QFETCH(QString, how);
    Session s;
    // An empty phone makes Dentist the sole entry, so row 0 is known to be its row and the store
    // can be compared as a whole at the end.
    QVERIFY(s.host.start(0));
    ScenarioHost::addStored(entry(QStringLiteral("Dentist"), QDateTime(QDate(2027, 3, 2), QTime(9, 0))));
    QVERIFY(s.refresh());
    // The read's busy message took the activation along when it closed.
    s.host.window()->activateWindow();
    // Without an active window no widget has the keyboard focus, and the hasFocus() and
    // focusWidget() checks below would fail whatever the page does.
    QVERIFY(QTest::qWaitForWindowActive(s.host.window()));
    QVERIFY(s.host.clickRow(QStringLiteral("Dentist")));
    QVERIFY(s.host.settle());
    QTreeView *view = s.host.listView();
    auto *search = s.host.find<QLineEdit>(QStringLiteral("CalendarUIPlugin_QLineEdit"));
    QVERIFY(search);
    if (how == QLatin1String("button")) {
        // Puts the keys in the search box first, so the form has to take them away when the Edit
        // button opens it.
        s.host.click(search);
        QVERIFY(search->hasFocus());
        QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonEdit")));
    } else if (how == QLatin1String("enter")) {
        QVERIFY(view->hasFocus());
        s.host.key(view, Qt::Key_Return);
    } else {
        // visualRect is in viewport coordinates and item views receive their mouse events there,
        // so both the point and the target belong to the viewport.
        const QPoint onText = view->visualRect(s.host.shownRows()->index(0, 0)).center();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onText);
    }
    QVERIFY(s.host.settle());
    QVERIFY(s.inEditMode());

    // The keys go to whatever holds the focus, as they would for a user, and not to a widget
    // picked by name.
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, static_cast<QWidget *>(s.titleEdit()));
    // Typed without moving the cursor. The stored "Dentist at 9" therefore also proves that the
    // form opens with the cursor behind the existing title.
    s.host.type(focus, QStringLiteral(" at 9"));
    // Tab goes on to the location; it types no tab into the title.
    s.host.key(focus, Qt::Key_Tab);
    focus = QApplication::focusWidget();
    QCOMPARE(focus, s.host.widget(kEdit + QStringLiteral("Location")));
    s.host.type(focus, QStringLiteral("Room 5"));
    // Sent from the location field, so the shortcut has to work in the form as a whole and not
    // just in the title.
    s.host.key(focus, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(s.host.settle());
    QVERIFY(!s.inEditMode());
    // None of the typing may have ended up in the search box.
    QCOMPARE(search->text(), QString());
    QCOMPARE(ScenarioHost::storedTitles(), QStringList{QStringLiteral("Dentist at 9")});
    QCOMPARE(ScenarioHost::store().first().value(QStringLiteral("location")), QStringLiteral("Room 5"));
}

void TestScenarioEdit::closingAsksForUnsavedChanges_data()
{
    QTest::addColumn<QString>("typed");    // empty: nothing changed
    QTest::addColumn<QString>("phone");    // "in", "refuses" (the save), "out"
    QTest::addColumn<QString>("question"); // its text's key; empty: none
    QTest::addColumn<int>("answer");       // the first or the second button
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    const QString typed = QStringLiteral(" at 9");
    const QString save = QStringLiteral("IDS_STR_SAVE_CHANGE");
    const QString lost = QStringLiteral("IDS_STR_UNSAVED_NO_PHONE");
    QTest::newRow("nothing changed") << QString() << "in" << QString() << kSave << true << "Dentist";
    QTest::newRow("save") << typed << "in" << save << kSave << true << "Dentist at 9";
    QTest::newRow("discard") << typed << "in" << save << kDiscard << true << "Dentist";
    QTest::newRow("save refused: the window stays") << typed << "refuses" << save << kSave << false << "Dentist";
    // Without the phone nothing can be saved: stay (the first answer), or close and lose it.
    QTest::newRow("phone out, stay") << typed << "out" << lost << kSave << false << "Dentist";
    QTest::newRow("phone out, lose the changes") << typed << "out" << lost << kDiscard << true << "Dentist";
}

void TestScenarioEdit::closingAsksForUnsavedChanges()
{
    // Closing the window (or Quit) while an entry has unsaved changes asks,
    // as leaving the entry inside the page does; it does not drop them.
    QFETCH(QString, typed);
    QFETCH(QString, phone);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    Session s;
    QVERIFY(s.host.start(0));
    ScenarioHost::addStored(entry(QStringLiteral("Dentist"), QDateTime(QDate(2027, 3, 2), QTime(9, 0))));
    QVERIFY(s.refresh());
    QVERIFY(s.edit(QStringLiteral("Dentist")));
    if (!typed.isEmpty())
        s.typeTitle(typed);
    if (phone == QLatin1String("refuses"))
        SimPhone_FailCall("KOVA_CalSrv_Record_Update", 0, 7);
    if (phone == QLatin1String("out")) {
        QVERIFY(s.host.menu(QStringLiteral("HostActionPullOut")));
        QVERIFY(s.host.settle());
        QVERIFY(s.inEditMode());
    }
    // Queued even in the row where nothing was changed; there the answer goes unused, and the
    // empty list of prompts is what gets checked.
    s.host.queueAnswers({answer});
    // close() returns whether the window accepted the closing. The question is raised and answered
    // inside this call, so the prompts can be read right after it.
    QCOMPARE(s.host.window()->close(), closes);
    QStringList asked;
    for (const MessageRequest &prompt : s.host.prompts())
        asked << prompt.text;
    if (question.isEmpty())
        QCOMPARE(asked, QStringList());
    else
        QCOMPARE(asked.value(0), T(question.toLatin1().constData()));
    QCOMPARE(ScenarioHost::storedTitles(), QStringList{stored});
    if (!closes) {
        // What was typed is still there to be saved.
        QVERIFY(s.inEditMode());
        QCOMPARE(s.titleEdit()->toPlainText(), QStringLiteral("Dentist") + typed);
    }
}

void TestScenarioEdit::untickAlldayGivesAnHour()
{
    Session s;
    QVERIFY(s.host.start(3));
    QVERIFY(s.host.click(QStringLiteral("ImageUIPlugin_ImageAddButton")));
    s.host.type(s.titleEdit(), QStringLiteral("Holiday"));
    auto *allday = s.host.find<QCheckBox>(kEdit + QStringLiteral("Allday"));
    s.host.click(allday);
    QVERIFY(allday->isChecked());
    // Saving as all-day and opening the entry again matters: the times then come from the stored
    // entry and not from what the new form proposed.
    QVERIFY(s.save());
    QVERIFY(s.host.click(kDetail + QStringLiteral("ButtonEdit")));
    s.host.click(allday);
    QVERIFY(!allday->isChecked());
    const QTime startTime = s.host.find<QTimeEdit>(kEdit + QStringLiteral("StartTime"))->time();
    const QTime endTime = s.host.find<QTimeEdit>(kEdit + QStringLiteral("EndTime"))->time();
    QVERIFY(startTime != QTime(0, 0));
    // QTime wraps at midnight, so a start of 23:00 would rightly expect an end of 00:00.
    QCOMPARE(endTime, startTime.addSecs(3600));
    QVERIFY(s.save());
    for (const StoredRecord &record : ScenarioHost::store()) {
        if (record.value(QStringLiteral("title")) != QLatin1String("Holiday"))
            continue;
        QCOMPARE(record.value(QStringLiteral("allday")), QStringLiteral("0"));
        const QDateTime start =
            QDateTime::fromString(record.value(QStringLiteral("starttime")), QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
        // The parsed value is relabelled as UTC and converted to local time, as in shownMoment(),
        // because the form's start is a local time.
        QCOMPARE(QDateTime(start.date(), start.time(), Qt::UTC).toLocalTime().time(), startTime);
    }
}

// Switched to Arabic, the edit form is its English layout mirrored: every
// control sits as far from the right edge as it sat from the left.
void TestScenarioEdit::formMirrorsInArabic()
{
    Session s;
    QVERIFY(s.host.start(3));
    QVERIFY(s.host.click(QStringLiteral("ImageUIPlugin_ImageAddButton")));
    QVERIFY(s.inEditMode());
    // Measured against the same content widget before and after the switch, so the open form has
    // to be mirrored in place and not built anew.
    auto *content = s.host.widget(kEdit + QStringLiteral("Content"));
    QVERIFY(content);
    const QStringList names{"Location", "StartDate", "StartTime", "EndDate", "Allday", "Repeat", "AddRemind"};
    auto spans = [&] {
        // Pending layout work is carried out first; otherwise the positions read could still be
        // those from before the switch.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QPair<int, int>> distances; // from the left edge, from the right edge
        for (const QString &name : names) {
            QWidget *w = s.host.widget(kEdit + name);
            const QRect r(w->mapTo(content, QPoint(0, 0)), w->size());
            // QRect::right() is left + width - 1, hence the extra 1. In a content 400 wide, a
            // control at 0 with width 100 has its right edge at 99 and gives (0, 300); mirrored it
            // starts at 300, ends at 399 and gives (300, 0).
            distances.append({r.left(), content->width() - 1 - r.right()});
        }
        return distances;
    };
    // Must be taken before the language changes, as it is the reference the Arabic layout is held
    // against.
    const QList<QPair<int, int>> english = spans();
    QVERIFY(s.host.menu(QStringLiteral("HostActionLanguage_ar")));
    QVERIFY(s.host.settle());
    QVERIFY(s.inEditMode());
    QCOMPARE(content->layoutDirection(), Qt::RightToLeft);
    const QList<QPair<int, int>> arabic = spans();
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(arabic[i].second == english[i].first,
                 qPrintable(QStringLiteral("%1: %2 px from the left in English, %3 from the right in Arabic")
                                .arg(names[i])
                                .arg(english[i].first)
                                .arg(arabic[i].second)));
}

// Supplies main() with a QApplication and runs the private slots. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestScenarioEdit)
#include "tst_scenario_edit.moc"
