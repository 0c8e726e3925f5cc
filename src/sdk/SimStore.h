// The phone's calendar store: one SQLite database, file or ":memory:".
// Records keep a phone-assigned id (AUTOINCREMENT, never reused) and their
// fields as rows (record, order, name, type, subType, param, values).
// Every statement is prepared once and uses bound parameters only.
// Not thread-safe by itself: the caller holds the phone's lock.
#ifndef SIM_STORE_H
#define SIM_STORE_H

#include "SimRecord.h"

#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sim {

class Store
{
public:
    Store() = default;
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    int open(const char *path); // KOVA result code
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Transaction primitives; the nesting rules live in Transactions.
    bool inTransaction() const;
    int begin();
    int commit();

    // Ids of all records of a type, ascending.
    int recordIds(int type, std::vector<int> &ids);
    // Loads the records ids[0..n) (ascending) into out, one entry per id; an id
    // no longer stored gives an empty record.
    int loadRecords(const int *ids, size_t n, Records &out);
    // Loads one record of the given type; KOVA_ERR_NOT_FOUND when there is none.
    int loadRecord(int id, int type, Records &out);

    // Writes, each atomic by itself (savepoint).
    int addRecord(int type, const Records &src, size_t index, int &newId);
    int replaceRecord(int id, int type, const Records &src, size_t index);
    int deleteRecord(int id, int type);
    int appendOccurrence(int id, const char *field, int type, int subType, const char16_t *param,
                         const std::vector<std::u16string> &values);

    // Bulk insert for seeding: runs fn() inside one savepoint; fn calls insertInBulk.
    template <class Fn> int bulk(Fn fn);
    int insertInBulk(int type, const Records &src, size_t index, int &newId);

    int count(int type) const;
    int countAll() const;

    // Groups (calendar types other than 0).
    int addGroup(int type, const char *name, int &groupId);
    int addGroupMember(int groupId, int recordId);
    int groups(int type, std::map<int, std::vector<int>> &out);

    const std::string &lastError() const { return m_lastError; }

private:
    bool exec(const char *sql);
    sqlite3_stmt *prepare(const char *sql);
    int fail(const char *what);
    int savepoint();
    int release();
    int rollbackSavepoint();
    int insertFields(int id, const Records &src, size_t index);
    int recordType(int id, int &type);

    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_stmts;
    sqlite3_stmt *m_savepoint = nullptr;
    sqlite3_stmt *m_release = nullptr;
    sqlite3_stmt *m_rollbackTo = nullptr;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
    sqlite3_stmt *m_insertRecord = nullptr;
    sqlite3_stmt *m_insertField = nullptr;
    sqlite3_stmt *m_deleteFields = nullptr;
    sqlite3_stmt *m_deleteRecord = nullptr;
    sqlite3_stmt *m_deleteMember = nullptr;
    sqlite3_stmt *m_recordType = nullptr;
    sqlite3_stmt *m_idsOfType = nullptr;
    sqlite3_stmt *m_fieldsInRange = nullptr;
    sqlite3_stmt *m_fieldsOfRecord = nullptr;
    sqlite3_stmt *m_maxOrd = nullptr;
    std::map<int, int> m_counts; // records per type
    std::string m_blob;          // reused encoding buffer
    std::string m_lastError;
};

template <class Fn> int Store::bulk(Fn fn)
{
    if (int r = savepoint())
        return r;
    const int r = fn();
    if (r) {
        rollbackSavepoint();
        return r;
    }
    return release();
}

} // namespace sim

#endif
