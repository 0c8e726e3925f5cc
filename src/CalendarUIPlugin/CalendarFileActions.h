#pragma once

// The page's Import and Export buttons: the file dialogs, the account
// question, the work on the worker thread with the status bar's progress and
// Cancel, the export's status line and the import's report.

#include "CalendarExportFile.h"
#include "CalendarGlobal.h"
#include "CalendarImportReport.h"
#include "CalendarTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <thread>

class CCalendarUIContent;
class CCalendarUIList;
class QPushButton;

class CALENDARUI_EXPORT CCalendarFileActions : public QObject
{
    Q_OBJECT
public:
    // The buttons follow the enabled state of refresh (a ready phone).
    CCalendarFileActions(CCalendarUIContent *content, CCalendarUIList *list, QPushButton *refresh,
                         QPushButton *importButton, QPushButton *exportButton);
    ~CCalendarFileActions() override;

    // Seam for scripted sessions: answers the file dialog (save: the export's)
    // with a path; filter gets the chosen filter. Empty: the real dialogs.
    using FileChooser = std::function<QString(bool save, QString *filter)>;
    static void SetFileChooser(const FileChooser &chooser);

public slots:
    void onExport();
    void onImport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onRecordRead(bool bSuccess, int iIndex, CalendarRecord record);
    void onAddResult(bool bSuccess, int iIndex, int iNewId);
    void onAddStoreFull(int iIndex);
    void onWorkerFinished();
    void onFileRead();
    void onStopRequested();

private:
    enum class Job { None, Export, Import };
    struct FileRead; // an import's file, read on a thread of its own

    QString chooseFile(bool save, QString *filter);
    bool startWorker(int operation, const QList<CalendarRecord> &records, const char *progressKey);
    void finishExport();
    void finishImport();
    void showFileError(const QString &text);
    void stopReading();
    void showStatus(const QString &line);
    void refreshButtons();

    CCalendarUIContent *m_pContent;
    QPointer<CCalendarUIList> m_pList;
    QPointer<QPushButton> m_pRefresh;
    QObject *m_pWatched = nullptr; // refresh, compared as an object also while it is torn down
    QPointer<QPushButton> m_pImport;
    QPointer<QPushButton> m_pExport;
    Job m_job = Job::None;
    int m_nTotal = 0;
    int m_nDone = 0;
    std::unique_ptr<CCalendarExportFile> m_exportFile;
    QString m_exportPath;
    CCalendarImportReport m_report;
    QList<CCalendarImportReport::Item> m_items;
    QList<bool> m_answered;
    int m_fullFrom = -1; // the first entry the full calendar refused; -1: not full
    int m_fullCount = 0;
    bool m_progressShown = false;
    // The file is parsed beside the window, so that it stays live (and Cancel
    // can be pressed) while a large file is read.
    std::shared_ptr<FileRead> m_read;
    std::thread m_reader;
};
