// The content panel as the user meets it: record count, detail or notice,
// account menu, record-type buttons, select-all box and Add.

#include "PageHost.h"

#include "Change.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {
constexpr int kCheckStateRole = Qt::CheckStateRole;
// The menu shows only the part before the semicolon, while the records and the menu entry's tool
// tip hold the whole value.
const QString kWork = QStringLiteral("work@example.com;google");

// Three entries still to come, two past; two accounts, one of them "name;more".
void seedFive()
{
    // All times hang on one reading of the clock and lie at least a day away from it, so a slow
    // test cannot move an entry from coming to past. By end time the order is Dentist, Car
    // service, Team meeting, Birthday, Flight; three belong to Phone and two to kWork.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Phone::add({QStringLiteral("Dentist appointment"), QStringLiteral("Main Street 5"), QStringLiteral("Phone"),
                now.addDays(-10), now.addDays(-10).addSecs(3600)});
    Phone::add({QStringLiteral("Team meeting"), QStringLiteral("Room 4"), kWork, now.addDays(1),
                now.addDays(1).addSecs(3600)});
    Phone::add({QStringLiteral("Birthday party"), QStringLiteral("Home"), QStringLiteral("Phone"), now.addDays(3),
                now.addDays(3).addSecs(7200)});
    Phone::add({QStringLiteral("Car service"), QStringLiteral("Garage"), kWork, now.addDays(-2),
                now.addDays(-2).addSecs(5400)});
    Phone::add({QStringLiteral("Flight to Berlin"), QStringLiteral("Airport"), QStringLiteral("Phone"), now.addDays(7),
                now.addDays(7).addSecs(9000)});
}

void setAccounts(const QString &text)
{
    // A null QString goes through as a null pointer, which the tests use for accounts that cannot
    // be read.
    SimPhone_SetAccounts(text.isNull() ? nullptr : reinterpret_cast<const KOVA_WCHAR *>(text.utf16()));
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The menu works like a radio group, so the tests expect 1 here after each choice.
int checkedCount(const QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    return int(std::count_if(actions.cbegin(), actions.cend(), [](QAction *a) { return a->isChecked(); }));
}
} // namespace

class PageContentTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Phone::open();
        // Has to follow Phone::open(), which sets an account list holding only "Phone".
        setAccounts(QStringLiteral("Phone\r\n") + kWork + QStringLiteral("\r\n"));
        seedFive();
    }
    void cleanup()
    {
        Phone::close();
        // recordCount() switches the global language, so it is put back after each data row.
        Change::SetLanguage(QStringLiteral("en"));
    }

    void recordCount_data();
    void recordCount();
    void accountMenuFiltersByTheWholeValue();
    void accountsThatCannotBeRead();
    void recordTypeButtons();
    void addWhileARowIsSelected();
    void selectAllBoxFollowsTheList();
};

// Each row names a translation, a search text, the label expected for it and the expected
// right-hand page: 1 when entries are found, 0 for the notice when none are.
void PageContentTest::recordCount_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("page");
    QTest::newRow("five, %d in the text") << "pagea"
                                          << ""
                                          << "5 entries (A)" << 1;
    QTest::newRow("five, no %d in the text") << "pageb"
                                             << ""
                                             << "5 entries (B)" << 1;
    // Both places in the text must receive the same number, hence "5 of 5".
    QTest::newRow("five, two %d in the text") << "pagec"
                                              << ""
                                              << "5 of 5 entries (C)" << 1;
    // Only "Dentist appointment" matches, although the search is in lower case, and a single hit
    // uses its own singular text.
    QTest::newRow("one") << "pagea"
                         << "dentist"
                         << "One entry (A)" << 1;
    // "garage" hits the location of Car service and "berlin" the title of the flight, giving 2.
    // The double space matters: an empty word between the spaces must not match everything, which
    // would give 5.
    QTest::newRow("two words, either matches") << "pagea"
                                               << "garage  berlin"
                                               << "2 entries (A)" << 1;
    QTest::newRow("none") << "pagea"
                          << "zzz"
                          << "No entries (A)" << 0;
}

void PageContentTest::recordCount()
{
    QFETCH(QString, language);
    QFETCH(QString, search);
    QFETCH(QString, count);
    QFETCH(int, page);
    PageHost host;
    // PageHost starts in English; the page is built in the test language.
    QVERIFY(Change::SetLanguage(language, QStringLiteral(PAGE_TEST_TRANSLATIONS)));
    QVERIFY(host.init());
    // Before a phone is connected, the label shows the no-calendar text and the notice page is in
    // front.
    QCOMPARE(host.countLabel()->text(), T("IDS_STR_NOCALENDAR"));
    QCOMPARE(host.rightPages()->currentIndex(), 0);
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));
    QVERIFY(host.searchBox()->isEnabled());

    QTest::keyClicks(host.searchBox(), search);
    // Makes sure the typed text arrived whole, so that a wrong count below points to the filter
    // and not to the typing.
    QCOMPARE(host.searchBox()->text(), search);
    QCOMPARE(host.countLabel()->text(), count);
    QCOMPARE(host.rightPages()->currentIndex(), page);
    // Nothing found: the search can still be changed.
    QVERIFY(host.searchBox()->isEnabled());

    // Re-translating keeps the number.
    QCOMPARE(host.notify->Notify(NOTIFY_LANGUAGE_CHANGED), 0);
    QCOMPARE(host.countLabel()->text(), count);

    host.searchBox()->clear();
    // Clearing the search brings back all five rows, and the detail page too after the "none" row
    // had switched to the notice.
    QCOMPARE(host.rows()->rowCount(), 5);
    QCOMPARE(host.rightPages()->currentIndex(), 1);
}

// Chooses each menu entry in turn and compares the rows shown with the seeded accounts, then
// refreshes with other accounts to check how long names and an "&" are displayed.
void PageContentTest::accountMenuFiltersByTheWholeValue()
{
    PageHost host;
    QVERIFY(host.init());
    QPushButton *account = host.button("CalendarUIPlugin_ButtonAccount");
    QVERIFY(!account->isEnabled());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));

    QVERIFY(account->isEnabled());
    QMenu *menu = account->menu();
    QVERIFY(menu);
    QList<QAction *> actions = menu->actions();
    // The entry for all accounts plus the two from the account list.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0)->text(), T("IDS_STR_ALLACCOUNT"));
    QVERIFY(actions.at(0)->isChecked());
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Phone"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("work@example.com"));
    QCOMPARE(actions.at(2)->toolTip(), kWork);
    QCOMPARE(checkedCount(menu), 1);
    QCOMPARE(account->text(), T("IDS_STR_ALLACCOUNT"));

    actions.at(2)->trigger();
    QCOMPARE(sorted(host.shownTitles()), sorted({QStringLiteral("Team meeting"), QStringLiteral("Car service")}));
    QCOMPARE(account->toolTip(), QStringLiteral("work@example.com"));
    // How much of the name fits depends on the font, so the expected text is computed with the
    // same helper for 120 pixels instead of being written out.
    QCOMPARE(account->text(),
             CommonUtils::GetElidedText(account, QStringLiteral("work@example.com"), 120, Qt::ElideRight));
    QVERIFY(actions.at(2)->isChecked());
    QCOMPARE(checkedCount(menu), 1);

    // The checked entry chosen again stays the one checked entry.
    actions.at(2)->trigger();
    QVERIFY(actions.at(2)->isChecked());
    QCOMPARE(checkedCount(menu), 1);
    QCOMPARE(host.rows()->rowCount(), 2);

    actions.at(1)->trigger();
    // Dentist, Birthday and Flight are the three seeded under "Phone".
    QCOMPARE(host.rows()->rowCount(), 3);
    QCOMPARE(checkedCount(menu), 1);

    actions.at(0)->trigger();
    QCOMPARE(host.rows()->rowCount(), 5);
    QCOMPARE(account->text(), T("IDS_STR_ALLACCOUNT"));
    QCOMPARE(account->toolTip(), T("IDS_STR_ALLACCOUNT"));
    QVERIFY(actions.at(0)->isChecked());
    QCOMPARE(checkedCount(menu), 1);

    // A refresh builds the menu afresh; a long name is shortened on the button,
    // and an "&" in a name stays a character.
    const QString longName = QStringLiteral("a.very.long.account.name.that.does.not.fit@example.com");
    setAccounts(longName + QStringLiteral(";exchange\r\nTom & Jerry\r\n"));
    // Read before the click, because waitRunsEnded() expects a total and the new run must not be
    // in the baseline.
    const int runs = host.runsEnded();
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarRefresh"), Qt::LeftButton);
    QVERIFY(host.waitRunsEnded(runs + 1));
    // The QMenu is the same object, but its entries were rebuilt, so the old action pointers must
    // not be used any more.
    actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    QVERIFY(actions.at(0)->isChecked());
    QCOMPARE(checkedCount(menu), 1);
    actions.at(1)->trigger();
    QCOMPARE(account->toolTip(), longName);
    QVERIFY(account->text() != longName);
    // U+2026 is the ellipsis that elision puts at the end; the tool tip still gives the full name.
    QVERIFY(account->text().endsWith(QChar(0x2026)));
    // No seeded record belongs to the new account, so choosing it empties the list.
    QCOMPARE(host.rows()->rowCount(), 0);

    // A single "&" would make the next character a shortcut and vanish from the text. An empty
    // mnemonic shows that it was escaped.
    QVERIFY(QKeySequence::mnemonic(actions.at(2)->text()).isEmpty());
    actions.at(2)->trigger();
    QCOMPARE(account->toolTip(), QStringLiteral("Tom & Jerry"));
    QVERIFY(QKeySequence::mnemonic(account->text()).isEmpty());
    QCOMPARE(checkedCount(menu), 1);
}

// Moves the account list from unreadable to readable and back. The records must load in each case;
// only the menu and its button depend on the accounts.
void PageContentTest::accountsThatCannotBeRead()
{
    setAccounts(QString());
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));
    QPushButton *account = host.button("CalendarUIPlugin_ButtonAccount");
    QVERIFY(account->menu()->actions().isEmpty());
    QVERIFY(!account->isEnabled());

    setAccounts(QStringLiteral("Phone\r\n"));
    const int runs = host.runsEnded();
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarRefresh"), Qt::LeftButton);
    QVERIFY(host.waitRunsEnded(runs + 1));
    const QList<QAction *> actions = account->menu()->actions();
    // The entry for all accounts and "Phone"; the work account is no longer in the list, though
    // its records still are.
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), T("IDS_STR_ALLACCOUNT"));
    QVERIFY(actions.at(0)->isChecked());
    QVERIFY(account->isEnabled());

    // Unreadable again after an entry was chosen: no entry is left to uncheck.
    actions.at(1)->trigger();
    setAccounts(QString());
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarRefresh"), Qt::LeftButton);
    // Counted from the same baseline as above: the first refresh made it runs + 1, this one makes
    // it runs + 2.
    QVERIFY(host.waitRunsEnded(runs + 2));
    QVERIFY(account->menu()->actions().isEmpty());
    // Choosing "Phone" had left three rows. All five are back, so the account filter was dropped
    // together with its menu entry.
    QCOMPARE(host.rows()->rowCount(), 5);
}

void PageContentTest::recordTypeButtons()
{
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));
    QPushButton *all = host.button("CalendarUIPlugin_ButtonAll");
    QPushButton *pending = host.button("CalendarUIPlugin_ButtonPending");
    QPushButton *done = host.button("CalendarUIPlugin_ButtonDone");
    const QStringList toCome =
        sorted({QStringLiteral("Team meeting"), QStringLiteral("Birthday party"), QStringLiteral("Flight to Berlin")});
    const QStringList past = sorted({QStringLiteral("Dentist appointment"), QStringLiteral("Car service")});

    QTest::mouseClick(pending, Qt::LeftButton);
    // The mouse button is already released, so the page itself keeps the button down to mark the
    // filter in force.
    QVERIFY(pending->isDown());
    QVERIFY(!all->isDown());
    QVERIFY(!done->isDown());
    QCOMPARE(sorted(host.shownTitles()), toCome);

    QTest::mouseClick(done, Qt::LeftButton);
    QVERIFY(done->isDown());
    QVERIFY(!pending->isDown());
    QVERIFY(!all->isDown());
    QCOMPARE(sorted(host.shownTitles()), past);

    // The filter in force survives the phone going and coming, and so does
    // the button that shows it.
    Phone::setConnected(false);
    // The page may react to the unplugging only once events are processed, hence the retrying
    // check.
    QTRY_VERIFY(!done->isEnabled());
    // Two rows, not five: the filter for past entries still applies after reconnecting, and
    // waiting for 5 would time out.
    QVERIFY(host.connectAndLoad(2));
    QVERIFY(done->isDown());
    QVERIFY(!all->isDown());
    QCOMPARE(sorted(host.shownTitles()), past);

    QTest::mouseClick(all, Qt::LeftButton);
    QVERIFY(all->isDown());
    QVERIFY(!done->isDown());
    QCOMPARE(host.rows()->rowCount(), 5);
    // Shown in end-time order.
    QCOMPARE(host.shownTitles().first(), QStringLiteral("Dentist appointment"));
    QCOMPARE(host.shownTitles().last(), QStringLiteral("Flight to Berlin"));
}

// Add must start from a clean state: no selection, no ticked rows and Delete disabled, even though
// two rows were selected before.
void PageContentTest::addWhileARowIsSelected()
{
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(5));
    host.selectTitles({QStringLiteral("Team meeting"), QStringLiteral("Car service")});
    QTRY_COMPARE(host.view()->selectionModel()->selectedRows().size(), 2);
    QVERIFY(host.button("CalendarUIPlugin_ButtonCalendarDelete")->isEnabled());

    QTest::mouseClick(host.button("ImageUIPlugin_ImageAddButton"), Qt::LeftButton);
    QVERIFY(host.view()->selectionModel()->selectedRows().isEmpty());
    // Goes through the source model instead of the proxy, so rows a filter might hide would be
    // checked as well.
    for (int r = 0; r < host.sourceRows()->rowCount(); ++r) {
        QCOMPARE(host.sourceRows()->index(r, 0).data(kCheckStateRole).toInt(), int(Qt::Unchecked));
    }
    // The detail page stays in front although nothing is selected, because the new entry is typed
    // in there.
    QCOMPARE(host.rightPages()->currentIndex(), 1);
    QVERIFY(!host.button("CalendarUIPlugin_ButtonCalendarDelete")->isEnabled());
    // The detail panel is in edit mode: Save is on show.
    const QString save = Change::tr(QStringLiteral("IDS_CORE_SAVE"), QStringLiteral("Core"));
    const QList<QPushButton *> buttons = host.rightPages()->widget(1)->findChildren<QPushButton *>();
    // The button is found by its translated text. isVisibleTo() asks only whether it is hidden
    // below the right-hand pages, so the state of the window around them does not matter.
    QVERIFY(std::any_of(buttons.cbegin(), buttons.cend(),
                        [&](QPushButton *b) { return b->text() == save && b->isVisibleTo(host.rightPages()); }));
}

// Checks both directions: clicking the box changes the selection, and selecting rows changes the
// box between unchecked, partial and checked.
void PageContentTest::selectAllBoxFollowsTheList()
{
    PageHost host;
    QVERIFY(host.init());
    auto *box = host.find<QCheckBox>(QStringLiteral("CalendarUIPlugin_CalendarCheckBox"));
    QVERIFY(!box->isEnabled());
    QVERIFY(host.show());
    // The box is small: the style's check mark must fit it whole.
    QStyleOptionButton option;
    option.initFrom(box);
    QVERIFY(box->rect().contains(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)));
    QVERIFY(host.connectAndLoad(5));
    QVERIFY(box->isEnabled());
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QItemSelectionModel *selection = host.view()->selectionModel();

    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(selection->selectedRows().size(), 5);
    QCOMPARE(box->checkState(), Qt::Checked);

    // The plain click replaces the selection of five with one row; 1 of 5 is the partial state.
    host.selectTitles({QStringLiteral("Birthday party")});
    QCOMPARE(selection->selectedRows().size(), 1);
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);

    // Selecting all five rows by hand must tick the box without a click on it.
    host.selectTitles(host.shownTitles());
    QCOMPARE(box->checkState(), Qt::Checked);

    // On a ticked box the click clears the whole selection instead of selecting again.
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QVERIFY(selection->selectedRows().isEmpty());

    // A search that finds nothing leaves nothing to select.
    QTest::keyClicks(host.searchBox(), QStringLiteral("zzz"));
    QVERIFY(!box->isEnabled());
}

// The tests create widgets, and this macro supplies the application object and its event loop. The
// moc file has to be included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PageContentTest)
#include "tst_page_content.moc"
