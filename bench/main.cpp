// calendar-bench: re-sorting and painting the calendar list panel at 10,000
// entries (the real worker, model, proxy, view and row painter offscreen),
// each beside a bare baseline measured in the same run.
//
// Prints "NAME: VALUE (target <= T)" lines (medians of paired runs) on
// standard output and remarks starting with "#" on standard error; exits
// non-zero when a figure misses its target or a check fails.
//
//   calendar-bench [--runs N] [--runs-100k N] [--only sort,paint,files]

#include "Baselines.h"
#include "BenchReport.h"
#include "BenchSupport.h"
#include "FileBench.h"
#include "PanelBench.h"

#include "CommonUtils.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

// What today's list gives on the build machine, with room for its noise.
constexpr double kSortRatioTarget = 3.5;
constexpr double kPaintMsTarget = 2.0;
constexpr double kPaintRatioTarget = 1.3;

struct Options
{
    int runs = 5;
    int runs100k = 3;
    QSet<QString> only;

    bool wants(const char *group) const { return only.isEmpty() || only.contains(QLatin1String(group)); }
};

bool parseOptions(const QStringList &args, Options &options)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--runs") && hasValue) {
            options.runs = qMax(1, args.at(++i).toInt());
        } else if (arg == QLatin1String("--runs-100k") && hasValue) {
            options.runs100k = qMax(1, args.at(++i).toInt());
        } else if (arg == QLatin1String("--only") && hasValue) {
            // Groups of calendar-bench-host are ignored here.
            for (const QString &group : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                options.only.insert(group.trimmed());
        } else {
            std::fprintf(stderr, "usage: calendar-bench [--runs N] [--runs-100k N] [--only sort,paint,files]\n");
            return false;
        }
    }
    return true;
}

// Re-sorting and painting repeat one identical operation: their spread is
// the machine's, so the median of the paired runs is reported.
void benchSort(PanelBench &panel, int runs, Report &report)
{
    Paired sort;
    for (int run = 0; run < runs * 3; ++run) {
        std::vector<QString> keys;
        const double page = panel.resort(&keys);
        if (!report.check(panel.shownInOrder() && int(keys.size()) == panel.shownCount(),
                          QStringLiteral("re-sort left the rows out of order")))
            return;
        sort.add(page, stableSortMs(keys));
    }
    note(QStringLiteral("re-sort of 10000: %1 ms, std::stable_sort %2 ms (medians)")
             .arg(sort.measuredMedian(), 0, 'f', 3)
             .arg(sort.baselineMedian(), 0, 'f', 3));
    report.figure("sort_ratio_10k", sort.ratio(), kSortRatioTarget, 2);
}

void benchPaint(PanelBench &panel, int runs, Report &report)
{
    if (!report.check(panel.sizeViewport(800, 600), QStringLiteral("the viewport could not be made 800 x 600")))
        return;
    panel.selectShownRow(1);
    PlainDelegate plain(panel.letterFamily());
    // Blocks of paints, the page's painter and the plain one in turns.
    constexpr int kBlock = 25;
    Paired paint;
    for (int block = 0; block < runs * 3; ++block) {
        std::vector<double> own;
        std::vector<double> bare;
        panel.useDelegate(nullptr);
        for (int i = 0; i < kBlock; ++i)
            own.push_back(panel.paintViewport());
        panel.useDelegate(&plain);
        for (int i = 0; i < kBlock; ++i)
            bare.push_back(panel.paintViewport());
        paint.add(median(own), median(bare));
    }
    note(QStringLiteral("plain delegate: %1 ms per viewport").arg(paint.baselineMedian(), 0, 'f', 3));
    panel.useDelegate(nullptr);
    report.figure("paint_ms_viewport", paint.measuredMedian(), kPaintMsTarget, 3);
    report.figure("paint_ratio_viewport", paint.ratio(), kPaintRatioTarget, 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options options;
    if (!parseOptions(app.arguments(), options))
        return 2;
    // Images and "./calfieldprofile.xml" are read relative to the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("calendarui.debug=false"));
    CommonUtils::SetMessageResponder([](const MessageRequest &) { return int(QMessageBox::Ok); });
    if (!options.wants("sort") && !options.wants("paint") && !options.wants("files"))
        return EXIT_SUCCESS;

    Report report;
    PanelBench panel;
    if (!report.check(panel.build(), QStringLiteral("the list panel could not be built")))
        return report.exitCode();
    // Fonts, images, the busy box and the worker thread come up once.
    if (!report.check(seedStore(200) && panel.load() >= 0, QStringLiteral("warm-up load failed")))
        return report.exitCode();
    panel.paintViewport();
    if (!report.check(seedStore(10000) && panel.load() >= 0 && panel.rowCount() == 10000,
                      QStringLiteral("load of 10000 entries failed")))
        return report.exitCode();
    panel.setSearchText(QString());

    if (options.wants("sort"))
        benchSort(panel, options.runs, report);
    if (options.wants("paint"))
        benchPaint(panel, options.runs, report);
    if (options.wants("files"))
        report.check(runFileBench(options.runs, options.runs100k, report),
                     QStringLiteral("a calendar-file export or import gave other entries than its baseline"));
    return report.exitCode();
}
