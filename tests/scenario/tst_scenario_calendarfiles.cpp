// Calendar files through the page as a user has it: Export writes what the
// phone holds, Import asks for the account, adds with progress, shows a
// report to read and copy, reloads the list; Cancel keeps what was added.

#include "ScenarioHost.h"

#include "CalendarFileActions.h"
#include "SimulatedPhone.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

QByteArray calendarOf(const QStringList &events)
{
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + events.join(QString()) + "END:VCALENDAR\r\n")
        .toUtf8();
}

QString vevent(const QString &title, const QString &start, const QString &extra = QString())
{
    return QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%2\r\n%3END:VEVENT\r\n")
        .arg(title, start, extra);
}

// The report that ends an import, once it is up; nullptr when none came in time.
QDialog *waitForReport(const ScenarioHost &host, int timeoutMs = 5000)
{
    QDialog *report = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return (report = host.find<QDialog>(QStringLiteral("CalendarUIPlugin_ImportReport"))) != nullptr; },
        timeoutMs);
    return shown ? report : nullptr;
}

QPlainTextEdit *reportText(const QDialog *report)
{
    return report->findChild<QPlainTextEdit *>(QStringLiteral("CalendarUIPlugin_ImportReportText"));
}

// A calendar file with one entry in dir; empty when it could not be written.
QString oneEntryFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("one.ics"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(calendarOf({vevent(QStringLiteral("Dentist"), QStringLiteral("20250615T080000Z"))}));
    return path;
}

// Runs act on the import's account question once it is up (it opens inside
// the click; it is looked for from the event loop it runs). act returns
// whether it answered. The watch ends then; delete it to end it sooner.
QTimer *onAccountQuestion(const std::function<bool(QInputDialog *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act]() {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QLatin1String("CalendarUIPlugin_ImportAccount") && act(dialog)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}

// Answers the account question as a user would: picks the row with the keys, then Enter.
void answerAccountQuestion(int downPresses)
{
    onAccountQuestion([downPresses](QInputDialog *dialog) {
        auto *combo = dialog->findChild<QComboBox *>();
        if (!combo)
            return false;
        for (int i = 0; i < downPresses; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        return true;
    });
}

// Presses Import, picks the account downPresses rows down, and waits for
// the report that ends the import; nullptr when it did not come up.
QDialog *importAndWaitForReport(ScenarioHost &host, int downPresses)
{
    answerAccountQuestion(downPresses);
    if (!host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")))
        return nullptr;
    return waitForReport(host);
}

} // namespace

class TestScenarioCalendarFiles : public QObject
{
    Q_OBJECT
private slots:
    void exportThenImport();
    void cancelledImportKeepsWhatWasAdded();
    void stopWhileTheFileIsRead_data();
    void stopWhileTheFileIsRead();
    void importIntoAFullCalendar();
    void unusableFileAsksNothing_data();
    void unusableFileAsksNothing();
    void textsReadFromTheLanguagesSide_data();
    void textsReadFromTheLanguagesSide();
    void dialogButtonsInTheLanguage_data();
    void dialogButtonsInTheLanguage();
};

void TestScenarioCalendarFiles::exportThenImport()
{
    ScenarioHost host;
    QVERIFY(host.start(20));
    QTemporaryDir dir;
    QString chosen;
    CCalendarFileActions::SetFileChooser([&chosen](bool, QString *) { return chosen; });

    // Export: nothing ticked, so every entry.
    chosen = dir.filePath(QStringLiteral("phone.ics"));
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarExport")));
    QVERIFY(host.settle());
    auto *window = qobject_cast<QMainWindow *>(host.window());
    QVERIFY(window);
    QTRY_COMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("20 entries written to %1").arg(QDir::toNativeSeparators(chosen)));
    QFile exported(chosen);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readAll().count("BEGIN:VEVENT"), 20);
    QVERIFY(!QFile::exists(chosen + QStringLiteral(".tmp"))); // no temporary left beside it

    // One entry ticked: that one alone, and the line says so in the singular.
    QVERIFY(host.clickRow(host.shownTitles().at(4)));
    chosen = dir.filePath(QStringLiteral("one.ics"));
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarExport")));
    QVERIFY(host.settle());
    QTRY_COMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("1 entry written to %1").arg(QDir::toNativeSeparators(chosen)));
    QFile one(chosen);
    QVERIFY(one.open(QIODevice::ReadOnly));
    QCOMPARE(one.readAll().count("BEGIN:VEVENT"), 1);

    // Import a file with one entry already on the phone, one new, one with more reminders than Work keeps.
    const StoredRecord first = ScenarioHost::store().first();
    QString reminders;
    for (int i = 1; i <= 6; ++i)
        reminders += QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT%1M\r\nEND:VALARM\r\n")
                         .arg(i * 5);
    chosen = dir.filePath(QStringLiteral("other.ics"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendarOf({QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:%1\r\nDTSTART:%2\r\nDTEND:%3\r\nEND:VEVENT\r\n")
                               .arg(first.value("title"), first.value("starttime"), first.value("endtime")),
                           vevent(QStringLiteral("Dentist"), QStringLiteral("20250615T080000Z")),
                           vevent(QStringLiteral("Review"), QStringLiteral("20250616T080000Z"), reminders)}));
    file.close();
    // The phone's accounts: Phone, user@example.com;Exchange, Work; two down picks Work.
    QDialog *report = importAndWaitForReport(host, 2);
    QVERIFY(report);
    QPlainTextEdit *text = reportText(report);
    QVERIFY(text);
    const QString expected = QStringLiteral("Added: 2\nAdded approximately: 1\n"
                                            "  Review (2025-06-16 10:00): 6 reminders, the phone keeps 5\n"
                                            "Skipped: 1\n  %1 (%2): already on the phone\n")
                                 .arg(first.value("title"), [&]() {
                                     const QDateTime t = QDateTime::fromString(first.value("starttime"),
                                                                               QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
                                     QDateTime utc(t.date(), t.time(), Qt::UTC);
                                     return utc.toLocalTime().toString(first.value("allday") == QLatin1String("1")
                                                                           ? QStringLiteral("yyyy-MM-dd")
                                                                           : QStringLiteral("yyyy-MM-dd HH:mm"));
                                 }());
    QCOMPARE(text->toPlainText(), expected);
    host.click(report->findChild<QPushButton *>(QStringLiteral("CalendarUIPlugin_ImportReportCopy")));
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(host.settle());

    // The list shows what the phone holds now; the new entries went to Work.
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, ScenarioHost::storedTitles());
    QCOMPARE(ScenarioHost::store().size(), 22);
    int inWork = 0;
    for (const StoredRecord &r : ScenarioHost::store()) {
        if (r.value("title") == QLatin1String("Review") || r.value("title") == QLatin1String("Dentist")) {
            QCOMPARE(r.value("x_account"), QStringLiteral("Work"));
            ++inWork;
        }
    }
    QCOMPARE(inWork, 2);
    CCalendarFileActions::SetFileChooser({});
}

void TestScenarioCalendarFiles::cancelledImportKeepsWhatWasAdded()
{
    ScenarioHost host;
    QVERIFY(host.start(5));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.ics"));
    QStringList events;
    for (int i = 0; i < 400; ++i)
        events << vevent(QStringLiteral("Entry %1").arg(i),
                         QStringLiteral("20250701T%10000Z").arg(i % 24, 2, 10, QLatin1Char('0')));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendarOf(events));
    file.close();
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    SimPhone_SetLatencyMicros(2000); // slow enough to press Cancel in the middle
    answerAccountQuestion(0);
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")));
    // Some entries are on the phone, not all: then Cancel.
    QTRY_VERIFY(SimPhone_RecordCount() > 5);
    QVERIFY(host.cancelProgress());
    QDialog *report = waitForReport(host, 30000);
    QVERIFY(report);
    SimPhone_SetLatencyMicros(0);
    const QString text = reportText(report)->toPlainText();
    const int added = ScenarioHost::store().size() - 5;
    QVERIFY2(added > 0 && added < 400, qPrintable(text));
    QVERIFY2(text.startsWith(QStringLiteral("Added: %1\n").arg(added)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Skipped: %1\n").arg(400 - added)), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("Cancelled: %1 entries were added, %2 were not.\n").arg(added).arg(400 - added)),
             qPrintable(text));
    QTest::keyClick(report, Qt::Key_Escape);
    QVERIFY(host.settle());
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, ScenarioHost::storedTitles());
    CCalendarFileActions::SetFileChooser({});
}

// The file is read beside the window: while it waits for more of the file
// the window answers, and Cancel or pulling the phone out ends the import
// with nothing added. A named pipe holds the reading at a known point.
void TestScenarioCalendarFiles::stopWhileTheFileIsRead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("phone pulled out") << QStringLiteral("pullout");
}

void TestScenarioCalendarFiles::stopWhileTheFileIsRead()
{
    QFETCH(QString, how);
    ScenarioHost host;
    QVERIFY(host.start(5));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.ics"));
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    answerAccountQuestion(0);
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")));
    // Opens once the reading has opened its end (a page that never reads fails here, not hangs).
    int pipe = -1;
    // Closed before the page goes also when a check fails: the reading then sees the end.
    const auto closePipe = qScopeGuard([&pipe] {
        if (pipe >= 0)
            ::close(pipe);
    });
    QTRY_VERIFY(pipe >= 0 || (pipe = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK)) >= 0);
    QVERIFY(::fcntl(pipe, F_SETFL, ::fcntl(pipe, F_GETFL) & ~O_NONBLOCK) == 0);
    auto send = [pipe](const QByteArray &bytes) { return ::write(pipe, bytes.constData(), size_t(bytes.size())) == bytes.size(); };
    QByteArray head = calendarOf({vevent(QStringLiteral("One"), QStringLiteral("20250701T080000Z")),
                                  vevent(QStringLiteral("Two"), QStringLiteral("20250702T080000Z"))});
    head.chop(int(qstrlen("END:VCALENDAR\r\n")));
    QVERIFY(send(head));

    auto *label = host.find<QLabel>(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
    QVERIFY(label);
    QTRY_COMPARE(label->text(), QStringLiteral("Reading pipe.ics..."));
    QVERIFY(how == QLatin1String("cancel") ? host.cancelProgress() : host.menu(QStringLiteral("HostActionPullOut")));
    // However much of the file the reading gets to, nothing of it is added.
    QVERIFY(send(vevent(QStringLiteral("Three"), QStringLiteral("20250703T080000Z")).toUtf8() +
                 vevent(QStringLiteral("Four"), QStringLiteral("20250704T080000Z")).toUtf8() + "END:VCALENDAR\r\n"));
    ::close(std::exchange(pipe, -1));
    auto *window = qobject_cast<QMainWindow *>(host.window());
    QVERIFY(window);
    if (how == QLatin1String("cancel")) {
        QTRY_COMPARE(window->statusBar()->currentMessage(),
                     QStringLiteral("Import cancelled; nothing was added from %1.").arg(QDir::toNativeSeparators(path)));
        QVERIFY(host.widget(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport"))->isEnabled());
    } else {
        QTRY_VERIFY(!host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"))->isVisible());
        QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    }
    QVERIFY(host.settle());
    QVERIFY(!host.find<QDialog>(QStringLiteral("CalendarUIPlugin_ImportReport")));
    QCOMPARE(ScenarioHost::store().size(), 5);
    CCalendarFileActions::SetFileChooser({});
}

// Room for two more: those are added, the rest is listed as not added
// because the calendar is full, and the phone is not asked again.
void TestScenarioCalendarFiles::importIntoAFullCalendar()
{
    ScenarioHost host;
    QVERIFY(host.start(5));
    SimPhone_SetCapacity(7, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("four.ics"));
    QStringList events;
    for (int i = 0; i < 4; ++i)
        events << vevent(QStringLiteral("Extra %1").arg(i), QStringLiteral("20250701T0") + QString::number(i) + QStringLiteral("0000Z"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(calendarOf(events));
    file.close();
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    SimPhone_ResetCallCounts();
    QDialog *report = importAndWaitForReport(host, 0);
    QVERIFY(report);
    const QString text = reportText(report)->toPlainText();
    const auto shownAt = [](int hour) {
        return QDateTime(QDate(2025, 7, 1), QTime(hour, 0), Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    QCOMPARE(text, QStringLiteral("Added: 2\nSkipped: 2\n"
                                  "  Extra 2 (%1): the phone's calendar is full\n"
                                  "  Extra 3 (%2): the phone's calendar is full\n"
                                  "The phone's calendar is full: 2 entries were not added. Delete entries on the "
                                  "phone to make room, then import the file again.\n")
                       .arg(shownAt(2), shownAt(3)));
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_Record_AddNew"), 3);
    QTest::keyClick(report, Qt::Key_Escape);
    QVERIFY(host.settle());
    QCOMPARE(ScenarioHost::store().size(), 7);
    QStringList shown = host.shownTitles();
    shown.sort();
    QCOMPARE(shown, ScenarioHost::storedTitles());
    CCalendarFileActions::SetFileChooser({});
}

void TestScenarioCalendarFiles::unusableFileAsksNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // "<folder>", "<gone>", or what the file holds
    QTest::addColumn<QString>("said");       // %1: the path
    QTest::newRow("not a calendar") << QByteArray("\n\nName;Phone\nAnna;+49 30 1234\n")
                                    << QStringLiteral(
                                           "%1, line 3: this is not a calendar file (BEGIN:VCALENDAR expected).");
    QTest::newRow("empty") << QByteArray(" \r\n") << QStringLiteral("%1: the file is empty.");
    QTest::newRow("a folder") << QByteArray("<folder>") << QStringLiteral("%1 cannot be read: ");
    QTest::newRow("gone") << QByteArray("<gone>") << QStringLiteral("%1 cannot be read: ");
}

void TestScenarioCalendarFiles::unusableFileAsksNothing()
{
    // A file that cannot be imported at all is said at once: no question
    // about the account first, nothing written.
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    ScenarioHost host;
    QVERIFY(host.start(5));
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("chosen.ics"));
    if (content == "<folder>") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("chosen.ics")));
    } else if (content != "<gone>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    bool asked = false;
    const QPointer<QTimer> watch = onAccountQuestion([&asked](QInputDialog *dialog) {
        asked = true;
        dialog->reject();
        return true;
    });
    // Not left to catch the questions of the tests that follow.
    const auto endWatch = qScopeGuard([watch] { delete watch.data(); });
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")));
    QVERIFY(host.settle());
    CCalendarFileActions::SetFileChooser({});
    QVERIFY(!asked);
    QCOMPARE(host.prompts().size(), 1);
    QVERIFY2(host.prompts().first().text.startsWith(said.arg(QDir::toNativeSeparators(path))),
             qPrintable(host.prompts().first().text));
    QCOMPARE(ScenarioHost::store().size(), 5);
    QVERIFY(host.widget(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport"))->isEnabled());
}

void TestScenarioCalendarFiles::textsReadFromTheLanguagesSide_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("fromTheRight");
    QTest::addColumn<QString>("lookIn"); // the file dialog's own label
    QTest::newRow("en") << QStringLiteral("en") << false << QStringLiteral("Look in:");
    QTest::newRow("ar") << QStringLiteral("ar") << true << QStringLiteral("اعثر في:");
}

void TestScenarioCalendarFiles::textsReadFromTheLanguagesSide()
{
    QFETCH(QString, language);
    QFETCH(bool, fromTheRight);
    QFETCH(QString, lookIn);
    ScenarioHost host;
    QVERIFY(host.start(5, language));
    QTemporaryDir dir;

    // The status line names the exported file with its slashes in place: the
    // path's first slash is drawn left of the letter after it.
    const QString exported = dir.filePath(QStringLiteral("phone.ics"));
    CCalendarFileActions::SetFileChooser([exported](bool, QString *) { return exported; });
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarExport")));
    QVERIFY(host.settle());
    auto *window = qobject_cast<QMainWindow *>(host.window());
    QVERIFY(window);
    const QString line = window->statusBar()->currentMessage();
    const int slash = int(line.indexOf(QDir::toNativeSeparators(exported)));
    QVERIFY2(slash >= 0, qPrintable(line));
    QTextLayout layout(line, window->statusBar()->font());
    QTextOption option;
    option.setTextDirection(window->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine shown = layout.createLine();
    layout.endLayout();
    auto leftOf = [&shown](int at) {
        const QList<QGlyphRun> runs = shown.glyphRuns(at, 1);
        return runs.isEmpty() ? -1.0 : runs.first().boundingRect().left();
    };
    QVERIFY2(leftOf(slash) >= 0 && leftOf(slash) < leftOf(slash + 1),
             qPrintable(QStringLiteral("%1: '/' at %2, the letter after it at %3")
                            .arg(line)
                            .arg(leftOf(slash))
                            .arg(leftOf(slash + 1))));

    const QString path = oneEntryFile(dir);
    QVERIFY(!path.isEmpty());
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    QDialog *report = importAndWaitForReport(host, 0);
    QVERIFY(report);
    QPlainTextEdit *text = reportText(report);
    QVERIFY(text);
    QVERIFY(QTest::qWaitForWindowExposed(report));
    // Every line starts at the side its language reads from.
    const int width = text->viewport()->width();
    for (QTextBlock block = text->document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        QVERIFY(block.layout() && block.layout()->lineCount() > 0);
        const QRectF line = block.layout()->lineAt(0).naturalTextRect();
        QVERIFY2(fromTheRight ? line.right() > width - 20 && line.left() > width / 2 : line.left() < 20,
                 qPrintable(QStringLiteral("'%1' drawn from %2 to %3 of %4")
                                .arg(block.text())
                                .arg(line.left())
                                .arg(line.right())
                                .arg(width)));
    }
    QTest::keyClick(report, Qt::Key_Escape);
    QVERIFY(host.settle());

    // Qt's own file dialog speaks the language too.
    CCalendarFileActions::SetFileChooser({});
    QString shownLookIn;
    host.onNextDialog([&shownLookIn](QDialog *dialog) {
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel")))
            shownLookIn = label->text();
        dialog->reject();
    });
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")));
    QVERIFY(host.settle());
    QCOMPARE(shownLookIn, lookIn);
}

void TestScenarioCalendarFiles::dialogButtonsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons"); // the account question's, the report's
    QTest::newRow("en") << "en" << QStringList{"OK", "Cancel", "OK"};
    QTest::newRow("th") << "th" << QStringList{"ตกลง", "ยกเลิก", "ตกลง"};
    QTest::newRow("ar") << "ar" << QStringList{"موافق", "إلغاء", "موافق"};
}

// The import's own dialogs name their buttons as the page's message boxes do,
// also where Qt has no texts of its own in the language (Thai).
void TestScenarioCalendarFiles::dialogButtonsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    ScenarioHost host;
    QVERIFY(host.start(5, language));
    QTemporaryDir dir;
    const QString path = oneEntryFile(dir);
    QVERIFY(!path.isEmpty());
    CCalendarFileActions::SetFileChooser([path](bool, QString *) { return path; });
    auto textOf = [](const QDialog *dialog, QDialogButtonBox::StandardButton which) {
        const auto *box = dialog->findChild<QDialogButtonBox *>();
        const QPushButton *button = box ? box->button(which) : nullptr;
        return button ? button->text() : QString();
    };
    QStringList shown;
    host.onNextDialog([&](QDialog *question) {
        shown << textOf(question, QDialogButtonBox::Ok) << textOf(question, QDialogButtonBox::Cancel);
        question->accept();
    });
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarImport")));
    QDialog *report = waitForReport(host);
    QVERIFY(report);
    shown << textOf(report, QDialogButtonBox::Ok);
    QCOMPARE(shown, buttons);
    report->accept();
    QVERIFY(host.settle());
    CCalendarFileActions::SetFileChooser({});
}

QTEST_MAIN(TestScenarioCalendarFiles)
#include "tst_scenario_calendarfiles.moc"
