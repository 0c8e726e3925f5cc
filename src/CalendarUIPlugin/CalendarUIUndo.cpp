/*
 * Holds the page's last change and reverses it on request, with the status bar as its button.
 * Signals from the list fill the record: begin takes a snapshot of the listed ids, and the steps
 * after it adjust that set to what the phone should now hold. Undo compares the set with the list
 * and then goes one of two ways: a deletion is added back by the worker thread, with results
 * arriving one by one until finishRestore settles them, while a save is reversed by a direct call.
 * Two file-wide pointers say whose offer and whose message the status bar carries.
 */
#include "CalendarUIUndo.h"

#include "CalendarListModel.h"
#include "CalendarLog.h"
#include "CalendarMessageBox.h"
#include "CalendarUIList.h"
#include "CalendarUILogic.h"
#include "CalendarUIThread.h"

#include "Change.h"
#include "CommonUtils.h"
#include "IStatusBarUI.h"

#include <QMessageBox>

namespace {
// The ids are kept as bare pointers and translated later, so callers have to pass string literals
// or other text that outlives the message.
CCalendarUIUndo::Message countText(const char *one, const char *many, int n)
{
    return {one, many, n};
}

CCalendarUIUndo::Message plainText(const char *id)
{
    return {id, nullptr, 0};
}

// The status bar's Undo button calls a plain function; it reaches the page's
// undo through this pointer.
QPointer<CCalendarUIUndo> s_offering;
// The undo whose message the status bar shows, if any.
QPointer<CCalendarUIUndo> s_showing;

int undoFromStatusBar()
{
    // The bar takes its message away before it calls the action.
    s_showing = nullptr;
    // Queued, so the undo starts from the event loop after the bar's own call has returned. The
    // pointer is null once the page's undo is destroyed, and a click then does nothing.
    if (s_offering)
        QMetaObject::invokeMethod(s_offering.data(), &CCalendarUIUndo::Undo, Qt::QueuedConnection);
    return 0;
}
} // namespace

CCalendarUIUndo::CCalendarUIUndo(CCalendarUIList *pList, CalendarListModel *pModel,
                                 std::function<IStatusBarUI *()> statusBar, QObject *parent)
    : QObject(parent), m_pList(pList), m_pModel(pModel), m_pThread(CCalendarUIThread::GetInstace()),
      m_statusBar(std::move(statusBar))
{
    // Without these nothing is connected, so no change is ever recorded through the signals.
    if (!m_pList || !m_pModel || !m_pThread) {
        CAL_LOG_ARG_NULL();
        return;
    }
    connect(m_pList, &CCalendarUIList::signDeletionStarting, this, &CCalendarUIUndo::onDeletionStarting);
    connect(m_pList, &CCalendarUIList::signRecordsDeleted, this, &CCalendarUIUndo::onRecordsDeleted);
    connect(m_pList, &CCalendarUIList::signDeletionFinished, this, &CCalendarUIUndo::onDeletionFinished);
    connect(m_pList, &CCalendarUIList::signRunFinished, this, &CCalendarUIUndo::onRunFinished);
    connect(m_pThread, &CCalendarUIThread::addResult, this, &CCalendarUIUndo::onAddResult);
}

CCalendarUIUndo::~CCalendarUIUndo()
{
    // Only claims held by this object are given up; an offer or message of another instance stays.
    if (s_offering == this)
        s_offering = nullptr;
    if (s_showing == this)
        s_showing = nullptr;
}

QString CCalendarUIUndo::Message::text() const
{
    return many ? CalendarTrCount(one, many, count) : CalendarTr(one);
}

int CCalendarUIUndo::PendingCount() const
{
    // Counts what the phone confirmed as deleted, less what a restore has brought back: of 5
    // records taken with 3 deleted, the answer is 3.
    return m_kind == Kind::Deletion ? int(m_deletedIds.size()) : (m_kind == Kind::None ? 0 : 1);
}

// ---------------------------------------------------------------- taking the record

void CCalendarUIUndo::begin(Kind kind)
{
    // One change is held at a time, so starting a new one forgets the one before. The bar's old
    // message may still stand, but its button finds no undo until the next offer.
    m_kind = kind;
    m_taken.clear();
    m_deletedIds.clear();
    m_savedIid = -1;
    m_before = CalendarRecord();
    // The ids before the change; the caller applies the change itself. With 1, 2, 3 listed,
    // deleting 2 leaves 1 and 3 expected, and saving a new entry 4 gives 1 to 4.
    m_expectedIds = listedIds();
    m_expectedKnown = true;
    if (s_offering == this)
        s_offering = nullptr;
}

void CCalendarUIUndo::Drop()
{
    m_kind = Kind::None;
    m_taken.clear();
    m_deletedIds.clear();
    m_before = CalendarRecord();
    m_savedIid = -1;
    m_expectedKnown = false;
    if (s_offering == this) {
        s_offering = nullptr;
        if (s_showing == this)
            s_showing = nullptr;
        if (IStatusBarUI *bar = m_statusBar ? m_statusBar() : nullptr)
            bar->ClearStatusMessage();
    }
}

void CCalendarUIUndo::onDeletionStarting(const QList<CalendarRecord> &records)
{
    // finishRestore still needs m_deletedIds, which begin would clear.
    if (m_restoring)
        return;
    begin(Kind::Deletion);
    // The records as the list read them: every field, also those the form
    // does not show.
    m_taken = records;
}

void CCalendarUIUndo::onRecordsDeleted(const QList<int> &iids)
{
    if (m_kind != Kind::Deletion)
        return;
    for (int iid : iids) {
        // Collected as the phone confirms them, so a run stopped half-way leaves exactly the
        // entries that are gone.
        m_deletedIds.insert(iid);
        m_expectedIds.remove(iid);
    }
}

void CCalendarUIUndo::onDeletionFinished(int nDeleted, int nTotal)
{
    Q_UNUSED(nTotal)
    if (m_kind != Kind::Deletion)
        return;
    if (nDeleted == 0 || m_deletedIds.isEmpty()) {
        Drop();
        tell(countText("IDS_STR_ENTRY_DELETED", "IDS_STR_ENTRIES_DELETED", 0));
        return;
    }
    offer(countText("IDS_STR_ENTRY_DELETED", "IDS_STR_ENTRIES_DELETED", int(m_deletedIds.size())));
}

void CCalendarUIUndo::onRecordSaved(int iid, bool bNew)
{
    if (!m_pModel || iid < 0)
        return;
    if (bNew) {
        begin(Kind::Addition);
        m_expectedIds.insert(iid);
    } else {
        // Read into a local first, because begin resets m_before. The same reset is why m_savedIid
        // is set last.
        CalendarRecord before;
        m_pModel->GetRecordByIID(iid, &before);
        if (before.iid != iid) {
            // Not read by the list: nothing to write back.
            Drop();
            return;
        }
        begin(Kind::Update);
        m_before = before;
    }
    m_savedIid = iid;
    offer(plainText("IDS_STR_ENTRY_SAVED"));
}

// ---------------------------------------------------------------- checks

QSet<int> CCalendarUIUndo::listedIds() const
{
    // A set, so the order in which the list sorts its entries has no part in the comparison.
    QSet<int> ids;
    if (!m_pModel)
        return ids;
    const QList<int> iids = m_pModel->GetAllIids();
    ids.reserve(iids.size());
    for (const int iid : iids)
        ids.insert(iid);
    return ids;
}

void CCalendarUIUndo::onRunFinished(int iOperation)
{
    if (iOperation == CCalendarUIThread::OP_ADD) {
        if (m_restoring)
            finishRestore();
        return;
    }
    if (iOperation != CCalendarUIThread::OP_READ)
        return;
    // Done before the m_kind test: a restore that brought everything back has already dropped the
    // change, yet its first entry is still to be selected.
    if (m_selectAfterRead >= 0 && m_pList) {
        m_pList->SelectRecordByIID(m_selectAfterRead);
        m_selectAfterRead = -1;
    }
    if (m_kind == Kind::None)
        return;
    // Reached after a partial restore: with 3 of 5 entries back under new ids, this read becomes
    // the expected set, and the other 2 can still be undone.
    if (!m_expectedKnown) {
        // Just after an undo: what was read is the new starting point.
        m_expectedIds = listedIds();
        m_expectedKnown = true;
        return;
    }
    // Called for its effect alone: it withdraws the offer as soon as a read shows other entries.
    phoneUnchanged();
}

bool CCalendarUIUndo::phoneUnchanged()
{
    // An unknown set counts as changed, since there is nothing to compare with.
    if (m_expectedKnown && listedIds() == m_expectedIds)
        return true;
    qCDebug(lcCalendarUI, "%s: %s: %s: the phone's entries differ from those after the last change; undo dropped",
            CalendarLog::now().constData(), __FILE__, __func__);
    // Drop may clear the bar, so the message has to follow it.
    Drop();
    tell(plainText("IDS_STR_UNDO_PHONE_CHANGED"));
    return false;
}

// ---------------------------------------------------------------- undo

void CCalendarUIUndo::Undo()
{
    CAL_LOG_SCOPE();
    if (!m_pList || !m_pModel) {
        CAL_LOG_ARG_NULL();
        return;
    }
    if (m_kind == Kind::None) {
        tell(plainText("IDS_STR_UNDO_NOTHING"));
        return;
    }
    if (m_restoring || m_pList->IsWorkerBusy()) {
        // The page shows what it is busy with; the offer stands for later.
        qCDebug(lcCalendarUI, "%s: %s: %s: undo asked for while the worker runs; ignored",
                CalendarLog::now().constData(), __FILE__, __func__);
        return;
    }
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    if (!logic || !logic->IsDevAvailable()) {
        // A click has already taken the message off the bar, so the offer is put up again for a
        // later try.
        offer(plainText("IDS_STR_UNDO_NO_PHONE"));
        return;
    }
    // This compares against the list as last read; the phone is not asked here.
    if (!phoneUnchanged())
        return;
    if (m_kind == Kind::Deletion)
        undoDeletion();
    else
        undoSave();
}

void CCalendarUIUndo::undoDeletion()
{
    // Keeps the order of m_taken: with 10, 11, 12 taken and 10 and 12 deleted, the list is 10, 12.
    // A record's position here is the iIndex its addResult carries.
    m_restoreList.clear();
    for (const CalendarRecord &record : std::as_const(m_taken)) {
        if (m_deletedIds.contains(record.iid))
            m_restoreList.append(record);
    }
    if (m_restoreList.isEmpty()) {
        Drop();
        tell(plainText("IDS_STR_UNDO_NOTHING"));
        return;
    }
    if (s_offering == this)
        s_offering = nullptr;
    // Set before the worker starts, because onAddResult ignores results while it is false.
    m_restoring = true;
    m_restored = QList<bool>(m_restoreList.size(), false);
    m_restoreResults = 0;
    m_restoreFailed = 0;
    m_firstRestoredId = -1;
    const int n = int(m_restoreList.size());
    emit ShowProgress(0, n, CalendarTr("IDS_STR_RESTORING"));
    m_pList->StartAddRecords(m_restoreList);
}

void CCalendarUIUndo::onAddResult(bool bSuccess, int iIndex, int iNewId)
{
    // The worker's add also serves other callers.
    if (!m_restoring || iIndex < 0 || iIndex >= m_restored.size())
        return;
    ++m_restoreResults;
    if (bSuccess) {
        m_restored[iIndex] = true;
        if (m_firstRestoredId < 0)
            m_firstRestoredId = iNewId;
    } else {
        ++m_restoreFailed;
    }
    const int n = int(m_restoreList.size());
    const QString text = CalendarTr("IDS_STR_RESTORING") + QStringLiteral("  ") + QString::number(m_restoreResults) +
                         QLatin1Char('/') + QString::number(n);
    // The last flag is true only when every record was answered. A stopped run may never get
    // there, so the restore is ended by onRunFinished and not here.
    emit SetProgressPossion(m_restoreResults, bSuccess, text, m_restoreResults == n);
}

void CCalendarUIUndo::finishRestore()
{
    m_restoring = false;
    int restored = 0;
    // What is back leaves the record; what is not (refused, or not reached
    // before a stop) can still be undone.
    for (int i = 0; i < m_restoreList.size(); ++i) {
        if (m_restored.at(i)) {
            m_deletedIds.remove(m_restoreList.at(i).iid);
            ++restored;
        }
    }
    const int failed = m_restoreFailed;
    m_restoreList.clear();
    m_restored.clear();
    // The list is read again; the restored entries have new ids, taken as
    // the phone's set once that read is in. With none back nothing changed.
    if (restored > 0)
        m_expectedKnown = false;
    // Of 5 entries with 3 back, 1 refused and 1 not reached, 2 ids remain and are offered again.
    // Only the refused one counts in failed.
    if (m_deletedIds.isEmpty()) {
        Drop();
        tell(countText("IDS_STR_ENTRY_RESTORED", "IDS_STR_ENTRIES_RESTORED", restored));
    } else {
        offer(countText("IDS_STR_ENTRY_DELETED", "IDS_STR_ENTRIES_DELETED", int(m_deletedIds.size())));
    }
    if (failed > 0) {
        CalendarMessageBox::Warn(m_pList,
                                 CalendarTrCount("IDS_STR_UNDO_NOT_RESTORED_ONE", "IDS_STR_UNDO_NOT_RESTORED", failed));
    }
    // Set before the refresh, whose finished read consumes it; -1 when nothing came back, and then
    // nothing is selected.
    m_selectAfterRead = m_firstRestoredId;
    if (m_pList && restored > 0)
        m_pList->RefreshCalendar();
    emit signUndoFinished(restored, failed);
}

void CCalendarUIUndo::undoSave()
{
    // Not tested for null here: Undo, the caller, has just done so.
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    const int iid = m_savedIid;
    int rc = 1;
    if (m_kind == Kind::Update)
        rc = logic->UpdateRecord(0, iid, m_before.details);
    else
        rc = logic->DelRecord(0, iid);
    if (rc != 0) {
        CAL_LOG_WARN(qPrintable(QStringLiteral("undoing the save failed: %1").arg(rc)));
        // Kept: the user may try again.
        offer(plainText("IDS_STR_UNDO_FAILED"));
        return;
    }
    // Copied out because Drop clears both, and the model is still to be brought in line with the
    // phone.
    const Kind kind = m_kind;
    const CalendarRecord before = m_before;
    Drop();
    if (kind == Kind::Update)
        m_pModel->AddRecord(before, -1, true);
    else
        m_pModel->DeleteRecord(iid);
    logic->GetSummaryInfo();
    tell(plainText("IDS_STR_UNDO_DONE"));
    emit signUndoFinished(1, 0);
}

// ---------------------------------------------------------------- status bar

void CCalendarUIUndo::offer(const Message &message)
{
    // Without a bar the change stays pending, and Undo can still be called directly.
    IStatusBarUI *bar = m_statusBar ? m_statusBar() : nullptr;
    if (!bar)
        return;
    s_offering = this;
    showMessage(*bar, message, true);
}

void CCalendarUIUndo::tell(const Message &message)
{
    if (IStatusBarUI *bar = m_statusBar ? m_statusBar() : nullptr)
        showMessage(*bar, message, false);
}

void CCalendarUIUndo::showMessage(IStatusBarUI &bar, const Message &message, bool offers)
{
    // Kept as text ids so that Retranslate can show it again; that one passes m_shown itself, and
    // the assignment then changes nothing.
    m_shown = message;
    m_shownOffers = offers;
    s_showing = this;
    if (offers)
        bar.ShowStatusMessage(message.text(), CalendarTr("IDS_STR_UNDO"), &undoFromStatusBar);
    else
        bar.ShowStatusMessage(message.text(), QString(), nullptr);
}

void CCalendarUIUndo::Retranslate()
{
    if (s_showing != this)
        return;
    IStatusBarUI *bar = m_statusBar ? m_statusBar() : nullptr;
    // An offer that no longer stands is not shown again as one.
    const bool offers = m_shownOffers && s_offering == this;
    if (bar)
        showMessage(*bar, m_shown, offers);
}

void CCalendarUIUndo::MessageReplaced()
{
    // The offer itself is left standing; only Retranslate is kept from overwriting what now
    // occupies the bar.
    s_showing = nullptr;
}
