// Deleting through the real window: all entries, a few, and a run stopped
// with the status bar's Cancel; afterwards the list, the record count, the
// detail panel and the status bar are compared with the phone's store.

#include "PluginText.h"
#include "ScenarioHost.h"

#include "Change.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {
constexpr int kIidRole = Qt::UserRole + 1;

QString countText(int n)
{
    if (n == 0)
        return T("IDS_STR_NOCALENDAR");
    if (n == 1)
        return T("IDS_STR_CALENDARCOUNT");
    return T("IDS_STR_CALENDARCOUNTS").replace(QStringLiteral("%d"), QString::number(n));
}

QString deletedText(int n)
{
    return n == 1 ? T("IDS_STR_ENTRY_DELETED") : T("IDS_STR_ENTRIES_DELETED").arg(n);
}
} // namespace

class TestScenarioDeletion : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SimPhone_SetLatencyMicros(0); }
    void deleteAll_data();
    void deleteAll();
    void deleteSome();
    void cancelMidRun_data();
    void cancelMidRun();

private:
    // List, count, detail and status bar against the store; deleted is what
    // the status bar must report.
    void compareWithStore(ScenarioHost &host, int deleted);
    QSet<int> shownIds(ScenarioHost &host) const;
};

QSet<int> TestScenarioDeletion::shownIds(ScenarioHost &host) const
{
    QSet<int> ids;
    QAbstractItemModel *rows = host.shownRows();
    for (int r = 0; rows && r < rows->rowCount(); ++r)
        ids.insert(rows->index(r, 0).data(kIidRole).toInt());
    return ids;
}

void TestScenarioDeletion::compareWithStore(ScenarioHost &host, int deleted)
{
    QSet<int> stored;
    for (const StoredRecord &record : ScenarioHost::store())
        stored.insert(record.id);
    QCOMPARE(shownIds(host), stored);

    // Some label of the page shows the count of what the phone holds.
    const QString wanted = countText(stored.size());
    bool countShown = false;
    for (QLabel *label : host.page()->findChildren<QLabel *>())
        countShown = countShown || (label->isVisible() && label->text() == wanted);
    QVERIFY2(countShown, qPrintable(wanted));

    // One row is left selected, and the detail shows its entry.
    QTreeView *view = host.listView();
    if (!stored.isEmpty()) {
        const QModelIndexList selected = view->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(host.shownText(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title")),
                 selected.first().data(Qt::UserRole + 2).toString());
        // ... and the list is scrolled to it.
        QVERIFY(view->viewport()->rect().intersects(view->visualRect(selected.first())));
    }

    auto *text = host.find<QLabel>(QStringLiteral("StatusBarMgrPlugin_LabelProgressText"));
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible());
    QCOMPARE(text->text(), deletedText(deleted));
    // Laid out to its whole text.
    QTRY_VERIFY(text->width() >= text->fontMetrics().horizontalAdvance(text->text()));
    auto *cancel = host.widget(QStringLiteral("StatusBarMgrPlugin_ButtonCancel"));
    QVERIFY(cancel && !cancel->isVisible());
}

void TestScenarioDeletion::deleteAll_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("count");
    QTest::newRow("en 60") << QStringLiteral("en") << 60;
    QTest::newRow("th 60") << QStringLiteral("th") << 60;
    QTest::newRow("ar 2000") << QStringLiteral("ar") << 2000;
}

void TestScenarioDeletion::deleteAll()
{
    QFETCH(QString, language);
    QFETCH(int, count);
    ScenarioHost host;
    QVERIFY(host.start(count, language));
    QCOMPARE(host.shownRows()->rowCount(), count);

    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")));
    QTRY_COMPARE(host.listView()->selectionModel()->selectedRows().size(), count);
    QSignalSpy removals(host.shownRows(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
    QVERIFY(host.settle(120000));
    qInfo("%d rows went in %lld removals", count, static_cast<long long>(removals.size()));

    QCOMPARE(host.prompts().size(), 1);
    QCOMPARE(host.prompts().first().text, T("IDS_STR_DELETE_ITEMS"));
    QCOMPARE(host.prompts().first().informativeText, T("IDS_STR_DELETE_COUNT").arg(count));
    QCOMPARE(SimPhone_RecordCount(), 0);
    QCOMPARE(host.shownRows()->rowCount(), 0);
    compareWithStore(host, count);
}

void TestScenarioDeletion::deleteSome()
{
    ScenarioHost host;
    QVERIFY(host.start(60));
    // Three rows apart from each other, picked with Ctrl as a user does.
    const QList<int> picked = {2, 17, 41};
    QSet<int> doomed;
    for (int i = 0; i < picked.size(); ++i) {
        const QModelIndex index = host.shownRows()->index(picked.at(i), 0);
        doomed.insert(index.data(kIidRole).toInt());
        QTreeView *view = host.listView();
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        host.click(view->viewport(), rect.center(), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    QTRY_COMPARE(host.listView()->selectionModel()->selectedRows().size(), 3);
    // The neighbour left selected lies out of sight until the list scrolls to it.
    host.listView()->scrollToTop();
    const QSet<int> before = shownIds(host);
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
    QVERIFY(host.settle());

    QCOMPARE(host.prompts().size(), 1);
    QCOMPARE(host.prompts().first().informativeText, T("IDS_STR_DELETE_COUNT").arg(3));
    QCOMPARE(shownIds(host), before - doomed);
    QCOMPARE(SimPhone_RecordCount(), 57);
    compareWithStore(host, 3);
}

void TestScenarioDeletion::cancelMidRun_data()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("after the first") << 1;
    QTest::newRow("after ten") << 10;
    QTest::newRow("after forty") << 40;
}

void TestScenarioDeletion::cancelMidRun()
{
    QFETCH(int, cancelAt);
    ScenarioHost host;
    QVERIFY(host.start(60));
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_CalendarCheckBox")));
    QTRY_COMPARE(host.listView()->selectionModel()->selectedRows().size(), 60);

    // The phone answers slowly enough for the press to land mid-run.
    SimPhone_SetLatencyMicros(4000);
    auto *bar = host.find<QProgressBar>(QStringLiteral("StatusBarMgrPlugin_ProgressBar"));
    QVERIFY(bar);
    bool pressed = false;
    int shownAtPress = -1;
    int valueAtPress = -1;
    QMetaObject::Connection hook = connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        if (pressed || value < cancelAt)
            return;
        pressed = host.cancelProgress();
        shownAtPress = host.shownRows()->rowCount();
        valueAtPress = value;
    });
    QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete")));
    QVERIFY(host.settle());
    disconnect(hook);
    SimPhone_SetLatencyMicros(0);

    QVERIFY(pressed);
    // The list keeps pace: what is reported deleted is gone from it.
    QVERIFY(shownAtPress <= 60 - valueAtPress);
    const int left = SimPhone_RecordCount();
    // Stopped at the next record: far from the end.
    QVERIFY2(left > 0 && left < 60 - cancelAt + 1 && left > 60 - cancelAt - 15, qPrintable(QString::number(left)));
    compareWithStore(host, 60 - left);
}

QTEST_MAIN(TestScenarioDeletion)
#include "tst_scenario_deletion.moc"
