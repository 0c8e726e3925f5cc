// The phone manager host: opens the simulated phone, loads the calendar page
// and shows it, or with --summary / --screenshot does one job and quits.

#include "Change.h"
#include "CommonUtils.h"
#include "HostLog.h"
#include "HostOptions.h"
#include "HostCalendarFiles.h"
#include "HostPaths.h"
#include "HostSummary.h"
#include "HostWindow.h"
#include "PageSettleWaiter.h"
#include "PhoneSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {
constexpr int kScreenshotWaitMs = 20000;

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// QCoreApplication leaves Qt's GUI options in place; --summary has no use for them.
QStringList withoutPlatformOption(QStringList args)
{
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-platform") || args[i] == QLatin1String("--platform")) {
            args.remove(i, qMin(2, int(args.size() - i)));
            --i;
        }
    }
    return args;
}

// The page reads its profile and images by relative paths: work in the data
// folder (beside the program in the build tree), wherever it was started from.
void enterDataDir()
{
    const QString dataDir = HostPaths::dataDir();
    if (!QDir::setCurrent(dataDir))
        qCWarning(lcHost).noquote() << "cannot change to the data directory" << dataDir;
    Change::SetTranslationsDir(dataDir + QStringLiteral("/translations"));
}

// The skin gives the page's buttons their look by object name.
void applySkin(QApplication *app)
{
    QFile qss(QStringLiteral("skin/default/calendar.qss"));
    if (!qss.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcHost).noquote() << "no skin found at" << QFileInfo(qss).absoluteFilePath();
        return;
    }
    app->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

bool saveScreenshot(QWidget *window, const QString &file, QTextStream &err)
{
    const QPixmap pixmap = window->grab();
    const QByteArray format = QFileInfo(file).suffix().isEmpty() ? QByteArray("png") : QByteArray();
    if (pixmap.isNull() || !pixmap.save(file, format.isEmpty() ? nullptr : format.constData())) {
        err << "error: cannot write the screenshot to " << file << Qt::endl;
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    const QString startDir = QDir::currentPath();
    const bool summary = argvAsksForSummary(argc, argv) || argvAsksForFileJob(argc, argv);
    // Neither the summary nor the help text needs a display.
    const bool headless = summary || argvAsksForHelp(argc, argv);
    const bool screenshot = argvAsksForScreenshot(argc, argv);
    if (!headless && !argvChoosesPlatform(argc, argv) && !haveDisplay()) {
        if (screenshot) {
            qputenv("QT_QPA_PLATFORM", "offscreen"); // a server has no display; the picture needs none
        } else {
            std::fprintf(stderr, "calendar-host: no display found. Start it in a desktop session, or use "
                                 "--screenshot FILE (or -platform offscreen) to run without one.\n");
            return 2;
        }
    }

    // The page's trace lines are for developers; QT_LOGGING_RULES still turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("calendarui.debug=false\ncalendarhost.debug=false"));

    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calendar-host"));
    // Lets the desktop match the window with the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.CalendarHost"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    HostOptions options;
    QString message;
    switch (parseHostOptions(withoutPlatformOption(QCoreApplication::arguments()), startDir, options, message)) {
    case HostParseResult::Help:
        out << message;
        return 0;
    case HostParseResult::Error:
        err << "calendar-host: " << message << Qt::endl << "Try --help." << Qt::endl;
        return 2;
    case HostParseResult::Ok:
        break;
    }

    enterDataDir();
    if (auto *guiApp = qobject_cast<QApplication *>(app.get()))
        applySkin(guiApp);

    PhoneSession phone;
    QString error;
    if (!phone.open(options.storePath, options.seedCount, error)) {
        err << "calendar-host: " << error << Qt::endl;
        if (!summary && options.screenshotFile.isEmpty())
            QMessageBox::critical(nullptr, QStringLiteral("calendar-host"), error);
        return options.exportFile.isEmpty() && options.importFile.isEmpty() ? 1 : 2;
    }

    if (!options.exportFile.isEmpty() || !options.importFile.isEmpty())
        return runCalendarFileJob(phone, options, out, err);
    if (summary)
        return printPhoneSummary(phone, out, err);

    HostWindow window(&phone);
    window.setLanguage(options.language);
    window.resize(1180, 760);
    window.show();
    window.startPage(options.pluginPath);
    // The page is up and listening: plug the phone in.
    phone.setConnected(true);

    int exitCode = 0;
    PageSettleWaiter waiter;
    if (!options.screenshotFile.isEmpty()) {
        // Nobody is there to answer a box; say what it asked and close it.
        CommonUtils::SetMessageResponder([&err](const MessageRequest &request) {
            err << "calendar-host: message box: " << request.title << ": " << request.text << Qt::endl;
            return 0;
        });
        QObject::connect(&waiter, &PageSettleWaiter::settled, &window, [&](bool inTime) {
            if (!inTime)
                err << "calendar-host: the page was still busy after " << kScreenshotWaitMs / 1000
                    << " s; taking the screenshot anyway" << Qt::endl;
            exitCode = saveScreenshot(&window, options.screenshotFile, err) ? 0 : 1;
            window.shutdown();
            QCoreApplication::exit(exitCode);
        });
        waiter.start(kScreenshotWaitMs);
    }

    const int loopResult = QCoreApplication::exec();
    window.shutdown();
    phone.close();
    return exitCode != 0 ? exitCode : loopResult;
}
