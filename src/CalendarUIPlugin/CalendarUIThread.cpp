/*
 * Runs the slow phone operations (reading all records, reading some by id, deleting, adding) one
 * at a time on a single long-lived worker thread and reports each step by signals. A caller stores
 * the job with SetOperation and then calls StartOperation, which wakes run(); runOperation picks
 * the matching function. m_listMutex guards the job and its work list, while m_stateMutex guards
 * the run flags behind the two condition variables. Stopping is cooperative: m_bStop is looked at
 * between records, so an SDK call under way is finished first. SetOperation clears that flag, so
 * it has to come before StartOperation.
 */
#include "CalendarUIThread.h"

#include "CalendarLog.h"
#include "CalendarRecordPack.h"
#include "CalendarUILogic.h"
#include "CommonUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMutexLocker>

#include <chrono>
#include <iterator>
#include <memory>
#include <vector>

std::atomic<CCalendarUIThread *> CCalendarUIThread::s_pInstance{nullptr};

namespace {

// Deletions and additions restart the SDK transaction every this many records.
constexpr int kDeleteBatch = 200;

// A pack is handed over once it holds kChunkRecords records; the bytes per record only size the
// memory reserved in advance.
constexpr std::size_t kChunkRecords = CCalendarUIThread::kReadPackRecords;
constexpr std::size_t kChunkBytesPerRecord = 192;

inline bool mustEnd()
{
    return CommonUtils::IsShuttingDown() || QCoreApplication::closingDown();
}

} // namespace

CCalendarUIThread::CCalendarUIThread() : QThread(nullptr)
{
    // Packs and lists cross threads as addresses in a quintptr argument, which a queued connection
    // can carry only if the type is registered.
    qRegisterMetaType<quintptr>("quintptr");
}

// The order matters: the stop flag makes a running operation end at its next check, m_quit then
// ends the loop in run(), and wait() joins the thread before the mutexes and the list it uses are
// destroyed.
CCalendarUIThread::~CCalendarUIThread()
{
    RequestStop();
    {
        // Set under the mutex, so that run() cannot test its condition, miss the notification and
        // then sleep for good.
        std::lock_guard<std::mutex> locker(m_stateMutex);
        m_quit = true;
    }
    m_wake.notify_all();
    wait();
}

// Creates the object on first use, but not its thread, which begins with the first StartOperation.
// A call after DestroyInstance makes a new worker.
CCalendarUIThread *CCalendarUIThread::GetInstace()
{
    CCalendarUIThread *instance = s_pInstance.load();
    if (!instance) {
        instance = new CCalendarUIThread();
        s_pInstance.store(instance);
    }
    return instance;
}

void CCalendarUIThread::DestroyInstance()
{
    CAL_LOG_CALLED();
    // The pointer is cleared before the deletion, so a static stop call made while the destructor
    // waits finds no instance.
    CCalendarUIThread *instance = s_pInstance.exchange(nullptr);
    // The destructor stops the operation and ends the thread.
    delete instance;
    CAL_LOG_LEAVED();
}

// Only emits the signal; it neither sets m_bStop itself nor waits, and it creates no worker when
// there is none.
void CCalendarUIThread::StopRuningOperation()
{
    if (CCalendarUIThread *instance = s_pInstance.load())
        emit instance->signalStopOperation();
}

void CCalendarUIThread::StopAndWaitRunningOperation()
{
    CCalendarUIThread *instance = s_pInstance.load();
    if (!instance || QThread::currentThread() == instance)
        return;
    if (instance->IsOperationRunning()) {
        instance->RequestStop();
        instance->WaitOperation();
    }
}

// Stores the whole job under one lock, so that runOperation cannot read the type of one job with
// the operation of another. A stop requested before this call is forgotten.
void CCalendarUIThread::SetOperation(int op, _KOVA_EN_CALENDAR_TYPE type, const QList<CalendarRecord> &records,
                                     int groupId)
{
    QMutexLocker locker(&m_listMutex);
    m_nOperation = op;
    m_enType = type;
    m_nGroupId = groupId;
    m_workList = records;
    m_bStop.store(false);
}

void CCalendarUIThread::RequestStop()
{
    m_bStop.store(true);
}

// True means that an operation is running, not that a new one was begun: a call during a run adds
// nothing. m_running is set here rather than by the worker, so a second call is recognised even
// before the thread has woken.
bool CCalendarUIThread::StartOperation()
{
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        if (m_running)
            return true;
        m_running = true;
        m_pending = true;
    }
    m_wake.notify_all();
    // Only the first operation has to create the thread. m_pending is already set, so run() finds
    // the work even though the notification came before it was waiting.
    if (!isRunning())
        start(QThread::InheritPriority);
    // A thread that has already ended again was still created; only when neither holds did the
    // start fail.
    if (isRunning() || isFinished())
        return true;
    CAL_LOG_WARN("worker thread could not be created");
    {
        // Taken back so that waiters are released and a later call can try again.
        std::lock_guard<std::mutex> locker(m_stateMutex);
        m_running = false;
        m_pending = false;
    }
    m_idle.notify_all();
    return false;
}

bool CCalendarUIThread::IsOperationRunning() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_running;
}

// A negative time waits without limit; otherwise false means that the time ran out, so 500 gives
// up after half a second and 0 merely asks. Receivers called directly by operationFinished have
// returned by then, because m_finishing counts as busy.
bool CCalendarUIThread::WaitOperation(int msecs)
{
    // The worker would wait for itself for ever.
    if (QThread::currentThread() == this)
        return false;
    std::unique_lock<std::mutex> locker(m_stateMutex);
    const auto idle = [this] { return !m_running && !m_finishing; };
    if (msecs < 0) {
        m_idle.wait(locker, idle);
        return true;
    }
    return m_idle.wait_for(locker, std::chrono::milliseconds(msecs), idle);
}

void CCalendarUIThread::run()
{
    std::unique_lock<std::mutex> locker(m_stateMutex);
    for (;;) {
        // The condition is tested before sleeping and after each wake-up, which covers early
        // notifications and spurious wake-ups.
        m_wake.wait(locker, [this] { return m_pending || m_quit; });
        if (m_quit)
            break;
        m_pending = false;
        // Released for the length of the operation, or IsOperationRunning and StartOperation would
        // block their callers until it ended.
        locker.unlock();
        runOperation();
        locker.lock();
        // Not running any more when the signal is handled (a queued
        // operation may start then); waiters return once it is sent.
        m_running = false;
        m_finishing = true;
        locker.unlock();
        emit operationFinished();
        locker.lock();
        m_finishing = false;
        // If an operation was accepted while the signal was being sent, m_running is set again:
        // waiters go back to sleep and the next turn of the loop runs it.
        m_idle.notify_all();
    }
    // An operation started while the thread was told to end never runs.
    m_running = false;
    m_pending = false;
    m_idle.notify_all();
}

void CCalendarUIThread::runOperation()
{
    CAL_LOG_ENTER_SDK();
    CommonUtils::ThreadCountInc();

    int operation = OP_NONE;
    _KOVA_EN_CALENDAR_TYPE type = 0;
    int groupId = 0;
    {
        // Copies the parameters but not the work list, which takeWorkItem reads one record at a
        // time.
        QMutexLocker locker(&m_listMutex);
        operation = m_nOperation;
        type = m_enType;
        groupId = m_nGroupId;
    }
    switch (operation) {
    case OP_DELETE:
        delThreadFun(type);
        break;
    case OP_READ:
        readThreadFun(type, groupId);
        break;
    case OP_ADD:
        addThreadFun(type);
        break;
    case OP_READ_IDS:
        readIdsThreadFun(type);
        break;
    // An unknown code does no work, yet run() still sends operationFinished.
    default:
        break;
    }

    KOVA_Get_SUMMARY(3);
    CommonUtils::ThreadCountDec();
    CAL_LOG_EXIT_SDK();
}

void CCalendarUIThread::readAccounts()
{
    emit signalStartReadAccount(false, QString());
    QString text;
    if (CCalendarUILogic::Instance()->GetAccount(0, text) != 0)
        return;

    bool first = true;
    QString name;
    // Each line break ends a name and empty names are skipped: "Home\r\nWork\n" gives Home at the
    // CR, nothing at the LF, then Work. The first name is also sent with signalStartReadAccount.
    for (const QChar c : std::as_const(text)) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            name.append(c);
            continue;
        }
        if (name.isEmpty())
            continue;
        if (first) {
            emit signalStartReadAccount(true, name);
            first = false;
        }
        emit signalAccountValue(name);
        name.clear();
    }
    // A name without a line break after it is not a complete entry.
}

void CCalendarUIThread::readThreadFun(_KOVA_EN_CALENDAR_TYPE type, int groupId)
{
    readAccounts();
    // Owned here until ReadAllRecords returns true; from then on it belongs to the receiver of
    // addAllRecords and must not be deleted.
    auto *list = new QList<CalendarRecord>;
    KOVA_CalSrv_BeginTransaction(type);
    const bool handedOver = ReadAllRecords(list, type, groupId);
    CCalendarUILogic::EndTransaction(type);
    if (!handedOver)
        delete list;
}

// Returns true only if the list was given away through addAllRecords. A group other than 0 is not
// read at all.
bool CCalendarUIThread::ReadAllRecords(QList<CalendarRecord> *list, _KOVA_EN_CALENDAR_TYPE type, int groupId)
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarField> fields;
    if (logic->GetAllFields(fields, type) != 0 || groupId != 0)
        return false;

    void *set = nullptr;
    QElapsedTimer timer;
    timer.start();
    KOVA_CalSrv_BeginTransaction(type);
    int rc = KOVA_CalSrv_RecordSet_Get(type, &set);
    CCalendarUILogic::EndTransaction(type);
    qCDebug(lcCalendarUI, "%s: %s: KOVA_CalSrv_RecordSet_Get took %lld ms", CalendarLog::now().constData(), __func__,
            static_cast<long long>(timer.elapsed()));
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrRecordSet", rc);
        emit signalUpdateFail();
        CCalendarUILogic::ReleaseRecordSet(set);
        return false;
    }
    if (!set)
        return false;

    list->clear();
    // The set fetched above is walked in a transaction of its own and released only after that has
    // ended.
    KOVA_CalSrv_BeginTransaction(type);
    rc = KOVA_CalSrv_RecordSet_MoveFirst(set);
    bool handedOver = false;
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_MoveFirstAddrRecord", rc);
        emit signalRefind();
    } else {
        handedOver = getRecordsOfSameMemType(fields, set, list, type, groupId);
    }
    CCalendarUILogic::EndTransaction(type);
    CCalendarUILogic::ReleaseRecordSet(set);
    return handedOver;
}

void CCalendarUIThread::readFieldOccurrences(void *set, const QByteArray &field, int fieldNumber,
                                             CalendarRecordPack &pack)
{
    // The non-empty occurrences, sub-types from the record-set call, packed.
    CCalendarUILogic::PackFieldOccurrences(set, field.constData(), fieldNumber, pack);
}

bool CCalendarUIThread::getRecordsOfSameMemType(const QList<CalendarField> &fields, void *set,
                                                QList<CalendarRecord> *list, _KOVA_EN_CALENDAR_TYPE type, int groupId)
{
    QElapsedTimer timer;
    timer.start();
    // Once per run, not per record.
    const QList<QByteArray> asciiNames = CCalendarUILogic::AsciiFieldNames(fields);
    // Runs parallel to fields and asciiNames: index i means the same field in all three.
    std::vector<int> fieldNumbers;
    fieldNumbers.reserve(size_t(fields.size()));
    for (const CalendarField &field : fields)
        fieldNumbers.push_back(CalendarRecordPack::FieldNumber(field.name));

    // The page takes the records in packs while the phone is still read; a
    // receiver of the whole list gets it at the end.
    const bool packsWanted = isSignalConnected(QMetaMethod::fromSignal(&CCalendarUIThread::addRecordChunk));
    const bool listWanted = isSignalConnected(QMetaMethod::fromSignal(&CCalendarUIThread::addAllRecords));
    // The records are unpacked into the list first, because the pack may be given away next. After
    // release() this thread neither uses nor frees the pack, so the receiver of addRecordChunk has
    // to take it over.
    auto handOver = [&](std::unique_ptr<CalendarRecordPack> &pack, bool last) {
        if (listWanted) {
            for (int i = 0; i < pack->Count(); ++i)
                list->append(CalendarRecordPack::Unpack(pack->At(i)));
        }
        if (packsWanted) {
            pack->Squeeze();
            CalendarRecordPack *handed = pack.release();
            CALENDAR_HANDOVER_RELEASE(handed);
            emit addRecordChunk(type, reinterpret_cast<quintptr>(handed), groupId, last);
        }
        if (!last) {
            pack = std::make_unique<CalendarRecordPack>();
            pack->Reserve(kChunkRecords, kChunkRecords * kChunkBytesPerRecord);
        }
    };

    auto pack = std::make_unique<CalendarRecordPack>();
    pack->Reserve(kChunkRecords, kChunkRecords * kChunkBytesPerRecord);
    int count = 0;
    // The caller has already moved to the first record, so the body reads before it advances.
    do {
        if (QCoreApplication::closingDown())
            break;
        int iid = -1;
        const int rc = KOVA_CalSrv_RecordSet_GetCurrentID(set, &iid);
        // Ends the reading, but the records read so far are still handed over below.
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetCurrentAddrRecordID", rc);
            break;
        }
        pack->BeginRecord(iid);
        for (int i = 0; i < fields.size(); ++i)
            readFieldOccurrences(set, asciiNames.at(i), fieldNumbers[size_t(i)], *pack);
        pack->EndRecord();
        // A stop drops the current pack, and the caller deletes the list; packs sent earlier stay
        // with their receiver.
        if (m_bStop.load()) {
            emit signalRefind();
            return false;
        }
        ++count;
        // Exactly twice kChunkRecords records go out as two full packs followed by an empty last
        // one.
        if (pack->Count() >= int(kChunkRecords) && !CommonUtils::IsShuttingDown())
            handOver(pack, false);
    } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
    qCDebug(lcCalendarUI, "%s: %s: %d records read in %lld ms", CalendarLog::now().constData(), __func__, count,
            static_cast<long long>(timer.elapsed()));

    bool handedOver = false;
    if (!CommonUtils::IsShuttingDown()) {
        // Sent even when empty, since its last flag is what tells the receiver that the reading is
        // over.
        handOver(pack, true);
        // Without a receiver nobody would take the list over.
        handedOver = listWanted;
        if (listWanted) {
            CALENDAR_HANDOVER_RELEASE(list);
            emit addAllRecords(type, reinterpret_cast<quintptr>(list), groupId, count);
        }
    }
    emit signalRefind();
    return handedOver;
}

// Serves as the loop condition of the delete, add and read-by-id runs: false at the end of the
// list or on a stop, which also empties the list.
bool CCalendarUIThread::takeWorkItem(int position, CalendarRecord &item, bool withDetails)
{
    QMutexLocker locker(&m_listMutex);
    // The list may have been replaced by a shorter one meanwhile.
    if (position >= m_workList.size())
        return false;
    if (m_bStop.load() || mustEnd()) {
        m_workList.clear();
        return false;
    }
    // Copied out: the phone is called without the lock, so that the GUI
    // thread never waits on it when it hands a new work list over.
    const CalendarRecord &source = m_workList.at(position);
    item.iid = source.iid;
    // Replaced each time, so an item reused by the caller carries no details over from the record
    // before.
    item.details = withDetails ? source.details : QList<CalendarRecordDetail>();
    return true;
}

void CCalendarUIThread::delThreadFun(_KOVA_EN_CALENDAR_TYPE type)
{
    QMutexLocker operationLocker(&m_operationMutex);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    KOVA_CalSrv_BeginTransaction(type);
    {
        QMutexLocker locker(&m_listMutex);
        if (m_workList.isEmpty()) {
            // Unlocked first, so that the SDK is not called with the list locked.
            locker.unlock();
            CCalendarUILogic::EndTransaction(type);
            return;
        }
    }

    CalendarRecord item;
    for (int position = 0; takeWorkItem(position, item, false); ++position) {
        const int iid = item.iid;
        // Also true at position 0, so 450 deletions restart the transaction at 0, 200 and 400.
        if (position % kDeleteBatch == 0) {
            CCalendarUILogic::EndTransaction(type);
            KOVA_CalSrv_BeginTransaction(type);
        }
        const int rc = logic->DelRecord(type, iid);
        // Sent for failures too; a failed deletion does not end the run.
        emit delResult(rc == 0, iid);
    }
    CCalendarUILogic::EndTransaction(type);
}

void CCalendarUIThread::addThreadFun(_KOVA_EN_CALENDAR_TYPE type)
{
    QMutexLocker operationLocker(&m_operationMutex);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    KOVA_CalSrv_BeginTransaction(type);
    CalendarRecord item;
    bool full = false; // every further add would be refused
    // Once the store is full the details are no longer copied, as nothing more is sent to the
    // phone.
    for (int position = 0; takeWorkItem(position, item, !full); ++position) {
        if (position > 0 && position % kDeleteBatch == 0) {
            CCalendarUILogic::EndTransaction(type);
            KOVA_CalSrv_BeginTransaction(type);
        }
        int newId = -1;
        const int rc = full ? KOVA_ERR_STORE_FULL : logic->AddRecord(type, std::move(item.details), newId);
        // Announced once, while the remaining records still get a result each: with five records
        // and the store full at position 2, addStoreFull(2) is followed by failed results for 2, 3
        // and 4, all with id -1.
        if (rc == KOVA_ERR_STORE_FULL && !full) {
            full = true;
            emit addStoreFull(position);
        }
        emit addResult(rc == 0, position, rc == 0 ? newId : -1);
    }
    CCalendarUILogic::EndTransaction(type);
}

// Reads the listed records one by one and answers by position in the work list; one that cannot be
// read is still reported, as failed and without details.
void CCalendarUIThread::readIdsThreadFun(_KOVA_EN_CALENDAR_TYPE type)
{
    QMutexLocker operationLocker(&m_operationMutex);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarField> fields;
    logic->GetAllFields(fields, type);
    KOVA_CalSrv_BeginTransaction(type);
    CalendarRecord record;
    for (int position = 0; takeWorkItem(position, record, false); ++position) {
        void *handle = nullptr;
        const int rc = KOVA_CalSrv_GetRecordByID(record.iid, type, &handle);
        if (rc == 0 && handle) {
            for (const CalendarField &field : std::as_const(fields))
                logic->getRecordByFieldNameVcal(handle, false, field.name, &record);
        }
        CCalendarUILogic::ReleaseRecord(handle);
        emit recordRead(rc == 0, position, record);
    }
    CCalendarUILogic::EndTransaction(type);
}
