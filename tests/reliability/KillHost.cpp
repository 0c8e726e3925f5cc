// A host process for the kill-safety suite: loads the real page with
// QPluginLoader over a phone store file and does one thing a user does, slowly
// (link latency on every call), while it reports on standard output how far
// the phone's writes have come. The suite kills it with SIGKILL somewhere in
// the middle.
//
//   rel_killhost delete STORE KEEP LATENCY_US   delete all shown rows but the last KEEP
//   rel_killhost update STORE LATENCY_US        edit the first shown entry and save it
//   rel_killhost add STORE LATENCY_US           add a new entry and save it
//
// Lines written: "ready N", "chosen ID ID ...", "target ID", "calls N" (as the
// phone's write calls go on), "done".

#include "PageHost.h"

#include "Change.h"
#include "SimulatedPhone.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QTest>
#include <QTextEdit>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int kIidRole = Qt::UserRole + 1;

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int writeCalls()
{
    int n = 0;
    for (const char *call : {"KOVA_CalSrv_Record_Delete", "KOVA_CalSrv_Record_CreateNew",
                             "KOVA_CalSrv_Record_SetValueType", "KOVA_CalSrv_Record_SetFieldValue",
                             "KOVA_CalSrv_Record_SetValue", "KOVA_CalSrv_Record_AddNew", "KOVA_CalSrv_Record_Update"})
        n += SimPhone_CallCount(call);
    return n;
}

// Reports the write calls as they happen, from a thread of its own: the GUI
// thread is inside the save while it runs.
class Reporter
{
public:
    Reporter()
        : m_thread([this] {
              int last = -1;
              while (!m_stop.load()) {
                  const int n = writeCalls();
                  if (n != last) {
                      say("calls " + QByteArray::number(n));
                      last = n;
                  }
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          })
    {
    }
    ~Reporter()
    {
        m_stop.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QPushButton *buttonWithText(QWidget *in, const QString &text)
{
    for (QPushButton *button : in->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisibleTo(in))
            return button;
    }
    return nullptr;
}

QString core(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("Core"));
}

int fail(const char *what)
{
    std::fprintf(stderr, "rel_killhost: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false"));
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail("usage: rel_killhost delete|update|add STORE [KEEP] LATENCY_US");
    const QString mode = args.at(1);
    if (SimPhone_Open(QFile::encodeName(args.at(2)).constData()) != 0)
        return fail("cannot open the store");
    SimPhone_SetAccounts(u"Phone\r\n");
    const int count = SimPhone_RecordCount();

    PageHost host;
    if (!host.init() || !host.show())
        return fail("the page did not start");
    if (!host.connectAndLoad(count))
        return fail("the list did not load");
    say("ready " + QByteArray::number(count));
    const int latency = args.last().toInt();
    QWidget *detail = host.rightPages()->widget(1);

    if (mode == QLatin1String("delete")) {
        const int keep = args.at(3).toInt();
        QTest::mouseClick(host.find<QWidget>(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return host.view()->selectionModel()->selectedRows().size() == count; }, 10000))
            return fail("select all did not select every row");
        // The last rows stay: Ctrl-click takes them out of the selection.
        QAbstractItemModel *rows = host.rows();
        for (int r = count - keep; r < count; ++r) {
            const QModelIndex index = rows->index(r, 0);
            host.view()->scrollTo(index);
            const QRect rect = host.view()->visualRect(index);
            QTest::mouseClick(host.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              QPoint(rect.left() + rect.width() / 2, rect.center().y()));
        }
        QByteArray chosen = "chosen";
        for (const QModelIndex &index : host.view()->selectionModel()->selectedRows())
            chosen += ' ' + QByteArray::number(index.data(kIidRole).toInt());
        say(chosen);
        SimPhone_ResetCallCounts();
        SimPhone_SetLatencyMicros(latency);
        Reporter reporter;
        const int runs = host.runsEnded();
        QTest::mouseClick(host.button("CalendarUIPlugin_ButtonCalendarDelete"), Qt::LeftButton);
        if (!host.waitRunsEnded(runs + 1, 600000))
            return fail("the deletion did not end");
    } else if (mode == QLatin1String("update") || mode == QLatin1String("add")) {
        if (mode == QLatin1String("update")) {
            host.selectTitles({host.shownTitles().first()});
            say("target " +
                QByteArray::number(host.view()->selectionModel()->selectedRows().value(0).data(kIidRole).toInt()));
            QTest::mouseClick(
                buttonWithText(detail, Change::tr(QStringLiteral("IDS_STR_EDIT"), QStringLiteral("CalendarUIPlugin"))),
                Qt::LeftButton);
        } else {
            QTest::mouseClick(host.button("ImageUIPlugin_ImageAddButton"), Qt::LeftButton);
        }
        QTextEdit *title = detail->findChildren<QTextEdit *>().value(0);
        if (!title)
            return fail("no title field");
        title->setPlainText(QStringLiteral("Written by the kill test, with a title long enough to take a while"));
        QPushButton *save = buttonWithText(detail, core("IDS_CORE_SAVE"));
        if (!save || !save->isEnabled())
            return fail("no save button");
        SimPhone_ResetCallCounts();
        SimPhone_SetLatencyMicros(latency);
        Reporter reporter;
        QTest::mouseClick(save, Qt::LeftButton);
        if (!host.messages.isEmpty())
            return fail("the save was refused");
    } else {
        return fail("unknown mode");
    }
    SimPhone_SetLatencyMicros(0);
    say("calls " + QByteArray::number(writeCalls()));
    say("done");
    host.destroy();
    SimPhone_Close();
    return 0;
}
