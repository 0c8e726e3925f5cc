// The host with the real calendar page and the simulated phone: the page is
// placed into the page area and follows it, hears about language changes and
// is ended on shutdown; the phone's store is seeded once and can be refilled.

#include "CommonUtils.h"
#include "HostWindow.h"
#include "PhoneSession.h"
#include "PluginHost.h"
#include "PluginInterfaces.h"
#include "SimulatedPhone.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestHostPage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { CommonUtils::SetShuttingDown(false); }

    void pageFillsAreaAndEndsWithHost();
    void storeSeededOnceAndRefilled();
};

void TestHostPage::pageFillsAreaAndEndsWithHost()
{
    PhoneSession phone;
    QString error;
    QVERIFY2(phone.open(QStringLiteral(":memory:"), 5, error), qPrintable(error));

    QPointer<QWidget> page;
    {
        HostWindow window(&phone);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.startPage(PluginHost::defaultPluginPath()), qPrintable(window.pluginHost()->errorString()));
        QVERIFY(!window.pageMessage());
        phone.setConnected(true);

        page = window.pluginHost()->uiPlugin()->GetMainWidget();
        QVERIFY(page);
        QCOMPARE(page->parentWidget(), window.pageArea());
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), window.pageArea()->rect());

        window.resize(1200, 820);
        QTRY_COMPARE(page->geometry(), window.pageArea()->rect());

        window.setLanguage(QStringLiteral("ar"));
        QVERIFY(page->isRightToLeft());
        window.setLanguage(QStringLiteral("en"));
        QVERIFY(!page->isRightToLeft());

        window.shutdown();
        // OnDestroy took the page down before the window went.
        QVERIFY(!page);
        QVERIFY(CommonUtils::IsShuttingDown());
    }
    phone.close();
}

void TestHostPage::storeSeededOnceAndRefilled()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("sub/phone.sqlite"));
    QString error;

    PhoneSession phone;
    QVERIFY2(phone.open(store, 5, error), qPrintable(error));
    QVERIFY(phone.wasSeeded());
    QCOMPARE(phone.recordCount(), 5);
    int id = 0;
    QCOMPARE(SimPhone_CreateRecord(&id), 0);
    phone.close();

    // Opened again: what the user has stays, nothing is added.
    QVERIFY2(phone.open(store, 5, error), qPrintable(error));
    QVERIFY(!phone.wasSeeded());
    QCOMPARE(phone.recordCount(), 6);

    phone.setConnected(true);
    QSignalSpy connection(&phone, &PhoneSession::connectionChanged);
    QSignalSpy reset(&phone, &PhoneSession::storeReset);
    QVERIFY2(phone.reseed(3, error), qPrintable(error));
    QCOMPARE(phone.recordCount(), 3);
    QCOMPARE(reset.count(), 1);
    // Pulled out for the refill and plugged in again.
    QCOMPARE(connection.count(), 2);
    QCOMPARE(connection.at(0).at(0).toBool(), false);
    QCOMPARE(connection.at(1).at(0).toBool(), true);
    QVERIFY(phone.isConnected());
    phone.close();

    QVERIFY2(phone.open(store, 5, error), qPrintable(error));
    QCOMPARE(phone.recordCount(), 3);
    phone.close();
}

QTEST_MAIN(TestHostPage)
#include "tst_host_page.moc"
