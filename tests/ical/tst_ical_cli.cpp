// calendar-host --export / --import as a script runs them: the exit codes, what
// is printed, and that a failed or cancelled export leaves no half-written file.

#include "CalendarExportFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result of one run of the program. The exit code stays -1 when the process did not start, ran
// out of time or crashed, which no test expects, so such a run fails the comparison of codes.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the calendar-host that lies beside the test program and waits up to two minutes for it.
// Home, data and runtime folders all point into the test's own folder, so a run neither reads nor
// changes the files of the user who runs the tests.
Run runHost(const QStringList &args, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/calendar-host"), args);
    Run run;
    // A process that hangs is killed and then waited for, so that it has ended before the QProcess
    // object is destroyed. Its output is dropped.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() means something only after a normal exit; a crash is turned into -1 here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A failed QVERIFY returns from this helper only. The failure is recorded, but the calling test
// continues. The data is flushed and the file closed when f goes out of scope, before the caller
// starts a process that reads it.
void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Apart from unfinishedExportLeavesTheTarget, which uses the export class directly, the tests
// start a new process for each step. What one step leaves for the next is carried only by the
// store file and the calendar files in the temporary folder.
class TestIcalCli : public QObject
{
    Q_OBJECT
private slots:
    // The codes checked here are 0 for success, 1 when entries of an import were skipped, and 2
    // when the command could not be carried out. The folder is known only once the test runs,
    // hence the placeholder %D in arguments and expected text.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args"); // %D: the test's folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed"); // on standard output, or standard error for code 2
        QTest::newRow("export") << QStringList{"--export", "%D/out.ics"} << 0 << "30 entries written to %D/out.ics";
        // The name ends in .txt, so the format has to come from the option.
        QTest::newRow("export vcs by format") << QStringList{"--export", "%D/out.txt", "--format", "vcs"} << 0
                                              << "30 entries written to %D/out.txt";
        QTest::newRow("export to a missing folder")
            << QStringList{"--export", "%D/missing/out.ics"} << 2 << "%D/missing/out.ics cannot be written: ";
        // same.ics was exported from this very store, so each of its 30 entries is already there.
        QTest::newRow("import, all duplicates") << QStringList{"--import", "%D/same.ics"} << 1 << "Added: 0\nSkipped: 30\n";
        QTest::newRow("import, new entries") << QStringList{"--import", "%D/new.ics", "--account", "Work"} << 0
                                             << "Added: 1\nSkipped: 0\n";
        QTest::newRow("import, not a calendar")
            << QStringList{"--import", "%D/text.ics"} << 2
            << "%D/text.ics, line 1: this is not a calendar file (BEGIN:VCALENDAR expected).";
        QTest::newRow("import, missing file") << QStringList{"--import", "%D/none.ics"} << 2 << "%D/none.ics cannot be read: ";
        // The account is checked before anything is added: new.ics is a good file, yet the store
        // must still hold 30 entries afterwards.
        QTest::newRow("import, unknown account") << QStringList{"--import", "%D/new.ics", "--account", "Nobody"} << 2
                                                 << "the phone has no account \"Nobody\"";
        QTest::newRow("format without export") << QStringList{"--import", "%D/new.ics", "--format", "vcs"} << 2
                                               << "--format goes with --export";
    }

    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QTemporaryDir dir;
        // Only the first run seeds this store. The later ones open it as it was left, so the
        // summary at the end shows what the tested command did to it.
        const QString store = dir.filePath(QStringLiteral("phone.sqlite"));
        // A phone of 30 entries, its own calendar beside it, one new entry and a text file.
        QCOMPARE(runHost({"--store", store, "--seed-count", "30", "--export", dir.filePath("same.ics")}, dir.path())
                     .exitCode,
                 0);
        write(dir.filePath("new.ics"), "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:New\r\n"
                                       "DTSTART:20250615T080000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        write(dir.filePath("text.ics"), "just text\r\n");
        // The loop variable is a reference, so the placeholders are replaced in the list itself.
        for (QString &a : args)
            a.replace(QStringLiteral("%D"), dir.path());
        printed.replace(QStringLiteral("%D"), dir.path());

        const Run run = runHost(QStringList{"--store", store} + args, dir.path());
        QCOMPARE(run.exitCode, exitCode);
        // A command that fails with 2 explains itself on standard error, the others report on
        // standard output. When the text is missing, both streams are printed.
        QVERIFY2((exitCode == 2 ? run.err : run.out).contains(printed), qPrintable(run.out + run.err));
        // Whatever went wrong, the phone holds its 30 entries and what was added.
        const Run summary = runHost({"--store", store, "--summary"}, dir.path());
        // 31 is expected only where new.ics was imported with success. The rows with an unknown
        // account or a misplaced --format name the same file but end with 2, so they count 30.
        QVERIFY2(summary.out.contains(QStringLiteral("records: %1").arg(args.contains(dir.filePath(QStringLiteral("new.ics"))) &&
                                                                                exitCode == 0
                                                                            ? 31
                                                                            : 30)),
                 qPrintable(summary.out));
    }

    // A file larger than the room left on the phone: what fits is added, the
    // rest is reported as not added because the calendar is full, and the
    // phone is asked only once more after it filled up.
    void importIntoAFullCalendar()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("phone.sqlite"));
        // The seeding leaves room for five more entries, as the final count of 2000 shows. Eight
        // are offered, so five are added and three are not.
        QCOMPARE(runHost({"--store", store, "--seed-count", "1995", "--summary"}, dir.path()).exitCode, 0);
        QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        for (int i = 0; i < 8; ++i) {
            // Each entry has its own title, so none is skipped as a duplicate of another.
            file += "BEGIN:VEVENT\r\nSUMMARY:Extra " + QByteArray::number(i) +
                    "\r\nDTSTART:20250615T080000Z\r\nEND:VEVENT\r\n";
        }
        write(dir.filePath("extra.ics"), file + "END:VCALENDAR\r\n");

        const Run run = runHost({"--store", store, "--import", dir.filePath("extra.ics")}, dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("Added: 5\nSkipped: 3\n")), qPrintable(run.out));
        // The search is case-sensitive, so it finds the reason given for each of the three entries
        // but not the closing sentence, which begins with a capital letter.
        QCOMPARE(run.out.count(QStringLiteral("the phone's calendar is full")), 3);
        QVERIFY2(run.out.contains(QStringLiteral("The phone's calendar is full: 3 entries were not added.")),
                 qPrintable(run.out));
        // The add of the sixth entry is the one that fails. The seventh and eighth are never sent,
        // so the error is logged a single time.
        QCOMPARE(run.err.count(QStringLiteral("returned 20")), 1);
        QVERIFY(runHost({"--store", store, "--summary"}, dir.path()).out.contains(QStringLiteral("records: 2000")));
    }

    // An export can end without a commit in two ways, by cancel() or by destroying the object.
    // Both must leave the earlier content of the target untouched and no second file beside it.
    void unfinishedExportLeavesTheTarget()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("calendar.ics"));
        write(path, "what was there before");
        CalendarRecord record;
        CalendarRecordDetail start;
        start.name = QStringLiteral("starttime");
        start.values = {QStringLiteral("20250615T080000Z")};
        record.details << start;
        {
            // The inner scope runs the destructor before the target is read back, so its clean-up
            // is part of what is tested.
            CCalendarExportFile file(path, CCalendarExportFile::Ics);
            QString error;
            QVERIFY(file.open(error));
            file.add(record);
            file.cancel();
        }
        {
            CCalendarExportFile file(path, CCalendarExportFile::Vcs);
            QString error;
            QVERIFY(file.open(error));
            file.add(record); // dropped with the object, never committed
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("what was there before"));
        // The target must be the only file listed, so a temporary file left in the folder would
        // show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("calendar.ics")});
    }
};

// No window is needed, but a QCoreApplication is: runHost asks it for the folder of the program.
QTEST_GUILESS_MAIN(TestIcalCli)
#include "tst_ical_cli.moc"
