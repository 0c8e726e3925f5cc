// One sitting at the page, as a user has it: the phone connects, the list
// appears, the user searches, filters, opens an entry, edits and saves it,
// adds one, deletes two, pulls the phone out and plugs it in again. In the end
// the phone holds exactly what the user did.

#include "PageHost.h"

#include "Change.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QTest>
#include <QTextEdit>

namespace {
// The Save caption comes from the "Core" texts and not from T(), so a button can be matched by its
// caption only after looking the key up there.
QString core(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("Core"));
}

// Returns the first button with exactly this caption that would be visible if `in` were shown.
// Buttons on a closed form are skipped, so the result also tells which form is open. Null means no
// match, and callers check it before clicking.
QPushButton *buttonWithText(QWidget *in, const QString &text)
{
    for (QPushButton *button : in->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisibleTo(in)) {
            return button;
        }
    }
    return nullptr;
}

// Leaves exactly one row selected. The comparison retries for up to five seconds, since the
// selection may settle only after events have run.
void clickRow(PageHost &host, const QString &title)
{
    host.selectTitles({title});
    QTRY_COMPARE(host.view()->selectionModel()->selectedRows().size(), 1);
}

// Sends real key events, so the widget reacts as it does to a user. An empty text types nothing
// after the Backspace and simply clears the field, which is how the search is ended.
void retype(QWidget *edit, const QString &text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}
} // namespace

class PageSessionTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { Phone::open(); }
    // Qt Test calls this even after a failed check has left the test function early, so the phone
    // is closed in either case.
    void cleanup() { Phone::close(); }
    void aWholeSession();
};

void PageSessionTest::aWholeSession()
{
    // Every date derives from this one moment. The dates lie many hours from it, so the time the
    // test takes cannot move an entry from future to past.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    SimPhone_SetAccounts(u"Phone\r\nwork@example.com\r\n");
    // By end time the order is Dentist (-10 days), Car service (-2), Team meeting (+1), Gym (+2),
    // Board meeting (+4), Flight (+7). The counts and orders expected below follow from this.
    const QList<Entry> entries = {
        {QStringLiteral("Dentist appointment"), QStringLiteral("Main Street 5"), QStringLiteral("Phone"),
         now.addDays(-10), now.addDays(-10).addSecs(3600)},
        {QStringLiteral("Team meeting"), QStringLiteral("Room 4"), QStringLiteral("work@example.com"), now.addDays(1),
         now.addDays(1).addSecs(3600)},
        {QStringLiteral("Board meeting"), QStringLiteral("Room 1"), QStringLiteral("work@example.com"), now.addDays(4),
         now.addDays(4).addSecs(5400)},
        {QStringLiteral("Car service"), QStringLiteral("Garage"), QStringLiteral("Phone"), now.addDays(-2),
         now.addDays(-2).addSecs(5400)},
        {QStringLiteral("Gym"), QStringLiteral("Sports centre"), QStringLiteral("Phone"), now.addDays(2),
         now.addDays(2).addSecs(3600)},
        {QStringLiteral("Flight to Berlin"), QStringLiteral("Airport"), QStringLiteral("Phone"), now.addDays(7),
         now.addDays(7).addSecs(9000)},
    };
    // The id is kept because the title is about to change. At the end it proves that the edit
    // updated this record and did not replace it with a new one.
    int dentistId = -1;
    for (const Entry &entry : entries) {
        const int id = Phone::add(entry);
        if (entry.title.startsWith(QStringLiteral("Dentist"))) {
            dentistId = id;
        }
    }

    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    // Page 1 of the right-hand stack holds the details; page 0 is in front once the list is empty.
    QWidget *detail = host.rightPages()->widget(1);
    auto *title = host.find<QLabel>(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
    QVERIFY(title);

    // The phone connects and the list appears, the earliest end first.
    QVERIFY(host.connectAndLoad(6));
    QCOMPARE(host.countLabel()->text(), T("IDS_STR_CALENDARCOUNTS").replace(QStringLiteral("%d"), QStringLiteral("6")));
    QCOMPARE(host.shownTitles().first(), QStringLiteral("Dentist appointment"));
    QCOMPARE(host.rightPages()->currentIndex(), 1);
    QCOMPARE(title->text(), QStringLiteral("Dentist appointment"));

    // Search as one types; the first hit is shown.
    QTest::keyClicks(host.searchBox(), QStringLiteral("MEETING"));
    QCOMPARE(host.shownTitles(), QStringList({QStringLiteral("Team meeting"), QStringLiteral("Board meeting")}));
    QCOMPARE(title->text(), QStringLiteral("Team meeting"));
    retype(host.searchBox(), QString());
    QCOMPARE(host.rows()->rowCount(), 6);

    // Only what is still to come, then everything again.
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonPending"), Qt::LeftButton);
    // Two of the six ended in the past, Dentist appointment and Car service, which leaves four.
    QCOMPARE(host.rows()->rowCount(), 4);
    QVERIFY(!host.shownTitles().contains(QStringLiteral("Car service")));
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonAll"), Qt::LeftButton);
    QCOMPARE(host.rows()->rowCount(), 6);

    // Open an entry, edit its title, save.
    clickRow(host, QStringLiteral("Dentist appointment"));
    QCOMPARE(title->text(), QStringLiteral("Dentist appointment"));
    QPushButton *edit = buttonWithText(detail, T("IDS_STR_EDIT"));
    QVERIFY(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    // The pointer is used again for the new entry further down, so the form must keep this widget
    // alive between two openings.
    auto *titleEdit = detail->findChild<QTextEdit *>();
    QVERIFY(titleEdit && titleEdit->isVisibleTo(detail));
    QCOMPARE(titleEdit->toPlainText(), QStringLiteral("Dentist appointment"));
    retype(titleEdit, QStringLiteral("Dentist (moved)"));
    QPushButton *save = buttonWithText(detail, core("IDS_CORE_SAVE"));
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The title may change only after the click has returned, hence the retries. The row count
    // must stay at six, as an edit adds nothing.
    QTRY_COMPARE(title->text(), QStringLiteral("Dentist (moved)"));
    QVERIFY(host.shownTitles().contains(QStringLiteral("Dentist (moved)")));
    QCOMPARE(host.rows()->rowCount(), 6);

    // A new entry.
    QTest::mouseClick(host.button("ImageUIPlugin_ImageAddButton"), Qt::LeftButton);
    // The form must open empty and not carry over the title edited just before.
    QCOMPARE(titleEdit->toPlainText(), QString());
    QTest::keyClicks(titleEdit, QStringLiteral("Call the plumber"));
    save = buttonWithText(detail, core("IDS_CORE_SAVE"));
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_COMPARE(host.rows()->rowCount(), 7);
    QVERIFY(host.shownTitles().contains(QStringLiteral("Call the plumber")));
    QCOMPARE(title->text(), QStringLiteral("Call the plumber"));

    // Delete two.
    host.selectTitles({QStringLiteral("Car service"), QStringLiteral("Gym")});
    QTRY_COMPARE(host.view()->selectionModel()->selectedRows().size(), 2);
    // Read before the click, so that the wait below ends with the run this click starts and not
    // with an earlier one.
    const int runs = host.runsEnded();
    QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
    QVERIFY(host.waitRunsEnded(runs + 1));
    QCOMPARE(host.rows()->rowCount(), 5);
    const QList<FakeStatusBar::Call> values = host.statusBar.of(QStringLiteral("value"));
    QVERIFY(!values.isEmpty());
    // The last value reported to the status bar equals the number of entries deleted.
    QCOMPARE(values.last().a, 2);

    // Out and in again: the list empties, then is read anew.
    Phone::setConnected(false);
    QTRY_COMPARE(host.rows()->rowCount(), 0);
    QCOMPARE(host.rightPages()->currentIndex(), 0);
    QVERIFY(!host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
    // Six entries, one added and two deleted: five are read back.
    QVERIFY(host.connectAndLoad(5));
    QVERIFY(host.button("ImageUIPlugin_ImageAddButton")->isEnabled());

    // The user was asked exactly once: to confirm the deletion.
    QCOMPARE(host.messages.size(), 1);
    QCOMPARE(host.messages.first().text, T("IDS_STR_DELETE_ITEMS"));

    QStringList expected = {QStringLiteral("Dentist (moved)"), QStringLiteral("Team meeting"),
                            QStringLiteral("Board meeting"), QStringLiteral("Flight to Berlin"),
                            QStringLiteral("Call the plumber")};
    // Both sides are compared in sorted order, because only the set of titles matters here and not
    // the order of the list.
    expected.sort();
    QCOMPARE(Phone::titles(), expected);
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, expected);
    for (const StoredEntry &stored : Phone::read()) {
        if (stored.id == dentistId) {
            QCOMPARE(stored.title, QStringLiteral("Dentist (moved)"));
            QCOMPARE(stored.location, QStringLiteral("Main Street 5"));
            QCOMPARE(stored.account, QStringLiteral("Phone"));
        }
        if (stored.title == QLatin1String("Call the plumber")) {
            // No account chosen: the phone's default one.
            QCOMPARE(stored.account, QStringLiteral("Phone"));
            QVERIFY(stored.id != dentistId);
        }
    }
    // The page is still alive here, so it must release its handles after each operation and not
    // only when it is closed.
    QCOMPARE(SimPhone_OpenHandles(), 0);
}

QTEST_MAIN(PageSessionTest)
#include "tst_page_session.moc"
