// A short session: the page fills from the phone, a search narrows the list,
// the phone is pulled out and plugged in again.

#include "ScenarioHost.h"

#include <QLineEdit>
#include <QTest>

class TestScenarioSession : public QObject
{
    Q_OBJECT
private slots:
    void loadSearchReconnect_data();
    void loadSearchReconnect();
};

void TestScenarioSession::loadSearchReconnect_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("th") << QStringLiteral("th");
    QTest::newRow("ar") << QStringLiteral("ar");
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

QTEST_MAIN(TestScenarioSession)
#include "tst_scenario_session.moc"
