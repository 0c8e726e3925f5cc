#pragma once

// The rows of the calendar list: one row per record read from the phone, with
// the texts the row painter draws and the keys the proxy filters and sorts on,
// plus a store of the whole records so that a row leads back to its record.

#include "CalendarGlobal.h"
#include "CalendarRecordPack.h"
#include "CalendarTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QModelIndexList>
#include <QPointer>
#include <QAbstractListModel>
#include <QMap>
#include <QAbstractProxyModel>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <limits>
#include <memory>
#include <vector>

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

class CALENDARUI_EXPORT CalendarListModel : public QAbstractListModel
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
    void SetSortFilterModel(QAbstractProxyModel *pSortFilterModel);
    QAbstractProxyModel *GetSortFilterModel() const { return m_sortFilterModel.data(); }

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

    // Ticks or clears the check box of these source rows; one change notice
    // spans the rows that changed. Rows out of range are skipped.
    void SetTicks(const QList<int> &rows, Qt::CheckState state);

    // The state texts of every row in the current language (after a switch).
    void RetranslateStates();

    // Emits signRecordsCount(rowCount(), iFindRecordCount).
    void SendRecourdCountSign(int iFindRecordCount);

    // The source row of the first row carrying that iid, or -1.
    int FindRowByIID(int iid) const;

    // Item-model access, with the rules of an item model whose cells hold
    // any role: a write of an equal value changes nothing and tells nobody,
    // an invalid value removes the role, EditRole is DisplayRole.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    bool clearItemData(const QModelIndex &index) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // What flags() gives every row.
    static constexpr Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable |
                                               Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Keys the proxy reads on every keystroke and comparison, without a
    // QVariant. A row whose key roles hold values of another type than the
    // list writes (written from outside) has no plain keys: read its roles.
    bool hasPlainKeys(int row) const { return !m_rows[slot(row)]->odd; }
    const QString &accountKey(int row) const { return m_accounts.text(m_rows[slot(row)]->account); }
    const QString &stateKey(int row) const { return m_states.text(m_rows[slot(row)]->state); }
    int stateKeyValue(int row) const { return m_rows[slot(row)]->stateKey; }
    // The search text, case-folded code point by code point.
    QStringView foldedSearchKey(int row) const { return m_rows[slot(row)]->folded; }

    // The end time as the proxy orders by it: its characters but the spaces,
    // a byte each, in two numbers, and its shape (digits as '0', the rest as
    // it is). Texts of one shape compare by the numbers alone. Shape -1: no
    // text (the typed role), or one that does not pack.
    struct TimeKey
    {
        quint64 high = 0;
        quint64 low = 0;
        int shape = -1;
    };
    const TimeKey &timeKey(int row) const { return m_rows[slot(row)]->timeKey; }
    QString timeTextKey(int row) const { return unpackTimeKey(m_rows[slot(row)]->timeKey); }
    TimeKey packTimeKey(const QString &text) const;
    QString unpackTimeKey(const TimeKey &key) const;
    // While the rows first..last go in: those rows in ascending order of
    // their keys (equal keys in row order), when every one of them has a
    // plain key of one shape; null otherwise. The list sorts a read's packs
    // as they come, so that the proxy need not sort the whole read at its end.
    const std::vector<int> *InsertedRowsInKeyOrder(int first, int last) const;

    static QString foldCase(const QString &text);
    static void appendFolded(QStringView text, QString &out);
    static QString stripSpaces(const QString &text);

    // A pack of a read that goes on: its rows are built now and shown with
    // the last pack, all at once, as one batch of the same records would
    // be. The model owns the pack from here on.
    void AddRecordChunk(CalendarRecordPack *pPack, bool bLast);
    // Drops the rows of a read whose last pack will not come.
    void DiscardPendingRecords();
    bool HasPendingRecords() const { return !m_pending.empty(); }
    // The iids of the store, in its order.
    QList<int> GetAllIids() const;

signals:
    void signCalendarExist(bool bHaveCalendar);
    void signRecordsCount(int RecordCount, int FindRecordCount);
    void signSetCurrentIndex(QModelIndex calIndex, bool bSelected);

private:
    struct RowValues
    {
        QString account;
        QString state;
        int stateKey = 0;
        QString timeText;
        QString shownTime;
        QString searchText;
    };

    // Texts many rows share (accounts, state texts), kept once; 0 is the
    // null text.
    class TextTable
    {
    public:
        TextTable() { m_texts.append(QString()); }
        // The number of text, or -1 when the table is full.
        int number(const QString &text, int limit);
        const QString &text(int number) const { return m_texts.at(number); }

    private:
        QList<QString> m_texts;
        QHash<QString, int> m_numbers;
        int m_last = 0;
    };

    // One list row. The roles the list writes live in typed members, marked
    // present bit by bit; title, location and search text come from the
    // row's packed record. Anything else (other roles, other value types,
    // texts written from outside) goes to a side map that only rows written
    // from outside, and all-day rows for their shown time, carry.
    enum Slot : quint16 {
        SlotIid = 1 << 0,
        SlotTitle = 1 << 1,
        SlotLocation = 1 << 2,
        SlotAccount = 1 << 3,
        SlotState = 1 << 4,
        SlotStateKey = 1 << 5,
        SlotTimeText = 1 << 6,
        SlotSearch = 1 << 8,
        SlotCheck = 1 << 9
    };
    struct Row
    {
        std::unique_ptr<QMap<int, QVariant>> extra;
        CalendarRecordRef record = nullptr;
        TimeKey timeKey;
        QStringView folded; // in m_texts
        int iid = 0;
        int stateKey = 0;
        int checkState = 0;
        quint16 present = 0;
        quint16 account = 0;
        quint8 state = 0;
        bool odd = false; // a key role is held in extra
    };

    static bool isBuildable(CalendarRecordRef record);
    static QString dayText(const QDate &date);
    // pending / done are the translated state texts, now the moment to compare with.
    static RowValues computeRowValues(CalendarRecordRef record, const QString &pending, const QString &done,
                                      const QDateTime &nowUtc);
    std::unique_ptr<Row> makeRow(CalendarRecordRef record, const RowValues &values);
    // The rows of a pack, built and kept aside until they go in.
    void buildPending(std::unique_ptr<CalendarRecordPack> pack);
    void insertPending();
    CalendarRecordRef keepRecord(const CalendarRecord &record);
    QStringView keepText(const QString &text);
    int findStoredRecord(int iid) const;

    static int slotOf(int role);
    // Title, location and search text of the row's record.
    static QString recordText(CalendarRecordRef record, int role);
    QVariant roleValue(const Row &row, int role) const;
    // Stores value (invalid: removes) without telling; true when it changed.
    bool storeRole(Row &row, int role, const QVariant &value);
    bool storeExtra(Row &row, int role, const QVariant &value);
    static void clearSlot(Row &row, int role);
    void refreshDerived(Row &row);
    void removeRowRange(int first, int count);
    // One run of a burst removed from the bottom up: the rows between it and
    // the runs removed before move once, across the gap those left, which
    // closeGap() closes when the burst is through.
    void removeRunOfBurst(int first, int count);
    void closeGap();
    // Where a row is held: past the gap, if a burst has left one.
    size_t slot(int row) const { return size_t(row) < m_gapAt ? size_t(row) : size_t(row) + m_gapSize; }
    void announceRemoval(QAbstractProxyModel *proxy, int neighbour);
    qint64 rowIid(int row) const { return m_iids[slot(row)]; }

    QPointer<QAbstractProxyModel> m_sortFilterModel;

    // The record store: packed records in store order, each with its iid.
    struct Stored
    {
        int iid;
        CalendarRecordRef record;
    };
    std::vector<Stored> m_store;
    // Where the records and folded search texts live until the list is cleared.
    std::vector<std::unique_ptr<CalendarRecordPack>> m_packs;
    std::vector<QString> m_texts;
    TextTable m_accounts;
    TextTable m_states;
    // The shapes of the time texts seen; a list has one or two.
    struct TimeShape
    {
        char16_t pattern[32];
        int length;
    };
    mutable std::vector<TimeShape> m_timeShapes;

    // A read in progress: its packs' rows and records, not shown yet.
    std::vector<std::unique_ptr<Row>> m_pending;
    // The pending rows in key order: sorted runs, merged as packs come so
    // that the sizes fall from the first run on. Given up (empty, false) once
    // a row has no plain key of the common shape.
    struct KeyedRow
    {
        quint64 high;
        quint64 low;
        int index; // in m_pending
        bool operator<(const KeyedRow &other) const
        {
            return high < other.high || (high == other.high && low < other.low);
        }
    };
    std::vector<std::vector<KeyedRow>> m_pendingRuns;
    bool m_pendingInKeyOrder = true;
    int m_pendingShape = -1;
    void orderPending(size_t first);
    void mergeLastPendingRuns();
    std::vector<int> m_insertedInKeyOrder; // source rows, while an insertion is under way
    int m_insertedFirst = -1;
    std::vector<Stored> m_pendingStore;
    std::vector<std::unique_ptr<CalendarRecordPack>> m_pendingPacks;
    std::vector<QString> m_pendingTexts;

    // Each row on its own: removing rows moves pointers, not rows.
    std::vector<std::unique_ptr<Row>> m_rows;
    // RecordIIDRole of each row side by side (kNoIid where a row has none),
    // for look-ups that do not touch the rows.
    static constexpr qint64 kNoIid = std::numeric_limits<qint64>::min();
    std::vector<qint64> m_iids;
    // Slots of rows removed by the burst under way, not closed up yet (empty
    // otherwise); kNoIid in m_iids.
    size_t m_gapAt = 0;
    size_t m_gapSize = 0;
};
