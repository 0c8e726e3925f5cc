#pragma once

// One level of undo for the page's own last change on the phone: a deletion
// (one entry or many), a save of an existing entry, or a save of a new one.
// What undo needs is kept from the records as the list read them, before the
// change goes to the phone, so that a run stopped part-way can still be taken
// back for what it did.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class CCalendarUIList;
class CCalendarUILogic;
class CCalendarUIThread;
class CalendarListModel;
class IStatusBarUI;

class CALENDARUI_EXPORT CCalendarUIUndo : public QObject
{
    Q_OBJECT
public:
    enum class Kind { None, Deletion, Update, Addition };

    // statusBar is asked each time: the host may take its status bar away.
    CCalendarUIUndo(CCalendarUIList *pList, CalendarListModel *pModel, std::function<IStatusBarUI *()> statusBar,
                    QObject *parent = nullptr);
    ~CCalendarUIUndo() override;

    // A message of the page's on the status bar, kept by its text ids so that
    // it can be shown again in another language: one (or, with many, one for
    // a count of 1 and many with the count for any other).
    struct Message
    {
        const char *one = nullptr;
        const char *many = nullptr;
        int count = 0;
        QString text() const;
    };

    Kind PendingKind() const { return m_kind; }
    // Entries a deletion undo would add back.
    int PendingCount() const;
    bool IsRestoring() const { return m_restoring; }

public slots:
    // Takes back the last change, or says plainly why it cannot.
    void Undo();
    // A save the phone took; called before the list holds the saved version.
    void onRecordSaved(int iid, bool bNew);
    // Forgets the last change (and what the status bar offers for it).
    void Drop();
    // The language changed: the status bar's message from here, if it still
    // shows one, is shown again in the new language.
    void Retranslate();
    // Something else (a progress) took the status bar's message place.
    static void MessageReplaced();

signals:
    void ShowProgress(int iMin, int iMax, QString progressText);
    void SetProgressPossion(int delPossion, bool delResult, QString name, bool finished);
    // An undo has ended; restored is how many entries are back or written back.
    void signUndoFinished(int restored, int failed);

private:
    void onDeletionStarting(const QList<CalendarRecord> &records);
    void onRecordsDeleted(const QList<int> &iids);
    void onDeletionFinished(int nDeleted, int nTotal);
    void onRunFinished(int iOperation);
    void onAddResult(bool bSuccess, int iIndex, int iNewId);

    void undoDeletion();
    void undoSave();
    void finishRestore();
    // The ids the list holds now.
    QSet<int> listedIds() const;
    // False (and the change forgotten, with a word to the user) when the list
    // no longer shows the phone the change was made on.
    bool phoneUnchanged();
    void offer(const Message &message);
    void tell(const Message &message);
    void showMessage(IStatusBarUI &bar, const Message &message, bool offers);
    void begin(Kind kind);

    QPointer<CCalendarUIList> m_pList;
    QPointer<CalendarListModel> m_pModel;
    CCalendarUIThread *m_pThread = nullptr;
    std::function<IStatusBarUI *()> m_statusBar;

    Kind m_kind = Kind::None;
    // Deletion: the records handed to the phone, and those it deleted.
    QList<CalendarRecord> m_taken;
    QSet<int> m_deletedIds;
    // Save: the entry's id, and its version as read (update only).
    int m_savedIid = -1;
    CalendarRecord m_before;
    // The ids the phone holds after the change; another set after a read
    // means another phone, a reseed or changes made elsewhere.
    QSet<int> m_expectedIds;
    bool m_expectedKnown = false;

    // A restore in progress.
    bool m_restoring = false;
    QList<CalendarRecord> m_restoreList;
    QList<bool> m_restored;
    int m_restoreResults = 0;
    int m_restoreFailed = 0;
    int m_firstRestoredId = -1;
    // The restored entry to select once the list has been read again.
    int m_selectAfterRead = -1;

    // The message last shown on the status bar, and whether with Undo.
    Message m_shown;
    bool m_shownOffers = false;
};
