#pragma once

// What the phone itself costs: the SDK calls of the page's read and of its
// deletion, made in a plain loop that converts and keeps nothing, and the
// phone's store read straight for checking what the page shows.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <vector>

namespace bench {

// The field names of the phone's profile, in its order (what the worker reads).
QList<QByteArray> profileFieldNames();

// The SDK calls of the worker's read (accounts, record set, every field's
// occurrences and values of every record), converting and keeping nothing.
// Returns the number of records visited, or -1 when the set could not be had.
int bareRead(const QList<QByteArray> &fieldNames);

// The given Record_Delete calls, the transaction restarted every 200 as the
// worker does. Returns the number of refused deletions.
int bareDelete(const std::vector<int> &ids);

// How often each of the named SDK calls was made since the last reset.
QMap<QByteArray, int> callCounts(const QList<QByteArray> &callNames);
// The calls a read of the record set makes per record or per set.
QList<QByteArray> readCallNames();
// Counts that differ, as "name page/bare" items; empty when all agree.
QString countDifferences(const QMap<QByteArray, int> &page, const QMap<QByteArray, int> &bare);

// One stored record's identifier and the texts the search looks at.
struct StoredRow
{
    int id = -1;
    QString title;
    QString location;
};
// Every record of the store, read straight through the SDK.
std::vector<StoredRow> storedRows();
// The ids of the stored records, sorted.
QList<int> sortedStoredIds();

} // namespace bench
