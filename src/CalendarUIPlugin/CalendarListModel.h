#pragma once

// The rows of the calendar list: one row per record read from the phone, with
// the texts the row painter draws and the keys the proxy filters and sorts on,
// plus a store of the whole records so that a row leads back to its record.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>

#include <limits>

// Data roles of a list row; the numbers are shared with the proxy, the view
// and the row painter.
enum CalendarListRole {
    RecordIIDRole = Qt::UserRole + 1,  // int: the record's iid
    TitleRole = Qt::UserRole + 2,      // title text
    LocationRole = Qt::UserRole + 3,   // location text
    AccountRole = Qt::UserRole + 4,    // account name
    StateRole = Qt::UserRole + 5,      // translated pending / done text
    StateKeyRole = Qt::UserRole + 6,   // int: 1 pending, 2 done, whatever the language
    TimeTextRole = Qt::UserRole + 7,   // end time as display text; the sort key
    TimeShownRole = Qt::UserRole + 8,  // all-day rows only: the last day, shown instead
    SearchTextRole = Qt::UserRole + 99 // title and location joined; the search key
};

// StateKeyRole values; also the record-type choices of the page (0 is all).
enum CalendarRecordState { RecordStatePending = 1, RecordStateDone = 2 };

// A list row. Besides its roles it keeps the keys that the proxy reads on
// every keystroke and every sort comparison, refreshed whenever the role they
// come from is written, so that filtering and sorting touch no QVariant.
class CALENDARUI_EXPORT CalendarListItem : public QStandardItem
{
public:
    enum { Type = QStandardItem::UserType + 1 };

    CalendarListItem();

    int type() const override { return Type; }
    QStandardItem *clone() const override;
    void setData(const QVariant &value, int role = Qt::UserRole + 1) override;

    // Re-reads the keys from the item's roles (after a bulk write).
    void refreshKeys();

    bool hasIid() const { return m_hasIid; }
    int iid() const { return m_iid; }
    const QString &account() const { return m_account; }
    const QString &state() const { return m_state; }
    int stateKey() const { return m_stateKey; }
    // The search text, case-folded code point by code point.
    const QString &foldedSearchText() const { return m_foldedSearch; }
    // The time text without spaces.
    const QString &sortKey() const { return m_sortKey; }

    static QString foldCase(const QString &text);
    static QString stripSpaces(const QString &text);

private:
    void updateKey(int role);

    bool m_hasIid = false;
    int m_iid = 0;
    QString m_account;
    QString m_state;
    int m_stateKey = 0;
    QString m_foldedSearch;
    QString m_sortKey;
};

class CALENDARUI_EXPORT CalendarListModel : public QStandardItemModel
{
    Q_OBJECT
public:
    // The roles, also reachable as CalendarListModel::RecordIIDRole and so on.
    static constexpr int RecordIIDRole = ::RecordIIDRole;
    static constexpr int TitleRole = ::TitleRole;
    static constexpr int LocationRole = ::LocationRole;
    static constexpr int AccountRole = ::AccountRole;
    static constexpr int StateRole = ::StateRole;
    static constexpr int StateKeyRole = ::StateKeyRole;
    static constexpr int TimeShownRole = ::TimeShownRole;
    static constexpr int TimeTextRole = ::TimeTextRole;
    static constexpr int SearchTextRole = ::SearchTextRole;

    // The process-wide list (0 rows, 1 column, no parent), created on first call
    // and never released.
    static CalendarListModel *GetInstance();

    // Tests build their own; the page uses GetInstance.
    explicit CalendarListModel(QObject *parent = nullptr);
    ~CalendarListModel() override;

    // The proxy whose visible rows are counted and mapped through; not owned.
    void SetSortFilterModel(QSortFilterProxyModel *pSortFilterModel);
    QSortFilterProxyModel *GetSortFilterModel() const { return m_sortFilterModel.data(); }

    // A batch from a read: rows built in list order, records appended to the store.
    void AddRecords(QList<CalendarRecord> *pRecords);
    // A record saved in the detail panel: updates the row of its iid or puts a
    // new row at the top; then proposes that row as current. iUnused is not read.
    void AddRecord(const CalendarRecord &record, int iUnused = -1, bool bSelected = true);
    // Removes the row and the record of that iid and proposes a neighbour.
    void DeleteRecord(int iid);
    // Removes the rows and records of these iids, runs of adjacent rows in
    // one call each, and proposes the neighbour that deleting them one by one
    // in this order would have left. Ids not in the list are skipped.
    void DeleteRecords(const QList<int> &iids);
    void ClearAllCalendar();

    // Copies the first stored record with that iid; leaves *pRecord as it was
    // when there is none.
    void GetRecordByIID(int iid, CalendarRecord *pRecord) const;
    // *pRecords becomes a copy of the store.
    void GetAllRecords(QList<CalendarRecord> *pRecords) const;
    // Appends the stored record of each index (read through the index's own
    // model); the list is not cleared first.
    void GetAllSelectRecords(const QModelIndexList &indexes, QList<CalendarRecord> *pRecords) const;

    // The state texts of every row in the current language (after a switch).
    void RetranslateStates();

    // Emits signRecordsCount(rowCount(), iFindRecordCount).
    void SendRecourdCountSign(int iFindRecordCount);

    // The source row of the first row carrying that iid, or -1.
    int FindRowByIID(int iid) const;

    // Bulk writes bypass QStandardItem::setData; keep the row keys in step.
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    bool clearItemData(const QModelIndex &index) override;

signals:
    void signCalendarExist(bool bHaveCalendar);
    void signRecordsCount(int RecordCount, int FindRecordCount);
    void signSetCurrentIndex(QModelIndex calIndex, bool bSelected);

private:
    struct RowValues
    {
        QString title;
        QString location;
        QString account;
        QString state;
        int stateKey = 0;
        QString timeText;
        QString shownTime;
        QString searchText;
    };

    static bool isBuildable(const CalendarRecord &record);
    // pending / done are the translated state texts, now the moment to compare with.
    static RowValues computeRowValues(const CalendarRecord &record, const QString &pending, const QString &done,
                                      const QDateTime &nowUtc);
    static void writeRowValues(QStandardItem *item, int iid, const RowValues &values);
    CalendarListItem *CreateItem(const CalendarRecord &record, const QString &pending, const QString &done,
                                 const QDateTime &nowUtc) const;
    int findStoredRecord(int iid) const;

    QPointer<QSortFilterProxyModel> m_sortFilterModel;
    QList<CalendarRecord> m_records;

    // RecordIIDRole of each row, kNoIid where a row has none; rebuilt when
    // rows move around, kept in step on insertions, removals and writes.
    static constexpr qint64 kNoIid = std::numeric_limits<qint64>::min();
    qint64 rowIid(int row) const;
    mutable QList<qint64> m_rowIids;
    mutable bool m_rowIidsValid = false;
};
