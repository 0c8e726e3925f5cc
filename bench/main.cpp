// calendar-bench: the calendar list's cost at 10,000 and 100,000 entries.
//
// Prints one "NAME: VALUE" line per figure on standard output (medians of
// several runs; each ratio from pairs measured side by side in this run) and
// remarks starting with "#" on standard error.
//
//   calendar-bench [--runs N] [--runs-100k N] [--only GROUP,...]
//   groups: memory, load, search, sort, paint, delete, files

#include "Baselines.h"
#include "BenchSupport.h"
#include "FileBench.h"
#include "PanelBench.h"

#include "CalendarListModel.h"

#include "CommonUtils.h"
#include "SimulatedPhone.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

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
            for (const QString &group : args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                options.only.insert(group.trimmed());
        } else {
            std::fprintf(
                stderr,
                "usage: calendar-bench [--runs N] [--runs-100k N] [--only memory,load,search,sort,paint,delete,files]\n");
            return false;
        }
    }
    return true;
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "calendar-bench: %s\n", what.toLocal8Bit().constData());
    std::exit(1);
}

// A user typing one word and taking it back, one search per keystroke.
QStringList keystrokes()
{
    const QString word = QStringLiteral("meeting");
    QStringList texts;
    for (int n = 1; n <= word.size(); ++n)
        texts.append(word.left(n));
    for (int n = word.size() - 1; n >= 1; --n)
        texts.append(word.left(n));
    return texts;
}

// Resident set held per entry after the first large load of the process.
void measureMemory(PanelBench &panel, int entries)
{
    if (!seedStore(entries))
        fail(QStringLiteral("seeding %1 entries failed").arg(entries));
    panel.setSearchText(QString());
    panel.clearList();
    trimHeap();
    const std::size_t before = residentBytes();
    if (panel.load() < 0 || panel.rowCount() != entries)
        fail(QStringLiteral("load of %1 entries failed").arg(entries));
    trimHeap();
    const std::size_t after = residentBytes();
    const double perEntry = after > before ? double(after - before) / entries : 0.0;
    printFigure("bytes_per_entry_100k", perEntry, 0);
}

// Full loads against the bare read, alternating; the store stays as it is.
Paired measureLoad(PanelBench &panel, int entries, int runs)
{
    if (!seedStore(entries))
        fail(QStringLiteral("seeding %1 entries failed").arg(entries));
    panel.setSearchText(QString());
    const QList<QByteArray> fields = panel.fieldNames();
    // Same calls on both sides, counted by the phone.
    SimPhone_ResetCallCounts();
    if (bareRead(fields) != entries)
        fail(QStringLiteral("bare read did not visit every entry"));
    const int bareCalls = SimPhone_CallCount("KOVA_CalSrv_RecordSet_GetValueByField");
    SimPhone_ResetCallCounts();
    if (panel.load() < 0)
        fail(QStringLiteral("load failed"));
    const int pageCalls = SimPhone_CallCount("KOVA_CalSrv_RecordSet_GetValueByField");
    if (bareCalls != pageCalls)
        note(QStringLiteral("value calls differ: bare %1, page %2").arg(bareCalls).arg(pageCalls));

    Paired load;
    std::vector<double> phase[6];
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        bareRead(fields);
        const double bare = msSince(timer);
        LoadPhases marks;
        const double page = panel.load(&marks);
        if (page < 0 || panel.rowCount() != entries)
            fail(QStringLiteral("load of %1 entries failed").arg(entries));
        load.add(page, bare);
        const double at[6] = {marks.readEnd,   marks.rowsBuilt, marks.rowsIn,
                              marks.announced, marks.runEnded,  marks.painted};
        for (int i = 0; i < 6; ++i)
            phase[i].push_back(i == 0 ? at[0] : at[i] - at[i - 1]);
    }
    note(QStringLiteral("load of %1: worker read %2 ms, rows built %3, proxy insert %4, sort+search+announce %5, "
                        "run end %6, paint %7 (bare read %8)")
             .arg(entries)
             .arg(median(phase[0]), 0, 'f', 1)
             .arg(median(phase[1]), 0, 'f', 1)
             .arg(median(phase[2]), 0, 'f', 1)
             .arg(median(phase[3]), 0, 'f', 1)
             .arg(median(phase[4]), 0, 'f', 1)
             .arg(median(phase[5]), 0, 'f', 1)
             .arg(load.baselineMedian(), 0, 'f', 1));
    return load;
}

// Keystroke searches over the loaded list; with a stock proxy beside it
// when asked for. Returns the page's keystrokes (and the stock ones).
Paired measureSearch(PanelBench &panel, int rounds, bool withStock, CalendarListModel *model)
{
    const QStringList texts = keystrokes();
    Paired search;
    int mismatches = 0;
    for (int round = 0; round < rounds; ++round) {
        panel.setSearchText(QString());
        std::vector<double> page;
        std::vector<int> pageCounts;
        for (const QString &text : texts) {
            int shown = 0;
            page.push_back(panel.keystroke(text, &shown));
            pageCounts.push_back(shown);
        }
        panel.setSearchText(QString());
        if (!withStock) {
            for (double ms : page)
                search.add(ms, 0.0);
            continue;
        }
        // Only alive while it is measured: it would follow every change of the model.
        StockSearch stock(model);
        stock.keystroke(QString());
        for (int i = 0; i < texts.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            const int shown = stock.keystroke(texts.at(i));
            search.add(page[i], msSince(timer));
            if (shown != pageCounts[i])
                ++mismatches;
        }
    }
    if (mismatches)
        note(QStringLiteral("stock proxy showed other row counts in %1 keystrokes").arg(mismatches));
    return search;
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

    PanelBench panel;
    if (!panel.build())
        fail(QStringLiteral("the list panel could not be built"));
    // Fonts, images, the busy box and the worker thread come up once.
    if (!seedStore(200) || panel.load() < 0)
        fail(QStringLiteral("warm-up load failed"));
    panel.paintViewport();
    CalendarListModel *model = CalendarListModel::GetInstance();

    double search10k = 0.0;
    double search100k = 0.0;
    double load10k = 0.0;
    double load100k = 0.0;

    if (options.wants("memory"))
        measureMemory(panel, 100000);

    if (options.wants("load")) {
        const Paired l100 = measureLoad(panel, 100000, options.runs100k);
        load100k = l100.measuredMedian();
        printFigure("load_ratio_100k", l100.ratio(), 2);
        printFigure("load_ms_100k", load100k, 1);
        printFigure("load_bare_ms_100k", l100.baselineMedian(), 1);
    }
    if (options.wants("search")) {
        if (panel.rowCount() != 100000) {
            if (!seedStore(100000) || panel.load() < 0)
                fail(QStringLiteral("load of 100000 entries failed"));
        }
        const Paired s100 = measureSearch(panel, options.runs100k, false, model);
        search100k = s100.measuredMedian();
        printFigure("search_ms_100k", search100k, 3);
    }

    if (options.wants("load")) {
        const Paired l10 = measureLoad(panel, 10000, options.runs);
        load10k = l10.measuredMedian();
        printFigure("load_ratio_10k", l10.ratio(), 2);
        printFigure("load_ms_10k", load10k, 1);
        printFigure("load_bare_ms_10k", l10.baselineMedian(), 1);
        // Qt's own classes taking the same rows in, sorted and shown.
        std::vector<double> qtRows;
        for (int run = 0; run < options.runs; ++run) {
            QtFloor floor;
            qtRows.push_back(floor.load(panel.model()));
        }
        printFigure("load_qt_rows_ms_10k", median(qtRows), 1);
    }
    if (panel.rowCount() != 10000) {
        if (!seedStore(10000) || panel.load() < 0)
            fail(QStringLiteral("load of 10000 entries failed"));
    }
    panel.setSearchText(QString());

    if (options.wants("search")) {
        const Paired s10 = measureSearch(panel, options.runs, true, model);
        search10k = s10.measuredMedian();
        printFigure("search_ms_10k", search10k, 3);
        printFigure("search_ratio_10k", s10.ratio(), 2);
        printFigure("search_stock_ms_10k", s10.baselineMedian(), 3);
        if (search10k > 0.0 && search100k > 0.0)
            printFigure("search_growth_100k_vs_10k", search100k / search10k, 2);
        panel.setSearchText(QString());
    }

    if (options.wants("sort")) {
        Paired sort;
        for (int run = 0; run < options.runs * 3; ++run) {
            std::vector<QString> keys;
            const double page = panel.resort(&keys);
            if (!panel.shownInOrder() || int(keys.size()) != panel.shownCount())
                fail(QStringLiteral("re-sort left the rows out of order"));
            sort.add(page, stableSortMs(keys));
        }
        printFigure("sort_ratio_10k", sort.ratio(), 2);
        printFigure("sort_ms_10k", sort.measuredMedian(), 3);
        printFigure("sort_bare_ms_10k", sort.baselineMedian(), 3);
    }

    if (options.wants("paint")) {
        if (!panel.sizeViewport(800, 600))
            fail(QStringLiteral("the viewport could not be made 800 x 600"));
        panel.selectShownRow(1);
        PlainDelegate plain(panel.letterFamily());
        Paired paint;
        constexpr int kBlock = 25;
        for (int block = 0; block < options.runs * 3; ++block) {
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
        panel.useDelegate(nullptr);
        printFigure("paint_ms_viewport", paint.measuredMedian(), 3);
        printFigure("paint_ratio_viewport", paint.ratio(), 2);
        printFigure("paint_plain_ms_viewport", paint.baselineMedian(), 3);
    }

    if (options.wants("delete")) {
        Paired del2k;   // page against the bare loop
        Paired scaling; // 4,000 against 2,000
        std::vector<double> qtFloor;
        for (int run = 0; run < options.runs; ++run) {
            std::vector<int> ids;
            if (!seedStore(10000) || panel.load() < 0)
                fail(QStringLiteral("load of 10000 entries failed"));
            // Qt's own classes over the same 10,000 rows, deleting the same 2,000.
            QtFloor floor;
            floor.load(panel.model());
            const double page2k = panel.deleteFirstShown(2000, &ids);
            qtFloor.push_back(floor.removeEach(ids));
            if (page2k < 0 || SimPhone_RecordCount() != 8000)
                fail(QStringLiteral("deleting 2000 of 10000 failed"));

            if (!seedStore(10000))
                fail(QStringLiteral("seeding 10000 entries failed"));
            QElapsedTimer timer;
            timer.start();
            const int refused = bareDelete(ids);
            const double bare = msSince(timer);
            if (refused != 0 || SimPhone_RecordCount() != 8000)
                fail(QStringLiteral("bare deletion did not delete the same 2000 entries"));

            if (!seedStore(10000) || panel.load() < 0)
                fail(QStringLiteral("load of 10000 entries failed"));
            const double page4k = panel.deleteFirstShown(4000, nullptr);
            if (page4k < 0 || SimPhone_RecordCount() != 6000)
                fail(QStringLiteral("deleting 4000 of 10000 failed"));

            del2k.add(page2k, bare);
            scaling.add(page4k, page2k);
        }
        printFigure("delete_ratio_2k_of_10k", del2k.ratio(), 2);
        printFigure("delete_scaling_4k_vs_2k", scaling.ratio(), 2);
        printFigure("delete_ms_2k_of_10k", del2k.measuredMedian(), 1);
        printFigure("delete_bare_ms_2k_of_10k", del2k.baselineMedian(), 1);
        printFigure("delete_ms_4k_of_10k", scaling.measuredMedian(), 1);
        printFigure("delete_qt_floor_ms_2k_of_10k", median(qtFloor), 1);
    }

    if (options.wants("files") && !runFileBench(options.runs, options.runs100k))
        fail(QStringLiteral("a calendar-file export or import gave other entries than its baseline"));

    if (load10k > 0.0 && load100k > 0.0)
        printFigure("load_growth_100k_vs_10k", load100k / load10k, 2);
    return 0;
}
