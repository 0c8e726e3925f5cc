// The Debian package as a user gets it: extracted into a throw-away root, the
// packaged program finds its libraries, plug-in, texts and images relative to
// itself, shows the same page as the build tree, and the desktop files pass
// their validators.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The build passes these three in as macros. The two folders must be relative to the package root,
// because they are joined to the extraction folder with filePath().
const QString kDebFile = QStringLiteral(CALENDAR_DEB_FILE);
const QString kPluginDir = QStringLiteral(CALENDAR_PLUGIN_DIR);
const QString kDataDir = QStringLiteral(CALENDAR_DATA_DIR);
// Desktop entry and metainfo file share this id as their base name, and the metainfo has to point
// back to the desktop entry by it.
const QString kAppId = QStringLiteral("org.example.CalendarHost");

// finished stays false when a program did not start, ran too long or crashed. The exit code means
// something only when it is true, so callers check both.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and blocks meanwhile, for at most two minutes after it has started.
// Failures come back in the result and not as a test failure, so the caller can report them with
// describe().
Run runTool(const QString &program, const QStringList &args, const QString &workDir,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.start(program, args);
    Run run;
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        // Waits for the killed process, so that the QProcess is not destroyed while its program
        // still runs.
        process.waitForFinished();
        run.err = program + QStringLiteral(" did not finish");
        return run;
    }
    // A crash also ends the wait above, so the exit status is what separates it from a normal end.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString describe(const Run &run)
{
    return QStringLiteral("exit %1\n%2\n%3").arg(run.exitCode).arg(run.out, run.err);
}
} // namespace

// The package is unpacked once and the tests read the result. They do not depend on each other:
// each starts its own programs, and the screenshots go into the separate home folder.
class TestPackageDeb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void dependencies();
    void desktopEntry();
    void summary();
    void screenshot_data();
    void screenshot();
    void validators_data();
    void validators();

private:
    // The program's environment: nothing that points into the build tree or
    // helps the loader, a home of its own.
    QProcessEnvironment hostEnvironment() const;
    Run runHost(const QString &program, const QStringList &args) const;

    // Both folders and their contents are removed together with the test object. This one holds
    // the unpacked package; the next one is the home and working folder of the started programs
    // and takes their screenshots.
    QTemporaryDir m_root;
    QTemporaryDir m_home;
};

// If a check fails here, QtTest runs none of the test functions, so they can take the unpacked
// tree as given.
void TestPackageDeb::initTestCase()
{
    QVERIFY2(QFileInfo::exists(kDebFile), qPrintable(kDebFile + QStringLiteral(" was not built")));
    QVERIFY(m_root.isValid());
    QVERIFY(m_home.isValid());
    // With -x dpkg only unpacks the files: nothing is installed, no package scripts run and no
    // root rights are needed.
    const Run extract = runTool(QStringLiteral("dpkg"), {QStringLiteral("-x"), kDebFile, m_root.path()}, m_root.path());
    QVERIFY2(extract.finished && extract.exitCode == 0, qPrintable(describe(extract)));
}

QProcessEnvironment TestPackageDeb::hostEnvironment() const
{
    // Starts from the full system environment, so PATH and the like stay, and then takes out or
    // replaces only what could lead to other files or to a screen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    // The offscreen platform draws without a display server, which is why the display variables
    // can go.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    return env;
}

// The packaged program and the one from the build tree both go through here, so the screenshots
// compared later are made with the same home and platform.
Run TestPackageDeb::runHost(const QString &program, const QStringList &args) const
{
    // Started from elsewhere, so that nothing is found by chance in the
    // build tree the suite runs from.
    return runTool(program, args, m_home.path(), hostEnvironment());
}

void TestPackageDeb::layout_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("program") << QStringLiteral("usr/bin/calendar-host");
    QTest::newRow("plug-in") << kPluginDir + QStringLiteral("/libCalendarUIPlugin.so");
    // The two libraries lie one folder above the plug-in, so the path goes up from there and the
    // file system resolves it.
    QTest::newRow("host library") << kPluginDir + QStringLiteral("/../libcore.so");
    QTest::newRow("simulated phone") << kPluginDir + QStringLiteral("/../libsdk.so");
    QTest::newRow("texts") << kDataDir + QStringLiteral("/translations/calendar_th.qm");
    QTest::newRow("skin") << kDataDir + QStringLiteral("/skin/default/calendar.qss");
    QTest::newRow("page image") << kDataDir + QStringLiteral("/plugins/CalendarUIPlugin/excalmatory point.png");
    QTest::newRow("profile") << kDataDir + QStringLiteral("/calfieldprofile.xml");
    QTest::newRow("desktop entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId);
    QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId);
    QTest::newRow("scalable icon") << QStringLiteral("usr/share/icons/hicolor/scalable/apps/calendar-host.svg");
    QTest::newRow("manual page") << QStringLiteral("usr/share/man/man1/calendar-host.1.gz");
    QTest::newRow("copyright") << QStringLiteral("usr/share/doc/calendar-host/copyright");
    // Both %1 in the path are replaced by the same number: 16 gives hicolor/16x16/apps.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("icon %d", size)
            << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/calendar-host.png").arg(size);
}

void TestPackageDeb::layout()
{
    QFETCH(QString, path);
    const QFileInfo file(m_root.filePath(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    // Only the theme's PNG icons have their size checked; the page image lies outside hicolor and
    // the scalable icon is not a PNG.
    if (path.endsWith(QLatin1String(".png")) && path.contains(QLatin1String("hicolor"))) {
        // A theme icon must have the size its folder says.
        const QImage icon(file.filePath());
        // The second part from the end is the size folder: for .../hicolor/16x16/apps it is
        // "16x16". An icon that cannot be read has no width or height, gives "0x0" and fails here.
        const QString folder = file.dir().absolutePath().section(QLatin1Char('/'), -2, -2);
        QCOMPARE(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), folder);
    }
}

void TestPackageDeb::dependencies()
{
    // Computed from what the binaries link, not written by hand.
    const Run field =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), kDebFile, QStringLiteral("Depends")}, m_root.path());
    QVERIFY2(field.finished && field.exitCode == 0, qPrintable(describe(field)));
    // Looks for the name anywhere in the field, so version bounds and longer forms of a package
    // name pass too.
    for (const char *package : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6xml6", "libsqlite3-0", "libc6"})
        QVERIFY2(field.out.contains(QLatin1String(package)), qPrintable(package + (QStringLiteral(": ") + field.out)));
    // Qt's own dialog texts in the page's languages come with it where apt installs recommendations.
    const Run recommends = runTool(QStringLiteral("dpkg-deb"),
                                   {QStringLiteral("-f"), kDebFile, QStringLiteral("Recommends")}, m_root.path());
    QVERIFY2(recommends.out.contains(QLatin1String("qt6-translations-l10n")), qPrintable(describe(recommends)));
}

void TestPackageDeb::desktopEntry()
{
    // The menu entry starts a program the package has and shows an icon it has.
    QSettings entry(m_root.filePath(QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId)),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // Exec may carry arguments after the program, so only its first word is taken. It has to be a
    // bare name, since it is looked up in the package's usr/bin.
    const QString exec = entry.value(QStringLiteral("Exec")).toString().section(QLatin1Char(' '), 0, 0);
    QVERIFY2(QFileInfo(m_root.filePath(QStringLiteral("usr/bin/") + exec)).isExecutable(), qPrintable(exec));
    // The entry gives a theme name without folder or extension; both are added here to find the
    // scalable file.
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    QVERIFY2(
        QFileInfo::exists(m_root.filePath(QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(icon))),
        qPrintable(icon));

    QFile metainfo(m_root.filePath(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId)));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metainfo.readAll());
    // The element is searched as plain text, so another spacing or attribute order in the XML
    // would fail as well.
    QVERIFY2(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kAppId)),
             "the AppStream data names another desktop entry");
}

void TestPackageDeb::summary()
{
    // The in-memory store leaves no file behind, so the number of records does not depend on an
    // earlier run.
    const Run run = runHost(m_root.filePath(QStringLiteral("usr/bin/calendar-host")),
                            {QStringLiteral("--summary"), QStringLiteral("--store"), QStringLiteral(":memory:")});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(describe(run)));
    // With the multiline option ^ and $ match at each line, so the line may stand anywhere in the
    // output but must be exact: "records: 600" would not pass.
    QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("^records: 60$"), QRegularExpression::MultilineOption)),
             qPrintable(describe(run)));
}

void TestPackageDeb::screenshot_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("th") << QStringLiteral("th");
    // Arabic is written from right to left, so this row compares the page in the other reading
    // direction too.
    QTest::newRow("ar") << QStringLiteral("ar");
}

void TestPackageDeb::screenshot()
{
    QFETCH(QString, language);
    // The language is part of both file names, so one row cannot compare a picture left by the
    // other.
    const QString packaged = m_home.filePath(QStringLiteral("packaged-%1.png").arg(language));
    const QString staged = m_home.filePath(QStringLiteral("staged-%1.png").arg(language));
    // The option --screenshot has to stay last, because each run appends its own file name as the
    // option's value.
    const QStringList args{QStringLiteral("--store"), QStringLiteral(":memory:"), QStringLiteral("--lang"), language,
                           QStringLiteral("--screenshot")};

    const Run run = runHost(m_root.filePath(QStringLiteral("usr/bin/calendar-host")), args + QStringList{packaged});
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(describe(run)));
    // The page came from the package, and nothing it needs was missing.
    QVERIFY2(run.err.contains(QStringLiteral("loaded page plug-in CalendarUIPlugin from ") +
                              QDir(m_root.filePath(kPluginDir)).absolutePath()),
             qPrintable(run.err));
    // An exit code of 0 is not taken as proof that everything was found, so the error output is
    // searched for these messages as well.
    for (const char *missing : {"calendar page not available", "no language file", "no skin found", "not found"})
        QVERIFY2(!run.err.contains(QLatin1String(missing)), qPrintable(run.err));

    // Same texts, images and skin as the build tree's program shows.
    const Run reference =
        runHost(QCoreApplication::applicationDirPath() + QStringLiteral("/calendar-host"), args + QStringList{staged});
    QVERIFY2(reference.finished && reference.exitCode == 0, qPrintable(describe(reference)));
    const QImage got(packaged);
    const QImage want(staged);
    // Two unreadable pictures would compare as equal, so the first is checked on its own. If only
    // the second is unreadable, the size comparison fails.
    QVERIFY(!got.isNull());
    QCOMPARE(got.size(), want.size());
    // An exact comparison: a single differing pixel fails the test.
    QVERIFY2(got == want, "the packaged program shows another page than the build tree's");
}

void TestPackageDeb::validators_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");

    // The path is relative and works because validators() starts each tool in the package root.
    // The row for lintian passes the package file itself instead.
    QTest::newRow("desktop-file-validate")
        << QStringLiteral("desktop-file-validate")
        << QStringList{QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId)};
    // Warnings fail too: appstreamcli's default is strict.
    QTest::newRow("appstreamcli") << QStringLiteral("appstreamcli")
                                  << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId)};
    QTest::newRow("lintian") << QStringLiteral("lintian")
                             << QStringList{QStringLiteral("--fail-on"), QStringLiteral("error,warning"), kDebFile};
}

void TestPackageDeb::validators()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    const QString program = QStandardPaths::findExecutable(tool);
    // A missing tool skips the row and does not fail it, so the suite also runs on machines
    // without the validators.
    if (program.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed (scripts/install-deps.sh installs it)")));
    const Run run = runTool(program, args, m_root.path());
    QVERIFY2(run.finished && run.exitCode == 0, qPrintable(describe(run)));
}

// Creates only a QCoreApplication, which applicationDirPath() needs. The test itself shows no
// windows, and QImage loads pictures without a GUI application, so no display is required.
QTEST_GUILESS_MAIN(TestPackageDeb)
#include "tst_package_deb.moc"
