/*
 * Runs the calendar import and export behind two buttons, one job at a time, with m_job telling
 * which. An export has the shared worker thread read entries by id and appends each to the file as
 * it arrives. An import first parses the file on a thread of its own, then gives the records to
 * the same worker and gathers one answer per record for a report. The worker's signals are
 * connected throughout, so the slots check m_job before acting. finishExport() and finishImport()
 * end the job and let the buttons come on again.
 */
#include "CalendarFileActions.h"

#include "CalendarFileTransfer.h"
#include "CalendarGlobal.h"
#include "CalendarICalImporter.h"
#include "CalendarImportReportDlg.h"
#include "CalendarListModel.h"
#include "CalendarLog.h"
#include "CalendarRecordFields.h"
#include "CalendarUIContent.h"
#include "CalendarUIList.h"
#include "CalendarUILogic.h"
#include "CalendarUIThread.h"
#include "CommonUtils.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include <atomic>
#include <system_error>

// Held through a shared pointer by both m_read and the reading thread, so it lives as long as
// either needs it. The path and options are set before the thread starts; only stop changes while
// it runs, which is why it alone is atomic.
struct CCalendarFileActions::FileRead
{
    QString path;
    CalendarImportOptions options;
    std::atomic<bool> stop{false};
    // Filled by the reading thread; the GUI thread looks once it has ended.
    QList<CalendarRecord> records;
    // Runs parallel to records: the index the worker reports for a record also finds its item
    // here.
    QList<CCalendarImportReport::Item> items;
    CCalendarImportReport report;

    void read()
    {
        CCalendarICalImporter importer(options);
        importer.importFile(path, [this](const CalendarRecord &record, const CCalendarImportReport::Item &item) {
            records << record;
            items << item;
            return !stop.load();
        });
        report = importer.report();
    }
};

namespace {

// An empty function means that the real file dialogs are used.
CCalendarFileActions::FileChooser &fileChooser()
{
    static CCalendarFileActions::FileChooser chooser;
    return chooser;
}

} // namespace

CCalendarFileActions::CCalendarFileActions(CCalendarUIContent *content, CCalendarUIList *list, QPushButton *refresh,
                                           QPushButton *importButton, QPushButton *exportButton)
    : QObject(content), m_pContent(content), m_pList(list), m_pRefresh(refresh), m_pImport(importButton),
      m_pExport(exportButton)
{
    m_pWatched = refresh;
    if (m_pRefresh)
        m_pRefresh->installEventFilter(this);
    for (QPushButton *button : {importButton, exportButton}) {
        // refresh may be null, which leaves both buttons off; the two buttons themselves must
        // exist.
        button->setEnabled(refresh && refresh->isEnabled());
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(importButton, &QPushButton::clicked, this, &CCalendarFileActions::onImport);
    connect(exportButton, &QPushButton::clicked, this, &CCalendarFileActions::onExport);
    CCalendarUIThread *thread = CCalendarUIThread::GetInstace();
    connect(thread, &CCalendarUIThread::recordRead, this, &CCalendarFileActions::onRecordRead);
    connect(thread, &CCalendarUIThread::addResult, this, &CCalendarFileActions::onAddResult);
    connect(thread, &CCalendarUIThread::addStoreFull, this, &CCalendarFileActions::onAddStoreFull);
    connect(thread, &CCalendarUIThread::operationFinished, this, &CCalendarFileActions::onWorkerFinished);
    connect(thread, &CCalendarUIThread::signalStopOperation, this, &CCalendarFileActions::onStopRequested);
}

CCalendarFileActions::~CCalendarFileActions()
{
    // The reading thread uses this object, and destroying a std::thread that is still joinable
    // ends the program, so it is joined before the members go.
    stopReading();
    if (m_exportFile)
        m_exportFile->cancel();
}

void CCalendarFileActions::stopReading()
{
    // Raised before the join, which would otherwise wait for the rest of the file to be read.
    if (m_read)
        m_read->stop = true;
    if (m_reader.joinable())
        m_reader.join();
}

void CCalendarFileActions::SetFileChooser(const FileChooser &chooser)
{
    fileChooser() = chooser;
}

bool CCalendarFileActions::eventFilter(QObject *watched, QEvent *event)
{
    // Import and Export need a ready phone, as refresh does.
    if (watched == m_pWatched && event->type() == QEvent::EnabledChange)
        refreshButtons();
    return QObject::eventFilter(watched, event);
}

QString CCalendarFileActions::chooseFile(bool save, QString *filter)
{
    // A chooser set by SetFileChooser returns its path as it is, without the suffix added below;
    // onExport() therefore looks at the filter once more.
    if (fileChooser())
        return fileChooser()(save, filter);
    const QString ics = CalendarTr("IDS_ICAL_FILTER_ICS");
    const QString vcs = CalendarTr("IDS_ICAL_FILTER_VCS");
    if (save) {
        QString path = QFileDialog::getSaveFileName(m_pContent, CalendarTr("IDS_ICAL_EXPORT_TITLE"),
                                                    QDir::home().filePath(QStringLiteral("calendar.ics")),
                                                    ics + QStringLiteral(";;") + vcs, filter);
        // The chosen filter gives the suffix a bare name lacks.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += filter && *filter == vcs ? QStringLiteral(".vcs") : QStringLiteral(".ics");
        return path;
    }
    return QFileDialog::getOpenFileName(m_pContent, CalendarTr("IDS_ICAL_IMPORT_TITLE"), QDir::homePath(),
                                        CalendarTr("IDS_ICAL_FILTER_ALL") + QStringLiteral(";;") + ics + QStringLiteral(";;") +
                                            vcs,
                                        filter);
}

bool CCalendarFileActions::startWorker(int operation, const QList<CalendarRecord> &records, const char *progressKey)
{
    CCalendarUIThread *thread = CCalendarUIThread::GetInstace();
    // The worker is shared with the list, so both are asked. On false the counts are untouched and
    // no finish signal will come; the caller must end its job itself.
    if (thread->IsOperationRunning() || (m_pList && m_pList->IsWorkerBusy())) {
        qCWarning(lcCalendarUI) << "calendar file: the worker is busy; not started";
        return false;
    }
    thread->SetOperation(operation, 0, records, 0);
    // What the worker sends is handled once this has returned.
    if (!thread->StartOperation()) {
        qCWarning(lcCalendarUI) << "calendar file: no worker thread could be created; not started";
        return false;
    }
    // finishExport() compares these two counts to tell a complete run from a cancelled one.
    m_nTotal = int(records.size());
    m_nDone = 0;
    refreshButtons(); // off while a job runs
    emit m_pContent->ShowParentProgress(0, m_nTotal, CalendarTr(progressKey));
    return true;
}

void CCalendarFileActions::onExport()
{
    if (m_job != Job::None)
        return;
    // The ticked entries, or all of them when none is ticked.
    QList<QString> titles;
    QList<int> ids;
    m_pContent->GetSelectedCalendarIID(&titles, &ids);
    QList<CalendarRecord> records;
    if (ids.isEmpty())
        ids = CalendarListModel::GetInstance()->GetAllIids();
    for (const int id : std::as_const(ids)) {
        // Only the iid is filled in; the content comes back from the worker through
        // onRecordRead().
        CalendarRecord r;
        r.iid = id;
        records << r;
    }
    QString filter;
    const QString path = chooseFile(true, &filter);
    if (path.isEmpty())
        return;
    // For a path "out" with the vCalendar filter this gives Vcs, where the path alone would give
    // Ics.
    const CCalendarExportFile::Format format =
        QFileInfo(path).suffix().isEmpty() && filter == CalendarTr("IDS_ICAL_FILTER_VCS") ? CCalendarExportFile::Vcs
                                                                                  : CCalendarExportFile::FormatOfPath(path);
    m_exportFile = std::make_unique<CCalendarExportFile>(path, format);
    m_exportPath = path;
    QString error;
    // Opened before the worker starts, so a target that cannot be written is reported without
    // reading the phone.
    if (!m_exportFile->open(error)) {
        m_exportFile.reset();
        CommonUtils::ShowMessage(QMessageBox::Warning, m_pContent, CalendarTr("IDS_ICAL_EXPORT_TITLE"), error,
                                 QStringLiteral("IDS_CORE_OK"), QString(), QString(), false);
        return;
    }
    // Set before startWorker(), whose refreshButtons() call turns the buttons off by looking at
    // m_job.
    m_job = Job::Export;
    if (records.isEmpty() || !startWorker(CCalendarUIThread::OP_READ_IDS, records, "IDS_ICAL_EXPORTING")) {
        if (records.isEmpty())
            finishExport();
        else {
            // The worker did not start, so the temporary file and the job are given up here.
            m_exportFile->cancel();
            m_exportFile.reset();
            m_job = Job::None;
        }
    }
}

void CCalendarFileActions::onImport()
{
    if (m_job != Job::None)
        return;
    QString filter;
    const QString path = chooseFile(false, &filter);
    if (path.isEmpty())
        return;
    // A file that cannot be imported at all is said before any question.
    if (const QString problem = CCalendarICalImporter::FileProblem(path); !problem.isEmpty()) {
        showFileError(problem);
        return;
    }

    // Which account: the phone's, the default first; or as the file names them.
    const QStringList accounts = CCalendarFileTransfer::Accounts();
    QInputDialog question(m_pContent);
    question.setObjectName(QStringLiteral("CalendarUIPlugin_ImportAccount"));
    question.setWindowTitle(CalendarTr("IDS_ICAL_IMPORT_TITLE"));
    question.setLabelText(CalendarTr("IDS_ICAL_ACCOUNT_QUESTION").arg(QFileInfo(path).fileName()));
    question.setComboBoxItems(accounts + QStringList{CalendarTr("IDS_ICAL_ACCOUNT_FROM_FILE")});
    question.setComboBoxEditable(false);
    // Preselects the first account, or the from-file choice when the phone names none.
    question.setTextValue(accounts.value(0, CalendarTr("IDS_ICAL_ACCOUNT_FROM_FILE")));
    // Qt's own button texts exist in some of the page's languages only.
    question.setOkButtonText(CalendarCoreTr("IDS_CORE_OK"));
    question.setCancelButtonText(CalendarCoreTr("IDS_CORE_CANCEL"));
    if (question.exec() != QDialog::Accepted)
        return;
    const QString answer = question.textValue();
    // The from-file entry is not among the accounts, so it leaves the account null.
    const QString account = accounts.contains(answer) ? answer : QString();

    auto read = std::make_shared<FileRead>();
    read->path = path;
    CalendarImportOptions &options = read->options;
    options.account = account;
    options.accounts = accounts;
    options.defaultAccount = accounts.value(0);
    CCalendarUILogic::Instance()->GetAllFields(options.fields, 0);
    QList<CalendarRecord> onPhone;
    // The keys of the entries already listed are gathered here, so that the reading thread works
    // on its own copy and needs no access to the list model.
    CalendarListModel::GetInstance()->GetAllRecords(&onPhone);
    for (const CalendarRecord &r : std::as_const(onPhone))
        options.existing.insert(CalendarRecordFields::DuplicateKey(r));

    m_job = Job::Import;
    m_nTotal = 0;
    m_answered.clear();
    m_items.clear();
    m_read = read;
    refreshButtons(); // off while a job runs
    // Counted once the entries are known; until then the bar runs as busy.
    emit m_pContent->ShowParentProgress(0, 0, CalendarTr("IDS_ICAL_READING").arg(QFileInfo(path).fileName()));
    // Tells finishImport() to close the display even when no entry was found and m_nTotal is still
    // 0.
    m_progressShown = true;
    try {
        m_reader = std::thread([this, read] {
            read->read();
            // Queued to the GUI thread and not called directly: onFileRead() joins this thread,
            // and a thread cannot join itself.
            QMetaObject::invokeMethod(this, &CCalendarFileActions::onFileRead, Qt::QueuedConnection);
        });
    } catch (const std::system_error &) {
        // m_reader stays empty in this case, so onFileRead() skips the join.
        read->read(); // no thread to be had: read here, the window waits
        onFileRead();
    }
}

// Cancel, or the phone pulled out.
void CCalendarFileActions::onStopRequested()
{
    // This covers the reading phase only. Once onFileRead() has taken m_read, the stop is the
    // worker's matter, and finishImport() lists the entries that got no answer.
    if (m_job == Job::Import && m_read)
        m_read->stop = true;
}

void CCalendarFileActions::onFileRead()
{
    // The join makes the records, items and report written by the other thread visible here, so it
    // must come before they are read.
    if (m_reader.joinable())
        m_reader.join();
    // Leaves m_read null, which marks the reading phase as over for onStopRequested() and
    // stopReading().
    const std::shared_ptr<FileRead> read = std::move(m_read);
    if (!read || m_job != Job::Import)
        return;
    if (read->stop) {
        // Cancelled while reading: nothing reached the phone.
        m_job = Job::None;
        emit m_pContent->SetParentPos(-1, true, QString(), true);
        m_progressShown = false;
        showStatus(CalendarTr("IDS_ICAL_IMPORT_CANCELLED").arg(CCalendarImportReport::ShownPath(read->path)));
        refreshButtons();
        return;
    }
    m_report = read->report;
    m_items = read->items;
    // One flag per record, in the order given to the worker; a flag still false at the end means
    // that no answer came.
    m_answered = QList<bool>(read->records.size(), false);
    // -1 means that the phone has not reported a full store.
    m_fullFrom = -1;
    m_fullCount = 0;
    // Nothing is written to the phone for a file that cannot be read at all.
    // (A phone pulled out while reading stops the reading as Cancel does.)
    if (m_report.hasFileError() || read->records.isEmpty() ||
        !startWorker(CCalendarUIThread::OP_ADD, read->records, "IDS_ICAL_IMPORTING"))
        finishImport();
}

void CCalendarFileActions::onRecordRead(bool bSuccess, int iIndex, CalendarRecord record)
{
    if (m_job != Job::Export || !m_exportFile)
        return;
    if (bSuccess)
        m_exportFile->add(record);
    // An entry that could not be read counts as done as well; otherwise one failed read would make
    // finishExport() treat the whole export as cancelled.
    ++m_nDone;
    // Indexes start at 0 and positions at 1, so the entry with index 0 moves the bar to 1.
    emit m_pContent->SetParentPos(iIndex + 1, bSuccess, CalendarTr("IDS_ICAL_EXPORTING"), false);
}

void CCalendarFileActions::onAddResult(bool bSuccess, int iIndex, int iNewId)
{
    Q_UNUSED(iNewId)
    if (m_job != Job::Import || iIndex < 0 || iIndex >= m_items.size() || m_answered.at(iIndex))
        return;
    // Indexes out of range and second answers were turned away above, so an entry enters the
    // report once.
    m_answered[iIndex] = true;
    ++m_nDone;
    if (bSuccess) {
        m_report.addAdded(m_items.at(iIndex));
    } else {
        // With m_fullFrom at 5, a refusal at index 3 is an ordinary one and a refusal at index 5
        // or 8 is put down to the full store. This needs addStoreFull to arrive before the
        // refusals it explains.
        const bool full = m_fullFrom >= 0 && iIndex >= m_fullFrom;
        CCalendarImportReport::Item refused = m_items.at(iIndex);
        refused.reasons = QStringList{CalendarTr(full ? "IDS_ICAL_WHY_FULL" : "IDS_ICAL_WHY_REFUSED")};
        m_report.addSkipped(refused);
        m_fullCount += full ? 1 : 0;
    }
    emit m_pContent->SetParentPos(iIndex + 1, bSuccess, CalendarTr("IDS_ICAL_IMPORTING"), false);
}

void CCalendarFileActions::onAddStoreFull(int iIndex)
{
    // Only the first report counts; a later one would move the limit up and give earlier refusals
    // the wrong reason.
    if (m_job == Job::Import && m_fullFrom < 0)
        m_fullFrom = iIndex;
}

void CCalendarFileActions::onWorkerFinished()
{
    if (m_job == Job::Export)
        finishExport();
    else if (m_job == Job::Import)
        finishImport();
}

void CCalendarFileActions::refreshButtons()
{
    for (QPushButton *button : {m_pImport.data(), m_pExport.data()}) {
        // A button may be gone by now, hence the null check. Import and Export come on only with
        // refresh enabled and no job running.
        if (button)
            button->setEnabled(m_pRefresh && m_pRefresh->isEnabled() && m_job == Job::None);
    }
}

void CCalendarFileActions::showStatus(const QString &line)
{
    // In a window that is no QMainWindow the line goes to the log alone.
    if (auto *window = qobject_cast<QMainWindow *>(m_pContent->window()))
        window->statusBar()->showMessage(line);
    qCInfo(lcCalendarUI).noquote() << line;
}

void CCalendarFileActions::finishExport()
{
    m_job = Job::None;
    emit m_pContent->SetParentPos(-1, true, QString(), true);
    QString line;
    // With 7 of 10 entries answered the file is dropped, although 7 were handled; a cancel that
    // comes after the tenth answer still leads to a commit.
    if (m_nDone < m_nTotal) {
        // Cancelled: the target stays as it was.
        m_exportFile->cancel();
        line = CalendarTr("IDS_ICAL_EXPORT_CANCELLED").arg(CCalendarImportReport::ShownPath(m_exportPath));
    } else if (!m_exportFile->commit(line)) {
        // commit() has put its error text into line, which is shown here and again in the status
        // line.
        CommonUtils::ShowMessage(QMessageBox::Warning, m_pContent, CalendarTr("IDS_ICAL_EXPORT_TITLE"), line,
                                 QStringLiteral("IDS_CORE_OK"), QString(), QString(), false);
    } else {
        line = CCalendarFileTransfer::ExportedLine(m_exportFile->written(), m_exportPath);
    }
    m_exportFile.reset();
    showStatus(line);
    refreshButtons();
}

void CCalendarFileActions::showFileError(const QString &text)
{
    CommonUtils::ShowMessage(QMessageBox::Warning, m_pContent, CalendarTr("IDS_ICAL_IMPORT_TITLE"), text,
                             QStringLiteral("IDS_CORE_OK"), QString(), QString(), false);
}

void CCalendarFileActions::finishImport()
{
    // This method is also called straight from onFileRead() when no worker ran; the progress
    // display is closed only if one was shown.
    const bool ran = m_nTotal > 0 || m_progressShown;
    m_progressShown = false;
    m_job = Job::None;
    // What the worker did not get to (a cancel) is said, not dropped.
    int notAdded = 0;
    for (int i = 0; i < m_answered.size(); ++i) {
        // Of 10 entries with 6 answers, the other 4 are added to the report as skipped, and the
        // note below gives that number beside the count of those added.
        if (m_answered.at(i))
            continue;
        CCalendarImportReport::Item item = m_items.at(i);
        item.reasons = QStringList{CalendarTr("IDS_ICAL_WHY_CANCELLED")};
        m_report.addSkipped(item);
        ++notAdded;
    }
    if (m_fullCount > 0)
        m_report.addNote(CCalendarFileTransfer::FullNote(m_fullCount));
    if (notAdded > 0)
        m_report.addNote(CalendarTr("IDS_ICAL_CANCELLED").arg(m_report.addedCount()).arg(notAdded));
    if (ran)
        emit m_pContent->SetParentPos(-1, true, QString(), true);
    m_nTotal = 0;
    m_answered.clear();
    refreshButtons();
    // The plain message box is for a file that yielded nothing; with even one entry added or
    // skipped the report dialog is shown instead.
    if (m_report.hasFileError() && m_report.addedCount() == 0 && m_report.skippedCount() == 0) {
        showFileError(m_report.fileError());
        return;
    }
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    auto *dialog = new CCalendarImportReportDlg(m_report.text(), m_pContent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The list shows what the phone holds now.
    if (m_report.addedCount() > 0 && m_pList)
        emit m_pList->signalUptCalendar();
}
