// calendar-bench-host: the calendar page as a user has it, in the real host
// window with its status bar, detail panel and grey-out (offscreen), timed
// until what the user waits for is laid out and painted, each figure beside
// a bare baseline measured in the same run.
//
//   calendar-bench-host [--runs N] [--only memory,load,search,delete]
//
// Prints "NAME: VALUE (target <= T)" lines (ratios: the median of the runs'
// paired ratios; keystrokes and memory: the worst of the runs) on
// standard output and "#" remarks on standard error. Exits non-zero when a
// figure misses its target or a check of its own fails (rows, search
// results or SDK call counts that differ between the page and the baseline).

#include "BenchReport.h"
#include "HostDeleteBench.h"
#include "HostLoadBench.h"
#include "HostMemoryBench.h"
#include "HostSearchBench.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace bench;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Images and "./calfieldprofile.xml" are read relative to the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ncalendarhost.info=false"));

    int runs = 3;
    QSet<QString> only;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size()) {
            // Groups of the other benchmark program are ignored here.
            for (const QString &group : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                only.insert(group.trimmed());
        } else {
            std::fprintf(stderr, "usage: calendar-bench-host [--runs N] [--only memory,load,search,delete]\n");
            return 2;
        }
    }
    auto wants = [&only](const char *group) { return only.isEmpty() || only.contains(QLatin1String(group)); };

    Report report;
    // First, while the process has not yet held a large list.
    if (wants("memory"))
        benchHostMemory(runs, report);
    if (wants("load")) {
        benchHostLoad(100000, "100k", runs, report);
        benchHostLoad(10000, "10k", runs, report);
    }
    if (wants("search")) {
        benchHostSearch(100000, "100k", 20.0, runs, report);
        benchHostSearch(10000, "10k", 5.0, runs, report);
    }
    if (wants("delete"))
        benchHostDelete(runs, report);
    return report.exitCode();
}
