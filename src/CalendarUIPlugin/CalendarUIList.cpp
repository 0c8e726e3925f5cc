#include "CalendarUIList.h"

#include "CalendarDeleteResults.h"
#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "CalendarListView.h"
#include "CalendarLog.h"
#include "CalendarMessageBox.h"
#include "CalendarRecordPack.h"
#include "CalendarUIThread.h"
#include "SearchLineEdit.h"

#include "Change.h"
#include "CommonUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
constexpr int kSearchRoleOffset = 99;
} // namespace

CCalendarUIList *CCalendarUIList::s_pInstance = nullptr;

CCalendarUIList *CCalendarUIList::GetInstace()
{
    if (!s_pInstance)
        s_pInstance = new CCalendarUIList();
    return s_pInstance;
}

CCalendarUIList::CCalendarUIList(QWidget *parent) : QFrame(parent)
{
    CAL_LOG_ENTER();
    initWidget();
    initObjectName();
    assembleWidget();
    setWidgetProperty();
    initConnectSignalSlot();
    CAL_LOG_LEAVE();
}

CCalendarUIList::~CCalendarUIList()
{
    CAL_LOG_ENTER();
    m_run.destroying();
    if (m_pListView)
        disconnect(m_pListView, nullptr, this, nullptr);
    CCalendarUIThread::DestroyInstance();
    m_pThread = nullptr;
    // A batch may still wait in the queue; its slot only frees it now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (m_run.closeBusy())
        CommonUtils::CloseMessage();
    delete m_pListFrame; // with the view, before the proxy it shows
    m_pListFrame = nullptr;
    m_pListView = nullptr;
    delete m_pSortFilterModel;
    m_pSortFilterModel = nullptr;
    if (s_pInstance == this)
        s_pInstance = nullptr;
    CAL_LOG_LEAVE();
}

// ---------------------------------------------------------------- construction

void CCalendarUIList::initWidget()
{
    if (!m_pSortFilterModel)
        m_pSortFilterModel = new CalendarListFilterSoftModel();
    m_pListModel = CalendarListModel::GetInstance();
    m_pThread = CCalendarUIThread::GetInstace();
    m_pDeleteResults = new CalendarDeleteResults(this);
    m_pListFrame = new QFrame(this);
    m_pListView = new CalendarListView(m_pListFrame);
    m_pViewport = new QWidget(this);
    m_pMainLayout = new QVBoxLayout();
    m_pListFrameLayout = new QVBoxLayout();
}

void CCalendarUIList::initObjectName()
{
    if (!m_pListFrame || !m_pMainLayout || !m_pListView || !m_pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListFrame->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIList_WidgetCalendarList"));
    m_pMainLayout->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIList_LayoutMainFrame"));
    m_pListView->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList"));
    m_pSortFilterModel->setObjectName(QStringLiteral("CalendarUIPlugin_CalendarUIList_ModelCalendar"));
}

void CCalendarUIList::assembleWidget()
{
    if (!m_pListView || !m_pViewport || !m_pListFrame || !m_pListFrameLayout || !m_pMainLayout) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->setViewport(m_pViewport);
    m_pListFrameLayout->setContentsMargins(0, 0, 0, 0);
    m_pListFrameLayout->setSpacing(0);
    m_pListFrameLayout->addWidget(m_pListView);
    m_pListFrame->setLayout(m_pListFrameLayout);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    // The list frame is laid out from the start; SetTopWidget puts the
    // content panel's bar above it.
    m_pMainLayout->addWidget(m_pListFrame);
    setLayout(m_pMainLayout);
}

void CCalendarUIList::setWidgetProperty()
{
    m_account.clear();
    m_defaultAccount.clear();
    m_deletedCount = 0;
    m_deleteTotal = 0;
    m_recordType = 0;
    m_detailOnClick = true;
    if (!m_pSortFilterModel || !m_pListModel || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pSortFilterModel->setSourceModel(m_pListModel);
    m_pListView->setFrameStyle(0);
    m_pSortFilterModel->setFilterKeyColumn(0);
    m_pListView->SetSortFilterModel(m_pSortFilterModel);
    m_pListModel->SetSortFilterModel(m_pSortFilterModel);
    m_pListView->setModel(m_pSortFilterModel);
    m_pListView->setAlternatingRowColors(true);
    m_pListView->setHeaderHidden(true);
    m_pListView->setRootIsDecorated(false);
    m_pListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // However small the window, a few rows stay in view.
    m_pListView->setMinimumHeight(3 * 47);
}

void CCalendarUIList::initConnectSignalSlot()
{
    if (!m_pThread || !m_pListModel || !m_pListView || !m_pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    connect(m_pThread, &CCalendarUIThread::addRecordChunk, this, &CCalendarUIList::onAddRecordChunk);
    connect(m_pThread, &CCalendarUIThread::signalStopOperation, this, &CCalendarUIList::onStopThread);
    connect(m_pThread, &CCalendarUIThread::signalUpdateFail, this, &CCalendarUIList::onUpdateFail);
    connect(m_pThread, &CCalendarUIThread::signalRefind, this, &CCalendarUIList::onRefindCalendar);
    connect(m_pThread, &CCalendarUIThread::operationFinished, this, &CCalendarUIList::onThreadFinish);
    // Straight from the worker thread into the queue, without an event per
    // entry; the queue tells the GUI thread once per burst.
    CalendarDeleteResults *results = m_pDeleteResults;
    connect(
        m_pThread, &CCalendarUIThread::delResult, m_pDeleteResults,
        [results](bool bDeleted, int iid) { results->push(bDeleted, iid); }, Qt::DirectConnection);
    connect(m_pDeleteResults, &CalendarDeleteResults::ready, this, &CCalendarUIList::applyDeleteResults);

    connect(m_pListModel, &CalendarListModel::signSetCurrentIndex, this, &CCalendarUIList::onCalendarUpdateFromDetail);

    connect(m_pListView, &QAbstractItemView::clicked, this, &CCalendarUIList::onShowCalendarDetail);
    connect(m_pListView, &CalendarListView::signSelectedCount, this,
            &CCalendarUIList::onShowCalendarDetailCurrentChange);
    connect(m_pListView, &CalendarListView::newCalendarContent, this, &CCalendarUIList::onNewCalendarContent);
    connect(m_pListView, &CalendarListView::editCalendar, this, &CCalendarUIList::onEditCalendarContent);
    connect(m_pListView, &CalendarListView::updateCalendar, this, &CCalendarUIList::onUpdateCalendarFromMobile);
    connect(m_pListView, &CalendarListView::signDeleteRecords, this, &CCalendarUIList::onDeleteRecords);
    connect(m_pListView, &CalendarListView::emptyAreaPressed, this, &CCalendarUIList::onEmptyAreaPressed);
    connect(m_pListView, &CalendarListView::signSelectedCountNumChange, this,
            &CCalendarUIList::signSelectedCountNumChange);
    connect(this, &CCalendarUIList::signalDelCalendar, m_pListView, &CalendarListView::signalDelCalendar);
    connect(this, &CCalendarUIList::signalUptCalendar, m_pListView, &CalendarListView::signalUptCalendar);
}

// ---------------------------------------------------------------- set-up by the content panel

void CCalendarUIList::SetSearchLineEdit(SearchLineEdit *pSearchEdit)
{
    if (!pSearchEdit) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_pSearchEdit) {
        disconnect(m_pSearchEdit, &QLineEdit::textChanged, this, &CCalendarUIList::onFindCalendar);
        disconnect(m_pSearchEdit, &SearchLineEdit::focusEntered, this, &CCalendarUIList::onSearchFocused);
    }
    m_pSearchEdit = pSearchEdit;
    connect(m_pSearchEdit, &QLineEdit::textChanged, this, &CCalendarUIList::onFindCalendar);
    connect(m_pSearchEdit, &SearchLineEdit::focusEntered, this, &CCalendarUIList::onSearchFocused);
}

void CCalendarUIList::SetTopWidget(QWidget *pTopWidget)
{
    if (!pTopWidget || !m_pMainLayout || !m_pListFrame) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_pTopWidget && m_pTopWidget != pTopWidget)
        m_pMainLayout->removeWidget(m_pTopWidget);
    m_pTopWidget = pTopWidget;
    m_pMainLayout->removeWidget(m_pTopWidget);
    m_pMainLayout->removeWidget(m_pListFrame);
    m_pMainLayout->addWidget(m_pTopWidget);
    m_pMainLayout->addWidget(m_pListFrame);
}

void CCalendarUIList::SetLanguage()
{
    CAL_LOG_SCOPE();
    if (!m_pSearchEdit || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pSearchEdit->SetDefaultText(CalendarTr("IDS_CORE_SEARCH"), true);
    m_pListView->SetLanguage();
    // The rows' state texts change; the proxy then knows its filter is not current.
    if (m_pListModel)
        m_pListModel->RetranslateStates();
}

void CCalendarUIList::SetDefaultAccount(const QString &strAccount)
{
    m_defaultAccount = strAccount;
}

void CCalendarUIList::SetListKeyEnabled(bool bEnabled)
{
    if (!m_pSearchEdit || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->SetKeyEnabledFlag(bEnabled);
    m_pSearchEdit->setFocusPolicy(bEnabled ? Qt::StrongFocus : Qt::NoFocus);
}

void CCalendarUIList::SetSearchSortEnabled(bool bEnabled, bool bUnused)
{
    Q_UNUSED(bUnused)
    if (!m_pSearchEdit || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    QWidget *window = m_pSearchEdit->window();
    if (!bEnabled) {
        // A read disables the box; Qt hands its focus to the next control
        // (the toolbar's Add, where a typed space would start a new entry).
        const QWidget *had = window->focusWidget();
        m_pSearchEdit->setEnabled(false);
        if (had == m_pSearchEdit) {
            m_searchFocusParked = true;
            m_searchFocusGoneTo = window->focusWidget();
        } else if (!had) {
            // Nothing in the window has had the keys yet (the first read):
            // the control that takes them first is Qt's choice, as above.
            m_searchFocusParked = true;
            m_searchFocusGoneTo.clear();
            disconnect(m_firstFocusWatch);
            m_firstFocusWatch =
                connect(qApp, &QApplication::focusChanged, this, [this, window](QWidget *, QWidget *now) {
                    if (!now || now->window() != window)
                        return;
                    m_searchFocusGoneTo = now;
                    disconnect(m_firstFocusWatch);
                });
        }
        return;
    }
    m_pSearchEdit->setEnabled(true);
    disconnect(m_firstFocusWatch);
    if (std::exchange(m_searchFocusParked, false) && window->focusWidget() == m_searchFocusGoneTo.data())
        m_pSearchEdit->setFocus(Qt::OtherFocusReason);
    m_searchFocusGoneTo.clear();
}

void CCalendarUIList::SetCalendarListDeviceAvaible(bool bAvailable)
{
    if (!m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->SetDeviceAvaibleFlag(bAvailable);
}

// ---------------------------------------------------------------- reading

void CCalendarUIList::RefreshCalendar()
{
    onUpdateCalendarFromMobile(true);
}

void CCalendarUIList::onUpdateCalendarFromMobile(bool bUpdateOrFind)
{
    CAL_LOG_ENTER();
    if (bUpdateOrFind) {
        UpdateList(false);
        UpdateList(true);
    } else {
        onRefindCalendar();
    }
    CAL_LOG_LEAVE();
}

bool CCalendarUIList::IsWorkerBusy() const
{
    return m_run.busy(m_pThread && m_pThread->IsOperationRunning());
}

void CCalendarUIList::requestStop()
{
    // Whatever a read still delivers comes too late to be shown.
    if (m_pThread && m_run.stop(m_pThread->IsOperationRunning()).testFlag(CalendarListRunState::StopWorker))
        m_pThread->RequestStop();
}

void CCalendarUIList::UpdateList(bool bStart)
{
    CAL_LOG_SCOPE();
    if (!m_pListModel || !m_pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (bStart) {
        m_pListModel->ClearAllCalendar();
        // The run in progress must not refill the list just emptied.
        m_run.listCleared(m_pThread->IsOperationRunning());
        beginReadCalendarThread();
    } else {
        requestStop();
        m_run.dropQueuedReads();
    }
}

void CCalendarUIList::beginReadCalendarThread()
{
    CAL_LOG_SCOPE();
    if (!m_pThread || !m_pSearchEdit) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const bool busy = IsWorkerBusy();
    if (busy)
        requestStop();
    else
        // The phone is read while the busy box comes up; what the read sends
        // is handled once this has returned.
        startWorker(CCalendarUIThread::OP_READ, {});
    // From the working directory, like the page's other images
    CommonUtils::ShowMessage(this, CalendarTr("IDS_CORE_REFRESH_TEXT"),
                             QStringLiteral("skin/default/images/refresh.gif"), 0);
    m_run.busyShown();
    emit signReadingChanged(true);
    m_pSearchEdit->setFocusPolicy(Qt::NoFocus);
    if (busy) {
        // A worker that still runs would ignore StartOperation(); the read
        // follows when its operationFinished() has arrived, so that one whole
        // batch fills the list.
        if (!m_run.readQueued())
            m_run.queue(CCalendarUIThread::OP_READ, {});
        qCDebug(lcCalendarUI, "%s: %s: %s: read waits for the running operation", CalendarLog::now().constData(),
                __FILE__, __func__);
    }
}

void CCalendarUIList::startWorker(int iOperation, const QList<CalendarRecord> &records)
{
    m_run.started(iOperation);
    // Packs of an earlier read that never ended are not this read's.
    if (iOperation == CCalendarUIThread::OP_READ && m_pListModel)
        m_pListModel->DiscardPendingRecords();
    m_pThread->SetOperation(iOperation, 0, records, 0);
    // No thread could be created: no operationFinished() will come, so end the run
    // here rather than leave the busy box or the progress open.
    if (!m_pThread->StartOperation()) {
        CAL_LOG_WARN("worker thread could not be started");
        QMetaObject::invokeMethod(this, &CCalendarUIList::onThreadFinish, Qt::QueuedConnection);
    }
}

void CCalendarUIList::onAddAllCalendar(int enType, quintptr iData, int iGroupid, int iCount)
{
    Q_UNUSED(enType)
    Q_UNUSED(iGroupid)
    Q_UNUSED(iCount)
    CAL_LOG_SCOPE();
    // The panel owns the batch from here on, whatever happens below.
    std::unique_ptr<QList<CalendarRecord>> batch(reinterpret_cast<QList<CalendarRecord> *>(iData));
    CALENDAR_HANDOVER_ACQUIRE(batch.get());
    if (!batch) {
        CAL_LOG_ARG_NULL();
        return;
    }
    auto pack = std::make_unique<CalendarRecordPack>();
    for (const CalendarRecord &record : std::as_const(*batch))
        pack->Append(record);
    onAddRecordChunk(enType, reinterpret_cast<quintptr>(pack.release()), iGroupid, true);
}

void CCalendarUIList::onAddRecordChunk(int enType, quintptr iChunk, int iGroupid, bool bLast)
{
    Q_UNUSED(enType)
    Q_UNUSED(iGroupid)
    // The panel owns the pack from here on, whatever happens below.
    std::unique_ptr<CalendarRecordPack> pack(reinterpret_cast<CalendarRecordPack *>(iChunk));
    CALENDAR_HANDOVER_ACQUIRE(pack.get());
    const CalendarListRunState::Actions actions = m_run.resultArrived();
    if (actions.testFlag(CalendarListRunState::Ignore))
        return;
    if (!m_pListModel || !pack) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (actions.testFlag(CalendarListRunState::DropResult)) {
        qCDebug(lcCalendarUI, "%s: %s: %s: records of a stopped or superseded read dropped (%d records)",
                CalendarLog::now().constData(), __FILE__, __func__, pack->Count());
        m_pListModel->DiscardPendingRecords();
        return;
    }
    if (!bLast) {
        m_pListModel->AddRecordChunk(pack.release(), false);
        return;
    }
    CAL_LOG_SCOPE();
    // A read is the phone's whole store: it never adds to rows already shown.
    if (m_pListModel->rowCount() > 0)
        m_pListModel->ClearAllCalendar();
    m_pListModel->AddRecordChunk(pack.release(), true);
    // Announce the first record of the list as it will be shown, by end time.
    sortProxy(Qt::AscendingOrder, false);
    FindCalendar(currentSearchText(), kSearchRoleOffset, false);
}

void CCalendarUIList::onRefindCalendar()
{
    CAL_LOG_SCOPE();
    if (m_run.signalArrived().testFlag(CalendarListRunState::Ignore))
        return;
    // A read that stopped early sends no last pack: what it sent goes.
    if (m_pListModel)
        m_pListModel->DiscardPendingRecords();
    if (!m_pSearchEdit || !m_pListModel || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    sortProxy(Qt::AscendingOrder, false);
    const QString text = currentSearchText();
    if (!text.isEmpty() || !m_account.isEmpty())
        onFindCalendar(text);
    emit signOnCalendarThreadFinish(true);
}

void CCalendarUIList::finishVisibleRun()
{
    if (m_pThread)
        m_pThread->RequestStop();
    // A read that is still to come keeps the busy box and the search locked.
    if (!m_run.readQueued()) {
        if (m_run.closeBusy()) {
            CommonUtils::CloseMessage();
            emit signReadingChanged(false);
        }
        if (m_pSearchEdit)
            m_pSearchEdit->setFocusPolicy(Qt::StrongFocus);
        else
            CAL_LOG_ARG_NULL();
    }
    SortCalendar(0);
    emit SetProgressPossion(-1, false, QString(), true);
}

void CCalendarUIList::onThreadFinish()
{
    CAL_LOG_SCOPE();
    if (m_run.signalArrived().testFlag(CalendarListRunState::Ignore))
        return;
    if (!m_pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const CalendarListRunState::Actions actions = m_run.finished();
    // Results queued before operationFinished() are the run's last ones.
    applyDeleteResults();
    finishVisibleRun();
    if (m_run.deletionEnded().testFlag(CalendarListRunState::ReportDeletionEnd))
        emit signDeletionFinished(m_deleteSucceeded, m_deleteTotal);
    if (actions.testFlag(CalendarListRunState::ReportRunFinished))
        emit signRunFinished(m_run.operation());
    if (m_run.startsQueued(m_pThread->IsOperationRunning())) {
        const CalendarListRunState::Queued next = m_run.takeQueued();
        if (next.operation == CCalendarUIThread::OP_DELETE)
            startDeletion(next.records);
        else
            startWorker(next.operation, next.records);
    }
}

void CCalendarUIList::onUpdateFail()
{
    CAL_LOG_SCOPE();
    const CalendarListRunState::Actions actions = m_run.resultArrived();
    if (actions.testFlag(CalendarListRunState::Ignore))
        return;
    if (!m_pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (actions.testFlag(CalendarListRunState::DropResult)) {
        // The failed read was already stopped or superseded; its operationFinished()
        // still ends the run.
        CAL_LOG_WARN("failure of a stopped or superseded read not shown");
        return;
    }
    finishVisibleRun();
    CalendarMessageBox::Warn(this, CalendarTr("IDS_CORE_REFRESH_FAIL"));
}

void CCalendarUIList::onStopThread()
{
    CAL_LOG_SCOPE();
    if (m_run.signalArrived().testFlag(CalendarListRunState::Ignore))
        return;
    if (!m_pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // A stop from outside (cancelled progress, phone gone) also ends what
    // waited for the running operation.
    if (m_run.hasQueued()) {
        qCDebug(lcCalendarUI, "%s: %s: %s: %lld waiting operations dropped", CalendarLog::now().constData(), __FILE__,
                __func__, static_cast<long long>(m_run.queuedCount()));
        m_run.dropQueued();
    }
    requestStop();
}

// ---------------------------------------------------------------- search, filters, order

QString CCalendarUIList::currentSearchText() const
{
    return m_pSearchEdit ? m_pSearchEdit->text() : QString();
}

int CCalendarUIList::onFindCalendar(const QString &stringFilter)
{
    return FindCalendar(stringFilter, kSearchRoleOffset, false);
}

void CCalendarUIList::onSearchFocused()
{
    // Work the first keystroke would wait for, done while the user has not
    // typed yet.
    if (m_pSortFilterModel)
        m_pSortFilterModel->PrepareSearch();
}

int CCalendarUIList::FindCalendar(const QString &strText, int iRoleOffset, bool bDefer)
{
    CAL_LOG_SCOPE();
    if (!m_pListModel || !m_pSortFilterModel || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return 0;
    }
    const int role = Qt::UserRole + iRoleOffset;
    // The same filter over the same rows accepts the same rows: skip the pass.
    // The proxy knows whether anything changed since its last filter run.
    const bool sameInputs = m_pSortFilterModel->IsFilterCurrent() && role == m_pSortFilterModel->filterRole() &&
                            strText == m_pSortFilterModel->GetSearchText();
    if (!sameInputs) {
        // Each run of rows that goes above a selection tells the view its
        // selection changed; the count and detail follow the last state once.
        m_filtering = true;
        m_selectionChangedWhileFiltering = false;
        m_pSortFilterModel->setFilterRole(role);
        m_pSortFilterModel->setFilterRegExp(strText);
        m_filtering = false;
        if (m_selectionChangedWhileFiltering)
            onShowCalendarDetailCurrentChange();
    }
    // Rows that a wider search lets in again are appended out of order; keep
    // the order in force, so that the first shown row is the earliest.
    if (!m_pSortFilterModel->IsOrderCurrent() && m_pSortFilterModel->sortColumn() == 0)
        sortProxy(m_pSortFilterModel->sortOrder(), false);
    // Laid out with the filter, before anything paints the rows.
    m_pListView->LayOutNow();
    m_pListView->UpdateSelectedCountState();
    const int n = m_pSortFilterModel->rowCount();
    m_pListModel->SendRecourdCountSign(n);
    if (bDefer) {
        m_detailOnClick = true;
        return 0;
    }
    if (n < 1) {
        m_currentRecord = CalendarRecord();
        emit CalendarDetialChange();
        emit signEditDeleteCalendar(false);
    } else {
        const int iid = m_pSortFilterModel->index(0, 0).data(RecordIIDRole).toInt();
        m_pListModel->GetRecordByIID(iid, &m_currentRecord);
        emit CalendarDetialChange();
        emit signEditDeleteCalendar(true);
    }
    return n;
}

void CCalendarUIList::SetAccountInformation(const QString &strAccount)
{
    CAL_LOG_SCOPE();
    if (!m_pSearchEdit || !m_pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_account = strAccount;
    m_pSortFilterModel->SetAccountFilter(strAccount);
    FindCalendar(currentSearchText(), kSearchRoleOffset, false);
    SortCalendar(0);
}

void CCalendarUIList::SetRecortType(int iType)
{
    CAL_LOG_SCOPE();
    if (!m_pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_recordType = iType;
    // By the rows' state keys, not their translated texts: a language switch
    // must not change which rows are shown.
    m_pSortFilterModel->SetRecordStateFilter(iType == RecordStatePending || iType == RecordStateDone ? iType : 0);
    FindCalendar(currentSearchText(), kSearchRoleOffset, false);
    SortCalendar(0);
}

void CCalendarUIList::sortProxy(Qt::SortOrder order, bool bThroughView)
{
    // A stable sort of rows already in this order leaves them as they are;
    // each burst of deletion results asks for one, so skip it while nothing
    // came in or changed since the last sort.
    if (m_pSortFilterModel->IsOrderCurrent() && m_pSortFilterModel->sortColumn() == 0 &&
        m_pSortFilterModel->sortOrder() == order)
        return;
    if (bThroughView)
        m_pListView->sortByColumn(0, order);
    else
        m_pSortFilterModel->sort(0, order);
}

void CCalendarUIList::SortCalendar(int iOrder)
{
    if (!m_pListView || !m_pSortFilterModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (iOrder == 0)
        sortProxy(Qt::AscendingOrder, true);
    else if (iOrder == 1)
        sortProxy(Qt::DescendingOrder, true);
}

// ---------------------------------------------------------------- current record and selection

void CCalendarUIList::GetSelectedCalenarContentDetail(CalendarRecord *pRecord)
{
    if (!pRecord) {
        CAL_LOG_ARG_NULL();
        return;
    }
    *pRecord = m_currentRecord;
}

void CCalendarUIList::GetSelectedCalendarIID(QList<QString> *pTitles, QList<int> *pIIDs)
{
    if (!pTitles || !pIIDs || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->GetSelectedCalendarIID(pTitles, pIIDs);
}

void CCalendarUIList::ClearViewSelect()
{
    if (!m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->ClearSelect();
}

void CCalendarUIList::onShowCalendarDetail(const QModelIndex &selectedIndex)
{
    CAL_LOG_SCOPE();
    if (!m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListModel->GetRecordByIID(selectedIndex.data(RecordIIDRole).toInt(), &m_currentRecord);
    if (m_detailOnClick)
        emit CalendarDetialChange();
    m_detailOnClick = true;
}

void CCalendarUIList::onShowCalendarDetailCurrentChange()
{
    if (m_filtering) {
        m_selectionChangedWhileFiltering = true;
        return;
    }
    CAL_LOG_SCOPE();
    if (!m_pListView || !m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    m_pListView->SetRightButtonAvaible();
    QModelIndexList selected;
    m_pListView->GetSelectedIndexes(&selected);
    if (selected.isEmpty()) {
        emit signalsSelectCount(0);
        emit signEditDeleteCalendar(false);
        return;
    }
    const int count = selected.size();
    emit signalsSelectCount(count);
    const int shownIid = m_currentRecord.iid;
    m_pListModel->GetRecordByIID(selected.first().data(RecordIIDRole).toString().toInt(), &m_currentRecord);
    m_detailOnClick = false;
    // A burst of deletions has just told the detail of the neighbour it
    // selects: once per burst.
    if (!m_applyingDeletions || m_currentRecord.iid != shownIid)
        emit CalendarDetialChange();
    emit signEditDeleteCalendar(count == 1);
}

void CCalendarUIList::onEmptyAreaPressed()
{
    CAL_LOG_ENTER();
    m_currentRecord = CalendarRecord();
    m_detailOnClick = true;
    emit CalendarDetialChange();
    emit signEditDeleteCalendar(false);
    CAL_LOG_LEAVE();
}

void CCalendarUIList::onCalendarUpdateFromDetail(const QModelIndex &selectedIndex, bool bSelected)
{
    CAL_LOG_SCOPE();
    if (!m_pSearchEdit || !m_pListView || !m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (!selectedIndex.isValid())
        return;
    SortCalendar(0);
    const QString text = currentSearchText();
    if (!bSelected) {
        FindCalendar(text, kSearchRoleOffset, true);
        return;
    }
    const QString account = selectedIndex.data(AccountRole).toString();
    const QString searchText = selectedIndex.data(SearchTextRole).toString();
    const bool inView = account == m_account && searchText.contains(text, Qt::CaseSensitive);
    const bool noFilter = m_account.isEmpty() && text.isEmpty();
    auto recount = [&] {
        if (m_recordType == 0)
            m_pListModel->SendRecourdCountSign(m_pListModel->rowCount());
        else
            FindCalendar(text, kSearchRoleOffset, true);
    };
    if (inView && noFilter) {
        recount();
    } else if (inView) {
        FindCalendar(text, kSearchRoleOffset, true);
    } else if (!noFilter) {
        // The row is not shown: the first shown row becomes the detail.
        FindCalendar(text, kSearchRoleOffset, false);
        m_pListView->SetViewSelectIndex(selectedIndex);
        m_detailOnClick = true;
        return;
    } else {
        recount();
    }
    m_pListModel->GetRecordByIID(selectedIndex.data(RecordIIDRole).toInt(), &m_currentRecord);
    emit CalendarDetialChange();
    m_pListView->SetViewSelectIndex(selectedIndex);
    m_detailOnClick = true;
}

void CCalendarUIList::onEditCalendarContent(int miid)
{
    emit editCalendar(miid);
}

void CCalendarUIList::onNewCalendarContent()
{
    if (!m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    emit NewCalendarContent(true);
    ClearViewSelect();
}

// ---------------------------------------------------------------- deletion

void CCalendarUIList::StartAddRecords(const QList<CalendarRecord> &records)
{
    if (records.isEmpty() || m_run.isDestroying() || !m_pThread)
        return;
    if (IsWorkerBusy()) {
        m_run.queue(CCalendarUIThread::OP_ADD, records);
        return;
    }
    startWorker(CCalendarUIThread::OP_ADD, records);
}

void CCalendarUIList::SelectRecordByIID(int iid)
{
    if (!m_pListModel || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    const int row = m_pListModel->FindRowByIID(iid);
    if (row >= 0)
        onCalendarUpdateFromDetail(m_pListModel->index(row, 0), true);
}

void CCalendarUIList::onDeleteRecords()
{
    CAL_LOG_SCOPE();
    if (!m_pThread || !m_pListView) {
        CAL_LOG_ARG_NULL();
        return;
    }
    QList<CalendarRecord> records;
    m_pListView->GetSelectedCalendarRecord(&records);
    if (!records.isEmpty())
        deleteRecords(records);
}

void CCalendarUIList::onDeleteRecordsByID(int miid)
{
    CAL_LOG_SCOPE();
    if (!m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    CalendarRecord record;
    record.iid = -1;
    m_pListModel->GetRecordByIID(miid, &record);
    if (record.iid != -1)
        deleteRecords({record});
}

void CCalendarUIList::deleteRecords(const QList<CalendarRecord> &records)
{
    const int n = records.size();
    if (n == 0)
        return;
    const QString count = n > 1 ? CalendarTr("IDS_STR_DELETE_COUNT").arg(n) : QString();
    const bool confirmed =
        CalendarMessageBox::Ask(this, CalendarTr(n == 1 ? "IDS_STR_DELETE_ITEM" : "IDS_STR_DELETE_ITEMS"),
                                QStringLiteral("IDS_CORE_OK"), QStringLiteral("IDS_CORE_CANCEL"), count);
    if (!confirmed || m_run.isDestroying() || !m_pThread)
        return;
    if (IsWorkerBusy()) {
        // The running worker would ignore a second start; the deletion runs
        // (with its progress) as soon as the running operation has ended.
        m_run.queue(CCalendarUIThread::OP_DELETE, records);
        qCDebug(lcCalendarUI, "%s: %s: %s: deletion of %d records waits for the running operation",
                CalendarLog::now().constData(), __FILE__, __func__, n);
        return;
    }
    startDeletion(records);
}

void CCalendarUIList::startDeletion(const QList<CalendarRecord> &records)
{
    const int n = records.size();
    m_deletedCount = 0;
    m_deleteTotal = n;
    m_deleteSucceeded = 0;
    m_pDeleteResults->clear();
    m_run.deletionStarted();
    // The phone starts deleting while the undo keeps the records and the
    // progress comes up: its results are shown from the event loop, after
    // both.
    startWorker(CCalendarUIThread::OP_DELETE, records);
    emit signDeletionStarting(records);
    emit ShowProgress(0, n, CalendarTr(n == 1 ? "IDS_STR_DELETING" : "IDS_STR_DELETINGS"));
}

void CCalendarUIList::onDeleteResult(bool bSucess, int miid)
{
    if (m_run.signalArrived().testFlag(CalendarListRunState::Ignore))
        return;
    if (!m_pListModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    // The phone deletes far faster than the list can drop rows one at a
    // time: results are gathered and applied in bursts.
    m_pDeleteResults->push(bSucess, miid);
}

void CCalendarUIList::applyDeleteResults()
{
    const QList<QPair<bool, int>> results = m_pDeleteResults->take();
    if (m_run.isDestroying() || results.isEmpty() || !m_pListModel)
        return;
    QList<int> deleted;
    deleted.reserve(results.size());
    for (const auto &result : results) {
        if (result.first)
            deleted.append(result.second);
    }
    if (!deleted.isEmpty()) {
        // The view repaints once for the whole burst.
        const bool updates = m_pListView && m_pListView->updatesEnabled();
        if (updates)
            m_pListView->setUpdatesEnabled(false);
        // The rows picked for deletion need not stay picked while they go
        // (the neighbour is selected afterwards): a large selection costs the
        // selection model a pass over it for every range removed.
        QItemSelectionModel *selection = m_pListView ? m_pListView->selectionModel() : nullptr;
        // A current row that goes passes itself to the row above, and the
        // view lays the whole list out each time: parked for the burst, it
        // comes back where it was, or on the neighbour selected meanwhile.
        QPersistentModelIndex current;
        if (selection) {
            selection->clearSelection();
            current = selection->currentIndex();
            if (current.isValid())
                selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        const bool parked = current.isValid();
        m_applyingDeletions = true;
        m_pListModel->DeleteRecords(deleted);
        m_applyingDeletions = false;
        if (parked && selection && !selection->currentIndex().isValid()) {
            QModelIndex back = current;
            if (!back.isValid()) {
                const QModelIndexList picked = selection->selectedRows();
                back = picked.isEmpty() ? QModelIndex() : picked.first();
            }
            if (back.isValid())
                selection->setCurrentIndex(back, QItemSelectionModel::NoUpdate);
        }
        if (updates)
            m_pListView->setUpdatesEnabled(true);
        m_deleteSucceeded += deleted.size();
        emit signRecordsDeleted(deleted);
    }
    // Looked up once per burst, not once per record.
    const QString prefix = m_deleteTotal < 1 ? QString()
                           : CalendarTr(m_deleteTotal == 1 ? "IDS_STR_DELETING" : "IDS_STR_DELETINGS") +
                                 QStringLiteral("  ");
    const QString total = QLatin1Char('/') + QString::number(m_deleteTotal);
    for (const auto &result : results) {
        ++m_deletedCount;
        const QString text = prefix.isEmpty() ? QString() : prefix + QString::number(m_deletedCount) + total;
        emit SetProgressPossion(m_deletedCount, result.first, text, m_deletedCount == m_deleteTotal);
    }
}
