/*
 * Checks the shared services that the host and its plug-ins use: settings, window greying, thread
 * counting, text and font helpers, two custom widgets and the plug-in registry. Much of what is
 * tested here is process-wide state, such as the settings file, the lock depth, the thread count
 * and the registered container. Each test that changes such state puts it back at its end, and
 * several begin by assuming the neutral state. A new test has to do the same or later ones will
 * fail.
 */
#include "CommonUtils.h"
#include "CustomScrollBar.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "PluginContainer.h"
#include "Startup.h"
#include "TriStateCheckBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

class TestServices : public QObject
{
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void settingsFileSwitch();
    void triStateUserToggle_data();
    void triStateUserToggle();
    void greyOutLockDepth();
    void greyOutWindowChanges();
    void threadCountAndShutdown();
    void elidedText();
    void letterForms_data();
    void letterForms();
    void slimScrollBar();
    void pluginContainer();
};

void TestServices::settings_data()
{
    QTest::addColumn<QString>("fileText"); // INI file written by the host before
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString ini = QStringLiteral("[addrbook]\nsortpreserve=0\n[customize]\npbnamecode=UCS2, GSM\n");
    QTest::newRow("stored") << ini << "addrbook"
                            << "sortpreserve"
                            << "0";
    // The stored text has a blank after the comma and the expected one has none: the value comes
    // back as its parts joined by a bare comma.
    QTest::newRow("value with comma") << ini << "customize"
                                      << "pbnamecode"
                                      << "UCS2,GSM";
    QTest::newRow("missing key") << ini << "addrbook"
                                 << "other"
                                 << "";
    QTest::newRow("missing group") << ini << "nothing"
                                   << "sortpreserve"
                                   << "";
    QTest::newRow("empty key") << ini << "addrbook"
                               << ""
                               << "";
    QTest::newRow("no file content") << ""
                                     << "addrbook"
                                     << "sortpreserve"
                                     << "";
    // Unparsable content must behave like an empty file and yield an empty string.
    QTest::newRow("not an INI file") << "\x01\x02garbage\n=\n["
                                     << "addrbook"
                                     << "sortpreserve"
                                     << "";
}

void TestServices::settings()
{
    QFETCH(QString, fileText);
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("host.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fileText.toUtf8());
    // Closed first, so that the content is on disk before the settings code opens the path.
    file.close();

    CommonUtils::SetSettingsFile(path);
    QCOMPARE(CommonUtils::GetSettings(group, key), expected);
    // An empty path leaves the temporary file, which is deleted together with dir on return.
    CommonUtils::SetSettingsFile(QString());
}

// Neither file exists at the start. The value 1 is written to the first only, so reading the
// second must give nothing, and going back to the first must give 1 again. This shows that values
// neither leak between files nor get lost in a switch.
void TestServices::settingsFileSwitch()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.ini"));
    const QString second = dir.filePath(QStringLiteral("b.ini"));

    CommonUtils::SetSettingsFile(first);
    CommonUtils::SetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve"), QStringLiteral("1"));
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve")), QStringLiteral("1"));

    CommonUtils::SetSettingsFile(second);
    QCOMPARE(CommonUtils::SettingsFile(), second);
    QVERIFY(CommonUtils::GetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve")).isEmpty());

    CommonUtils::SetSettingsFile(first); // written to disk, read again
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve")), QStringLiteral("1"));
    CommonUtils::SetSettingsFile(QString());
    // An empty path selects the default file, whose name is host.ini.
    QVERIFY(CommonUtils::SettingsFile().endsWith(QLatin1String("host.ini")));
}

// A plain three-state QCheckBox steps through the partial state when clicked. Here clicks must
// alternate between checked and unchecked, and a partial start goes to checked first.
void TestServices::triStateUserToggle_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("afterClicks");
    QTest::newRow("from unchecked") << int(Qt::Unchecked) << QList<int>{Qt::Checked, Qt::Unchecked, Qt::Checked};
    QTest::newRow("from partial") << int(Qt::PartiallyChecked) << QList<int>{Qt::Checked, Qt::Unchecked, Qt::Checked};
    QTest::newRow("from checked") << int(Qt::Checked) << QList<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked};
}

void TestServices::triStateUserToggle()
{
    QFETCH(int, start);
    QFETCH(QList<int>, afterClicks);
    QWidget window;
    auto *box = new TriStateCheckBox(&window);
    box->setFixedSize(13, 13);
    window.show();
    // Simulated mouse clicks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    box->setCheckState(Qt::CheckState(start)); // from code every state is allowed
    QCOMPARE(int(box->checkState()), start);
    // Created after the start state is set, so that change is not counted: three clicks must give
    // exactly three signals.
    QSignalSpy states(box, &QCheckBox::stateChanged);
    for (int expected : afterClicks) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QCOMPARE(int(box->checkState()), expected);
    }
    QCOMPARE(states.size(), afterClicks.size());
    QTest::keyClick(box, Qt::Key_Space); // the keyboard toggles the same way
    QVERIFY(box->checkState() != Qt::PartiallyChecked);
}

// Locks nest: the shade appears with the first lock and goes with the last unlock, and lockChanged
// is emitted at those two moments only. The object under test is a singleton, so the depth must be
// 0 again at the end.
void TestServices::greyOutLockDepth()
{
    GrayWindowAndProgessBarMeditor *grey = GrayWindowAndProgessBarMeditor::GetInstace();
    QCOMPARE(GrayWindowAndProgessBarMeditor::GetInstace(), grey);
    QWidget window;
    window.resize(400, 300);
    auto *button = new QPushButton(QStringLiteral("Add"), &window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    grey->SetAppWindow(&window);
    QSignalSpy changes(grey, &GrayWindowAndProgessBarMeditor::lockChanged);

    // Looks the shade up anew each time, because it is removed on unlock and a stored pointer
    // would dangle.
    const auto shade = [&window]() { return window.findChild<QWidget *>(QStringLiteral("Core_GreyShade")); };
    QVERIFY(!shade());
    grey->slotLockAppWindow(nullptr);
    grey->slotLockAppWindow(nullptr);
    QCOMPARE(grey->LockDepth(), 2);
    // Two locks, one signal: the step from depth 1 to 2 changes nothing visible.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QVERIFY(shade() && shade()->isVisible());
    QCOMPARE(shade()->geometry(), window.rect());
    // childAt returns the topmost visible child at a point. The button's centre is (49, 24), where
    // the shade now has to lie above it.
    QCOMPARE(window.childAt(button->geometry().center()), shade()); // the mouse cannot reach the button

    window.resize(500, 350);
    // The shade has to follow a resize while locked, or a strip of the window would stay
    // clickable.
    QCOMPARE(shade()->geometry(), window.rect());

    grey->slotUnLockAppWindow(nullptr);
    QCOMPARE(grey->LockDepth(), 1);
    QVERIFY(shade());
    // One lock is still held, so neither the shade nor the signal count changes.
    QCOMPARE(changes.size(), 1);
    grey->slotUnLockAppWindow(nullptr);
    QCOMPARE(grey->LockDepth(), 0);
    QVERIFY(!shade());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
    QCOMPARE(window.childAt(button->geometry().center()), button);

    // Announces the warning before it is emitted; the test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "unlock without a lock");
    grey->slotUnLockAppWindow(nullptr); // one unlock too many
    // The depth must stop at 0. At -1 the next lock would only bring it back to 0 and the window
    // would not be greyed.
    QCOMPARE(grey->LockDepth(), 0);
    QCOMPARE(changes.size(), 2);
    grey->slotLockAppWindow(nullptr); // and the next lock still greys
    QVERIFY(shade());
    grey->slotUnLockAppWindow(nullptr);
    QVERIFY(!shade());
    // The singleton outlives this function, so it must let go of the window before that is
    // destroyed.
    grey->SetAppWindow(nullptr);
}

void TestServices::greyOutWindowChanges()
{
    GrayWindowAndProgessBarMeditor *grey = GrayWindowAndProgessBarMeditor::GetInstace();
    // On the heap, because it is deleted below while the lock is still held.
    auto *first = new QWidget;
    QWidget second;
    grey->SetAppWindow(first);
    grey->slotLockAppWindow(nullptr);
    grey->SetAppWindow(&second); // the lock moves along
    QVERIFY(!first->findChild<QWidget *>(QStringLiteral("Core_GreyShade")));
    QVERIFY(second.findChild<QWidget *>(QStringLiteral("Core_GreyShade")));
    // Moves the lock back, so that the deletion hits the window that carries the shade.
    grey->SetAppWindow(first);
    delete first; // the window goes while locked
    // The depth is kept apart from the window: the unlock still counts down from 1 to 0 although
    // there is nothing left to uncover.
    grey->slotUnLockAppWindow(nullptr);
    QCOMPARE(grey->LockDepth(), 0);

    // A lock from another thread is carried out on the GUI thread.
    QSignalSpy changes(grey, &GrayWindowAndProgessBarMeditor::lockChanged);
    std::thread worker([grey]() { grey->slotLockAppWindow(nullptr); });
    worker.join();
    // The join only proves that the request was made. QTRY_COMPARE runs the event loop until the
    // GUI thread has carried it out.
    QTRY_COMPARE(grey->LockDepth(), 1);
    grey->slotUnLockAppWindow(nullptr);
    // One signal for the worker's lock and one for the unlock here; the spy was created after the
    // earlier pair.
    QCOMPARE(changes.size(), 2);
    grey->SetAppWindow(nullptr);
}

// Each round adds a net 1, so a thread leaves 1000 and four threads leave 4000. A counter that
// loses updates under contention would end on another number. Within a thread each decrement
// follows its own increment, so the count cannot fall below zero on the way.
void TestServices::threadCountAndShutdown()
{
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([]() {
            for (int n = 0; n < 1000; ++n) {
                CommonUtils::ThreadCountInc();
                CommonUtils::ThreadCountDec();
                CommonUtils::ThreadCountInc();
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(CommonUtils::ThreadCount(), 4000);
    for (int n = 0; n < 4000; ++n)
        CommonUtils::ThreadCountDec();
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QTest::ignoreMessage(QtWarningMsg, "ThreadCountDec without a matching ThreadCountInc");
    CommonUtils::ThreadCountDec();
    // A surplus decrement is reported and otherwise ignored, so the count does not turn negative.
    QCOMPARE(CommonUtils::ThreadCount(), 0);

    QVERIFY(!CommonUtils::IsShuttingDown());
    CommonUtils::SetShuttingDown(true);
    QVERIFY(CommonUtils::IsShuttingDown());
    // The flag applies to the whole process, so it is cleared again for the tests that follow.
    CommonUtils::SetShuttingDown(false);
}

void TestServices::elidedText()
{
    const QString longText = QStringLiteral("Quarterly planning with the whole regional sales team");
    // Without a widget the application font is the measure, which is why the width is checked with
    // QApplication::font() below.
    const QString cut = CommonUtils::GetElidedText(nullptr, longText, 120, Qt::ElideRight);
    // U+2026 is the single ellipsis character. It counts towards the 120 pixels.
    QVERIFY(cut.endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(cut) <= 120);
    // A text that fits comes back unchanged, without an ellipsis.
    QCOMPARE(CommonUtils::GetElidedText(nullptr, QStringLiteral("Work"), 120, Qt::ElideRight), QStringLiteral("Work"));

    // The widget's own font is the measure: a bigger font leaves fewer letters.
    QWidget small;
    QWidget big;
    QFont font = small.font();
    font.setPixelSize(10);
    small.setFont(font);
    font.setPixelSize(24);
    big.setFont(font);
    const QString smallCut = CommonUtils::GetElidedText(&small, longText, 120, Qt::ElideRight);
    const QString bigCut = CommonUtils::GetElidedText(&big, longText, 120, Qt::ElideRight);
    QVERIFY(bigCut.size() < smallCut.size());
    QVERIFY(QFontMetrics(big.font()).horizontalAdvance(bigCut) <= 120);
    // A negative width must not fail; at most one character may remain.
    QVERIFY(CommonUtils::GetElidedText(&small, longText, -5, Qt::ElideRight).size() <= 1);
}

void TestServices::letterForms_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("body") << 0 << 12 << false;
    QTest::newRow("bold") << 1 << 12 << true;
    QTest::newRow("caption") << 2 << 14 << true;
    QTest::newRow("list rows") << 5 << 12 << false;
    // A style number outside the known ones, whether too large or negative, falls back to the same
    // form as style 0: 12 pixels, not bold.
    QTest::newRow("unknown") << 99 << 12 << false;
    QTest::newRow("negative") << -1 << 12 << false;
}

void TestServices::letterForms()
{
    QFETCH(int, style);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QFont font = CommonUtils::getLetterForm(style);
    // The family must be one that is installed. Otherwise Qt would silently substitute another
    // font and the text would look different from what was asked for.
    QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
}

void TestServices::slimScrollBar()
{
    QWidget parent;
    auto *vertical = new CustomScrollBar(Qt::Vertical, &parent);
    auto *horizontal = new CustomScrollBar(Qt::Horizontal, &parent);
    QCOMPARE(vertical->parentWidget(), &parent);
    QCOMPARE(vertical->orientation(), Qt::Vertical);
    QCOMPARE(horizontal->orientation(), Qt::Horizontal);
    // Neither bar is ever shown, so polishing is forced here; it lets the style settle before the
    // size hints are read.
    vertical->ensurePolished();
    horizontal->ensurePolished();
    // A plain scroll bar in the current style gives the reference width, so the slim one must be
    // thinner than that as well as within 10 pixels.
    const int stock = QScrollBar(Qt::Vertical).sizeHint().width();
    QVERIFY(vertical->sizeHint().width() <= 10);
    QVERIFY(vertical->sizeHint().width() < stock);
    // For a horizontal bar the thickness is the height.
    QVERIFY(horizontal->sizeHint().height() <= 10);
}

// Follows an entry through adding, lookup and the two ways it can vanish: deletion of the object
// and explicit removal. A lookup that finds nothing gives a null pointer, so callers have to check
// the result.
void TestServices::pluginContainer()
{
    QCOMPARE(Startup::GetPluginContainer(), nullptr);
    PluginContainer container;
    Startup::SetPluginContainer(&container);
    QCOMPARE(Startup::GetPluginContainer(), &container);

    auto *statusBar = new QObject;
    container.AddPlugin(QStringLiteral("StatusBarMgrPlugin"), statusBar);
    QCOMPARE(container.GetPlugin(QStringLiteral("StatusBarMgrPlugin")), statusBar);
    // Names are matched with regard to case.
    QCOMPARE(container.GetPlugin(QStringLiteral("statusbarmgrplugin")), nullptr);
    delete statusBar; // an unloaded plug-in is not handed out
    QCOMPARE(container.GetPlugin(QStringLiteral("StatusBarMgrPlugin")), nullptr);
    QObject other;
    container.AddPlugin(QStringLiteral("Other"), &other);
    container.RemovePlugin(QStringLiteral("Other"));
    QCOMPARE(container.GetPlugin(QStringLiteral("Other")), nullptr);
    // The container is a local, so it is unregistered before it goes out of scope.
    Startup::SetPluginContainer(nullptr);
}

// A QApplication is required, since most of these tests create widgets or measure fonts.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
