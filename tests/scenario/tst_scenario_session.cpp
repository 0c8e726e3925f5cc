// A short session: the page fills from the phone, a search narrows the list,
// the phone is pulled out and plugged in again.

#include "ScenarioHost.h"

#include "SimulatedPhone.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestScenarioSession : public QObject
{
    Q_OBJECT
private slots:
    void loadSearchReconnect_data();
    void loadSearchReconnect();
    void reseedAsksHowMany_data();
    void reseedAsksHowMany();
    void interruptedReadShowsTheStoreOnce_data();
    void interruptedReadShowsTheStoreOnce();
};

void TestScenarioSession::loadSearchReconnect_data()
{
    ScenarioHost::addLanguageRows();
}

void TestScenarioSession::loadSearchReconnect()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, ScenarioHost::storedTitles());

    // Typing narrows the list to the entries whose title or location has the word.
    auto *search = host.find<QLineEdit>(QStringLiteral("CalendarUIPlugin_QLineEdit"));
    QVERIFY(search);
    const QString word = ScenarioHost::storedTitles().first().section(QLatin1Char(' '), 0, 0);
    host.click(search);
    host.type(search, word);
    QVERIFY(host.settle());
    QStringList expected;
    for (const StoredRecord &record : ScenarioHost::store()) {
        if (record.value(QStringLiteral("title")).contains(word, Qt::CaseInsensitive) ||
            record.value(QStringLiteral("location")).contains(word, Qt::CaseInsensitive))
            expected << record.value(QStringLiteral("title"));
    }
    expected.sort();
    QStringList found = host.shownTitles();
    found.sort();
    QVERIFY(!found.isEmpty());
    QCOMPARE(found, expected);

    QVERIFY(host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(host.settle());
    QVERIFY(host.shownTitles().isEmpty());
    QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    QVERIFY(host.settle());
    // The search is kept over the reconnection.
    QCOMPARE(search->text(), word);
    found = host.shownTitles();
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(ScenarioHost::store().size(), 60);
}

void TestScenarioSession::reseedAsksHowMany_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected"); // entries afterwards
    QTest::newRow("en, 25") << QStringLiteral("en") << QStringLiteral("25") << 25;
    QTest::newRow("th, 250") << QStringLiteral("th") << QStringLiteral("250") << 250;
    QTest::newRow("ar, cancelled") << QStringLiteral("ar") << QString() << 60;
}

void TestScenarioSession::reseedAsksHowMany()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    QString label;
    host.onNextDialog([&](QDialog *dialog) {
        for (QLabel *l : dialog->findChildren<QLabel *>())
            label += l->text();
        QWidget *field = dialog->focusWidget();
        if (typed.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    });
    const int asked = host.prompts().size();
    QVERIFY(host.menu(QStringLiteral("HostActionReseed")));
    QVERIFY(host.settle());
    // The question is asked in the window's language.
    QVERIFY(!label.isEmpty());
    QCOMPARE(label == QStringLiteral("How many sample entries should the phone hold?"), language == QLatin1String("en"));
    // Then the usual confirmation, with the number chosen; none when cancelled.
    QCOMPARE(host.prompts().size(), asked + (typed.isEmpty() ? 0 : 1));
    if (!typed.isEmpty())
        QVERIFY(host.prompts().last().text.contains(typed));
    QCOMPARE(ScenarioHost::store().size(), expected);
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, ScenarioHost::storedTitles());
}

void TestScenarioSession::interruptedReadShowsTheStoreOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("pulled out") << QStringLiteral("HostActionPullOut");
    QTest::newRow("refreshed") << QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh");
}

// A read that is cut off after the page has taken some of its records (the
// phone pulled out, or Refresh pressed) leaves none of them behind: the next
// read shows the store, each entry once.
void TestScenarioSession::interruptedReadShowsTheStoreOnce()
{
    QFETCH(QString, action);
    ScenarioHost host;
    QVERIFY(host.start(900, QStringLiteral("en")));
    QVERIFY(host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(host.settle());

    SimPhone_SetLatencyMicros(40);
    SimPhone_ResetCallCounts();
    QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    // Past the first pack of records, well before the end.
    QTRY_VERIFY_WITH_TIMEOUT(SimPhone_CallCount("KOVA_CalSrv_RecordSet_GetCurrentID") > 400, 60000);
    if (action.startsWith(QStringLiteral("Host")))
        QVERIFY(host.menu(action));
    else
        host.click(host.widget(action));
    SimPhone_SetLatencyMicros(0);
    QVERIFY(host.settle());
    if (action == QStringLiteral("HostActionPullOut")) {
        QVERIFY(host.shownTitles().isEmpty());
        QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
        QVERIFY(host.settle());
    }

    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown.size(), 900);
    QCOMPARE(shown, ScenarioHost::storedTitles());
    QCOMPARE(ScenarioHost::store().size(), 900);
}

QTEST_MAIN(TestScenarioSession)
#include "tst_scenario_session.moc"
