/*
 * Keeps records, their fields and their groups in an SQLite database, along with a cached count of
 * records per type. open() creates the schema, prepares the shared statements and loads the
 * counts, and must succeed before records can be read or written. The public changes run through
 * bulk(), while insertInBulk() is the step for callers already inside one. Each field occurrence
 * becomes one row, whose parameter and values are blobs that Records encodes and decodes. Failed
 * database calls go through fail(), which keeps the message and yields the store error code.
 */
#include "SimStore.h"

#include "KovaSdk.h"

#include <sqlite3.h>

#include <cstring>

namespace sim {
namespace {

// Every statement tolerates existing objects, so open() can run this on a new or an existing
// database. The key (record_id, ord) keeps a record's fields together and in order. No foreign
// keys are declared, so deleteRecord() has to remove fields and memberships itself. AUTOINCREMENT
// keeps ids of deleted records from being handed out again.
const char *const kSchema = "CREATE TABLE IF NOT EXISTS records("
                            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " type INTEGER NOT NULL);"
                            "CREATE INDEX IF NOT EXISTS records_by_type ON records(type, id);"
                            "CREATE TABLE IF NOT EXISTS fields("
                            " record_id INTEGER NOT NULL,"
                            " ord INTEGER NOT NULL,"
                            " name TEXT NOT NULL,"
                            " type INTEGER NOT NULL,"
                            " subtype INTEGER NOT NULL,"
                            " param BLOB," // UTF-16 units
                            " vals BLOB,"  // see Records::valuesBlob
                            " PRIMARY KEY(record_id, ord)) WITHOUT ROWID;"
                            "CREATE TABLE IF NOT EXISTS groups("
                            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                            " type INTEGER NOT NULL,"
                            " name TEXT NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS group_members("
                            " group_id INTEGER NOT NULL,"
                            " record_id INTEGER NOT NULL,"
                            " PRIMARY KEY(group_id, record_id)) WITHOUT ROWID;"
                            "CREATE INDEX IF NOT EXISTS group_members_by_record ON group_members(record_id);";

// Resets a statement on every exit path.
struct Reset
{
    sqlite3_stmt *s;
    ~Reset()
    {
        // Resetting alone keeps the bindings. They are cleared as well because many point to
        // caller memory that may be gone by the next use.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// SQLite gets the pointer without a copy, so the text must stay unchanged until the statement is
// reset. len counts UTF-16 units, hence the doubling to bytes.
void bindText16(sqlite3_stmt *s, int col, const char16_t *text, size_t len)
{
    // Stored as a blob of UTF-16 units: no conversion on either way.
    if (len)
        sqlite3_bind_blob(s, col, text, static_cast<int>(len * 2), SQLITE_STATIC);
    else
        sqlite3_bind_zeroblob(s, col, 0);
}

} // namespace

Store::~Store()
{
    close();
}

// Call this before close() or further database calls: the detail comes from the connection's most
// recent error, and without a connection only the given text is kept.
int Store::fail(const char *what)
{
    m_lastError = what;
    if (m_db) {
        m_lastError += ": ";
        m_lastError += sqlite3_errmsg(m_db);
    }
    return KOVA_ERR_STORE;
}

// Runs one or several statements separated by semicolons and stops at the first that fails.
bool Store::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The statement list owns what is prepared here, and close() finalizes it. A statement that does
// not compile is not added, which open() notices by counting.
sqlite3_stmt *Store::prepare(const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        return nullptr;
    m_stmts.push_back(s);
    return s;
}

// Starts from a closed store, so calling it again switches to the new path. Every failure after
// the connection is opened saves its message first and then closes, leaving no half-open store
// behind.
int Store::open(const char *path)
{
    close();
    if (!path || !*path) {
        m_lastError = "no store path";
        return KOVA_ERR_INVALID_ARG;
    }
    // NOMUTEX turns off SQLite's own locking of the connection, so callers must not use one store
    // from two threads at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path, &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which supplies the message here and has to
        // be closed.
        const int r = fail("open");
        close();
        return r;
    }
    // Waits up to five seconds for a lock held by another connection before reporting it as busy.
    sqlite3_busy_timeout(m_db, 5000);
    // WAL with synchronous=NORMAL: a committed transaction survives a killed
    // process (only a power cut may lose the last commits); ":memory:" ignores it.
    if (!exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") || !exec(kSchema)) {
        const int r = fail("schema");
        close();
        return r;
    }
    // The statements below; one more needs this count raised.
    constexpr size_t kPreparedStatements = 15;
    m_savepoint = prepare("SAVEPOINT op");
    m_release = prepare("RELEASE op");
    m_rollbackTo = prepare("ROLLBACK TO op");
    m_begin = prepare("BEGIN");
    m_commit = prepare("COMMIT");
    m_insertRecord = prepare("INSERT INTO records(type) VALUES(?1)");
    m_insertField = prepare("INSERT INTO fields(record_id, ord, name, type, subtype, param, vals) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    m_deleteFields = prepare("DELETE FROM fields WHERE record_id = ?1");
    m_deleteRecord = prepare("DELETE FROM records WHERE id = ?1");
    m_deleteMember = prepare("DELETE FROM group_members WHERE record_id = ?1");
    m_recordType = prepare("SELECT type FROM records WHERE id = ?1");
    m_idsOfType = prepare("SELECT id FROM records WHERE type = ?1 ORDER BY id");
    m_fieldsInRange = prepare("SELECT record_id, name, type, subtype, param, vals FROM fields "
                              "WHERE record_id BETWEEN ?1 AND ?2 ORDER BY record_id, ord");
    m_fieldsOfRecord = prepare("SELECT name, type, subtype, param, vals FROM fields WHERE record_id = ?1 ORDER BY ord");
    m_maxOrd = prepare("SELECT coalesce(max(ord), -1) FROM fields WHERE record_id = ?1");
    // prepare() keeps only the statements that compiled
    if (m_stmts.size() != kPreparedStatements) {
        const int r = fail("prepare");
        close();
        return r;
    }
    // Counted once here. Afterwards inserts and deletes adjust the numbers, and a rollback counts
    // again.
    m_counts.clear();
    sqlite3_stmt *c = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT type, count(*) FROM records GROUP BY type", -1, &c, nullptr) != SQLITE_OK) {
        const int r = fail("count");
        close();
        return r;
    }
    while (sqlite3_step(c) == SQLITE_ROW)
        m_counts[sqlite3_column_int(c, 0)] = sqlite3_column_int(c, 1);
    sqlite3_finalize(c);
    return KOVA_OK;
}

// Does nothing when already closed, so open(), its error paths and the destructor can all call it.
// The statements go first because sqlite3_close() refuses a connection that still has unfinalized
// ones.
void Store::close()
{
    if (!m_db)
        return;
    for (sqlite3_stmt *s : m_stmts)
        sqlite3_finalize(s);
    m_stmts.clear();
    // Whatever a transaction still holds was acknowledged to its callers: keep it.
    if (!sqlite3_get_autocommit(m_db))
        exec("COMMIT");
    sqlite3_close(m_db);
    m_db = nullptr;
    m_counts.clear();
}

// Autocommit is off inside BEGIN as well as inside an open savepoint, so both count as a
// transaction.
bool Store::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

// Joins a transaction that is already open instead of failing, because SQLite does not nest BEGIN.
// Calls are not counted: a single commit() ends the transaction however often begin() was called.
int Store::begin()
{
    if (inTransaction())
        return KOVA_OK;
    Reset r{m_begin};
    return sqlite3_step(m_begin) == SQLITE_DONE ? KOVA_OK : fail("begin");
}

// Succeeds without doing anything when no transaction is open.
int Store::commit()
{
    if (!inTransaction())
        return KOVA_OK;
    Reset r{m_commit};
    return sqlite3_step(m_commit) == SQLITE_DONE ? KOVA_OK : fail("commit");
}

// All savepoints share one name. Nested ones still work, since release and rollback act on the
// innermost savepoint of that name. Outside a transaction the outermost savepoint starts one, and
// releasing it commits.
int Store::savepoint()
{
    Reset r{m_savepoint};
    return sqlite3_step(m_savepoint) == SQLITE_DONE ? KOVA_OK : fail("savepoint");
}

int Store::release()
{
    Reset r{m_release};
    return sqlite3_step(m_release) == SQLITE_DONE ? KOVA_OK : fail("release");
}

int Store::rollbackSavepoint()
{
    {
        Reset r{m_rollbackTo};
        sqlite3_step(m_rollbackTo);
    }
    // ROLLBACK TO keeps the savepoint open; close it.
    release();
    // Counters may have run ahead of what was rolled back.
    m_counts.clear();
    sqlite3_stmt *c = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT type, count(*) FROM records GROUP BY type", -1, &c, nullptr) == SQLITE_OK) {
        while (sqlite3_step(c) == SQLITE_ROW)
            m_counts[sqlite3_column_int(c, 0)] = sqlite3_column_int(c, 1);
    }
    // Finalizing a null statement does nothing, so this also covers a query that did not compile.
    sqlite3_finalize(c);
    return KOVA_OK;
}

// Returns the ids in ascending order, the order loadRecords() needs.
int Store::recordIds(int type, std::vector<int> &ids)
{
    ids.clear();
    // The cached count only sizes the buffer; the rows decide the result.
    auto it = m_counts.find(type);
    if (it != m_counts.end())
        ids.reserve(static_cast<size_t>(it->second));
    Reset r{m_idsOfType};
    sqlite3_bind_int(m_idsOfType, 1, type);
    int rc;
    while ((rc = sqlite3_step(m_idsOfType)) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int(m_idsOfType, 0));
    return rc == SQLITE_DONE ? KOVA_OK : fail("record ids");
}

// ids must be ascending and free of duplicates. One range query is merged with the list, so that
// out ends up with one record per id, in the same order. With ids 3, 5, 8 and rows for 3, 4, 8,
// row 4 is skipped, 5 becomes a record without fields and 8 is filled from its rows.
int Store::loadRecords(const int *ids, size_t n, Records &out)
{
    out.clear();
    if (!n)
        return KOVA_OK;
    Reset r{m_fieldsInRange};
    // Only the first and last id limit the query, so widely spread ids also read the rows lying
    // between them.
    sqlite3_bind_int(m_fieldsInRange, 1, ids[0]);
    sqlite3_bind_int(m_fieldsInRange, 2, ids[n - 1]);
    size_t next = 0; // next id of ids to open a record for
    int rc;
    while ((rc = sqlite3_step(m_fieldsInRange)) == SQLITE_ROW) {
        const int id = sqlite3_column_int(m_fieldsInRange, 0);
        // Ids in the range that this set does not hold (other types, newer records) are skipped.
        while (next < n && ids[next] < id)
            out.beginRecord(ids[next++]);
        // Further rows of the open record pass straight through. The empty() test matters because
        // lastRecordId() also returns 0 when there is no record.
        if (out.empty() || out.lastRecordId() != id) {
            if (next < n && ids[next] == id)
                out.beginRecord(ids[next++]);
            else
                continue;
        }
        // The text is fetched before its byte count so that the count refers to the UTF-8 form.
        // These pointers last only until the next step, and addOccurrence() copies what they point
        // to.
        const char *name = reinterpret_cast<const char *>(sqlite3_column_text(m_fieldsInRange, 1));
        const int nameLen = sqlite3_column_bytes(m_fieldsInRange, 1);
        const void *param = sqlite3_column_blob(m_fieldsInRange, 4);
        const int paramBytes = sqlite3_column_bytes(m_fieldsInRange, 4);
        out.addOccurrence(name ? name : "", name ? static_cast<size_t>(nameLen) : 0,
                          sqlite3_column_int(m_fieldsInRange, 2), sqlite3_column_int(m_fieldsInRange, 3),
                          static_cast<const char16_t *>(param), param ? static_cast<size_t>(paramBytes) / 2 : 0);
        out.addValuesFromBlob(sqlite3_column_blob(m_fieldsInRange, 5),
                              static_cast<size_t>(sqlite3_column_bytes(m_fieldsInRange, 5)));
    }
    // Ids after the last row still get their empty records.
    while (next < n)
        out.beginRecord(ids[next++]);
    return rc == SQLITE_DONE ? KOVA_OK : fail("load records");
}

// Sets type only when the record exists. A query that ends without a row means the id is unknown,
// which is told apart from a database error.
int Store::recordType(int id, int &type)
{
    Reset r{m_recordType};
    sqlite3_bind_int(m_recordType, 1, id);
    const int rc = sqlite3_step(m_recordType);
    if (rc == SQLITE_ROW) {
        type = sqlite3_column_int(m_recordType, 0);
        return KOVA_OK;
    }
    return rc == SQLITE_DONE ? KOVA_ERR_NOT_FOUND : fail("record type");
}

// A record of another type is reported as not found, just like an unknown id, and out then stays
// empty. An existing record without fields gives one record with no occurrences.
int Store::loadRecord(int id, int type, Records &out)
{
    out.clear();
    int stored = 0;
    if (int r = recordType(id, stored))
        return r;
    if (stored != type)
        return KOVA_ERR_NOT_FOUND;
    Reset r{m_fieldsOfRecord};
    sqlite3_bind_int(m_fieldsOfRecord, 1, id);
    out.beginRecord(id);
    int rc;
    while ((rc = sqlite3_step(m_fieldsOfRecord)) == SQLITE_ROW) {
        const char *name = reinterpret_cast<const char *>(sqlite3_column_text(m_fieldsOfRecord, 0));
        const int nameLen = sqlite3_column_bytes(m_fieldsOfRecord, 0);
        const void *param = sqlite3_column_blob(m_fieldsOfRecord, 3);
        const int paramBytes = sqlite3_column_bytes(m_fieldsOfRecord, 3);
        out.addOccurrence(name ? name : "", name ? static_cast<size_t>(nameLen) : 0,
                          sqlite3_column_int(m_fieldsOfRecord, 1), sqlite3_column_int(m_fieldsOfRecord, 2),
                          static_cast<const char16_t *>(param), param ? static_cast<size_t>(paramBytes) / 2 : 0);
        out.addValuesFromBlob(sqlite3_column_blob(m_fieldsOfRecord, 4),
                              static_cast<size_t>(sqlite3_column_bytes(m_fieldsOfRecord, 4)));
    }
    return rc == SQLITE_DONE ? KOVA_OK : fail("load record");
}

// Writes the occurrences of one source record under the given id; the id inside the source is
// ignored. Their position becomes ord, counted from 0, so loading restores the same order.
int Store::insertFields(int id, const Records &src, size_t index)
{
    const Records::Rec &rec = src.rec(index);
    for (uint32_t k = 0; k < rec.occCount; ++k) {
        const Occurrence &o = src.occ(rec.occFirst + k);
        // The blob buffer is shared by the methods of the store and bound without a copy, so it
        // must not change before the step below has run.
        src.valuesBlob(o, m_blob);
        Reset r{m_insertField};
        sqlite3_bind_int(m_insertField, 1, id);
        sqlite3_bind_int(m_insertField, 2, static_cast<int>(k));
        sqlite3_bind_text(m_insertField, 3, src.name(o), -1, SQLITE_STATIC);
        sqlite3_bind_int(m_insertField, 4, o.type);
        sqlite3_bind_int(m_insertField, 5, o.subType);
        bindText16(m_insertField, 6, src.text(o.param), o.param.len);
        if (m_blob.empty())
            sqlite3_bind_zeroblob(m_insertField, 7, 0);
        else
            sqlite3_bind_blob(m_insertField, 7, m_blob.data(), static_cast<int>(m_blob.size()), SQLITE_STATIC);
        if (sqlite3_step(m_insertField) != SQLITE_DONE)
            return fail("insert field");
    }
    return KOVA_OK;
}

// Adds the record row first, because its generated id is needed for the field rows. newId and the
// cached count change only once all fields are written.
int Store::insertInBulk(int type, const Records &src, size_t index, int &newId)
{
    {
        Reset r{m_insertRecord};
        sqlite3_bind_int(m_insertRecord, 1, type);
        if (sqlite3_step(m_insertRecord) != SQLITE_DONE)
            return fail("insert record");
    }
    const int id = static_cast<int>(sqlite3_last_insert_rowid(m_db));
    if (int r = insertFields(id, src, index))
        return r;
    newId = id;
    ++m_counts[type];
    return KOVA_OK;
}

// Wraps a single insertion in its own bulk operation; callers adding many records use
// insertInBulk() inside one.
int Store::addRecord(int type, const Records &src, size_t index, int &newId)
{
    return bulk([&] { return insertInBulk(type, src, index, newId); });
}

// Swaps all fields of an existing record while its id, type and group memberships stay as they
// are. The record must have the given type.
int Store::replaceRecord(int id, int type, const Records &src, size_t index)
{
    return bulk([&]() -> int {
        int stored = 0;
        if (int r = recordType(id, stored))
            return r;
        if (stored != type)
            return KOVA_ERR_NOT_FOUND;
        {
            // The old rows have to go first: the new ones count ord from 0 again and would collide
            // with them on the primary key.
            Reset r{m_deleteFields};
            sqlite3_bind_int(m_deleteFields, 1, id);
            if (sqlite3_step(m_deleteFields) != SQLITE_DONE)
                return fail("delete fields");
        }
        return insertFields(id, src, index);
    });
}

// Removes the fields, the group memberships and the record row itself. The cached count drops only
// after all three deletions have succeeded.
int Store::deleteRecord(int id, int type)
{
    return bulk([&]() -> int {
        int stored = 0;
        if (int r = recordType(id, stored))
            return r;
        if (stored != type)
            return KOVA_ERR_NOT_FOUND;
        // One loop serves all three statements because each takes the record id as its first
        // parameter.
        for (sqlite3_stmt *s : {m_deleteFields, m_deleteMember, m_deleteRecord}) {
            Reset r{s};
            sqlite3_bind_int(s, 1, id);
            if (sqlite3_step(s) != SQLITE_DONE)
                return fail("delete record");
        }
        --m_counts[type];
        return KOVA_OK;
    });
}

// Adds one occurrence behind the existing fields and leaves those untouched. param is a terminated
// string or null, and a null one is stored as empty.
int Store::appendOccurrence(int id, const char *field, int type, int subType, const char16_t *param,
                            const std::vector<std::u16string> &values)
{
    return bulk([&]() -> int {
        int stored = 0;
        if (int r = recordType(id, stored))
            return r;
        int ord = 0;
        {
            Reset r{m_maxOrd};
            sqlite3_bind_int(m_maxOrd, 1, id);
            if (sqlite3_step(m_maxOrd) != SQLITE_ROW)
                return fail("field order");
            // The query yields -1 for a record without fields, so its first one gets 0; a highest
            // ord of 4 gives 5.
            ord = sqlite3_column_int(m_maxOrd, 0) + 1;
        }
        // A temporary Records encodes the values, so the blob has the same layout as in
        // insertFields().
        Records one;
        one.beginRecord(id);
        one.addOccurrence(field, std::strlen(field), type, subType, param, textLength(param));
        for (const std::u16string &v : values)
            one.addValue(v.data(), v.size());
        const Occurrence &o = one.occ(0);
        one.valuesBlob(o, m_blob);
        // Declared after the temporary Records, so it is destroyed first and the bindings are
        // cleared before the text they point to is freed.
        Reset r{m_insertField};
        sqlite3_bind_int(m_insertField, 1, id);
        sqlite3_bind_int(m_insertField, 2, ord);
        sqlite3_bind_text(m_insertField, 3, field, -1, SQLITE_STATIC);
        sqlite3_bind_int(m_insertField, 4, type);
        sqlite3_bind_int(m_insertField, 5, subType);
        bindText16(m_insertField, 6, one.text(o.param), o.param.len);
        if (m_blob.empty())
            sqlite3_bind_zeroblob(m_insertField, 7, 0);
        else
            sqlite3_bind_blob(m_insertField, 7, m_blob.data(), static_cast<int>(m_blob.size()), SQLITE_STATIC);
        return sqlite3_step(m_insertField) == SQLITE_DONE ? KOVA_OK : fail("insert field");
    });
}

// Answers from the cached counts without a query; a type with no entry counts as 0.
int Store::count(int type) const
{
    auto it = m_counts.find(type);
    return it == m_counts.end() ? 0 : it->second;
}

int Store::countAll() const
{
    int n = 0;
    for (const auto &c : m_counts)
        n += c.second;
    return n;
}

// Names need not be unique: adding the same name again creates another group with its own id.
int Store::addGroup(int type, const char *name, int &groupId)
{
    return bulk([&]() -> int {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "INSERT INTO groups(type, name) VALUES(?1, ?2)", -1, &s, nullptr) != SQLITE_OK)
            return fail("add group");
        sqlite3_bind_int(s, 1, type);
        sqlite3_bind_text(s, 2, name, -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(s);
        // Finalized before the result is checked, so the failing path releases the statement too.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            return fail("add group");
        groupId = static_cast<int>(sqlite3_last_insert_rowid(m_db));
        return KOVA_OK;
    });
}

// The record must exist and share the group's type. An unknown group and a group of another type
// both come back as not found.
int Store::addGroupMember(int groupId, int recordId)
{
    return bulk([&]() -> int {
        int stored = 0;
        if (int r = recordType(recordId, stored))
            return r;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT type FROM groups WHERE id = ?1", -1, &s, nullptr) != SQLITE_OK)
            return fail("add member");
        sqlite3_bind_int(s, 1, groupId);
        const bool found = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == stored;
        sqlite3_finalize(s);
        // A group holds records of its own type only.
        if (!found)
            return KOVA_ERR_NOT_FOUND;
        // Adding a member a second time changes nothing and still succeeds, because the existing
        // pair is ignored.
        if (sqlite3_prepare_v2(m_db, "INSERT OR IGNORE INTO group_members(group_id, record_id) VALUES(?1, ?2)", -1, &s,
                               nullptr) != SQLITE_OK)
            return fail("add member");
        sqlite3_bind_int(s, 1, groupId);
        sqlite3_bind_int(s, 2, recordId);
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? KOVA_OK : fail("add member");
    });
}

// Maps each group of the type to its record ids in ascending order. The left join also returns
// groups without members, as a single row with a null record id.
int Store::groups(int type, std::map<int, std::vector<int>> &out)
{
    out.clear();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db,
                           "SELECT g.id, m.record_id FROM groups g LEFT JOIN group_members m ON m.group_id = g.id "
                           "WHERE g.type = ?1 ORDER BY g.id, m.record_id",
                           -1, &s, nullptr) != SQLITE_OK)
        return fail("groups");
    sqlite3_bind_int(s, 1, type);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // The look-up creates the entry, so a group whose only row is (2, NULL) still appears,
        // with an empty list under key 2.
        std::vector<int> &ids = out[sqlite3_column_int(s, 0)];
        if (sqlite3_column_type(s, 1) != SQLITE_NULL)
            ids.push_back(sqlite3_column_int(s, 1));
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? KOVA_OK : fail("groups");
}

} // namespace sim
