// calendar-bench-host: deleting from the phone in the real host window, from
// the user's OK to the page showing what is left (list, detail, count, status
// bar laid out and painted), beside the phone's own time for the same
// Record_Delete calls on an identical store.
//
//   calendar-bench-host [--runs N] [--entries N]
//
// Prints "NAME: VALUE" lines (worst of the runs) and "#" remarks on standard error.

#include "Baselines.h"
#include "BenchSupport.h"

#include "ScenarioHost.h"
#include "SimulatedPhone.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLoggingCategory>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace bench;

namespace {

constexpr int kIidRole = Qt::UserRole + 1;

struct Run
{
    double pageMs = -1;
    double phoneMs = -1;
};

// The shown rows [0, count) (every row when count < 0) deleted through the
// window; the phone's time measured afterwards on a fresh store of the same entries.
Run deleteThroughWindow(int entries, int count)
{
    Run run;
    std::vector<int> ids;
    {
        ScenarioHost host;
        if (!host.start(entries))
            return run;
        QTreeView *view = host.listView();
        QAbstractItemModel *rows = host.shownRows();
        const int n = count < 0 ? rows->rowCount() : count;
        view->selectionModel()->select(QItemSelection(rows->index(0, 0), rows->index(n - 1, 0)),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int r = 0; r < n; ++r)
            ids.push_back(rows->index(r, 0).data(kIidRole).toInt());
        const int left = rows->rowCount() - n;
        auto *status = host.find<QLabel>(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
        QElapsedTimer clock;
        host.onPrompt([&](const MessageRequest &) { clock.start(); });
        if (!host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")))
            return run;
        // The run has ended once the status bar says what was deleted.
        const bool done = waitUntil(
            [&] {
                return clock.isValid() && rows->rowCount() == left && SimPhone_RecordCount() == left && status &&
                       status->isVisible() && !status->text().isEmpty() &&
                       !host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"))->isVisible();
            },
            600000);
        if (!done)
            return run;
        // What the user waits for includes laying out and painting the result.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        host.window()->repaint();
        run.pageMs = msSince(clock);
    }
    // The same deletions as bare SDK calls on a store generated alike.
    if (!seedStore(entries))
        return run;
    QElapsedTimer clock;
    clock.start();
    if (bareDelete(ids) != 0)
        return run;
    run.phoneMs = msSince(clock);
    SimPhone_Close();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ncalendarhost.info=false"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    int runs = 3;
    int entries = 10000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs"))
            runs = std::max(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--entries"))
            entries = std::max(10, args.at(i + 1).toInt());
    }
    bool ok = true;
    const struct
    {
        const char *name;
        int count;
    } cases[] = {{"host_delete_all", -1}, {"host_delete_694", 694}};
    for (const auto &c : cases) {
        double worstPage = 0;
        double worstRatio = 0;
        for (int r = 0; r < runs; ++r) {
            const Run run = deleteThroughWindow(entries, c.count);
            if (run.pageMs < 0 || run.phoneMs < 0) {
                std::fprintf(stderr, "# %s: run %d did not finish or its checks failed\n", c.name, r + 1);
                ok = false;
                break;
            }
            note(QStringLiteral("%1 run %2: page %3 ms, phone %4 ms")
                     .arg(QLatin1String(c.name))
                     .arg(r + 1)
                     .arg(run.pageMs, 0, 'f', 1)
                     .arg(run.phoneMs, 0, 'f', 1));
            worstPage = std::max(worstPage, run.pageMs);
            worstRatio = std::max(worstRatio, run.pageMs / std::max(run.phoneMs, 0.001));
        }
        if (!ok)
            break;
        printFigure((QByteArray(c.name) + "_ms").constData(), worstPage, 1);
        printFigure((QByteArray(c.name) + "_ratio").constData(), worstRatio, 2);
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
