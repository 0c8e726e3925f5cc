/*
 * Runs the built calendar plug-in inside the test process against a simulated phone and a status
 * bar that records its calls. Phone seeds records through the simulator and reads them back
 * through the SDK, while PageHost loads the plug-in and finds its widgets by object name. The
 * expected order is construct, init(), show(), then connectAndLoad(). Signals of the content panel
 * land in a spy, and the tests wait on the count of ended runs taken from it. The language,
 * plug-in container, application window and message responder are global, so only one PageHost
 * should live at a time.
 */
#include "PageHost.h"

#include "Change.h"
#include "GrayWindowAndProgessBarMeditor.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"
#include "Startup.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {
// Has to equal the role under which the list model hands out titles; shownTitles() and
// selectTitles() both read through it.
constexpr int kTitleRole = Qt::UserRole + 2;

// Takes over a text allocated by the SDK: copies it into a QString, then frees it. Null gives a
// null QString, and free() accepts null.
QString takeText(KOVA_WCHAR *text)
{
    const QString value = text ? QString::fromUtf16(text) : QString();
    std::free(text);
    return value;
}

// An empty value is not written, so the record simply lacks that field.
void addField(int id, const char *field, const QString &value)
{
    if (!value.isEmpty()) {
        SimPhone_AddFieldValues(id, field, -1, -1, nullptr, reinterpret_cast<const KOVA_WCHAR *>(value.utf16()));
    }
}

QString firstValue(void *set, const char *field)
{
    int type = 0;
    int subType = 0;
    KOVA_WCHAR *param = nullptr;
    KOVA_WCHAR *value = nullptr;
    if (KOVA_CalSrv_RecordSet_GetValueByField(set, field, 0, 0, &type, &subType, &param, &value) != 0) {
        return QString();
    }
    // The parameter text is not needed, but it comes with the value and is taken here just to be
    // freed.
    takeText(param);
    return takeText(value);
}
} // namespace

// ---- status bar ----

void FakeStatusBar::ShowProgressBar(int min, int max, QString text, bool counted, int (*cancelFn)(), int reserved)
{
    calls << Call{QStringLiteral("show"), min, max, text, counted, reserved};
    cancel = cancelFn;
}

void FakeStatusBar::SetProgressValue(int position)
{
    // Recorded before the callback runs, so onValue already finds its own position in calls.
    calls << Call{QStringLiteral("value"), position, 0, QString(), false, 0};
    if (onValue) {
        onValue(position);
    }
}

void FakeStatusBar::CloseProgressBar(int reserved1, int reserved2, QString text1, QString text2, int reserved3)
{
    // Call has room for one text, so both are joined: "a" and "b" become "a|b", two empty texts
    // become "|".
    calls << Call{QStringLiteral("close"), reserved1, reserved2, text1 + QLatin1Char('|') + text2, false, reserved3};
}

void FakeStatusBar::SetProgressText(QString text)
{
    calls << Call{QStringLiteral("text"), 0, 0, text, false, 0};
}

QList<FakeStatusBar::Call> FakeStatusBar::of(const QString &op) const
{
    QList<Call> result;
    for (const Call &call : calls) {
        if (call.op == op) {
            result << call;
        }
    }
    return result;
}

// ---- phone ----

void Phone::open()
{
    // On failure QVERIFY2 returns from this function only: the setup below is skipped, but the
    // caller runs on.
    QVERIFY2(SimPhone_Open(":memory:") == 0, "simulated phone did not open");
    SimPhone_ClearFaults();
    SimPhone_SetLatencyMicros(0);
    static const char16_t accounts[] = u"Phone\r\n";
    SimPhone_SetAccounts(accounts);
}

void Phone::close()
{
    SimPhone_Close();
}

// The quoted T and Z are literal characters, and the time is converted to UTC first: 14:07:09 at
// UTC+2 ends in "T120709Z".
QString Phone::stamp(const QDateTime &utc)
{
    return utc.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Returns the id of the new record, or -1 if none could be created.
int Phone::add(const Entry &entry)
{
    int id = -1;
    if (SimPhone_CreateRecord(&id) != 0) {
        return -1;
    }
    addField(id, "title", entry.title);
    addField(id, "location", entry.location);
    // An invalid time becomes an empty string, which addField() drops, so entries without a start
    // or end can be made.
    addField(id, "starttime", entry.start.isValid() ? stamp(entry.start) : QString());
    addField(id, "endtime", entry.end.isValid() ? stamp(entry.end) : QString());
    addField(id, "allday", QStringLiteral("0"));
    addField(id, "x_account", entry.account);
    return id;
}

// Walks the record set inside one transaction and returns an empty list if no set is obtained.
// MoveFirst already stands on a record, hence the do-while; the set is released before the
// transaction ends.
QList<StoredEntry> Phone::read()
{
    QList<StoredEntry> result;
    KOVA_CalSrv_BeginTransaction(0);
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(0, &set) == 0 && set) {
        if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
            do {
                StoredEntry entry;
                KOVA_CalSrv_RecordSet_GetCurrentID(set, &entry.id);
                entry.title = firstValue(set, "title");
                entry.location = firstValue(set, "location");
                entry.account = firstValue(set, "x_account");
                entry.end = firstValue(set, "endtime");
                result << entry;
            } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
        }
        KOVA_CalSrv_RecordSet_Release(set);
    }
    KOVA_CalSrv_EndTransaction(0);
    return result;
}

QStringList Phone::titles()
{
    QStringList result;
    for (const StoredEntry &entry : read()) {
        result << entry.title;
    }
    result.sort();
    return result;
}

void Phone::setConnected(bool connected)
{
    SimPhone_SetConnected(connected ? 1 : 0);
    SimPhone_WaitEventsDelivered();
}

// ---- host ----

QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libCalendarUIPlugin.so");
}

PageHost::PageHost(bool withContainer, bool withStatusBar)
{
    // Everything up to the window is set up before the plug-in object is created below, so it is
    // in place from the plug-in's first call.
    Change::SetLanguage(QStringLiteral("en"));
    if (withStatusBar) {
        container.AddPlugin(QStringLiteral("StatusBarMgrPlugin"), &statusBar);
    }
    Startup::SetPluginContainer(withContainer ? &container : nullptr);
    GrayWindowAndProgessBarMeditor::GetInstace()->SetAppWindow(&window);
    answer = [](const MessageRequest &) { return int(QMessageBox::Ok); };
    // The responder looks up answer at each request, so a test may replace it at any time. It
    // captures this and must be removed before the host goes away.
    CommonUtils::SetMessageResponder([this](const MessageRequest &request) {
        messages << request;
        return answer(request);
    });
    window.resize(1000, 700);
    window.show();

    loader.setFileName(pluginPath());
    // If loading fails, instance() returns null; ui and notify are then null too, and init()
    // reports false.
    plugin = loader.instance();
    ui = qobject_cast<IUIPlugin *>(plugin);
    notify = qobject_cast<INotify *>(plugin);
}

PageHost::~PageHost()
{
    // The plug-in goes first, while the window, container and status bar it may use still exist;
    // the global pointers are cleared after it.
    destroy();
    CommonUtils::SetMessageResponder(nullptr);
    GrayWindowAndProgessBarMeditor::GetInstace()->SetAppWindow(nullptr);
    Startup::SetPluginContainer(nullptr);
}

bool PageHost::init()
{
    if (!ui || !ui->Init()) {
        return false;
    }
    if (QObject *panel = content()) {
        // The panel is looked up only after Init() has succeeded. The signature must match the
        // panel's signal exactly, otherwise the spy records nothing and runsEnded() stays 0.
        m_progressSpy = std::make_unique<QSignalSpy>(panel, SIGNAL(SetParentPos(int, bool, QString, bool)));
    }
    return true;
}

bool PageHost::show()
{
    return ui && ui->ShowWindow(&window, QRect(0, 0, 1000, 700));
}

// May be called by a test and again by the destructor; the second call does nothing.
void PageHost::destroy()
{
    if (m_destroyed) {
        return;
    }
    m_destroyed = true;
    m_progressSpy.reset();
    if (ui) {
        ui->OnDestroy();
    }
    // The next instance() creates a fresh object; the library stays loaded.
    delete plugin;
    // ui and notify point into the object just deleted. With them null, the widget lookups return
    // null instead of following a dangling pointer.
    plugin = nullptr;
    ui = nullptr;
    notify = nullptr;
}

QWidget *PageHost::frame() const
{
    return ui ? ui->GetMainWidget() : nullptr;
}

QObject *PageHost::content() const
{
    return find<QWidget>(QStringLiteral("CalendarUIPlugin_WidgetCalendarUIContent"));
}

QTreeView *PageHost::view() const
{
    return find<QTreeView>(QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList"));
}

QAbstractItemModel *PageHost::rows() const
{
    return view() ? view()->model() : nullptr;
}

QAbstractItemModel *PageHost::sourceRows() const
{
    auto *proxy = qobject_cast<QAbstractProxyModel *>(rows());
    return proxy ? proxy->sourceModel() : nullptr;
}

QLineEdit *PageHost::searchBox() const
{
    return find<QLineEdit>(QStringLiteral("CalendarUIPlugin_QLineEdit"));
}

QLabel *PageHost::countLabel() const
{
    // The only label of the button bar.
    QWidget *bar = find<QWidget>(QStringLiteral("CalendarUIPlugin_Calendar_ButtonGroup"));
    const QList<QLabel *> labels =
        bar ? bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly) : QList<QLabel *>();
    // Null unless there is exactly one label, so an added label is noticed rather than mistaken
    // for the counter.
    return labels.size() == 1 ? labels.first() : nullptr;
}

QStackedWidget *PageHost::rightPages() const
{
    QWidget *right = find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarContent_WidgetRightFrame"));
    return right ? right->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QStringList PageHost::shownTitles() const
{
    QStringList result;
    QAbstractItemModel *model = rows();
    for (int r = 0; model && r < model->rowCount(); ++r) {
        result << model->index(r, 0).data(kTitleRole).toString();
    }
    return result;
}

// The first match gets a plain click, which replaces the old selection; later matches are added
// with Ctrl. If no title matches, the selection stays as it was.
void PageHost::selectTitles(const QStringList &titles)
{
    QTreeView *list = view();
    QAbstractItemModel *model = rows();
    bool first = true;
    for (int r = 0; list && model && r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (!titles.contains(index.data(kTitleRole).toString())) {
            continue;
        }
        // The row must be scrolled into the viewport first, since visualRect() is then used as a
        // click position.
        list->scrollTo(index);
        const QRect rect = list->visualRect(index);
        // Right of the check-box strip, so the click selects like any row click.
        const QPoint point(rect.left() + rect.width() / 2, rect.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, point);
        first = false;
    }
}

int PageHost::runsEnded() const
{
    int count = 0;
    if (!m_progressSpy) {
        return 0;
    }
    // Other emissions of the same signal are not counted; the four arguments must all have the
    // end-of-run values.
    for (const QList<QVariant> &args : *m_progressSpy) {
        if (args.at(0).toInt() == -1 && !args.at(1).toBool() && args.at(2).toString().isEmpty() &&
            args.at(3).toBool()) {
            ++count;
        }
    }
    return count;
}

// The count is a total since init(), not an increment: with 2 runs ended, wait for 3 to see the
// next one. Events are processed while waiting.
bool PageHost::waitRunsEnded(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return runsEnded() >= count; }, timeoutMs);
}

bool PageHost::connectAndLoad(int n)
{
    // Read before plugging in, so that the run started by the connection is counted as new.
    const int before = runsEnded();
    Phone::setConnected(true);
    if (!waitRunsEnded(before + 1)) {
        return false;
    }
    // Waits separately for the rows. n counts rows after filtering, so an active filter lowers it.
    return QTest::qWaitFor([&] { return rows() && rows()->rowCount() == n; }, 5000);
}
