// The filter and sort proxy: search words, account and state filters, order by
// end time. Every filter case runs over the list model (with its row keys) and
// over a plain item model with the same roles, through both ways of setting
// the search pattern.

#include "ListFixture.h"

#include "CalendarRecordPack.h"

#include "Change.h"
#include "PluginText.h"

#include <QItemSelectionModel>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

using namespace ListFixture;

namespace {
// The state of an entry follows from its end time: with kPast it counts as done, with kFuture as
// pending, and it stays so until the end of 2099.
const QString kPast = QStringLiteral("20100615T083000Z");
const QString kFuture = QStringLiteral("20991231T120000Z");

// The five entries give the filters something to tell apart: accounts that differ in case (Work,
// work) or contain one another (Work, WorkShared), a location that ends in wildcard characters,
// and an empty location. Iids 1 and 3 are done, the others pending.
QList<CalendarRecord> filterRows()
{
    return {entry(1, "Team meeting", "Room 4", "Work", kPast), entry(2, "dentist", "Main St", "work", kFuture),
            entry(3, "Lunch", "Cafe*.?", "WorkShared", kPast), entry(4, "Call mum", "", "Home", kFuture),
            entry(5, "Flight", "Gate 7", "Work", kFuture)};
}

// A plain model holding the same roles as the list model's rows.
std::unique_ptr<QStandardItemModel> plainCopy(const CalendarListModel &model)
{
    auto plain = std::make_unique<QStandardItemModel>(0, 1);
    for (int row = 0; row < model.rowCount(); ++row) {
        auto *item = new QStandardItem;
        const QModelIndex source = model.index(row, 0);
        // StateKeyRole is left out, so a proxy over this copy has no key to go by and filters on
        // the state text. A test that wants the key adds it itself.
        for (int role : {int(RecordIIDRole), int(TitleRole), int(LocationRole), int(AccountRole), int(StateRole),
                         int(TimeTextRole), int(SearchTextRole)})
            item->setData(source.data(role), role);
        plain->appendRow(item);
    }
    return plain;
}

QList<int> shownIids(const QAbstractItemModel &proxy)
{
    QList<int> ids;
    for (int row = 0; row < proxy.rowCount(); ++row)
        ids.append(proxy.index(row, 0).data(RecordIIDRole).toInt());
    return ids;
}

// Rows whose time text is written directly.
QList<int> loadTimeTexts(List &list, const QStringList &timeTexts)
{
    // Text i goes to the entry with iid i + 1, which lets a test look a text up by iid - 1. The
    // texts are written after load(), straight into TimeTextRole, so even shapes that are no date
    // at all can be tried.
    QList<CalendarRecord> records;
    for (int i = 0; i < timeTexts.size(); ++i)
        records.append(entry(i + 1, QStringLiteral("r%1").arg(i + 1)));
    list.load(records);
    for (int i = 0; i < timeTexts.size(); ++i)
        list.model->setData(list.model->index(i, 0), timeTexts.at(i), TimeTextRole);
    return list.rows();
}

// The list's filter and order on the stock proxy, with its handling of
// inserted, removed and re-filtered rows: what the list's own proxy must
// show and tell, signal for signal.
class StockProxy : public QSortFilterProxyModel
{
public:
    // With the dynamic mode off the stock proxy neither sorts nor filters again when data changes;
    // it waits for sort() or search(). The list's proxy keeps to the same rule, so the two stay
    // comparable.
    StockProxy() { setDynamicSortFilter(false); }
    void search(const QString &text)
    {
        // Skipping empty parts makes several spaces count as one, and a text of spaces alone gives
        // no words, which accepts all rows.
        m_words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QString text = sourceModel()->index(row, 0, parent).data(SearchTextRole).toString();
        if (m_words.isEmpty())
            return true;
        for (const QString &word : m_words) {
            if (text.contains(word, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Spaces are dropped first, so "2010-01-01 10:00" and "2010-01-0110:00" are equal. For
        // equal texts the result is false both ways round, and the stable sort of
        // QSortFilterProxyModel then leaves them in source order, ascending and descending.
        const QString l = left.data(TimeTextRole).toString().remove(QLatin1Char(' '));
        const QString r = right.data(TimeTextRole).toString().remove(QLatin1Char(' '));
        return l != r && QString::localeAwareCompare(l, r) < 0;
    }

private:
    QStringList m_words;
};

// The row insertions, removals and layout changes a model announces.
struct Announcements
{
    QStringList seen;
    // The handlers hold a pointer to this object and live as long as the model. So it must not be
    // copied, and the model must not announce anything once it is gone.
    explicit Announcements(QAbstractItemModel *model)
    {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex &, int first, int last) {
                             // Row numbers are those of the signal, both ends included: "+3..5"
                             // stands for three rows. They hold at the moment of the change, so
                             // the order of the entries matters.
                             seen << QStringLiteral("+%1..%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this](const QModelIndex &, int first, int last) {
                             seen << QStringLiteral("-%1..%2").arg(first).arg(last);
                         });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, model,
                         [this] { seen << QStringLiteral("layout"); });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { seen << QStringLiteral("reset"); });
    }
};

// Entries with titles from a few words and end times over 10 days.
// The stock proxy over the same list as ours, both sorted ascending and
// searched alike.
void watchAlike(List &list, StockProxy &stock, const QString &search)
{
    // The sort and the search are set on whatever the list holds, which may be nothing. Rows
    // loaded afterwards then reach both proxies with the same order and search in force.
    stock.setSourceModel(list.model);
    list.proxy->sort(0, Qt::AscendingOrder);
    stock.sort(0, Qt::AscendingOrder);
    list.proxy->setFilterRegExp(search);
    stock.search(search);
}

QList<CalendarRecord> randomEntries(quint32 seed, int count, int firstIid = 1, bool everyEnd = false)
{
    // A fixed seed gives the same entries on every run, so a failure can be repeated. Iids run on
    // from firstIid; a caller that adds a second lot to a list passes a start beyond the first, or
    // it would update entries instead of adding them.
    QRandomGenerator rng(seed);
    const QStringList words{"Team", "lunch", "Call", "dentist", "Gym", "Flight", "review", "Party", "meet", "mum"};
    QList<CalendarRecord> records;
    for (int i = 0; i < count; ++i) {
        // There are 40 slots of 6 hours: the last is 39 * 6 = 234 hours after the first, so the
        // ends lie from January 1 to January 10. With hundreds of entries in so few slots many
        // ends are equal, which puts the order of ties to the test.
        const QDateTime end = QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC).addSecs(rng.bounded(40) * 3600 * 6);
        // About one entry in eight gets no end unless everyEnd is set. The number is drawn before
        // everyEnd is looked at, so both settings use up the same random numbers and differ in the
        // missing ends alone.
        records.append(entry(firstIid + i,
                             words.at(rng.bounded(words.size())) + " " + words.at(rng.bounded(words.size())),
                             QStringLiteral("Room %1").arg(rng.bounded(5)), QStringLiteral("Work"),
                             rng.bounded(8) == 0 && !everyEnd ? QString() : stamp(end)));
    }
    return records;
}
} // namespace

// Many slots do the same work twice, on the list's proxy and on a reference: the stock proxy, or
// the list's own proxy class over a plain model or built afresh. The slots build their own List.
// What they share is the language and the default locale, so a slot that changes one of these has
// to end by putting it back.
class TestListProxy : public QObject
{
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void caseFoldingMatchesQt_data();
    void caseFoldingMatchesQt();
    void changedRowIsNotRetestedUntilNextSearch();
    void bulkWrittenRolesStayFiltered();
    void stableSort_data();
    void stableSort();
    void updatedRowStaysUntilResort();
    void sortFollowsLocaleAwareOrder_data();
    void sortFollowsLocaleAwareOrder();
    void keptKeysMatchAPlainModel_data();
    void keptKeysMatchAPlainModel();
    void stateKeyFilterSurvivesALanguageSwitch_data();
    void stateKeyFilterSurvivesALanguageSwitch();
    void removalsMatchTheStockProxy_data();
    void removalsMatchTheStockProxy();
    void burstKeepsTheProxyInStep_data();
    void burstKeepsTheProxyInStep();
    void removalsOtherThanNamed_data();
    void removalsOtherThanNamed();
    void filterRunsMatchTheStockProxy_data();
    void filterRunsMatchTheStockProxy();
    void chunkedAddsMatchTheStockProxy_data();
    void chunkedAddsMatchTheStockProxy();
    void packedReadComesInKeyOrder_data();
    void packedReadComesInKeyOrder();
    void manyRowsSortAsTheStockProxy_data();
    void manyRowsSortAsTheStockProxy();
    void manyRunsKeepSelectionAndCurrent_data();
    void manyRunsKeepSelectionAndCurrent();
    void preparedSearchFollowsChanges_data();
    void preparedSearchFollowsChanges();
    void knowsWhetherOrderAndFilterAreCurrent();
};

void TestListProxy::filter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("recordType");
    QTest::addColumn<QList<int>>("shown");

    const QString all = T("IDS_STR_TIPS_RECORDTYPE_ALL");
    const QString pending = T("IDS_STR_TIPS_RECORDTYPE_PENDING");
    const QString done = T("IDS_STR_TIPS_RECORDTYPE_DONE");

    QTest::newRow("nothing set") << ""
                                 << ""
                                 << "" << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("two words, two spaces") << "lunch  flight"
                                           << ""
                                           << "" << QList<int>({3, 5});
    QTest::newRow("spaces only") << "   "
                                 << ""
                                 << "" << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("outer spaces trimmed") << "  mum "
                                          << ""
                                          << "" << QList<int>({4});
    QTest::newRow("capitals find small letters") << "DENTIST"
                                                 << ""
                                                 << "" << QList<int>({2});
    // For searching, title and location are joined without a space: entry 1 reads "Team
    // meetingRoom 4", and "gRoo" is found across the seam.
    QTest::newRow("word across title and location") << "gRoo"
                                                    << ""
                                                    << "" << QList<int>({1});
    QTest::newRow("wildcard characters are literal") << "*.?"
                                                     << ""
                                                     << "" << QList<int>({3});
    // As a wildcard pattern M*n would find "Main St" of entry 2; taken literally it is nowhere.
    QTest::newRow("no wildcard expansion") << "M*n"
                                           << ""
                                           << "" << QList<int>();
    QTest::newRow("dot alone") << "."
                               << ""
                               << "" << QList<int>({3});
    QTest::newRow("regex class is literal") << "[a-z]"
                                            << ""
                                            << "" << QList<int>();
    // Entry 1 ends in "Room 4" and entry 2 begins with "dentist". Texts searched as one long run
    // without a boundary would give a match here.
    QTest::newRow("no word across two entries") << "4dent"
                                                << ""
                                                << "" << QList<int>();
    QTest::newRow("nothing found") << "zzz"
                                   << ""
                                   << "" << QList<int>();
    // The account filter is a case-sensitive substring test on the row's account: "work" is found
    // in entry 2 alone, while "Work" below is found in WorkShared as well.
    QTest::newRow("account case-sensitive") << ""
                                            << "work"
                                            << "" << QList<int>({2});
    QTest::newRow("account substring") << ""
                                       << "Work"
                                       << "" << QList<int>({1, 3, 5});
    QTest::newRow("account prefix") << ""
                                    << "Wor"
                                    << "" << QList<int>({1, 3, 5});
    QTest::newRow("pending") << ""
                             << "" << pending << QList<int>({2, 4, 5});
    QTest::newRow("done") << ""
                          << "" << done << QList<int>({1, 3});
    QTest::newRow("all") << ""
                         << "" << all << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("text containing all") << ""
                                         << ""
                                         << "[" + all + "]" << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("state matched case-sensitively") << ""
                                                    << "" << pending.toUpper() + "#" << QList<int>();
    // The "e" leaves entries 1, 2, 3 and 5, the account Work takes out 2, and pending leaves 5:
    // the three filters must hold together.
    QTest::newRow("search and account and state") << "e"
                                                  << "Work" << pending << QList<int>({5});
    QTest::newRow("any word, then account") << "lunch meeting dentist"
                                            << "Work"
                                            << "" << QList<int>({1, 3});
}

void TestListProxy::filter()
{
    QFETCH(QString, search);
    QFETCH(QString, account);
    QFETCH(QString, recordType);
    QFETCH(QList<int>, shown);

    List list;
    list.load(filterRows());
    const std::unique_ptr<QStandardItemModel> plain = plainCopy(*list.model);
    CalendarListFilterSoftModel plainProxy;
    plainProxy.setSourceModel(plain.get());

    for (CalendarListFilterSoftModel *proxy : {list.proxy.get(), &plainProxy}) {
        for (bool fixedString : {false, true}) {
            proxy->SetAccountFilter(account);
            proxy->SetRecordTypeFilter(recordType);
            // Filter texts alone do not re-filter: the search pattern does.
            if (fixedString) {
                // No entry contains this text, so the list is emptied first, and the second call
                // has to bring the rows back itself instead of passing on what the earlier run
                // left.
                proxy->setFilterFixedString(QStringLiteral("#reset#"));
                proxy->setFilterFixedString(search);
            } else {
                proxy->setFilterRegExp(search);
            }
            QCOMPARE(shownIids(*proxy), shown);
            QCOMPARE(proxy->GetSearchText(), search);
        }
    }
}

void TestListProxy::stateKeyFilterSurvivesALanguageSwitch_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("all") << 0 << "" << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("pending") << 1 << "" << QList<int>({2, 4, 5});
    QTest::newRow("done") << 2 << "" << QList<int>({1, 3});
    QTest::newRow("unknown is all") << 7 << "" << QList<int>({1, 2, 3, 4, 5});
    QTest::newRow("all, searched") << 0 << "l" << QList<int>({3, 4, 5});
    QTest::newRow("pending, searched") << 1 << "l" << QList<int>({4, 5});
}

void TestListProxy::stateKeyFilterSurvivesALanguageSwitch()
{
    QFETCH(int, state);
    QFETCH(QString, search);
    QFETCH(QList<int>, shown);

    // Rows built in English; the key decides, also for a plain model that
    // carries it. A plain model without it falls back to the state text of
    // the language in force.
    List list;
    list.load(filterRows());
    // The copy lacks the state key, so the loop below adds it. The state texts copied here are
    // English and are not retranslated later, which leaves the key as the one thing that can still
    // be right in the other languages.
    const std::unique_ptr<QStandardItemModel> keyed = plainCopy(*list.model);
    for (int row = 0; row < keyed->rowCount(); ++row)
        keyed->setData(keyed->index(row, 0), list.model->index(row, 0).data(StateKeyRole), StateKeyRole);
    CalendarListFilterSoftModel keyedProxy;
    keyedProxy.setSourceModel(keyed.get());
    const QString englishPending = T("IDS_STR_TIPS_RECORDTYPE_PENDING");

    for (const char *language : {"en", "th", "ar", "en"}) {
        QVERIFY(Change::SetLanguage(QString::fromLatin1(language)));
        for (CalendarListFilterSoftModel *proxy : {list.proxy.get(), &keyedProxy}) {
            // The rows still carry the texts of the language before, as RetranslateStates() comes
            // after these checks. On the "th" round a filter by text would compare Thai with
            // English and find no match.
            proxy->SetRecordStateFilter(state);
            proxy->setFilterRegExp(search);
            QCOMPARE(shownIids(*proxy), shown);
        }
        // The rows' texts follow the language; their keys stay.
        list.model->RetranslateStates();
        const QModelIndex pendingRow = list.model->index(1, 0);
        QCOMPARE(pendingRow.data(StateKeyRole).toInt(), int(RecordStatePending));
        QCOMPARE(pendingRow.data(StateRole).toString(), T("IDS_STR_TIPS_RECORDTYPE_PENDING"));
        // The English wording must be there exactly when the language is English. In Thai and
        // Arabic a text equal to it would mean that RetranslateStates() changed nothing.
        QCOMPARE(pendingRow.data(StateRole).toString() == englishPending, QByteArray(language) == "en");
    }
}

void TestListProxy::caseFoldingMatchesQt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("word");

    QTest::newRow("umlaut") << QStringLiteral("Ärger im Büro") << QStringLiteral("äRGER");
    // Capital sigma and final sigma both fold to the common small sigma, so the word is found
    // although its last letter is written differently.
    QTest::newRow("greek final sigma") << QStringLiteral("ΣΟΦΊΑ ΚΑΙ ΛΌΓΟΣ") << QStringLiteral("λόγος");
    // Folding goes letter by letter and keeps the length: the sharp s does not become ss, so
    // STRASSE is not found.
    QTest::newRow("sharp s is not ss") << QStringLiteral("Straße") << QStringLiteral("STRASSE");
    QTest::newRow("kelvin sign") << QStringLiteral("5 \u212A") << QStringLiteral("k");
    QTest::newRow("titlecase digraph") << QStringLiteral("\u01C4emal") << QStringLiteral("\u01C6EMAL");
    QTest::newRow("emoji around letters")
        << QStringLiteral("\U0001F600Party\U0001F389") << QStringLiteral("pARTY\U0001F389");
    // These letters lie above U+FFFF and take two QChars. U+10400 folds to U+10428, which works
    // only if the surrogate pair is folded as one.
    QTest::newRow("deseret letters") << QStringLiteral("\U00010400\U00010401") << QStringLiteral("\U00010428");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "ab" << QString(QChar(0xD800)) + "A";
}

void TestListProxy::caseFoldingMatchesQt()
{
    QFETCH(QString, title);
    QFETCH(QString, word);
    List list;
    list.load({entry(1, title)});
    list.proxy->setFilterRegExp(word);
    // The expected result is asked of QString::contains at run time, so the table holds no answers
    // that could differ from the Qt in use.
    QCOMPARE(list.proxy->rowCount() == 1, title.contains(word, Qt::CaseInsensitive));
}

void TestListProxy::changedRowIsNotRetestedUntilNextSearch()
{
    List list;
    list.load(filterRows());
    list.proxy->setFilterRegExp(QStringLiteral("lunch"));
    QCOMPARE(list.shown(), QList<int>({3}));

    // Row 3 no longer matches, row 2 now does: nothing moves by itself.
    list.model->AddRecord(entry(3, "Supper", "", "WorkShared", kPast), -1, true);
    list.model->AddRecord(entry(2, "lunch with Ann", "", "work", kFuture), -1, true);
    QCOMPARE(list.shown(), QList<int>({3}));

    list.proxy->setFilterRegExp(QStringLiteral("lunch")); // same text, still a fresh run
    QCOMPARE(list.shown(), QList<int>({2}));
}

void TestListProxy::bulkWrittenRolesStayFiltered()
{
    List list;
    list.load(filterRows());
    QMap<int, QVariant> roles;
    roles.insert(AccountRole, QStringLiteral("Zed"));
    roles.insert(SearchTextRole, QStringLiteral("Renamed"));
    // Both roles are written in one call. What the model keeps for the filter has to follow this
    // path as it follows setData(), or the search for "renamed" would miss the row, which is entry
    // 4.
    QVERIFY(list.model->setItemData(list.model->index(3, 0), roles));
    list.proxy->SetAccountFilter(QStringLiteral("Zed"));
    list.proxy->setFilterRegExp(QStringLiteral("renamed"));
    QCOMPARE(list.shown(), QList<int>({4}));

    // The cleared row has neither account nor search text. The account filter is still "Zed", and
    // no other row has that account, so even an empty search shows nothing.
    QVERIFY(list.model->clearItemData(list.model->index(3, 0)));
    list.proxy->setFilterRegExp(QString());
    QCOMPARE(list.shown(), QList<int>());
}

void TestListProxy::stableSort_data()
{
    QTest::addColumn<QStringList>("timeTexts");
    QTest::addColumn<QList<int>>("ascending");
    QTest::addColumn<QList<int>>("descending");

    // Descending is not the ascending list reversed: entries 1, 3 and 4 share a text, as do 2 and
    // 5, and they keep their model order both ways.
    QTest::newRow("equal texts keep model order")
        << QStringList(
               {"2010-01-02 10:00", "2010-01-01 10:00", "2010-01-02 10:00", "2010-01-02 10:00", "2010-01-01 10:00"})
        << QList<int>({2, 5, 1, 3, 4}) << QList<int>({1, 3, 4, 2, 5});
    // Without spaces the first three texts are all "2010-01-0110:00", so they tie and stay 1, 2, 3
    // behind the one from 2009.
    QTest::newRow("texts differing in spaces only are equal")
        << QStringList({"2010-01-01 10:00", "2010-01-0110:00", " 2010-01-01  10:00 ", "2009-12-31 23:59"})
        << QList<int>({4, 1, 2, 3}) << QList<int>({1, 2, 3, 4});
    QTest::newRow("empty time text first")
        << QStringList({"2011-05-01 08:00", "", "2010-05-01 08:00"}) << QList<int>({2, 3, 1}) << QList<int>({1, 3, 2});
}

void TestListProxy::stableSort()
{
    QFETCH(QStringList, timeTexts);
    QFETCH(QList<int>, ascending);
    QFETCH(QList<int>, descending);

    List list;
    loadTimeTexts(list, timeTexts);
    list.proxy->sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), ascending);
    list.proxy->sort(0, Qt::DescendingOrder);
    QCOMPARE(list.shown(), descending);
    list.proxy->sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), ascending);

    // Same keys through a plain model.
    const std::unique_ptr<QStandardItemModel> plain = plainCopy(*list.model);
    CalendarListFilterSoftModel plainProxy;
    plainProxy.setSourceModel(plain.get());
    plainProxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(shownIids(plainProxy), ascending);
    plainProxy.sort(0, Qt::DescendingOrder);
    QCOMPARE(shownIids(plainProxy), descending);
}

void TestListProxy::updatedRowStaysUntilResort()
{
    List list;
    list.load({entry(1, "a", {}, {}, "20100103T100000Z"), entry(2, "b", {}, {}, "20100101T100000Z"),
               entry(3, "c", {}, {}, "20100102T100000Z")});
    list.proxy->sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), QList<int>({2, 3, 1}));

    QSignalSpy layout(list.proxy.get(), &QAbstractItemModel::layoutChanged);
    list.model->AddRecord(entry(2, "b", {}, {}, "20100109T100000Z"), -1, true); // now the latest
    list.model->AddRecord(entry(4, "d", {}, {}, "20091231T100000Z"), -1, true); // new and earliest
    QList<int> oldRows = list.shown();
    oldRows.removeOne(4);
    QCOMPARE(oldRows, QList<int>({2, 3, 1})); // the changed row is still where it was
    QCOMPARE(layout.count(), 0);

    // The same column and order again: an explicit re-sort still sorts.
    list.proxy->sort(0, Qt::AscendingOrder);
    // By end time: 4 on December 31, 3 on January 2, 1 on January 3, and 2 with its new end on
    // January 9.
    QCOMPARE(list.shown(), QList<int>({4, 3, 1, 2}));
    QCOMPARE(layout.count(), 1);
    list.proxy->sort(0, Qt::AscendingOrder); // already in order
    QCOMPARE(list.shown(), QList<int>({4, 3, 1, 2}));
}

void TestListProxy::sortFollowsLocaleAwareOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
    QTest::newRow("th_TH") << "th_TH";
    QTest::newRow("ar_EG") << "ar_EG";
}

void TestListProxy::sortFollowsLocaleAwareOrder()
{
    QFETCH(QString, locale);
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));

    // Time texts of the usual shape mixed with odd ones, as a phone may hold.
    QStringList texts;
    for (int i = 0; i < 60; ++i) {
        // Steps of 7919 minutes, wrapped at 200000, spread the times over less than 139 days and
        // not in rising order throughout. For i = 1 the time is 7919 minutes, or 5 days 11:59
        // hours, after December 30 23:00: January 5 10:59.
        const QDateTime t =
            QDateTime(QDate(2009, 12, 30), QTime(23, 0), Qt::UTC).addSecs(qint64(i * 7919) % 200000 * 60);
        texts << t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    // Apart from the second, these break the usual shape: by length, separators, sign, letters or
    // other digits. An order worked out from fixed digit places would not hold for them; the proxy
    // must give what localeAwareCompare gives.
    texts << ""
          << "2010-01-01 10:00"
          << "2010-1-1 9:00"
          << "2010/01/01 10:00"
          << "abc"
          << "ABC"
          << "2010-01-01 10:00:00"
          << "-0001-12-31 23:00"
          << "10000-01-01 00:00"
          << "2010-01-01 10:0a"
          << "\u0662\u0660\u0661\u0660" << QStringLiteral("2010\u201301\u201301");
    List list;
    loadTimeTexts(list, texts);

    // The iids come in model order, and iid a has the text at a - 1. A stable sort over them is
    // the plain definition of the order that the proxy has to reach.
    QList<int> expected = list.rows();
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const QString left = QString(texts.at(a - 1)).remove(QLatin1Char(' '));
        const QString right = QString(texts.at(b - 1)).remove(QLatin1Char(' '));
        return QString::localeAwareCompare(left, right) < 0;
    });
    list.proxy->sort(0, Qt::AscendingOrder);
    const QList<int> ascending = list.shown();
    // The default locale is put back before the check, because a failing QCOMPARE returns from the
    // slot.
    QLocale::setDefault(previous);
    QCOMPARE(ascending, expected);
}

void TestListProxy::keptKeysMatchAPlainModel_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 7u, 2024u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// The list model keeps row keys, row iids, sort keys and an "in order"
// state across changes. A plain model fed the same changes keeps none of
// them: after every step both must show the same rows in the same order.
void TestListProxy::keptKeysMatchAPlainModel()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    const QStringList words{"Team", "lunch", "Call", "dentist", "Gym", "Flight", "review", "Party"};
    const QStringList accounts{"Work", "Home", "WorkShared"};
    int nextIid = 1;
    auto randomRecord = [&](int iid) {
        const QDateTime end = QDateTime(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC).addSecs(rng.bounded(40) * 3600 * 24);
        return entry(iid, words.at(rng.bounded(words.size())) + " " + words.at(rng.bounded(words.size())),
                     QStringLiteral("Room %1").arg(rng.bounded(5)), accounts.at(rng.bounded(accounts.size())),
                     rng.bounded(6) == 0 ? QString() : stamp(end));
    };
    const QList<int> roles{RecordIIDRole, TitleRole,    LocationRole,   AccountRole,
                           StateRole,     TimeTextRole, SearchTextRole, Qt::CheckStateRole};
    // The plain row is read back from the list model instead of being built from the record, so
    // both sides hold the same derived texts and a difference can only come from the proxies.
    auto copyRow = [&](const CalendarListModel &from, int row) {
        auto *item = new QStandardItem;
        for (int role : roles)
            item->setData(from.index(row, 0).data(role), role);
        return item;
    };

    List list;
    QList<CalendarRecord> batch;
    for (int i = 0; i < 60; ++i)
        batch.append(randomRecord(nextIid++));
    list.load(batch);
    QStandardItemModel plain(0, 1);
    for (int row = 0; row < list.model->rowCount(); ++row)
        plain.appendRow(copyRow(*list.model, row));
    CalendarListFilterSoftModel reference;
    reference.setSourceModel(&plain);

    for (int step = 0; step < 300; ++step) {
        // Of the 9 numbers, 0 to 4 change the data, 5 and 6 set a filter, and 7 and 8 sort. With
        // no rows left a new entry is added whatever was drawn, since other steps need a row to
        // pick.
        const int what = rng.bounded(9);
        const int rows = list.model->rowCount();
        if (what == 0 || rows == 0) { // a new entry at the top
            // A new iid goes to row 0, so the copy is read from there and inserted at the same
            // place in the plain model.
            list.model->AddRecord(randomRecord(nextIid++), -1, true);
            plain.insertRow(0, copyRow(*list.model, 0));
        } else if (what == 1) { // an entry saved again
            const int row = rng.bounded(rows);
            list.model->AddRecord(randomRecord(list.model->index(row, 0).data(RecordIIDRole).toInt()), -1, true);
            for (int role : roles)
                plain.setData(plain.index(row, 0), list.model->index(row, 0).data(role), role);
        } else if (what == 2) { // an entry deleted
            const int row = rng.bounded(rows);
            const int iid = list.model->index(row, 0).data(RecordIIDRole).toInt();
            // Checks the kept iids where they are needed: the row found by iid must be the one the
            // iid was just read from, after all the shifts by earlier insertions and deletions.
            QCOMPARE(list.model->FindRowByIID(iid), row);
            list.model->DeleteRecord(iid);
            plain.removeRow(row);
        } else if (what == 3) { // a time text written on its own
            // The call bounded(1, 29) gives 1 to 28, filled up to two digits, so the text is a
            // real February day such as 2010-02-05 10:00.
            const int row = rng.bounded(rows);
            const QString text = QStringLiteral("2010-02-%1 10:00").arg(rng.bounded(1, 29), 2, 10, QLatin1Char('0'));
            list.model->setData(list.model->index(row, 0), text, TimeTextRole);
            plain.setData(plain.index(row, 0), text, TimeTextRole);
        } else if (what == 4) { // a row ticked through the view's proxy
            if (list.proxy->rowCount() > 0) {
                const QModelIndex shown = list.proxy->index(rng.bounded(list.proxy->rowCount()), 0);
                const int row = list.proxy->mapToSource(shown).row();
                list.proxy->setData(shown, Qt::Checked, Qt::CheckStateRole);
                plain.setData(plain.index(row, 0), Qt::Checked, Qt::CheckStateRole);
            }
        } else if (what <= 6) { // a search or filter change
            // One time in three the search is emptied; otherwise it is the first three letters of
            // a word, such as "den". The account is set first because setFilterRegExp() is what
            // applies it.
            const QString search = rng.bounded(3) == 0 ? QString() : words.at(rng.bounded(words.size())).left(3);
            const QString account = rng.bounded(3) == 0 ? accounts.at(rng.bounded(accounts.size())) : QString();
            for (CalendarListFilterSoftModel *proxy : {list.proxy.get(), &reference}) {
                proxy->SetAccountFilter(account);
                proxy->setFilterRegExp(search);
            }
        } else { // a sort, mostly in the order already in force
            const Qt::SortOrder order = rng.bounded(4) == 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
            list.proxy->sort(0, order);
            reference.sort(0, order);
        }
        QCOMPARE(list.model->rowCount(), plain.rowCount());
        if (list.shown() != shownIids(reference))
            QFAIL(qPrintable(QStringLiteral("step %1 (operation %2) differs").arg(step).arg(what)));
    }
}

void TestListProxy::removalsMatchTheStockProxy_data()
{
    // Which entries go: rows picked by their place in the shown order or in
    // the model, as one burst (DeleteRecords) or one by one.
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("byShownOrder");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("burst");
    for (bool burst : {true, false}) {
        const char *how = burst ? "burst" : "one by one";
        QTest::addRow("contiguous shown, %s", how) << QString() << true << 20 << 1 << 60 << burst;
        QTest::addRow("scattered shown, %s", how) << QString() << true << 1 << 3 << 50 << burst;
        QTest::addRow("contiguous in the model, %s", how) << QString() << false << 30 << 1 << 70 << burst;
        // Places 0, 4, 8 and so on end at 148 in a list of 150, which gives 38 entries and not the
        // 40 asked for. The loop that gathers them stops at the end of the list.
        QTest::addRow("scattered in the model, %s", how) << QString() << false << 0 << 4 << 40 << burst;
        QTest::addRow("every row, %s", how) << QString() << false << 0 << 1 << 150 << burst;
        QTest::addRow("searched, contiguous in the model, %s", how) << "m" << false << 10 << 1 << 80 << burst;
        QTest::addRow("searched, scattered shown, %s", how) << "lunch team" << true << 0 << 2 << 30 << burst;
        QTest::addRow("most rows, every other shown, %s", how) << QString() << true << 1 << 2 << 75 << burst;
        QTest::addRow("searched, scattered in the model, %s", how) << "m" << false << 2 << 3 << 40 << burst;
    }
}

void TestListProxy::removalsMatchTheStockProxy()
{
    QFETCH(QString, search);
    QFETCH(bool, byShownOrder);
    QFETCH(int, from);
    QFETCH(int, step);
    QFETCH(int, count);
    QFETCH(bool, burst);

    List list;
    list.load(randomEntries(11, 150));
    StockProxy stock;
    stock.setSourceModel(list.model);
    list.proxy->sort(0, Qt::AscendingOrder);
    stock.sort(0, Qt::AscendingOrder);
    list.proxy->setFilterRegExp(search);
    stock.search(search);
    QCOMPARE(list.shown(), shownIids(stock));

    // With a search set, the model order also holds entries that the proxy hides, so some removals
    // must pass without a word from it.
    const QList<int> order = byShownOrder ? list.shown() : list.rows();
    QList<int> gone;
    for (int i = from; gone.size() < count && i < order.size(); i += step)
        gone.append(order.at(i));
    QVERIFY(!gone.isEmpty());

    // A burst leaves the list in runs of the shown order, from the bottom up.
    const QList<int> shownBefore = list.shown();
    // Holds the places in the shown order of the entries that go. Hidden ones have no place and
    // must not be announced.
    QList<int> goneShown;
    for (int iid : std::as_const(gone)) {
        if (shownBefore.contains(iid))
            goneShown << int(shownBefore.indexOf(iid));
    }
    std::sort(goneShown.begin(), goneShown.end());
    QStringList shownRuns;
    // Walks from the bottom row up and joins neighbours. Places 2, 3 and 7 give "-7..7" and then
    // "-2..3"; removing from the bottom keeps the numbers of the rows above valid. The index has
    // to be signed, as it ends at -1.
    for (qsizetype end = goneShown.size() - 1; end >= 0;) {
        qsizetype begin = end;
        while (begin > 0 && goneShown.at(begin - 1) == goneShown.at(begin) - 1)
            --begin;
        shownRuns << QStringLiteral("-%1..%2").arg(goneShown.at(begin)).arg(goneShown.at(end));
        end = begin - 1;
    }

    Announcements ours(list.proxy.get());
    Announcements theirs(&stock);
    if (burst) {
        list.model->DeleteRecords(gone);
    } else {
        for (int iid : std::as_const(gone))
            list.model->DeleteRecord(iid);
    }
    // One by one, the stock proxy tells the same steps. In a burst it follows the model's runs,
    // whereas the list's proxy takes the rows out in runs of its own shown order, so the runs
    // worked out above are the measure.
    QCOMPARE(ours.seen, burst ? shownRuns : theirs.seen);
    QCOMPARE(list.shown(), shownIids(stock));
    for (int iid : std::as_const(gone))
        QCOMPARE(list.model->FindRowByIID(iid), -1);
    for (int row = 0; row < list.proxy->rowCount(); ++row) {
        const QModelIndex shown = list.proxy->index(row, 0);
        // The way to the source and back must end at the same row, which shows that both halves of
        // the mapping were changed alike.
        QCOMPARE(list.proxy->mapFromSource(list.proxy->mapToSource(shown)).row(), row);
        QCOMPARE(list.proxy->flags(shown), list.model->flags(list.proxy->mapToSource(shown)));
    }
}

void TestListProxy::burstKeepsTheProxyInStep_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("step"); // every step-th shown row goes
    QTest::newRow("all shown, ascending") << QString() << false << 3;
    QTest::newRow("all shown, descending") << QString() << true << 2;
    QTest::newRow("searched") << QStringLiteral("m") << false << 2;
    QTest::newRow("searched, most rows") << QStringLiteral("lunch team") << true << 1;
}

// While the model's runs of a burst go, the proxy shows the rows that stay,
// each mapped to its own; afterwards it sorts as a fresh proxy.
void TestListProxy::burstKeepsTheProxyInStep()
{
    QFETCH(QString, search);
    QFETCH(bool, descending);
    QFETCH(int, step);
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    List list;
    list.load(randomEntries(23, 200));
    list.proxy->sort(0, order);
    list.proxy->setFilterRegExp(search);
    const QList<int> before = list.shown();
    QList<int> gone;
    for (int i = 0; i < before.size(); i += step)
        gone << before.at(i);
    // A row the search hides goes as well.
    for (int iid : list.rows()) {
        if (!before.contains(iid)) {
            gone << iid;
            break;
        }
    }

    int checked = 0;
    // Serves as the context of the connection: when it goes out of scope the handler is
    // disconnected, before the variables the handler refers to are gone.
    QObject guard;
    // The expected rows leave out the whole burst from the first signal on, although the model may
    // still hold later runs: the proxy must have dropped all of them by then. A failing QCOMPARE
    // returns from the lambda, so checked counts the rounds that passed.
    auto inStep = [&] {
        QList<int> expected;
        for (int iid : before) {
            if (!gone.contains(iid))
                expected << iid;
        }
        QCOMPARE(list.shown(), expected);
        for (int row = 0; row < list.proxy->rowCount(); ++row) {
            const QModelIndex source = list.proxy->mapToSource(list.proxy->index(row, 0));
            QCOMPARE(list.proxy->mapFromSource(source).row(), row);
        }
        ++checked;
    };
    // The proxy was connected to the model earlier, and Qt calls handlers in the order of
    // connection, so this one sees the proxy after it has dealt with the signal.
    connect(list.model, &QAbstractItemModel::rowsRemoved, &guard, inStep);
    list.model->DeleteRecords(gone);
    QVERIFY(checked > 1);
    inStep();

    // The keys kept for the rows left order them as keys built afresh.
    list.proxy->sort(0, descending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The sort the other way has just undone this order, so the proxy cannot rely on being in
    // order already and must sort by its keys.
    list.proxy->sort(0, order);
    CalendarListFilterSoftModel fresh;
    fresh.setSourceModel(list.model);
    fresh.sort(0, order);
    fresh.setFilterRegExp(search);
    QCOMPARE(list.shown(), shownIids(fresh));
}

using Runs = QList<QPair<int, int>>;

void TestListProxy::removalsOtherThanNamed_data()
{
    // Source rows named before the removals, and the runs that then go.
    QTest::addColumn<QList<int>>("named");
    QTest::addColumn<Runs>("runs"); // first row, count; in order
    // A run is a first row and a count, so {4, 2} takes rows 4 and 5. They go after row 9 and so
    // are still at their old numbers.
    QTest::newRow("as named") << QList<int>{4, 5, 9} << Runs{{9, 1}, {4, 2}};
    QTest::newRow("others") << QList<int>{4, 5, 9} << Runs{{20, 3}, {2, 1}};
    QTest::newRow("named, then others") << QList<int>{30, 31} << Runs{{30, 2}, {0, 5}};
    // Source row 10 is at 9 once row 3 has gone, so the named rows do go, but not from the bottom
    // up.
    QTest::newRow("top down") << QList<int>{3, 10} << Runs{{3, 1}, {9, 1}};
    QTest::newRow("none go") << QList<int>{7, 8} << Runs{};
}

// Removals that are not the runs named beforehand are taken as they come.
void TestListProxy::removalsOtherThanNamed()
{
    QFETCH(QList<int>, named);
    QFETCH(Runs, runs);
    List list;
    list.load(randomEntries(31, 60));
    list.proxy->sort(0, Qt::AscendingOrder);
    // The rows are named by their numbers before anything goes. The test then calls removeRows()
    // itself instead of DeleteRecords(), so the runs can differ from what was named.
    // EndSourceRemoval() closes the bracket and has to follow.
    list.proxy->BeginSourceRemoval(std::vector<int>(named.cbegin(), named.cend()));
    for (const auto &run : std::as_const(runs))
        QVERIFY(list.model->removeRows(run.first, run.second));
    list.proxy->EndSourceRemoval();

    CalendarListFilterSoftModel fresh;
    fresh.setSourceModel(list.model);
    fresh.sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), shownIids(fresh));
    for (int row = 0; row < list.proxy->rowCount(); ++row)
        QCOMPARE(list.proxy->mapFromSource(list.proxy->mapToSource(list.proxy->index(row, 0))).row(), row);
    // Later removals and sorts go the usual way.
    QVERIFY(list.model->removeRows(0, 1));
    list.proxy->sort(0, Qt::DescendingOrder);
    fresh.sort(0, Qt::DescendingOrder);
    QCOMPARE(list.shown(), shownIids(fresh));
}

void TestListProxy::filterRunsMatchTheStockProxy_data()
{
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<bool>("sorted");
    // The steps narrow a search, change it, clear it and widen it. No entry contains "x", so the
    // empty text after it brings back all 300 rows at once.
    const QStringList typing{"m", "me", "mee", "mu", "", "l", "lunch team", "x", "", "Gym review", "y"};
    QTest::newRow("sorted") << typing << true;
    QTest::newRow("in model order") << typing << false;
}

// A filter run applies what changed run by run; the stock proxy shows the
// rows and tells the runs that the list's proxy must.
void TestListProxy::filterRunsMatchTheStockProxy()
{
    QFETCH(QStringList, searches);
    QFETCH(bool, sorted);

    List list;
    list.load(randomEntries(5, 300));
    StockProxy stock;
    stock.setSourceModel(list.model);
    if (sorted) {
        list.proxy->sort(0, Qt::AscendingOrder);
        stock.sort(0, Qt::AscendingOrder);
    }
    Announcements ours(list.proxy.get());
    Announcements theirs(&stock);
    for (const QString &search : std::as_const(searches)) {
        list.proxy->setFilterRegExp(search);
        stock.search(search);
        // The records are not cleared between searches, so the whole history has to agree and not
        // just the last step.
        QCOMPARE(ours.seen, theirs.seen);
        QCOMPARE(list.shown(), shownIids(stock));
        // The same rows as a proxy built afresh over the model.
        CalendarListFilterSoftModel fresh;
        fresh.setSourceModel(list.model);
        fresh.setFilterRegExp(search);
        // The fresh proxy has not been sorted, so both sides are put in iid order and only the
        // sets of rows are compared. The order was checked against the stock proxy above.
        QList<int> incremental = list.shown();
        QList<int> rebuilt = shownIids(fresh);
        std::sort(incremental.begin(), incremental.end());
        std::sort(rebuilt.begin(), rebuilt.end());
        QCOMPARE(incremental, rebuilt);
    }
}

void TestListProxy::chunkedAddsMatchTheStockProxy_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QString>("search");
    // With 400 records, chunks of 7 leave one record for the last chunk (57 * 7 = 399), and 1000
    // takes them in one go.
    for (int chunk : {1, 7, 64, 1000}) {
        QTest::addRow("chunks of %d", chunk) << chunk << QString();
        QTest::addRow("chunks of %d, searched", chunk) << chunk << "lunch";
    }
}

// Records that arrive in chunks give the rows one batch gives, and the
// proxy tests and places each chunk as the stock proxy does.
void TestListProxy::chunkedAddsMatchTheStockProxy()
{
    QFETCH(int, chunk);
    QFETCH(QString, search);
    const QList<CalendarRecord> records = randomEntries(23, 400);

    List batch;
    batch.load(records);
    List chunked;
    StockProxy stock;
    watchAlike(chunked, stock, search);
    Announcements ours(chunked.proxy.get());
    Announcements theirs(&stock);
    for (int i = 0; i < records.size(); i += chunk)
        chunked.load(records.mid(i, chunk));
    QCOMPARE(ours.seen, theirs.seen);
    QCOMPARE(chunked.shown(), shownIids(stock));

    QCOMPARE(chunked.rows(), batch.rows());
    for (int row = 0; row < batch.model->rowCount(); ++row)
        QCOMPARE(chunked.model->itemData(chunked.model->index(row, 0)), batch.model->itemData(batch.model->index(row, 0)));
    chunked.proxy->sort(0, Qt::AscendingOrder);
    stock.sort(0, Qt::AscendingOrder);
    QCOMPARE(chunked.shown(), shownIids(stock));
}

void TestListProxy::packedReadComesInKeyOrder_data()
{
    QTest::addColumn<int>("packSize");
    QTest::addColumn<bool>("everyEnd"); // every key of one shape: the list orders the read
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("shownBefore"); // rows in the list before the read
    QTest::newRow("packs of 1") << 1 << true << QString() << 0;
    QTest::newRow("packs of 37") << 37 << true << QString() << 0;
    QTest::newRow("one pack") << 700 << true << QString() << 0;
    QTest::newRow("packs of 37, searched") << 37 << true << "lunch" << 0;
    QTest::newRow("packs of 37, into a shown list") << 37 << true << QString() << 50;
    QTest::newRow("packs of 37, entries without an end") << 37 << false << QString() << 0;
}

// A read in packs into a sorted list shows the rows in the order a full
// stable sort gives (equal end times in their order on the phone), and the
// sorts of many rows that later searches need keep that order.
void TestListProxy::packedReadComesInKeyOrder()
{
    QFETCH(int, packSize);
    QFETCH(bool, everyEnd);
    QFETCH(QString, search);
    QFETCH(int, shownBefore);
    const QList<CalendarRecord> records = randomEntries(41, 700, 1, everyEnd);
    List packed;
    StockProxy stock;
    watchAlike(packed, stock, search);
    packed.load(records.mid(0, shownBefore));

    // The list hands the proxy the read in key order exactly where every key
    // has one shape.
    int inKeyOrder = 0;
    connect(packed.model, &QAbstractItemModel::rowsInserted, packed.model, [&](const QModelIndex &, int first, int last) {
        inKeyOrder += packed.model->InsertedRowsInKeyOrder(first, last) ? 1 : 0;
    });
    // The index next runs on inside the inner loop, and the last pack is marked by next having
    // reached the end. Packs of 37 over 700 records are thus 18 full ones and a last one of 34.
    for (int next = shownBefore; next < records.size();) {
        auto *pack = new CalendarRecordPack;
        for (int i = 0; i < packSize && next < records.size(); ++i)
            pack->Append(records.at(next++));
        packed.model->AddRecordChunk(pack, next == records.size());
    }
    // With every end set, exactly one insertion comes in key order whatever the pack size, even
    // with 700 packs of one. Entries without an end break the common shape, and the count stays 0.
    QCOMPARE(inKeyOrder, everyEnd ? 1 : 0);
    QCOMPARE(packed.rows().size(), records.size());
    stock.sort(0, Qt::AscendingOrder);
    // When rows were there before the read, the order is not compared yet; that waits for the
    // sorts below.
    if (shownBefore == 0)
        QCOMPARE(packed.shown(), shownIids(stock));
    // The "x" hides all rows and the empty text brings them back together, which calls for a sort
    // of many rows. The search between them brings back a part.
    for (const char *text : {"x", "", "gym review", ""}) {
        packed.proxy->setFilterRegExp(QString::fromLatin1(text));
        stock.search(QString::fromLatin1(text));
        packed.proxy->sort(0, Qt::AscendingOrder);
        stock.sort(0, Qt::AscendingOrder);
        QCOMPARE(packed.shown(), shownIids(stock));
    }
}

void TestListProxy::manyRowsSortAsTheStockProxy_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("everyEnd"); // every key of one shape: sorted by its digits
    for (bool everyEnd : {false, true}) {
        for (int count : {300, 3000}) {
            QTest::addRow("%d ascending%s", count, everyEnd ? ", every end set" : "")
                << count << Qt::AscendingOrder << everyEnd;
            QTest::addRow("%d descending%s", count, everyEnd ? ", every end set" : "")
                << count << Qt::DescendingOrder << everyEnd;
        }
    }
}

// Sorts of many rows (all of them, or the many a wider search lets back in)
// keep the stock proxy's order, ties included, also after removals and new
// rows have changed the keys.
void TestListProxy::manyRowsSortAsTheStockProxy()
{
    QFETCH(int, count);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, everyEnd);

    List list;
    list.load(randomEntries(31, count, 1, everyEnd));
    StockProxy stock;
    stock.setSourceModel(list.model);
    auto searchBoth = [&](const QString &text) {
        list.proxy->setFilterRegExp(text);
        stock.search(text);
        // The list's proxy is sorted only when it says that it needs it. If IsOrderCurrent() were
        // true for rows out of order, the stock proxy, which is sorted regardless, would show the
        // difference.
        if (!list.proxy->IsOrderCurrent())
            list.proxy->sort(0, order);
        stock.sort(0, order);
    };
    list.proxy->sort(0, order);
    stock.sort(0, order);
    QCOMPARE(list.shown(), shownIids(stock));
    for (const char *text : {"lunch", "", "gym review", "x", ""}) {
        searchBoth(text);
        QCOMPARE(list.shown(), shownIids(stock));
    }

    list.model->DeleteRecords({3, 4, 5});
    searchBoth(QStringLiteral("party"));
    QCOMPARE(list.shown(), shownIids(stock));
    // The second lot starts at count + 1, so no iid comes twice: to 300 entries it adds 150 more
    // from 301 on.
    list.load(randomEntries(32, count / 2, count + 1, everyEnd));
    searchBoth(QString());
    QCOMPARE(list.shown(), shownIids(stock));
}

void TestListProxy::manyRunsKeepSelectionAndCurrent_data()
{
    // Proxy rows picked before the search, selected and current: the first
    // row that goes ("go"), the one above it ("above"), the next one below it
    // that stays ("below") and the last row ("last"). Whatever goes below
    // the lowest of them may go in one layout change.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("layoutFirst");
    QTest::newRow("nothing selected") << QStringList() << QString() << true;
    QTest::newRow("selected and current rows above") << QStringList({"above"}) << "above" << true;
    QTest::newRow("current row goes") << QStringList() << "go" << true;
    QTest::newRow("selected row goes") << QStringList({"go"}) << QString() << true;
    QTest::newRow("selected row below one that goes") << QStringList({"below"}) << "below" << true;
    QTest::newRow("a row goes between selected ones") << QStringList({"above", "below"}) << "above" << true;
    // The current row is the last one, so nothing lies below it that could go in a layout change,
    // and the runs must be the stock proxy's from first to last.
    QTest::newRow("current row last") << QStringList({"above"}) << "last" << false;
}

// A search that takes out many runs of rows: the rows, the selection and the
// current row end as the stock proxy's run-by-run removals leave them, with
// the same selection and current-row signals; what is not in the one layout
// change goes in the stock proxy's runs.
void TestListProxy::manyRunsKeepSelectionAndCurrent()
{
    QFETCH(QStringList, selected);
    QFETCH(QString, current);
    QFETCH(bool, layoutFirst);
    const QString search = QStringLiteral("team call gym party");

    List list;
    list.load(randomEntries(41, 3000));
    StockProxy stock;
    stock.setSourceModel(list.model);
    list.proxy->sort(0, Qt::AscendingOrder);
    stock.sort(0, Qt::AscendingOrder);
    QCOMPARE(list.shown(), shownIids(stock));
    auto goes = [&](int row) {
        const QString text = list.proxy->index(row, 0).data(SearchTextRole).toString();
        for (const QString &word : search.split(QLatin1Char(' '))) {
            if (text.contains(word, Qt::CaseInsensitive))
                return false;
        }
        return true;
    };
    int go = 0;
    while (go < list.proxy->rowCount() && !goes(go))
        ++go;
    // Skips the rest of the run that starts at go. If rows 4 to 6 go and 7 stays, go is 4, "above"
    // is 3 and "below" is 7.
    int below = go + 1;
    while (below < list.proxy->rowCount() && goes(below))
        ++below;
    // Without a row above the first one that goes, the pick "above" would be -1.
    QVERIFY(go > 0);
    QVERIFY(below < list.proxy->rowCount());
    // The picks are proxy rows from before the search. They fit both selection models, since both
    // proxies showed the same rows in the same order above.
    const QHash<QString, int> picks{
        {"go", go}, {"above", go - 1}, {"below", below}, {"last", list.proxy->rowCount() - 1}};
    QItemSelectionModel ourSelection(list.proxy.get());
    QItemSelectionModel stockSelection(&stock);
    for (QItemSelectionModel *selection : {&ourSelection, &stockSelection}) {
        const QAbstractItemModel *model = selection->model();
        for (const QString &pick : std::as_const(selected))
            selection->select(model->index(picks.value(pick), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row and leaves the selection as it is, so the two can be set
        // apart from each other.
        if (!current.isEmpty())
            selection->setCurrentIndex(model->index(picks.value(current), 0), QItemSelectionModel::NoUpdate);
    }
    // Indexes of two proxies cannot be compared directly; sorted iids can, whatever order
    // selectedRows() returns.
    auto iids = [](const QModelIndexList &indexes) {
        QList<int> ids;
        for (const QModelIndex &index : indexes)
            ids.append(index.data(RecordIIDRole).toInt());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QSignalSpy ourCurrent(&ourSelection, &QItemSelectionModel::currentChanged);
    QSignalSpy stockCurrent(&stockSelection, &QItemSelectionModel::currentChanged);
    QSignalSpy ourSelectionChanges(&ourSelection, &QItemSelectionModel::selectionChanged);
    QSignalSpy stockSelectionChanges(&stockSelection, &QItemSelectionModel::selectionChanged);

    Announcements ours(list.proxy.get());
    Announcements theirs(&stock);
    list.proxy->setFilterRegExp(search);
    stock.search(search);
    // Makes sure that the random entries do give many separate runs; with few, the path under test
    // might not be taken.
    QVERIFY(theirs.seen.size() > 256);
    if (layoutFirst) {
        QVERIFY(!ours.seen.isEmpty());
        QCOMPARE(ours.seen.first(), QStringLiteral("layout"));
        // The stock proxy removes from the bottom up, so the runs at the end of its record are the
        // top ones. Where it tells "-9..9", "-5..6", "-1..2", the list's proxy may tell "layout",
        // "-1..2": what follows the layout change must be exactly that tail.
        const QStringList upper = ours.seen.mid(1);
        QVERIFY(upper.size() < theirs.seen.size());
        QCOMPARE(theirs.seen.mid(theirs.seen.size() - upper.size()), upper);
    } else {
        QCOMPARE(ours.seen, theirs.seen);
    }
    QCOMPARE(list.shown(), shownIids(stock));
    QCOMPARE(iids(ourSelection.selectedRows()), iids(stockSelection.selectedRows()));
    QCOMPARE(ourSelection.currentIndex().data(RecordIIDRole), stockSelection.currentIndex().data(RecordIIDRole));
    QCOMPARE(ourCurrent.size(), stockCurrent.size());
    QCOMPARE(ourSelectionChanges.size(), stockSelectionChanges.size());
    for (int row = 0; row < list.proxy->rowCount(); ++row)
        QCOMPARE(list.proxy->mapFromSource(list.proxy->mapToSource(list.proxy->index(row, 0))).row(), row);
}

void TestListProxy::preparedSearchFollowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("entries added") << "add";
    QTest::newRow("entries removed") << "remove";
    QTest::newRow("a search text changed") << "text";
}

// Search texts gathered before the first keystroke are not used once the
// rows have changed.
void TestListProxy::preparedSearchFollowsChanges()
{
    QFETCH(QString, change);
    List list;
    list.load(randomEntries(51, 400));
    StockProxy stock;
    stock.setSourceModel(list.model);
    list.proxy->sort(0, Qt::AscendingOrder);
    stock.sort(0, Qt::AscendingOrder);
    list.proxy->PrepareSearch();
    if (change == QLatin1String("add")) {
        list.load(randomEntries(52, 50, 401));
    } else if (change == QLatin1String("remove")) {
        list.model->DeleteRecords({1, 2, 3, 10, 11});
    } else {
        // The word is in no other entry, so "zebra" finds exactly these three rows if the new
        // texts are used, and none if the ones gathered before are.
        for (int row : {0, 7, 200})
            list.model->setData(list.model->index(row, 0), QStringLiteral("zebra crossing"), SearchTextRole);
    }
    for (const char *text : {"zebra", "lunch", ""}) {
        list.proxy->setFilterRegExp(text);
        stock.search(text);
        list.proxy->sort(0, Qt::AscendingOrder);
        stock.sort(0, Qt::AscendingOrder);
        QCOMPARE(list.shown(), shownIids(stock));
        // Gathers again, so the next search of the loop starts from texts that nothing has changed
        // since.
        list.proxy->PrepareSearch();
    }
}

void TestListProxy::knowsWhetherOrderAndFilterAreCurrent()
{
    List list;
    list.load(filterRows());
    CalendarListFilterSoftModel &proxy = *list.proxy;
    QVERIFY(proxy.IsFilterCurrent());
    QVERIFY(!proxy.IsOrderCurrent()); // never sorted
    proxy.sort(0, Qt::AscendingOrder);
    QVERIFY(proxy.IsOrderCurrent());

    // Removals and ticks change neither.
    list.model->DeleteRecord(5);
    list.model->setData(list.model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(proxy.IsOrderCurrent());
    QVERIFY(proxy.IsFilterCurrent());

    // A saved entry: neither is current until the next run.
    list.model->AddRecord(entry(2, "dentist", "Main St", "work", kPast), -1, true);
    // With its new end the entry may stand in the wrong place and may no longer pass the filter;
    // each needs a run of its own.
    QVERIFY(!proxy.IsOrderCurrent());
    QVERIFY(!proxy.IsFilterCurrent());
    proxy.setFilterRegExp(QString());
    QVERIFY(proxy.IsFilterCurrent());
    proxy.sort(0, Qt::AscendingOrder);
    QVERIFY(proxy.IsOrderCurrent());

    // A new entry comes in at the top, tested but not sorted.
    list.model->AddRecord(entry(9, "Gym", "", "Home", kPast), -1, true);
    QVERIFY(proxy.IsFilterCurrent());
    QVERIFY(!proxy.IsOrderCurrent());

    // A filter setter is not applied until the search runs.
    proxy.SetAccountFilter(QStringLiteral("Home"));
    QVERIFY(!proxy.IsFilterCurrent());
    proxy.setFilterRegExp(QString());
    QVERIFY(proxy.IsFilterCurrent());
    proxy.SetRecordStateFilter(RecordStateDone);
    QVERIFY(!proxy.IsFilterCurrent());
    proxy.setFilterRegExp(QString());
    QVERIFY(proxy.IsFilterCurrent());
    // Entry 4 is of Home too, but it ends in 2099 and is pending.
    QCOMPARE(list.shown(), QList<int>({9})); // the done entry of Home
}

QTEST_MAIN(TestListProxy)
#include "tst_listproxy.moc"
