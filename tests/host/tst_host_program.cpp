// The calendar-host program as a user starts it: --summary over the phone's
// store, bad command lines, and --screenshot without a display.

#include "SimulatedPhone.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// What one run of the program left behind. The starting values already describe a failure: a Run
// that runHost returns early fails the NormalExit check, and its -1 matches none of the exit codes
// 0, 1 and 2 that the tests expect.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

QString programPath()
{
    // The program has to lie next to the test binary. The path is absolute, so the working
    // directory given to the child does not affect which program is started.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/calendar-host");
}

// Runs the program with its data and config directories under home.
Run runHost(const QStringList &args, const QString &home, const QString &workDir = QString(),
            const QStringList &unset = {})
{
    // Starts from the full environment, so that library and tool settings of the machine still
    // reach the child; insert then replaces the variables that would lead it to the user's own
    // files.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // Wayland sockets with a relative name are looked up in this directory, so pointing it at home
    // also hides a running compositor when WAYLAND_DISPLAY is unset.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // Removal comes after the inserts, so a name listed here is gone even if it was set above.
    for (const QString &name : unset)
        env.remove(name);
    QProcess process;
    process.setProcessEnvironment(env);
    // Relative arguments such as shot.png or mine/phone.db resolve against home by default and
    // vanish with the temporary directory.
    process.setWorkingDirectory(workDir.isEmpty() ? home : workDir);
    process.start(programPath(), args);
    Run run;
    // The limit is in milliseconds: a child gets two minutes to finish before it counts as hung.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        // kill only sends the signal; waiting lets the child end before the QProcess is destroyed.
        process.waitForFinished();
        // Placed in err because the tests print that text when a check fails.
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Reads one number from the summary: "records: 60" gives 60 for the name "records". A missing line
// gives -1, which the pattern itself cannot yield since it takes digits only. The name goes into
// the pattern unescaped, so it must hold no regex characters.
int summaryValue(const QString &out, const QString &name)
{
    const QRegularExpression line(QStringLiteral("^%1: (\\d+)$").arg(name), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(out);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Adds empty entries straight into a store, as if the user had made them.
void addEntries(const QString &store, int count)
{
    // A failing QCOMPARE returns from this helper only, not from the test that called it; the test
    // is marked as failed but goes on.
    QCOMPARE(SimPhone_Open(QFile::encodeName(store).constData()), 0);
    for (int i = 0; i < count; ++i) {
        int id = 0;
        QCOMPARE(SimPhone_CreateRecord(&id), 0);
    }
    // Closed here so that this process no longer holds the store when the next run opens it.
    SimPhone_Close();
}
} // namespace

class TestHostProgram : public QObject
{
    Q_OBJECT
private slots:
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing program is
    // reported once with its path.
    void initTestCase() { QVERIFY2(QFile::exists(programPath()), qPrintable(programPath())); }

    void summary_data();
    void summary();
    void storeIsKeptBetweenRuns();
    void badCommandLine_data();
    void badCommandLine();
    void screenshotWithoutPage();
    void withoutDisplay_data();
    void withoutDisplay();
};

void TestHostProgram::summary_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("storeFile"); // relative to home; empty: none expected
    QTest::addColumn<int>("records");

    QTest::newRow("store in the data directory")
        << QStringList{} << QStringLiteral("data/calendar-host/phone.sqlite") << 60;
    // Relative to where the program was started, although it changes its directory.
    QTest::newRow("--store relative path") << QStringList{QStringLiteral("--store"), QStringLiteral("mine/phone.db")}
                                           << QStringLiteral("mine/phone.db") << 60;
    // The empty storeFile makes summary() skip both file checks. This row also covers the joined
    // form of an option, with "=" instead of a separate argument.
    QTest::newRow("throw-away phone, smaller sample")
        << QStringList{QStringLiteral("--store"), QStringLiteral(":memory:"), QStringLiteral("--seed-count=7")}
        << QString() << 7;
}

void TestHostProgram::summary()
{
    QFETCH(QStringList, args);
    QFETCH(QString, storeFile);
    QFETCH(int, records);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const Run run = runHost(QStringList{QStringLiteral("--summary")} + args, home.path());
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QStringLiteral("phone: connected")), qPrintable(run.out));
    QCOMPARE(summaryValue(run.out, QStringLiteral("records")), records);
    QCOMPARE(summaryValue(run.out, QStringLiteral("capacity")), 2000);
    if (!storeFile.isEmpty()) {
        QVERIFY(QFile::exists(home.filePath(storeFile)));
        // The summary must show the absolute path: mine/phone.db is expected as home followed by
        // /mine/phone.db.
        QVERIFY(run.out.contains(home.filePath(storeFile)));
    }
}

void TestHostProgram::storeIsKeptBetweenRuns()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString store = home.filePath(QStringLiteral("data/calendar-host/phone.sqlite"));

    // The first run creates and fills the store, which addEntries needs; 60 seeded and 2 added
    // records make the 62 expected below.
    Run run = runHost({QStringLiteral("--summary")}, home.path());
    QCOMPARE(summaryValue(run.out, QStringLiteral("records")), 60);
    addEntries(store, 2);
    // A store that exists is not filled again.
    run = runHost({QStringLiteral("--summary")}, home.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(summaryValue(run.out, QStringLiteral("records")), 62);
}

// Exit code 2 stands for arguments the program rejects, 1 for well-formed arguments whose store
// cannot be opened.
void TestHostProgram::badCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown language") << QStringList{QStringLiteral("--summary"), QStringLiteral("--lang"),
                                                     QStringLiteral("xx")}
                                      << 2 << QStringLiteral("unknown language");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--summary"), QStringLiteral("--frobnicate")} << 2
                                    << QStringLiteral("frobnicate");
    QTest::newRow("seed count no number")
        << QStringList{QStringLiteral("--summary"), QStringLiteral("--seed-count"), QStringLiteral("many")} << 2
        << QStringLiteral("--seed-count");
    // Directories cannot be created under /proc, not even by root, so this row also holds in a
    // container.
    QTest::newRow("store that cannot be made")
        << QStringList{QStringLiteral("--summary"), QStringLiteral("--store"), QStringLiteral("/proc/none/phone.db")}
        << 1 << QStringLiteral("/proc/none");
    // The dot is the working directory, here home, so the path exists but is a directory.
    QTest::newRow("store is a directory")
        << QStringList{QStringLiteral("--summary"), QStringLiteral("--store"), QStringLiteral(".")} << 1
        << QStringLiteral("not a file");
}

void TestHostProgram::badCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const Run run = runHost(args, home.path());
    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestHostProgram::screenshotWithoutPage()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString missing = home.filePath(QStringLiteral("nowhere/libCalendarUIPlugin.so"));
    // No display at all: the program picks the offscreen platform itself.
    const Run run =
        runHost({QStringLiteral("--plugin"), missing, QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                 QStringLiteral("--lang"), QStringLiteral("ar")},
                home.path(), QString(),
                {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A page that cannot be loaded is reported on stderr but is not fatal: the exit code stays 0
    // and the picture is still written.
    QVERIFY2(run.err.contains(missing), qPrintable(run.err));
    const QImage shot(home.filePath(QStringLiteral("shot.png")));
    // A null image covers both a missing file and one that cannot be decoded.
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() >= 800 && shot.height() >= 500);
}

void TestHostProgram::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("onStdout");

    // The window cannot open: the program says how to run without one.
    QTest::newRow("window") << QStringList{} << 2 << false;
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << true;
}

void TestHostProgram::withoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(bool, onStdout);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const Run run =
        runHost(args, home.path(), QString(),
                {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, exitCode);
    // Help that was asked for belongs on stdout, the hint after a failed start on stderr; both
    // must name the option that works without a display.
    QVERIFY2((onStdout ? run.out : run.err).contains(QStringLiteral("--screenshot")), qPrintable(run.err));
}

// The test needs no GUI application of its own: windows exist only in the child, and QImage loads
// without one.
QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_host_program.moc"
