#pragma once

// The worker thread that reads all calendar entries and deletes entries off
// the user-interface thread. One instance per process; its signals reach the
// user-interface thread queued, in the order emitted.
//
// The thread is started once and kept for the next operations: a thread
// started anew lands on the user-interface thread's core now and then, and
// waits there milliseconds until that one yields. An operation is set with
// SetOperation, run with StartOperation, and ends with operationFinished.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class CCalendarUILogic;
class CalendarRecordPack;

class CALENDARUI_EXPORT CCalendarUIThread : public QThread
{
    Q_OBJECT
public:
    enum Operation {
        OP_DELETE = 2,
        OP_READ = 3,
        // Adds each record of the work list as a new entry (import, undo).
        OP_ADD = 4,
        // Reads each record of the work list by its iid (export).
        OP_READ_IDS = 5,
        OP_NONE = 6,
    };

    // A read hands its records over in packs of this many: the page builds
    // the rows of one while the phone is still read, and the last one, built
    // after the read, is small.
    static constexpr int kReadPackRecords = 256;

    static CCalendarUIThread *GetInstace();
    // Stops and waits for a running operation, then deletes the instance.
    static void DestroyInstance();
    static void StopRuningOperation();
    // Asks a running operation to stop and waits until it has ended; does
    // nothing without an instance or when called from the worker itself.
    static void StopAndWaitRunningOperation();

    void SetOperation(int op, _KOVA_EN_CALENDAR_TYPE type, const QList<CalendarRecord> &records, int groupId);
    // Runs the operation set last, unless one is running (then nothing
    // happens, as QThread::start does for a running thread). False when the
    // thread could not be created: no operationFinished will come.
    bool StartOperation();
    // From StartOperation until the operation has ended, before
    // operationFinished is sent.
    bool IsOperationRunning() const;
    // Waits until the running operation has ended and operationFinished has
    // been sent; false when msecs (< 0: no limit) pass first, or at once on
    // the worker itself.
    bool WaitOperation(int msecs = -1);
    void RequestStop();

signals:
    // iData is the address of a heap-allocated QList<CalendarRecord>; the
    // receiver owns it.
    void addAllRecords(int enType, quintptr iData, int iGroupid, int iCount);
    // The same records in packs, while the read goes on: iChunk is the
    // address of a heap-allocated CalendarRecordPack the receiver owns;
    // bLast marks the read's last one (possibly empty). A read that stops
    // early sends no last pack. Emitted only while connected.
    void addRecordChunk(int enType, quintptr iChunk, int iGroupid, bool bLast);
    void delResult(bool, int);
    // One per record of an OP_ADD run, in work-list order: iIndex is the
    // record's position in the list, iNewId the phone's id (-1 on failure).
    void addResult(bool bSuccess, int iIndex, int iNewId);
    // An OP_ADD run met a full calendar at iIndex (sent before its
    // addResult): the phone is not called for the records after it, each
    // is answered as not added.
    void addStoreFull(int iIndex);
    // One per record of an OP_READ_IDS run, in work-list order.
    void recordRead(bool bSuccess, int iIndex, CalendarRecord record);
    void signalUpdateFail();
    void signalRefind();
    void signalStartReadAccount(bool bStart, QString defaultAccount);
    void signalAccountValue(QString strValue);
    void signalStopOperation();
    // After each operation's last signal.
    void operationFinished();

protected:
    void run() override;

private:
    // Per operation here, not per thread: StartOperation, IsOperationRunning
    // and WaitOperation.
    using QThread::isFinished;
    using QThread::isRunning;
    using QThread::start;
    using QThread::wait;

    CCalendarUIThread();
    ~CCalendarUIThread() override;

    void runOperation();
    void readAccounts();
    void readThreadFun(_KOVA_EN_CALENDAR_TYPE type, int groupId);
    // True when the list was handed over with addAllRecords.
    bool ReadAllRecords(QList<CalendarRecord> *list, _KOVA_EN_CALENDAR_TYPE type, int groupId);
    // True when the list was handed over with addAllRecords.
    bool getRecordsOfSameMemType(const QList<CalendarField> &fields, void *set, QList<CalendarRecord> *list,
                                 _KOVA_EN_CALENDAR_TYPE type, int groupId);
    static void readFieldOccurrences(void *set, const QByteArray &field, int fieldNumber, CalendarRecordPack &pack);
    // The work list's record at position (details only when asked), or false
    // when the list ends there or a stop was asked for.
    bool takeWorkItem(int position, CalendarRecord &item, bool withDetails);
    void delThreadFun(_KOVA_EN_CALENDAR_TYPE type);
    void addThreadFun(_KOVA_EN_CALENDAR_TYPE type);
    void readIdsThreadFun(_KOVA_EN_CALENDAR_TYPE type);

    int m_nOperation = OP_NONE;
    QList<CalendarRecord> m_workList;
    _KOVA_EN_CALENDAR_TYPE m_enType = 0;
    int m_nGroupId = 0;
    std::atomic<bool> m_bStop{false};
    QMutex m_operationMutex;
    // Guards m_workList, and the operation, type and group that SetOperation
    // may change while a run reads them.
    QMutex m_listMutex;
    // Guards the four flags below. The standard types: ThreadSanitizer sees
    // through their waits, not through QWaitCondition's.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake; // an operation or the end for the thread
    std::condition_variable m_idle; // an operation has ended
    bool m_pending = false;    // started, not yet taken up by the thread
    bool m_running = false;    // started and not yet ended
    bool m_finishing = false;  // ended, operationFinished being sent
    bool m_quit = false;

    static std::atomic<CCalendarUIThread *> s_pInstance;
};
