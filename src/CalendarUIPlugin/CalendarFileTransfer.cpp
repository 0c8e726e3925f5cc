#include "CalendarFileTransfer.h"

#include "CalendarGlobal.h"
#include "CalendarHandOver.h"
#include "CalendarICalImporter.h"
#include "CalendarRecordFields.h"
#include "CalendarUILogic.h"

#include <utility>
#include <vector>

namespace {
// Entries go between the phone's side and the file's side in batches, a few
// queued at most: each side waits for the other only when it is that far ahead.
// An imported batch is added in one transaction, as the worker's add: a crash
// loses at most one batch.
constexpr std::size_t kBatch = 200;
constexpr std::size_t kQueuedBatches = 8;

// The next batch to fill: one the other side is done with, its entries freed
// here where they were made, or a new one.
template <typename T>
void nextBatch(CCalendarHandOver<std::vector<T>> &queue, std::vector<T> &batch)
{
    std::vector<T> spent;
    while (queue.takeBack(spent)) {
        spent.clear();
        if (batch.capacity() < kBatch)
            batch.swap(spent);
    }
    batch.reserve(kBatch);
}

} // namespace

bool CCalendarFileTransfer::ReadAll(QList<CalendarRecord> &records)
{
    records.clear();
    return ReadEach([&records](CalendarRecord &record) { records.append(std::move(record)); });
}

bool CCalendarFileTransfer::ReadEach(const std::function<void(CalendarRecord &)> &onRecord)
{
    const int count = CCalendarUILogic::Instance()->GetCount(0);
    if (count <= 0)
        return count == 0; // an empty record set cannot be walked
    void *set = nullptr;
    KOVA_CalSrv_BeginTransaction(0);
    int rc = KOVA_CalSrv_RecordSet_Get(0, &set);
    if (rc == 0 && set)
        rc = CCalendarUILogic::Instance()->ForEachRecord(0, set, onRecord);
    else if (rc == 0)
        rc = 1;
    CCalendarUILogic::ReleaseRecordSet(set);
    CCalendarUILogic::EndTransaction(0);
    return rc == 0;
}

QStringList CCalendarFileTransfer::Accounts()
{
    QString text;
    QStringList accounts;
    if (CCalendarUILogic::Instance()->GetAccount(0, text) != 0)
        return accounts;
    // One name a line, as the page reads them; a name without its line break is incomplete.
    QString name;
    for (const QChar c : std::as_const(text)) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            name.append(c);
            continue;
        }
        if (!name.isEmpty() && !accounts.contains(name))
            accounts << name;
        name.clear();
    }
    return accounts;
}

bool CCalendarFileTransfer::ImportOptions(const QString &account, CalendarImportOptions &options)
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarRecord> records;
    if (!ReadAll(records) || logic->GetAllFields(options.fields, 0) != 0)
        return false;
    options.account = account;
    options.accounts = Accounts();
    options.defaultAccount = options.accounts.value(0);
    options.existing.clear();
    options.existing.reserve(records.size());
    for (const CalendarRecord &r : std::as_const(records))
        options.existing.insert(CalendarRecordFields::DuplicateKey(r));
    return true;
}

bool CCalendarFileTransfer::ExportRecords(const QList<CalendarRecord> &records, const QString &path,
                                          CCalendarExportFile::Format format, QString &message)
{
    CCalendarExportFile file(path, format);
    if (!file.open(message))
        return false;
    for (const CalendarRecord &r : records)
        file.add(r);
    if (!file.commit(message))
        return false;
    message = ExportedLine(file.written(), path);
    return true;
}

bool CCalendarFileTransfer::ExportPhone(const QString &path, CCalendarExportFile::Format format, QString &message,
                                        int *leftOut)
{
    CCalendarExportFile file(path, format);
    if (!file.open(message))
        return false;
    // The phone is read and its entries built on this thread while another
    // writes out what was built before; the phone's calendar is never held whole.
    CCalendarHandOver<std::vector<CCalendarExportFile::Entry>> queue(kQueuedBatches);
    bool read = false;
    const auto readPhone = [&] {
        std::vector<CCalendarExportFile::Entry> batch;
        read = ReadEach([&](CalendarRecord &record) {
            if (batch.empty())
                nextBatch(queue, batch);
            batch.push_back(file.prepare(record));
            if (batch.size() >= kBatch)
                queue.push(std::exchange(batch, {}));
        });
        if (read && !batch.empty())
            queue.push(std::move(batch));
    };
    const auto writeFile = [&] {
        std::vector<CCalendarExportFile::Entry> batch;
        while (queue.pop(batch)) {
            for (CCalendarExportFile::Entry &entry : batch)
                file.add(entry);
            queue.giveBack(std::move(batch));
        }
    };
    CalendarHandOverBeside(queue, true, readPhone, writeFile);
    if (!read) {
        file.cancel();
        message = CCalendarImportReport::tr("IDS_ICAL_ERR_NO_PHONE");
        return false;
    }
    if (!file.commit(message))
        return false;
    if (leftOut)
        *leftOut = file.leftOut();
    message = ExportedLine(file.written(), path);
    return true;
}

void CCalendarFileTransfer::ImportFile(const QString &path, const QString &account, CCalendarImportReport &report)
{
    CalendarImportOptions options;
    if (!ImportOptions(account, options)) {
        report.setFileError(CCalendarImportReport::tr("IDS_ICAL_ERR_NO_PHONE"));
        return;
    }
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    CCalendarICalImporter importer(options);
    // The file is parsed on a thread of its own while this one adds what was
    // parsed before to the phone. The parser's report is its own until it is
    // done; what the phone says is kept here and merged in file order after.
    struct Pending
    {
        CalendarRecord record;
        CCalendarImportReport::Item item;
        int skippedBefore; // where a refusal goes in the report's list, in file order
    };
    CCalendarHandOver<std::vector<Pending>> queue(kQueuedBatches);
    const auto parseFile = [&] {
        std::vector<Pending> batch;
        importer.importFile(path, [&](const CalendarRecord &record, const CCalendarImportReport::Item &item) {
            if (batch.empty())
                nextBatch(queue, batch);
            batch.push_back({record, item, importer.report().skippedCount()});
            if (batch.size() >= kBatch)
                queue.push(std::exchange(batch, {}));
            return true;
        });
        if (!batch.empty())
            queue.push(std::move(batch));
    };

    CCalendarImportReport added; // the added entries, in file order
    QList<QPair<int, CCalendarImportReport::Item>> refused; // with their place among the skipped
    // Once the phone's calendar is full every further add would be refused:
    // the phone is not called again, and the rest is listed for that reason.
    bool full = false;
    int fullCount = 0;
    const auto addToPhone = [&] {
        std::vector<Pending> batch;
        while (queue.pop(batch)) {
            if (!full)
                KOVA_CalSrv_BeginTransaction(0);
            const bool open = !full;
            for (Pending &p : batch) {
                int rc = KOVA_ERR_STORE_FULL;
                int newId = -1;
                if (!full)
                    rc = logic->AddRecord(0, p.record.details, newId);
                if (rc == 0) {
                    added.addAdded(p.item);
                    continue;
                }
                full = full || rc == KOVA_ERR_STORE_FULL;
                fullCount += full ? 1 : 0;
                p.item.reasons =
                    QStringList{CCalendarImportReport::tr(full ? "IDS_ICAL_WHY_FULL" : "IDS_ICAL_WHY_REFUSED")};
                refused.append({p.skippedBefore + int(refused.size()), p.item});
            }
            if (open)
                CCalendarUILogic::EndTransaction(0);
            queue.giveBack(std::move(batch));
        }
    };
    CalendarHandOverBeside(queue, false, parseFile, addToPhone);

    report = importer.report();
    for (const CCalendarImportReport::Item &item : added.approximate())
        report.addAdded(item);
    for (int i = added.approximateCount(); i < added.addedCount(); ++i)
        report.addAdded(CCalendarImportReport::Item());
    for (const auto &[position, item] : std::as_const(refused))
        report.insertSkipped(position, item);
    if (fullCount > 0)
        report.addNote(FullNote(fullCount));
}

QString CCalendarFileTransfer::ExportedLine(int written, const QString &path)
{
    return CalendarTrCount("IDS_ICAL_EXPORTED_ONE", "IDS_ICAL_EXPORTED", written)
        .arg(CCalendarImportReport::ShownPath(path));
}

QString CCalendarFileTransfer::FullNote(int notAdded)
{
    return CalendarTrCount("IDS_ICAL_NOTE_FULL_ONE", "IDS_ICAL_NOTE_FULL", notAdded);
}
