// The host's status-bar plug-in as a page drives it through IStatusBarUI, and
// how the page finds it in the plug-in container.

#include "CommonUtils.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "HostWindow.h"
#include "IStatusBarUI.h"
#include "Startup.h"
#include "StatusBarMgrPlugin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The callbacks handed to the bar are plain functions without parameters, so they can report a
// call only through a variable at file scope. init() sets this one to zero before each test, which
// lets the tests compare it with absolute numbers.
int g_cancelCalls = 0;
int countCancel()
{
    ++g_cancelCalls;
    return 0;
}
// Unlike g_cancelCalls, this counter is not touched by init(). messageWithAction sets it to zero
// itself, and clickLeavesTheFocus also raises it, so a new test that compares it must reset it
// first.
int g_actionCalls = 0;
int countAction()
{
    ++g_actionCalls;
    return 0;
}
} // namespace

// Tests of the bar's own state put it in a bare QWidget or leave it without a parent. Those that
// depend on layout, the shade or the plug-in lookup build a whole HostWindow. Where a test calls
// window.shutdown(), it follows with CommonUtils::SetShuttingDown(false), because that state
// belongs to the process and would otherwise carry over into the tests that run after it.
class TestHostStatusBar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each row of a data-driven test as well, not just once per test
    // function.
    void init() { g_cancelCalls = 0; }

    void showProgressBar_data();
    void showProgressBar();
    void positionAndText();
    void closeAndReopen();
    void cancelCallsTheFunctionOnce();
    void containerFindsStatusBar();
    void greyedWindowKeepsCancelReachable();
    void textLaidOutWhole_data();
    void textLaidOutWhole();
    void countsLaidOutWhole_data();
    void countsLaidOutWhole();
    void messageWithAction();
    void pageStaysPut_data();
    void pageStaysPut();
    void clickLeavesTheFocus_data();
    void clickLeavesTheFocus();
};

// min and max are what the caller asks for; barMin and barMax are what the QProgressBar must hold
// afterwards. They differ in the rows where the request is turned into something else.
void TestHostStatusBar::showProgressBar_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("barMin");
    QTest::addColumn<int>("barMax");

    QTest::newRow("counted, cancellable") << 0 << 5 << true << true << 0 << 5;
    // With counted false the requested 0..1 becomes 0..0, the range that QProgressBar draws as a
    // moving busy indicator.
    QTest::newRow("one item runs as busy indicator") << 0 << 1 << false << true << 0 << 0;
    QTest::newRow("no cancel function") << 0 << 3 << true << false << 0 << 3;
    // A reversed range collapses onto its minimum: 4 and 2 give 4..4.
    QTest::newRow("max below min") << 4 << 2 << true << true << 4 << 4;
}

void TestHostStatusBar::showProgressBar()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(bool, counted);
    QFETCH(bool, withCancel);
    QFETCH(int, barMin);
    QFETCH(int, barMax);

    // The window owns the bar and deletes it at the end of the test, so the bar is made with new
    // and is never deleted by hand.
    QWidget window;
    auto *bar = new StatusBarMgrPlugin(&window);
    window.show();
    IStatusBarUI *ui = bar;
    // Showing a window also shows its children, except those hidden explicitly. The bar being
    // invisible here means it has hidden itself until there is something to show.
    QVERIFY(!bar->isVisible());

    ui->ShowProgressBar(min, max, QStringLiteral("Deleting <b>entries</b>"), counted,
                        withCancel ? &countCancel : nullptr, 0);
    QVERIFY(bar->IsProgressShown());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->progressBar()->minimum(), barMin);
    QCOMPARE(bar->progressBar()->maximum(), barMax);
    // A null cancel function is the caller's way to say that the operation cannot be stopped, and
    // then no button is offered.
    QCOMPARE(bar->cancelButton()->isVisible(), withCancel);
    // text() returns the string as it was set even when a label renders it as rich text, so this
    // check alone would not notice markup. The check of the text format is the one that does.
    QCOMPARE(bar->textLabel()->text(), QStringLiteral("Deleting <b>entries</b>"));
    // Names from the phone are never rendered as markup.
    QCOMPARE(bar->textLabel()->textFormat(), Qt::PlainText);
}

// The bar has no parent here, since value() and text() can be read without a window around it. The
// range stays 0..5 throughout, so each expected position depends only on the last
// SetProgressValue.
void TestHostStatusBar::positionAndText()
{
    StatusBarMgrPlugin bar;
    IStatusBarUI *ui = &bar;
    ui->ShowProgressBar(0, 5, QStringLiteral("start"), true, &countCancel, 0);

    ui->SetProgressValue(3);
    QCOMPARE(bar.progressBar()->value(), 3);
    ui->SetProgressText(QStringLiteral("Dentist"));
    QCOMPARE(bar.textLabel()->text(), QStringLiteral("Dentist"));
    QCOMPARE(bar.progressBar()->value(), 3); // the text alone leaves the position
    // QProgressBar::setValue ignores a value outside its range, which would leave the bar at 3.
    // Expecting 5 means SetProgressValue has to clamp the value before passing it on.
    ui->SetProgressValue(9);
    QCOMPARE(bar.progressBar()->value(), 5); // past the end shows as done
    // The same at the lower end: an ignored -1 would leave 5, a clamped one gives the minimum, 0.
    ui->SetProgressValue(-1);
    QCOMPARE(bar.progressBar()->value(), 0);
}

// The signal must follow changes of state and not calls: of the first three calls that open or
// close, the first close changes nothing, and the show and the second close emit once each.
void TestHostStatusBar::closeAndReopen()
{
    QWidget window;
    auto *bar = new StatusBarMgrPlugin(&window);
    window.show();
    IStatusBarUI *ui = bar;
    // The spy is connected before the first call, so that a signal from the needless close would
    // be counted too.
    QSignalSpy shown(bar, &StatusBarMgrPlugin::progressShownChanged);

    // Closing what was never opened is harmless.
    ui->CloseProgressBar(0, 1, QString(), QString(), 0);
    QCOMPARE(shown.count(), 0);

    ui->ShowProgressBar(0, 4, QStringLiteral("a"), true, &countCancel, 0);
    ui->SetProgressValue(4);
    ui->CloseProgressBar(0, 1, QString(), QString(), 0);
    QVERIFY(!bar->IsProgressShown());
    QVERIFY(!bar->isVisible());
    QCOMPARE(shown.count(), 2);
    // This is the first argument of the second emission, the one sent by the close.
    QCOMPARE(shown.at(1).at(0).toBool(), false);

    // A second operation starts from its own beginning.
    ui->ShowProgressBar(0, 7, QStringLiteral("b"), true, &countCancel, 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->progressBar()->maximum(), 7);
    // The first operation ended at 4, which also lies within 0..7, and QProgressBar keeps a value
    // that fits its new range. The 0 therefore shows that ShowProgressBar sets the position back.
    QCOMPARE(bar->progressBar()->value(), 0);
    QCOMPARE(bar->textLabel()->text(), QStringLiteral("b"));
}

// The press disables the button, and a disabled button does not react to clicks. That is what
// keeps an impatient second press from calling the function again while the operation is still
// winding down.
void TestHostStatusBar::cancelCallsTheFunctionOnce()
{
    QWidget window;
    auto *bar = new StatusBarMgrPlugin(&window);
    window.show();
    IStatusBarUI *ui = bar;

    ui->ShowProgressBar(0, 5, QStringLiteral("x"), true, &countCancel, 0);
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    QCOMPARE(g_cancelCalls, 1);
    QVERIFY(!bar->cancelButton()->isEnabled());
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    QCOMPARE(g_cancelCalls, 1);

    // The next operation can be cancelled again.
    ui->CloseProgressBar(0, 1, QString(), QString(), 0);
    ui->ShowProgressBar(0, 2, QStringLiteral("y"), true, &countCancel, 0);
    // ShowProgressBar has to enable the button again, or one cancelled operation would leave all
    // later ones without a working cancel.
    QVERIFY(bar->cancelButton()->isEnabled());
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    // The counter runs on within the test: one call from the first operation and one from this.
    QCOMPARE(g_cancelCalls, 2);
}

// The inner block ends the life of the HostWindow before the last check, which needs the window's
// destructor to have run.
void TestHostStatusBar::containerFindsStatusBar()
{
    {
        HostWindow window(nullptr);
        PluginContainer *container = Startup::GetPluginContainer();
        QCOMPARE(container, window.pluginContainer());
        QObject *plugin = container->GetPlugin(QStringLiteral("StatusBarMgrPlugin"));
        QCOMPARE(plugin, static_cast<QObject *>(window.statusBarPlugin()));
        // The page casts by the interface identifier.
        auto *byIid = static_cast<IStatusBarUI *>(plugin->qt_metacast(IStatusBarUI_iid));
        // qt_metacast returns a void pointer, and a cast from void adjusts nothing. The result is
        // usable only if qt_metacast already gave the address of the IStatusBarUI part of the
        // object, which can differ from the address of the QObject part.
        QCOMPARE(byIid, static_cast<IStatusBarUI *>(window.statusBarPlugin()));
        QCOMPARE(qobject_cast<IStatusBarUI *>(plugin), byIid);
        // An unknown name gives null, so a page can test for the plug-in before it uses it.
        QVERIFY(!container->GetPlugin(QStringLiteral("NoSuchPlugin")));
    }
    // The window's container goes with it.
    QVERIFY(!Startup::GetPluginContainer());
}

void TestHostStatusBar::greyedWindowKeepsCancelReachable()
{
    HostWindow window(nullptr);
    window.resize(900, 600);
    window.show();
    // The checks below work with positions inside the window, and these are settled only once it
    // has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StatusBarMgrPlugin *bar = window.statusBarPlugin();
    bar->ShowProgressBar(0, 5, QStringLiteral("x"), true, &countCancel, 0);

    auto *grey = GrayWindowAndProgessBarMeditor::GetInstace();
    grey->slotLockAppWindow(nullptr);
    // childAt returns the topmost visible child at a point. Asking at the centre of a widget tells
    // whether that widget, or something lying over it, would receive a click there.
    const auto widgetUnder = [&window](QWidget *w) { return window.childAt(w->mapTo(&window, w->rect().center())); };
    // The page is covered, the cancel button is not.
    QCOMPARE(widgetUnder(window.pageArea())->objectName(), QStringLiteral("Core_GreyShade"));
    QCOMPARE(widgetUnder(bar->cancelButton()), static_cast<QWidget *>(bar->cancelButton()));
    grey->slotUnLockAppWindow(nullptr);
    // After the unlock the page area is hit again, so the shade no longer lies over it.
    QCOMPARE(widgetUnder(window.pageArea()), window.pageArea());
    window.shutdown();
    CommonUtils::SetShuttingDown(false);
}

void TestHostStatusBar::textLaidOutWhole_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("later");
    QTest::newRow("count grows") << QStringLiteral("Deleting entries") << QStringLiteral("Deleting entries  7772/10000");
    QTest::newRow("long text")
        << QStringLiteral("x") << QStringLiteral("Deleting entries from the phone, please wait  99999/100000");
}

// The label is first laid out for the shorter text and must then grow while it is on screen. A new
// size arrives through posted layout events, so the widths are checked with QTRY, which runs the
// event loop until the condition holds or time runs out.
void TestHostStatusBar::textLaidOutWhole()
{
    QFETCH(QString, first);
    QFETCH(QString, later);
    HostWindow window(nullptr);
    window.resize(1000, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StatusBarMgrPlugin *bar = window.statusBarPlugin();
    QLabel *label = bar->textLabel();
    bar->ShowProgressBar(0, 100000, first, true, &countCancel, 0);
    QTRY_VERIFY(label->isVisible());
    bar->SetProgressText(later);
    QTRY_VERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(later),
                 qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(label->fontMetrics().horizontalAdvance(later))));
    // A message after the progress is laid out whole too.
    bar->ShowStatusMessage(later + later.left(10), QString(), nullptr);
    // This message is ten characters longer than the progress text before it, so a width left over
    // from the progress is not enough.
    QTRY_VERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    window.shutdown();
    CommonUtils::SetShuttingDown(false);
}

void TestHostStatusBar::countsLaidOutWhole_data()
{
    // The counts a progress text shows one after another.
    QTest::addColumn<QList<int>>("counts");
    // In many fonts the digits differ in width, so a text can grow without gaining a character, as
    // from 1000 to 4444.
    QTest::newRow("narrow digits, then wide ones") << QList<int>{1, 11, 111, 888, 1000, 4444};
    QTest::newRow("wide digits, then narrow ones") << QList<int>{8, 88, 11, 1111, 8888};
    QTest::newRow("each digit four times") << QList<int>{1111, 2222, 3333, 4444, 5555, 6666, 7777, 8888, 9999};
    // The lambda is called on the spot and yields the list 1 to 20, which includes the step from
    // one digit to two.
    QTest::newRow("every count to twenty") << [] {
        QList<int> counts;
        for (int i = 1; i <= 20; ++i)
            counts << i;
        return counts;
    }();
}

// However its digits change, each count of a progress text has room.
void TestHostStatusBar::countsLaidOutWhole()
{
    QFETCH(QList<int>, counts);
    HostWindow window(nullptr);
    window.resize(1000, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StatusBarMgrPlugin *bar = window.statusBarPlugin();
    QLabel *label = bar->textLabel();
    bar->ShowProgressBar(0, 10000, QStringLiteral("Deleting"), true, &countCancel, 0);
    QTRY_VERIFY(label->isVisible());
    for (int count : std::as_const(counts)) {
        // A single arg() replaces both places, so 11 gives "11/11" and any difference in digit
        // width counts twice.
        const QString text = QStringLiteral("Deleting entries from the phone  %1/%1").arg(count);
        bar->SetProgressText(text);
        QCOMPARE(label->text(), text);
        // The minimum width is checked instead of the current one, because in a window of 1000
        // pixels the label could be wide enough by chance. The minimum is what the layout has to
        // respect.
        QTRY_VERIFY2(label->minimumWidth() >= label->fontMetrics().horizontalAdvance(text),
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(text)
                                    .arg(label->minimumWidth())
                                    .arg(label->fontMetrics().horizontalAdvance(text))));
    }
    window.shutdown();
    CommonUtils::SetShuttingDown(false);
}

// Progress and message share one bar and one label, and showing either ends the other.
// CloseProgressBar ends only a progress; a message goes by a press of its action, by
// ClearStatusMessage or by the next progress.
void TestHostStatusBar::messageWithAction()
{
    g_actionCalls = 0;
    QWidget window;
    auto *bar = new StatusBarMgrPlugin(&window);
    window.show();
    IStatusBarUI *ui = bar;

    ui->ShowProgressBar(0, 5, QStringLiteral("x"), true, &countCancel, 0);
    ui->ShowStatusMessage(QStringLiteral("5 entries deleted"), QStringLiteral("Undo"), &countAction);
    // The message takes the progress's place.
    QVERIFY(!bar->IsProgressShown());
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->progressBar()->isVisible());
    QVERIFY(!bar->cancelButton()->isVisible());
    QCOMPARE(bar->textLabel()->text(), QStringLiteral("5 entries deleted"));
    QCOMPARE(bar->actionButton()->text(), QStringLiteral("Undo"));
    QVERIFY(bar->actionButton()->isVisible());

    // The close that ends any later operation leaves it in place.
    ui->CloseProgressBar(0, 1, QString(), QString(), 0);
    QVERIFY(bar->isVisible());
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    QCOMPARE(g_actionCalls, 1);
    // Offered once: the message went with the press.
    QVERIFY(!bar->IsMessageShown());
    QVERIFY(!bar->isVisible());
    // The click is sent straight to the button, which is hidden by now, and still must not call
    // the function again.
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    QCOMPARE(g_actionCalls, 1);

    // Without an action there is no button; a progress replaces the message.
    ui->ShowStatusMessage(QStringLiteral("nothing to undo"), QString(), &countAction);
    // A function alone is not enough: with an empty label text no button appears.
    QVERIFY(!bar->actionButton()->isVisible());
    ui->ShowProgressBar(0, 2, QStringLiteral("y"), true, &countCancel, 0);
    QVERIFY(!bar->IsMessageShown());
    QVERIFY(bar->progressBar()->isVisible());
    QCOMPARE(bar->textLabel()->text(), QStringLiteral("y"));
    ui->ShowStatusMessage(QStringLiteral("z"), QString(), nullptr);
    ui->ClearStatusMessage();
    QVERIFY(!bar->isVisible());
}

void TestHostStatusBar::pageStaysPut_data()
{
    QTest::addColumn<bool>("progress");
    QTest::addColumn<bool>("withButton");
    QTest::newRow("progress with cancel") << true << true;
    QTest::newRow("busy without cancel") << true << false;
    QTest::newRow("message with an action") << false << true;
    QTest::newRow("plain message") << false << false;
}

// What the bar shows does not move the page above it.
void TestHostStatusBar::pageStaysPut()
{
    QFETCH(bool, progress);
    QFETCH(bool, withButton);
    HostWindow window(nullptr);
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Layout requests still waiting are delivered first, so that the rectangle noted below is the
    // final one.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect page = window.pageArea()->geometry();
    StatusBarMgrPlugin *bar = window.statusBarPlugin();
    if (progress)
        bar->ShowProgressBar(0, 5, QStringLiteral("Deleting"), true, withButton ? &countCancel : nullptr, 0);
    else
        bar->ShowStatusMessage(QStringLiteral("5 entries deleted"), QStringLiteral("Undo"),
                               withButton ? &countAction : nullptr);
    QTRY_VERIFY(bar->isVisible());
    // Without this the geometry could be read before the layout reacts to the bar, and the test
    // would pass although the page was about to move.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(window.pageArea()->geometry(), page);
    if (progress)
        bar->CloseProgressBar(0, 1, QString(), QString(), 0);
    else
        bar->ClearStatusMessage();
    QTRY_VERIFY(!bar->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The page must not jump when the bar disappears either.
    QCOMPARE(window.pageArea()->geometry(), page);
    window.shutdown();
    CommonUtils::SetShuttingDown(false);
}

void TestHostStatusBar::clickLeavesTheFocus_data()
{
    QTest::addColumn<bool>("progress");
    QTest::newRow("cancel of a progress") << true;
    QTest::newRow("action of a message") << false;
}

// A button that goes away once pressed must not hand the focus to whatever
// comes next (a search box would select its text, and the next key typed
// would replace it).
void TestHostStatusBar::clickLeavesTheFocus()
{
    QFETCH(bool, progress);
    QWidget window;
    // This field comes first in the focus chain and already holds text. If the focus moved on from
    // a vanishing button, it would wrap round to here and select "typed".
    auto *edit = new QLineEdit(QStringLiteral("typed"), &window);
    auto *other = new QLineEdit(&window);
    auto *bar = new StatusBarMgrPlugin(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(bar);
    window.show();
    // Only a widget in the active window can have the focus, so activation is awaited before it is
    // set.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QPushButton *button = progress ? bar->cancelButton() : bar->actionButton();
    if (progress)
        bar->ShowProgressBar(0, 5, QStringLiteral("x"), true, &countCancel, 0);
    else
        bar->ShowStatusMessage(QStringLiteral("deleted"), QStringLiteral("Undo"), &countAction);
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    // Pressing cancel only calls the function; the progress stays until the operation closes it. A
    // message goes away with the press itself, so only the progress needs a close before the
    // button is hidden.
    if (progress)
        bar->CloseProgressBar(0, 1, QString(), QString(), 0);
    QVERIFY(!button->isVisible());
    QVERIFY(other->hasFocus());
    QVERIFY(!edit->hasSelectedText());
}

QTEST_MAIN(TestHostStatusBar)
#include "tst_host_statusbar.moc"
