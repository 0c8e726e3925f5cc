#pragma once

// The calendar list panel: builds the list area (view over proxy over model),
// reads all records from the phone through the worker thread, runs searches
// and filters, keeps the record the detail panel shows, and deletes records.

#include "CalendarGlobal.h"
#include "CalendarListRunState.h"
#include "CalendarTypes.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QString>

class QVBoxLayout;
class CalendarListModel;
class CalendarDeleteResults;
class CalendarListFilterSoftModel;
class CalendarListView;
class CCalendarUIThread;
class SearchLineEdit;

class CALENDARUI_EXPORT CCalendarUIList : public QFrame
{
    Q_OBJECT
public:
    // The one panel, created (no parent) with its widgets on first call.
    static CCalendarUIList *GetInstace();
    ~CCalendarUIList() override;

    void SetSearchLineEdit(SearchLineEdit *pSearchEdit);
    void SetTopWidget(QWidget *pTopWidget);
    void SetLanguage();
    // true: clear the list and read all records; false: stop a running read.
    void UpdateList(bool bStart);
    void RefreshCalendar();
    void SetAccountInformation(const QString &strAccount);
    // 0 all, 1 pending, 2 done
    void SetRecortType(int iType);
    void SetDefaultAccount(const QString &strAccount);
    // 0 ascending, 1 descending; other values are ignored
    void SortCalendar(int iOrder);
    // Returns the number of shown rows, or 0 when bDefer.
    int FindCalendar(const QString &strText, int iRoleOffset, bool bDefer);
    void GetSelectedCalenarContentDetail(CalendarRecord *pRecord);
    void GetSelectedCalendarIID(QList<QString> *pTitles, QList<int> *pIIDs);
    void ClearViewSelect();
    void SetListKeyEnabled(bool bEnabled);
    void SetSearchSortEnabled(bool bEnabled, bool bUnused = true);
    void SetCalendarListDeviceAvaible(bool bAvailable);

    // Read-only views for the page and its tests.
    CalendarListView *GetListView() const { return m_pListView; }
    CalendarListFilterSoftModel *GetSortFilterModel() const { return m_pSortFilterModel; }
    // A worker run was started and its operationFinished() has not arrived yet, or
    // an operation waits for the run in progress.
    bool IsWorkerBusy() const;
    // Adds the records to the phone as new entries on the worker (its
    // addResult reports each); waits for a run in progress.
    void StartAddRecords(const QList<CalendarRecord> &records);
    // Makes the listed record with that id current and selected.
    void SelectRecordByIID(int iid);

signals:
    void SetProgressPossion(int delPossion, bool delResult, QString name, bool finished);
    void ShowProgress(int iMin, int iMax, QString progrssText);
    void CalendarDetialChange();
    void signalsSelectCount(int nCount);
    void signEditDeleteCalendar(bool bEnabled);
    void signOnCalendarThreadFinish(bool bFinished);
    void editCalendar(int miid);
    void NewCalendarContent(bool bShowEdit);
    void signSelectedCountNumChange(Qt::CheckState state);
    void signalDelCalendar();
    void signalUptCalendar();
    // A read from the phone started (true) or its result is shown (false).
    void signReadingChanged(bool bReading);
    // A confirmed deletion is about to go to the phone with these records,
    // as the list holds them.
    void signDeletionStarting(const QList<CalendarRecord> &records);
    // The phone deleted these records (one burst of results).
    void signRecordsDeleted(const QList<int> &iids);
    // A deletion run has ended, also when stopped early.
    void signDeletionFinished(int nDeleted, int nTotal);
    // A worker run whose results the list took has ended (OP_READ, OP_DELETE, OP_ADD).
    void signRunFinished(int iOperation);

public slots:
    void onShowCalendarDetail(const QModelIndex &selectedIndex);
    int onFindCalendar(const QString &stringFilter);
    void onSearchFocused();
    void onRefindCalendar();
    void onStopThread();
    void onThreadFinish();
    void onUpdateCalendarFromMobile(bool bUpdateOrFind);
    void onEditCalendarContent(int miid);
    void onUpdateFail();
    void onNewCalendarContent();
    void onAddAllCalendar(int enType, quintptr iData, int iGroupid, int iCount);
    void onAddRecordChunk(int enType, quintptr iChunk, int iGroupid, bool bLast);
    void onDeleteRecordsByID(int miid);
    void onDeleteRecords();
    void onDeleteResult(bool bSucess, int miid);
    void onCalendarUpdateFromDetail(const QModelIndex &selectedIndex, bool bSelected);
    void onShowCalendarDetailCurrentChange();
    // Nothing is selected any more: the detail shows no entry.
    void onEmptyAreaPressed();

private:
    explicit CCalendarUIList(QWidget *parent = nullptr);

    void initWidget();
    void initObjectName();
    void assembleWidget();
    void setWidgetProperty();
    void initConnectSignalSlot();

    void beginReadCalendarThread();
    void deleteRecords(const QList<CalendarRecord> &records);
    void startDeletion(const QList<CalendarRecord> &records);
    void startWorker(int iOperation, const QList<CalendarRecord> &records);
    // The end of a read as the user sees it: busy box closed, search usable.
    void finishVisibleRun();
    void requestStop();
    QString currentSearchText() const;
    void sortProxy(Qt::SortOrder order, bool bThroughView);
    // Applies the deletion results that have arrived so far, in one go.
    void applyDeleteResults();

    CalendarListView *m_pListView = nullptr;
    CalendarListFilterSoftModel *m_pSortFilterModel = nullptr;
    CalendarListModel *m_pListModel = nullptr;
    CCalendarUIThread *m_pThread = nullptr;
    CalendarRecord m_currentRecord;
    QPointer<SearchLineEdit> m_pSearchEdit;
    // Where the keyboard focus went when the search box, which had it, was
    // disabled; it comes back to the box unless it has moved on since.
    bool m_searchFocusParked = false;
    QPointer<QWidget> m_searchFocusGoneTo;
    QMetaObject::Connection m_firstFocusWatch;
    QPointer<QWidget> m_pTopWidget;
    QFrame *m_pListFrame = nullptr;
    QVBoxLayout *m_pListFrameLayout = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;
    QWidget *m_pViewport = nullptr;
    QString m_account;
    QString m_defaultAccount;
    int m_recordType = 0;
    bool m_detailOnClick = true;
    // A filter run is under way: the view's selection changes it causes are
    // followed once it has ended.
    bool m_filtering = false;
    bool m_selectionChangedWhileFiltering = false;
    int m_deletedCount = 0;
    int m_deleteTotal = 0;

    // The worker runs and what waits for them.
    CalendarListRunState m_run;

    // Deletion results wait here until the GUI thread gets to them; the
    // list, detail and count then change once for all of them.
    CalendarDeleteResults *m_pDeleteResults = nullptr;
    int m_deleteSucceeded = 0;
    bool m_applyingDeletions = false; // a burst's rows are going

    static CCalendarUIList *s_pInstance;
};
