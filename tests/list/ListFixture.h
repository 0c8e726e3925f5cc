#pragma once

// Records and a model/proxy pair for the list suites.

#include "CalendarListFilterSoftModel.h"
#include "CalendarListModel.h"
#include "CalendarTypes.h"
#include "RecordBuilders.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <utility>

namespace ListFixture {

// The stored form of a moment: UTC, "yyyyMMddThhmmssZ".
inline QString stamp(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

using ::field;

// A record from (name, value) pairs; a pair may repeat a name.
inline CalendarRecord record(int iid, const QList<std::pair<QString, QString>> &fields)
{
    CalendarRecord r;
    r.iid = iid;
    for (const auto &f : fields)
        r.details.append(field(f.first, {f.second}));
    return r;
}

// A record as the list shows it: title, location, account, end time.
inline CalendarRecord entry(int iid, const QString &title, const QString &location = QString(),
                            const QString &account = QString(), const QString &end = QString())
{
    CalendarRecord r;
    r.iid = iid;
    if (!title.isNull())
        r.details.append(field(QStringLiteral("title"), {title}));
    if (!location.isNull())
        r.details.append(field(QStringLiteral("location"), {location}));
    if (!account.isNull())
        r.details.append(field(QStringLiteral("x_account"), {account}));
    if (!end.isNull())
        r.details.append(field(QStringLiteral("endtime"), {end}));
    return r;
}

// A model with its proxy, both checked by QAbstractItemModelTester: a fresh
// model, or the page's own (emptied first) for the classes that take it.
struct List
{
    enum Kind { Fresh, Shared };
    std::unique_ptr<CalendarListModel> ownModel;
    CalendarListModel *model = nullptr;
    std::unique_ptr<CalendarListFilterSoftModel> proxy = std::make_unique<CalendarListFilterSoftModel>();
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;

    explicit List(Kind kind = Fresh)
    {
        if (kind == Shared) {
            model = CalendarListModel::GetInstance();
            model->ClearAllCalendar();
        } else {
            ownModel = std::make_unique<CalendarListModel>();
            model = ownModel.get();
        }
        proxy->setSourceModel(model);
        proxy->setFilterKeyColumn(0);
        proxy->setFilterRole(SearchTextRole);
        model->SetSortFilterModel(proxy.get());
        modelTester =
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            proxy.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    ~List()
    {
        proxyTester.reset();
        modelTester.reset();
        proxy.reset();
        if (!ownModel)
            model->ClearAllCalendar();
    }

    void load(QList<CalendarRecord> records) { model->AddRecords(&records); }

    // iids of the proxy's rows, top to bottom.
    QList<int> shown() const
    {
        QList<int> ids;
        for (int row = 0; row < proxy->rowCount(); ++row)
            ids.append(proxy->index(row, 0).data(RecordIIDRole).toInt());
        return ids;
    }
    // iids of the model's rows, top to bottom.
    QList<int> rows() const
    {
        QList<int> ids;
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data(RecordIIDRole).toInt());
        return ids;
    }
};

} // namespace ListFixture
