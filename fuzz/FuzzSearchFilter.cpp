// The list's row test: a few records built from the input go into the list
// model (in one batch, then one of them changed through AddRecord); the proxy
// gets an account filter, a record-type filter and a search text. Every row
// must be shown exactly when an independent reading of the rule says so, and
// the row's search text must be its titles and locations joined.

#include "FuzzSupport.h"

#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "Change.h"

#include <QGuiApplication>

namespace {

using FuzzSupport::show;

QString stateText(const char *key)
{
    return Change::tr(QString::fromLatin1(key), QStringLiteral("CalendarUIPlugin"));
}

// Any search word (split at single spaces, empty pieces skipped) found in the
// row's search text, ignoring case; account and state as substrings, case kept.
bool accepts(const QString &search, const QString &account, const QString &state, const QString &accountFilter,
             const QString &typeFilter, const QString &pattern)
{
    if (!accountFilter.isEmpty() && !account.contains(accountFilter, Qt::CaseSensitive))
        return false;
    if (!typeFilter.isEmpty() && !typeFilter.contains(stateText("IDS_STR_TIPS_RECORDTYPE_ALL")) &&
        !state.contains(typeFilter, Qt::CaseSensitive))
        return false;
    const QString trimmed = pattern.trimmed();
    if (trimmed.isEmpty())
        return true;
    for (const QString &word : trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (search.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

struct Context
{
    Context()
    {
        FuzzSupport::useOffscreenPlatform();
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "fuzz_searchfilter";
            static char *argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        model = CalendarListModel::GetInstance();
        proxy = new CalendarListFilterSoftModel;
        proxy->setSourceModel(model);
        model->SetSortFilterModel(proxy);
    }
    CalendarListModel *model;
    CalendarListFilterSoftModel *proxy;
};

Context &context()
{
    static Context *c = new Context;
    return *c;
}

CalendarRecordDetail detail(const QString &name, const QString &value)
{
    CalendarRecordDetail d;
    d.name = name;
    d.values << value;
    return d;
}

CalendarRecord recordFrom(FuzzSupport::Reader &in, int iid)
{
    static const char *const names[] = {"title", "location", "x_account", "endtime", "allday", "summary"};
    CalendarRecord r;
    r.iid = iid;
    const int fields = 1 + in.byte() % 6;
    for (int i = 0; i < fields && !in.atEnd(); ++i) {
        const uint8_t pick = in.byte();
        const char *name = names[pick % 6];
        QString value = in.text();
        if (name == names[3] && (pick & 0x80))
            value = (pick & 0x40) ? QStringLiteral("20991231T235900Z") : QStringLiteral("20000101T000000Z");
        r.details << detail(QString::fromLatin1(name), value);
    }
    return r;
}

// A row's search text: the first value of each title and location field, in field order.
QString searchTextOf(const CalendarRecord &r)
{
    QString out;
    for (const CalendarRecordDetail &d : r.details) {
        if ((d.name == QLatin1String("title") || d.name == QLatin1String("location")) && !d.values.isEmpty())
            out += d.values.first();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Context &c = context();
    FuzzSupport::Reader in(data, size);
    const uint8_t head = in.byte();

    c.model->ClearAllCalendar();
    QList<CalendarRecord> records;
    const int count = 1 + head % 3;
    for (int i = 0; i < count; ++i)
        records << recordFrom(in, 100 + i);
    auto *batch = new QList<CalendarRecord>(records);
    c.model->AddRecords(batch);
    delete batch;
    if (head & 0x10) { // the first record saved again with other texts
        records[0] = recordFrom(in, 100);
        c.model->AddRecord(records[0], -1, true);
    }

    const QString accountFilter = (head & 0x20) ? in.text() : QString();
    QString typeFilter;
    switch ((head >> 6) & 3) {
    case 1:
        typeFilter = stateText("IDS_STR_TIPS_RECORDTYPE_PENDING");
        break;
    case 2:
        typeFilter = stateText("IDS_STR_TIPS_RECORDTYPE_DONE");
        break;
    case 3:
        typeFilter = in.text();
        break;
    default:
        break;
    }
    const QString pattern = in.rest();
    c.proxy->SetAccountFilter(accountFilter);
    c.proxy->SetRecordTypeFilter(typeFilter);
    if (head & 0x08)
        c.proxy->setFilterFixedString(pattern);
    else
        c.proxy->setFilterRegExp(pattern);
    FUZZ_CHECK(c.proxy->GetSearchText() == pattern, "search text %s kept as %s", show(pattern).constData(),
               show(c.proxy->GetSearchText()).constData());

    int shown = 0;
    for (int row = 0; row < c.model->rowCount(); ++row) {
        const QModelIndex index = c.model->index(row, 0);
        const int iid = index.data(RecordIIDRole).toInt();
        const CalendarRecord *record = nullptr;
        for (const CalendarRecord &r : std::as_const(records)) {
            if (r.iid == iid)
                record = &r;
        }
        FUZZ_CHECK(record, "row %d carries iid %d", row, iid);
        const QString search = index.data(SearchTextRole).toString();
        FUZZ_CHECK(search == searchTextOf(*record), "row %d search text %s, not %s", row, show(search).constData(),
                   show(searchTextOf(*record)).constData());
        const bool wanted = accepts(search, index.data(AccountRole).toString(), index.data(StateRole).toString(),
                                    accountFilter, typeFilter, pattern);
        const bool got = c.proxy->mapFromSource(index).isValid();
        FUZZ_CHECK(got == wanted, "row %d (search %s, account %s) %s for account %s, type %s, search %s", row,
                   show(search).constData(), show(index.data(AccountRole).toString()).constData(),
                   got ? "shown" : "hidden", show(accountFilter).constData(), show(typeFilter).constData(),
                   show(pattern).constData());
        shown += wanted;
    }
    FUZZ_CHECK(c.proxy->rowCount() == shown, "proxy shows %d rows, not %d", c.proxy->rowCount(), shown);
    return 0;
}
