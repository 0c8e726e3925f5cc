// The scoped entry/exit lines: the exit line is written on every return, in
// the texts of the paired lines it replaces.

#include "CalendarLog.h"

#include <QTest>

namespace {
// Shared by all rows: collect() appends here, init() empties it and lines() compares it.
QStringList g_lines;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// The page's debug lines on, whatever the environment's rules say.
void pageDebugOn(QLoggingCategory *category)
{
    // The earlier filter runs first, because a later call to it could switch the debug lines off
    // again.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "calendarui") == 0)
        category->setEnabled(QtDebugMsg, true);
}

void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Cuts at the first ": " only, so "time: file: uiStep: entered." keeps "file: uiStep:
    // entered.". Messages of other categories are dropped, so they can't disturb the comparison.
    if (qstrcmp(context.category, "calendarui") == 0)
        g_lines << message.section(QStringLiteral(": "), 1); // without the time
}

int uiStep(bool early)
{
    CAL_LOG_SCOPE();
    if (early)
        return 1;
    return 0;
}

void serviceStep()
{
    CAL_LOG_SCOPE_CALLED();
}

int sdkStep(int failAt)
{
    CAL_LOG_SCOPE_SDK();
    if (failAt == 1) {
        // calLogScope is the object the macro declares in this function. Failed() changes the text
        // of the exit line, which is still written at the return.
        calLogScope.Failed();
        return 1;
    }
    if (failAt == 2)
        return 2; // an early return that is no failure
    return 0;
}
} // namespace

// QTest calls init() and cleanup() around each data row, so every row starts with an empty list
// and the test's own filter and handler.
class TestLogScope : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lines_data();
    void lines();
};

void TestLogScope::init()
{
    g_previousFilter = QLoggingCategory::installFilter(pageDebugOn);
    g_lines.clear();
    qInstallMessageHandler(collect);
}

void TestLogScope::cleanup()
{
    qInstallMessageHandler(nullptr);
    QLoggingCategory::installFilter(g_previousFilter);
}

void TestLogScope::lines_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("expected");
    // The expected prefix is this file's own __FILE__, so it holds however the build spells the
    // path.
    const QString file = QStringLiteral(__FILE__);
    QTest::newRow("ui, to the end") << 0 << QStringList{file + ": uiStep: entered.", file + ": uiStep: leaved."};
    QTest::newRow("ui, early return") << 1 << QStringList{file + ": uiStep: entered.", file + ": uiStep: leaved."};
    QTest::newRow("service") << 2 << QStringList{"serviceStep called", "serviceStep leaved"};
    QTest::newRow("sdk, to the end") << 3 << QStringList{file + ": sdkStep Enter", file + ": sdkStep Exit"};
    QTest::newRow("sdk, failure") << 4 << QStringList{file + ": sdkStep Enter", file + ": sdkStep failure exit"};
    QTest::newRow("sdk, early return") << 5 << QStringList{file + ": sdkStep Enter", file + ": sdkStep Exit"};
}

void TestLogScope::lines()
{
    QFETCH(int, step);
    QFETCH(QStringList, expected);
    switch (step) {
    case 0:
        QCOMPARE(uiStep(false), 0);
        break;
    case 1:
        QCOMPARE(uiStep(true), 1);
        break;
    case 2:
        serviceStep();
        break;
    default:
        // Steps 3, 4 and 5 become failAt 0, 1 and 2. Step 5 returns 2 without calling Failed(), so
        // a nonzero result alone must still give the plain "Exit".
        sdkStep(step - 3);
        break;
    }
    // The step has returned by now, so its exit line is in the list as well.
    QCOMPARE(g_lines, expected);
}

QTEST_MAIN(TestLogScope)
#include "tst_logscope.moc"
