// Loading the calendar page: a library that is missing or is no page must
// leave a working window that says why, and never a crash.

#include "CommonUtils.h"
#include "HostWindow.h"
#include "PluginHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

class TestHostPluginLoad : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { CommonUtils::SetShuttingDown(false); }

    void unusableLibrary_data();
    void unusableLibrary();
    void windowExplainsMissingPage();
};

void TestHostPluginLoad::unusableLibrary_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    const QString appDir = QCoreApplication::applicationDirPath();
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/plugins/libCalendarUIPlugin.so")
                                  << QStringLiteral("does not exist");
    QTest::newRow("a directory") << QDir::tempPath() << QStringLiteral("cannot be read");
    // A real shared library, but no Qt plug-in.
    QTest::newRow("plain library") << appDir + QStringLiteral("/libsdk.so") << QStringLiteral("not a Qt plug-in");
}

void TestHostPluginLoad::unusableLibrary()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    PluginHost host;
    QVERIFY(!host.load(path));
    QVERIFY(!host.isLoaded());
    QVERIFY2(host.errorString().contains(reason), qPrintable(host.errorString()));
    QVERIFY(host.errorString().contains(path));

    QWidget area;
    QVERIFY(!host.showPage(&area));
    host.fitPage(QRect(0, 0, 10, 10));
    host.notifyLanguageChanged();
    host.destroyPage();
}

void TestHostPluginLoad::windowExplainsMissingPage()
{
    const QString path = QStringLiteral("/nonexistent/libCalendarUIPlugin.so");
    HostWindow window(nullptr);
    window.resize(800, 600);
    window.show();
    QVERIFY(!window.pageMessage());

    QVERIFY(!window.startPage(path));
    QLabel *message = window.pageMessage();
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->parentWidget(), window.pageArea());
    QVERIFY2(message->text().contains(path), qPrintable(message->text()));

    // The rest of the window keeps working: a language switch rewrites the
    // message and keeps the reason.
    window.setLanguage(QStringLiteral("th"));
    QCOMPARE(window.currentLanguage(), QStringLiteral("th"));
    QVERIFY(message->text().contains(path));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    window.setLanguage(QStringLiteral("ar"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    window.setLanguage(QStringLiteral("xx"));
    QCOMPARE(window.currentLanguage(), QStringLiteral("ar"));
    window.setLanguage(QStringLiteral("en"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    window.close();
    window.shutdown(); // twice is harmless
}

QTEST_MAIN(TestHostPluginLoad)
#include "tst_host_pluginload.moc"
