#include "CalendarFileTransfer.h"

#include "CalendarICalImporter.h"
#include "CalendarRecordFields.h"
#include "CalendarUILogic.h"

#include <vector>

namespace {
constexpr int kTransactionBatch = 200; // as the worker's add: a crash loses at most one batch

// The line that tells an export's end.
QString exportedLine(const CCalendarExportFile &file, const QString &path)
{
    return CCalendarImportReport::tr("IDS_ICAL_EXPORTED")
        .arg(file.written())
        .arg(CCalendarImportReport::ShownPath(path));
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
    message = exportedLine(file, path);
    return true;
}

bool CCalendarFileTransfer::ExportPhone(const QString &path, CCalendarExportFile::Format format, QString &message,
                                        int *leftOut)
{
    CCalendarExportFile file(path, format);
    if (!file.open(message))
        return false;
    // Each entry is written as it is read: the phone's calendar is never held whole.
    if (!ReadEach([&file](CalendarRecord &record) { file.add(record); })) {
        file.cancel();
        message = CCalendarImportReport::tr("IDS_ICAL_ERR_NO_PHONE");
        return false;
    }
    if (!file.commit(message))
        return false;
    if (leftOut)
        *leftOut = file.leftOut();
    message = exportedLine(file, path);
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
    // Entries are read a batch ahead and added in one transaction: reading and
    // adding each in turn would keep evicting the other from the caches.
    struct Pending
    {
        CalendarRecord record;
        CCalendarImportReport::Item item;
        int skippedBefore; // where a refusal goes in the report's list, in file order
    };
    std::vector<Pending> batch;
    batch.reserve(kTransactionBatch);
    // Once the phone's calendar is full every further add would be refused:
    // the phone is not called again, and the rest is listed for that reason.
    bool full = false;
    int fullCount = 0;
    auto skippedAsFull = [&](const CCalendarImportReport::Item &item) {
        CCalendarImportReport::Item skipped = item;
        skipped.reasons = QStringList{CCalendarImportReport::tr("IDS_ICAL_WHY_FULL")};
        ++fullCount;
        return skipped;
    };
    auto addBatch = [&] {
        if (batch.empty())
            return;
        KOVA_CalSrv_BeginTransaction(0);
        int refusedHere = 0;
        for (Pending &p : batch) {
            int rc = KOVA_ERR_STORE_FULL;
            int newId = -1;
            if (!full)
                rc = logic->AddRecord(0, p.record.details, newId);
            // Given back at once, while the phone's own allocations can reuse it.
            p.record = CalendarRecord();
            if (rc == 0) {
                importer.report().addAdded(p.item);
                continue;
            }
            full = full || rc == KOVA_ERR_STORE_FULL;
            CCalendarImportReport::Item refused = full ? skippedAsFull(p.item) : p.item;
            if (!full)
                refused.reasons = QStringList{CCalendarImportReport::tr("IDS_ICAL_WHY_REFUSED")};
            importer.report().insertSkipped(p.skippedBefore + refusedHere++, refused);
        }
        CCalendarUILogic::EndTransaction(0);
        batch.clear();
    };
    importer.importFile(path, [&](const CalendarRecord &record, const CCalendarImportReport::Item &item) {
        if (full) {
            importer.report().addSkipped(skippedAsFull(item));
            return true;
        }
        batch.push_back({record, item, importer.report().skippedCount()});
        if (int(batch.size()) >= kTransactionBatch)
            addBatch();
        return true;
    });
    addBatch();
    if (fullCount > 0)
        importer.report().addNote(CCalendarImportReport::tr("IDS_ICAL_NOTE_FULL").arg(fullCount));
    report = importer.report();
}
