// The plug-in as the host sees it: loading, interfaces, Init, show, resize,
// move, hide, language notification and destruction.

#include "PageHost.h"

#include "Change.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QJsonObject>
#include <QLibrary>
#include <QLoggingCategory>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Filled by collectLog. The one test that reads it clears it before installing the handler, so the
// lines counted there come from its own calls.
QStringList g_log;

// The filter that was active before pageDebugOn. It is still null while installFilter runs,
// because Qt calls the new filter for the existing categories before it returns the old one.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// Takes the place of the current message handler, so while it is installed messages are stored
// here and not printed. It ignores the type, so warnings and debug lines end up in the same list.
void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log << message;
}

// The page's debug lines on, whatever the environment's rules say.
void pageDebugOn(QLoggingCategory *category)
{
    // Null during the installation itself, see above; calling through it then would crash.
    if (g_previousFilter) {
        g_previousFilter(category);
    }
    // Comes after the previous filter, so that its verdict on this category is overridden. Every
    // other category keeps what the previous filter decided.
    if (qstrcmp(category->categoryName(), "calendarui") == 0) {
        category->setEnabled(QtDebugMsg, true);
    }
}

// Puts one past and two future entries on the simulated phone. Tests that use it expect 3 rows, so
// the page's first list must show past and future entries alike.
void seedThree()
{
    // One base time for all three records, so each end lies exactly 3600 or 7200 seconds after its
    // start, whatever the clock does in between.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Phone::add({QStringLiteral("Dentist"), QStringLiteral("Main Street"), QStringLiteral("Phone"), now.addDays(-3),
                now.addDays(-3).addSecs(3600)});
    Phone::add({QStringLiteral("Team meeting"), QStringLiteral("Room 4"), QStringLiteral("Phone"), now.addDays(2),
                now.addDays(2).addSecs(3600)});
    Phone::add({QStringLiteral("Car service"), QStringLiteral("Garage"), QStringLiteral("Phone"), now.addDays(5),
                now.addDays(5).addSecs(7200)});
}
} // namespace

// The test framework runs init and cleanup around each test function and each data row, so every
// case starts with a newly opened phone. A PageHost that is local to a test is gone before cleanup
// closes that phone; keep that order when adding tests.
class PagePluginTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { Phone::open(); }
    void cleanup()
    {
        Phone::close();
        // The language is process-wide state and notify switches it to "pagea". Without this line
        // the later comparisons with English texts would depend on the order of the tests.
        Change::SetLanguage(QStringLiteral("en"));
    }

    void loadsThroughQPluginLoader();
    void answersOnEveryInterface();
    void showNeedsInitAndParent();
    void initBuildsTheNamedPage();
    void fitMoveAndHide();
    void showRefreshesOncePerShowState();
    void notify_data();
    void notify();
    void withoutContainerEveryCallIsALoggedNoOp();
    void destroyWhileWorkerRuns_data();
    void destroyWhileWorkerRuns();
};

// Works with a bare QPluginLoader instead of a PageHost, because it deletes the plug-in object
// itself and watches what the loader does next.
void PagePluginTest::loadsThroughQPluginLoader()
{
    QPluginLoader loader(pluginPath());
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    // The interface id is read from the metadata in the library; no plug-in object has been
    // created yet.
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral(IUIPlugin_iid));

    // A QPointer turns null when its object is deleted, which is what the end of this test relies
    // on.
    QPointer<QObject> first = loader.instance();
    QVERIFY(first);
    QCOMPARE(QString::fromLatin1(first->metaObject()->className()), QStringLiteral("CalendarUIPlugin"));
    // Loaders for the same library share one root object, so a second loader must hand out the
    // same address and not a second plug-in.
    QPluginLoader second(pluginPath());
    QCOMPARE(second.instance(), first.data());

    auto *ui = qobject_cast<IUIPlugin *>(first);
    QVERIFY(ui);
    QVERIFY(qobject_cast<ICalendarUIPlugin *>(first));
    QVERIFY(qobject_cast<INotify *>(first));
    // The base interface is the IBaseInterface part of IUIPlugin.
    QCOMPARE(qobject_cast<IBaseInterface *>(first), static_cast<IBaseInterface *>(ui));
    // The casts also have to work by plain class name. Each interface is a separate base with its
    // own address, so comparing as void pointers shows that the pointer was adjusted to the right
    // base.
    QCOMPARE(first->qt_metacast("IUIPlugin"), static_cast<void *>(ui));
    QCOMPARE(first->qt_metacast("INotify"), static_cast<void *>(qobject_cast<INotify *>(first)));
    QCOMPARE(first->qt_metacast("ICalendarUIPlugin"), static_cast<void *>(qobject_cast<ICalendarUIPlugin *>(first)));

    // indexOfSlot wants normalized signatures, without spaces, and gives -1 for an unknown one.
    // Calls by name find a renamed slot or a changed parameter only at run time, so the exact
    // spelling is fixed here.
    for (const char *slot : {"onDeviceConnected(bool)", "ShowProgress(int,int,QString)",
                             "SetProgressPosition(int,bool,QString,bool)", "slotSelectCount(int)"}) {
        const int index = first->metaObject()->indexOfSlot(slot);
        QVERIFY2(index >= 0, slot);
        QCOMPARE(first->metaObject()->method(index).access(), QMetaMethod::Private);
    }

    QLibrary library(pluginPath());
    // resolve gives null when the library does not export the symbol, so the pointer is checked
    // before it is called.
    auto verification = reinterpret_cast<const char *(*)()>(library.resolve("qt_plugin_query_verification_data"));
    QVERIFY(verification);
    const QString text = QString::fromLatin1(verification());
    // QT_VERSION_STR is the version this test was compiled with, so the plug-in must have been
    // built with the same one.
    QVERIFY2(text.startsWith(QStringLiteral("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=" QT_VERSION_STR "\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\ndebug=")));
    QVERIFY(text.contains(QStringLiteral("\nbuildkey=")));

    // A deleted instance is made anew on the next call.
    delete first.data();
    QVERIFY(!first);
    QObject *fresh = loader.instance();
    QVERIFY(fresh);
    QVERIFY(qobject_cast<IUIPlugin *>(fresh));
    // Destroying a QPluginLoader does not delete the object it handed out, so the test has to.
    delete fresh;
}

// Init is not called here. The plug-in must answer on its interfaces while it has no page yet,
// which is why GetMainWidget is expected to be null.
void PagePluginTest::answersOnEveryInterface()
{
    PageHost host;
    QVERIFY(host.ui);
    IBaseInterface *base = qobject_cast<IBaseInterface *>(host.plugin);
    base->BaseReserved1();
    QCOMPARE(base->BaseReserved2(), 0);
    QCOMPARE(host.ui->UiReserved1(), 0);
    QCOMPARE(host.ui->UiReservedText(), QString());
    QCOMPARE(host.ui->UiReserved2(), 0);
    QCOMPARE(host.ui->GetPluginName(), QStringLiteral("CalendarUIPlugin"));
    QCOMPARE(host.ui->UiReserved3(), 0);
    QCOMPARE(host.ui->UiReserved4(), 0);
    QCOMPARE(host.ui->UiReserved5(), 0);
    QCOMPARE(host.ui->UiReserved7(), 0);
    // Only the empty string is turned down. A single space passes, so the text must not be trimmed
    // before the check.
    QVERIFY(!host.ui->CheckText(QString()));
    QVERIFY(host.ui->CheckText(QStringLiteral(" ")));
    QCOMPARE(host.ui->GetMainWidget(), nullptr);
    QCOMPARE(host.notify->Notify(NOTIFY_LANGUAGE_CHANGED), 0);
}

// Goes through three states: no Init, Init but no parent, and both. The first two must refuse, and
// the second must also leave no trace: no parent, nothing visible, no busy message and no read.
void PagePluginTest::showNeedsInitAndParent()
{
    seedThree();
    PageHost host;
    QVERIFY(!host.ui->ShowWindow(&host.window, QRect(0, 0, 800, 600)));

    QVERIFY(host.init());
    Phone::setConnected(true);
    // The add button becomes enabled once the connection has reached the page. Waiting for that
    // first means the refused show below happens with a phone that could have been read.
    QTRY_VERIFY(host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
    const int busyBefore = CommonUtils::BusyMessageCount();
    QVERIFY(!host.ui->ShowWindow(nullptr, QRect(0, 0, 800, 600)));
    QCOMPARE(host.frame()->parentWidget(), nullptr);
    QVERIFY(!host.frame()->isVisible());
    QCOMPARE(CommonUtils::BusyMessageCount(), busyBefore);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 0);

    QVERIFY(host.ui->ShowWindow(&host.window, QRect(10, 20, 800, 600)));
    QCOMPARE(host.frame()->parentWidget(), &host.window);
    // The rectangle is relative to the new parent, and its offset of 10, 20 counts as well as its
    // size.
    QCOMPARE(host.frame()->geometry(), QRect(10, 20, 800, 600));
    QVERIFY(host.frame()->isVisible());
    // The phone was connected before the page was shown, so it is this show that starts the read.
    QVERIFY(host.waitRunsEnded(1));
    QTRY_COMPARE(host.rows()->rowCount(), 3);
}

// Object names are how the tests, and PageHost's helpers, get hold of the page's parts, so a
// renamed widget or layout breaks more than this test. The frame has no parent until it is shown
// in a window.
void PagePluginTest::initBuildsTheNamedPage()
{
    PageHost host;
    QVERIFY(host.init());
    QWidget *frame = host.frame();
    QVERIFY(frame);
    QCOMPARE(frame->objectName(), QStringLiteral("CalendarUIPlugin_WidgetMainFrame"));
    QCOMPARE(frame->parentWidget(), nullptr);

    auto *layout = qobject_cast<QVBoxLayout *>(frame->layout());
    QVERIFY(layout);
    QCOMPARE(layout->objectName(), QStringLiteral("CalendarUIPlugin_LayoutMainFrameWidget"));
    QCOMPARE(layout->spacing(), 8);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), host.content());
    QCOMPARE(QString::fromLatin1(host.content()->metaObject()->className()), QStringLiteral("CCalendarUIContent"));

    QWidget *gray = host.find<QWidget>(QStringLiteral("CalendarUIPlugin_WidgetGrayMainFrame"));
    QVERIFY(gray);
    QCOMPARE(gray->parentWidget(), frame);
    // isVisible would be false for every child of a frame that was never shown. isHidden tells
    // that this widget itself was hidden and will not appear along with the frame.
    QVERIFY(gray->isHidden());

    for (const char *name : {"ImageUIPlugin_ImageAddButton", "CalendarUIPlugin_ButtonCalendarDelete",
                             "CalendarUIPlugin_ButtonCalendarRefresh", "CalendarUIPlugin_ButtonPending",
                             "CalendarUIPlugin_ButtonDone", "CalendarUIPlugin_ButtonAll"}) {
        QPushButton *button = host.button(name);
        QVERIFY2(button, name);
        QVERIFY2(!button->isEnabled(), name);
        // Reached with Tab only: a click leaves the focus where it was.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    }
    // Looked up as QObject because the list mixes widgets with layouts, and a layout is not a
    // QWidget.
    for (const char *name :
         {"CalendarUIPlugin_TopWidget", "CalendarUIPlugin_CalendarContent_WidgetLeftFrame",
          "CalendarUIPlugin_CalendarContent_WidgetRightFrame", "CalendarUIPlugin_Calendar_ButtonGroup",
          "CalendarUIPlugin_CalendarCheckBox", "CalendarUIPlugin_ButtonAccount",
          "CalendarUIPlugin_CalendarContent_LayoutMainFrame", "CalendarUIPlugin_CalendarContent_LayoutContentFrame",
          "CalendarUIPlugin_CalendarContent_LayoutLeftFrame", "CalendarUIPlugin_LayoutButtonGroupWidget",
          "CalendarUIPlugin_CalendarUIList_ViewCalendarList"}) {
        QVERIFY2(host.find<QObject>(QString::fromLatin1(name)), name);
    }
    // Nothing to search or sort before records arrive.
    QVERIFY(host.searchBox());
    QVERIFY(!host.searchBox()->isEnabled());
    QCOMPARE(host.rightPages()->currentIndex(), 0);
    QCOMPARE(host.countLabel()->text(), T("IDS_STR_NOCALENDAR"));
    QCOMPARE(host.find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarContent_WidgetRightFrame"))->width(), 360);

    // A second Init builds nothing twice.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("layout"), QRegularExpression::CaseInsensitiveOption));
    QVERIFY(host.ui->Init());
    QCOMPARE(host.frame(), frame);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(frame->findChildren<QWidget *>(QStringLiteral("CalendarUIPlugin_WidgetCalendarUIContent")).size(), 1);
}

void PagePluginTest::fitMoveAndHide()
{
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QWidget *gray = host.find<QWidget>(QStringLiteral("CalendarUIPlugin_WidgetGrayMainFrame"));

    host.ui->FitSize(QRect(5, 6, 700, 500));
    QCOMPARE(host.frame()->geometry(), QRect(5, 6, 700, 500));
    // The grey cover is a child of the frame, so it takes the size of 700 x 500 but starts at 0,
    // 0. Passing it the frame's own rectangle would shift it by 5, 6.
    QCOMPARE(gray->geometry(), QRect(0, 0, 700, 500));

    // A refused move must not detach the page from the window it is already in.
    QVERIFY(!host.ui->MoveWindow(nullptr, QPoint(1, 1)));
    QCOMPARE(host.frame()->parentWidget(), &host.window);

    // On the heap, because it is deleted further down while the page is still its child.
    auto *other = new QWidget;
    other->resize(900, 700);
    other->show();
    QVERIFY(host.ui->MoveWindow(other, QPoint(30, 40)));
    QCOMPARE(host.frame()->parentWidget(), other);
    QCOMPARE(host.frame()->pos(), QPoint(30, 40));
    // Qt hides a widget when its parent changes, so MoveWindow has to show the frame again.
    QVERIFY(host.frame()->isVisible());

    host.ui->Hide();
    QVERIFY(!host.frame()->isVisible());

    // The host deletes the widget the page lives in: later calls do nothing.
    delete other;
    QCOMPARE(host.ui->GetMainWidget(), nullptr);
    QVERIFY(!host.ui->ShowWindow(&host.window, QRect(0, 0, 100, 100)));
    host.ui->FitSize(QRect(0, 0, 10, 10));
    host.ui->Hide();
    QCOMPARE(host.notify->Notify(NOTIFY_LANGUAGE_CHANGED), 0);
    // The plug-in outlives its page here, and the phone's events can still reach it. Handling one
    // must not touch the deleted widgets.
    Phone::setConnected(true);
    QCoreApplication::processEvents();
}

// Counts both finished runs and calls to the phone, since a second read could show up in either.
// The row count alone would not reveal a needless read of the same three entries.
void PagePluginTest::showRefreshesOncePerShowState()
{
    seedThree();
    PageHost host;
    QVERIFY(host.init());
    Phone::setConnected(true);
    QTRY_VERIFY(host.button("ImageUIPlugin_ImageAddButton")->isEnabled());
    // The connection has arrived but the page was never shown, so nothing has been read.
    QCOMPARE(host.runsEnded(), 0);

    QVERIFY(host.show());
    QVERIFY(host.waitRunsEnded(1));
    QTRY_COMPARE(host.rows()->rowCount(), 3);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 1);

    // A second show of the same show state leaves the list alone.
    QVERIFY(host.show());
    // Gives a read that the second show might have started a chance to be noticed before the
    // counts are compared.
    QCoreApplication::processEvents();
    QCOMPARE(host.runsEnded(), 1);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 1);

    Phone::add({QStringLiteral("Added on the phone"), QString(), QStringLiteral("Phone"),
                QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc().addDays(1)});
    // Makes the next show count as a first one. The list then goes from 3 to 4 rows with exactly
    // one more read.
    host.ui->ResetShowState();
    QVERIFY(host.show());
    QVERIFY(host.waitRunsEnded(2));
    QTRY_COMPARE(host.rows()->rowCount(), 4);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 2);
}

// Only the language event may change texts. The other two rows expect them untouched although the
// language was switched.
void PagePluginTest::notify_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("translated");
    QTest::newRow("language changed") << int(NOTIFY_LANGUAGE_CHANGED) << true;
    QTest::newRow("other event") << 1025 << false;
    QTest::newRow("zero") << 0 << false;
}

void PagePluginTest::notify()
{
    QFETCH(int, event);
    QFETCH(bool, translated);
    PageHost host;
    QVERIFY(host.init());
    QPushButton *add = host.button("ImageUIPlugin_ImageAddButton");
    QPushButton *pending = host.button("CalendarUIPlugin_ButtonPending");
    // The tooltip names the button's shortcut.
    const QString english = T("IDS_STR_ADDNEW") + QStringLiteral(" (Ctrl+N)");
    const QString noEntries = T("IDS_STR_NOCALENDAR");
    QCOMPARE(add->toolTip(), english);

    QVERIFY(Change::SetLanguage(QStringLiteral("pagea"), QStringLiteral(PAGE_TEST_TRANSLATIONS)));
    // Switching the language changes no widget by itself; the texts are replaced when Notify gets
    // the right event. The return value is 0 whether or not the event was handled.
    QCOMPARE(host.notify->Notify(event), 0);
    QCOMPARE(add->toolTip(), translated ? QStringLiteral("New entry (A) (Ctrl+N)") : english);
    QCOMPARE(host.countLabel()->text(), translated ? QStringLiteral("No entries (A)") : noEntries);
    // Also before any account was read.
    QCOMPARE(pending->toolTip() == QStringLiteral("Pending (A)"), translated);
    QCOMPARE(host.button("CalendarUIPlugin_ButtonCalendarDelete")->toolTip() == QStringLiteral("Delete (A) (Del)"),
             translated);
}

void PagePluginTest::withoutContainerEveryCallIsALoggedNoOp()
{
    seedThree();
    PageHost host(false);
    g_log.clear();
    // The filter has to be on before the first call, or the debug lines counted below might never
    // reach the handler.
    g_previousFilter = QLoggingCategory::installFilter(pageDebugOn);
    const QtMessageHandler previous = qInstallMessageHandler(collectLog);

    QVERIFY(host.ui->Init());
    QCOMPARE(host.ui->GetMainWidget(), nullptr);
    QVERIFY(!host.show());
    host.ui->FitSize(QRect(0, 0, 100, 100));
    host.ui->Hide();
    host.ui->ResetShowState();
    QVERIFY(!host.ui->MoveWindow(&host.window, QPoint()));
    QCOMPARE(host.notify->Notify(NOTIFY_LANGUAGE_CHANGED), 0);
    Phone::setConnected(true);
    QCoreApplication::processEvents();

    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    // No page, no callbacks: the phone was never asked for anything.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_RecordSet_Get"), 0);
    QCOMPARE(host.window.findChildren<QWidget *>().size(), 0);
    // Counts the lines that report a missing argument. At least five are asked for and not an
    // exact number, so a call may log more than once.
    const int nullLines = int(std::count_if(g_log.cbegin(), g_log.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Arg is NULL: "));
    }));
    QVERIFY2(nullLines >= 5, qPrintable(g_log.join(QLatin1Char('\n'))));
}

void PagePluginTest::destroyWhileWorkerRuns_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("reading") << false;
    QTest::newRow("deleting") << true;
}

// Destroys the page while a read or a deletion is under way and checks that the worker, its
// handles, its transaction and the window lock are all gone at once. Then a second page has to
// work in the same process.
void PagePluginTest::destroyWhileWorkerRuns()
{
    QFETCH(bool, deleting);
    QCOMPARE(SimPhone_SeedSample(150, 7), 0);
    // Held by pointer so that the first host can go in the middle of the test, before the second
    // one is made.
    auto host = std::make_unique<PageHost>();
    QVERIFY(host->init());
    QVERIFY(host->show());
    if (deleting) {
        QVERIFY(host->connectAndLoad(150));
        // Slowed down only after the load, so that loading stays quick and the deletion lasts long
        // enough to be interrupted.
        SimPhone_SetLatencyMicros(3000);
        QTest::mouseClick(host->find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")), Qt::LeftButton);
        QTRY_COMPARE(host->view()->selectionModel()->selectedRows().size(), 150);
        QTest::mouseClick(host->button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
        // The first reported position means the deletion has got going, so fewer than 150 entries
        // should be left when it is stopped.
        QTRY_VERIFY(!host->statusBar.of(QStringLiteral("value")).isEmpty());
        QCOMPARE(GrayWindowAndProgessBarMeditor::GetInstace()->LockDepth(), 1);
    } else {
        // The page is already shown, so the connection starts the read at once. The delay must be
        // set before that.
        SimPhone_SetLatencyMicros(500);
        Phone::setConnected(true);
    }
    // Without this wait the page could be destroyed before a worker exists, and the case would
    // test nothing.
    QTRY_COMPARE(CommonUtils::ThreadCount(), 1);

    // The checks after this do not poll, so destroy must come back only when the worker has ended.
    host->destroy();
    // The worker was stopped and waited for before the service went.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(SimPhone_OpenHandles(), 0);
    QCOMPARE(SimPhone_TransactionDepth(), 0);
    QCOMPARE(GrayWindowAndProgessBarMeditor::GetInstace()->LockDepth(), 0);
    SimPhone_SetLatencyMicros(0);
    const int left = SimPhone_RecordCount();
    if (deleting) {
        // Stopped partway, for example 110 left after 40 deletions. With 0 left the run was not
        // interrupted, and with 150 it had not begun.
        QVERIFY2(left > 0 && left < 150, qPrintable(QString::number(left)));
    } else {
        QCOMPARE(left, 150);
    }
    host.reset();
    // Sent when no page is left to receive it. It also puts the phone back to disconnected before
    // the new page is made.
    Phone::setConnected(false);
    QCoreApplication::processEvents();

    // A new page in the same process starts clean and reads what is left.
    PageHost again;
    QVERIFY(again.init());
    QCOMPARE(again.rows()->rowCount(), 0);
    QVERIFY(again.show());
    QVERIFY(again.connectAndLoad(left));
}

// Makes the application object that widgets need. The moc output is included afterwards because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PagePluginTest)
#include "tst_page_plugin.moc"
