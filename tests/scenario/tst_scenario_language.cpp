// A language chosen while the page runs: the page must read and react
// exactly as one started in that language.

#include "ScenarioHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace {

// The detail panel's buttons are found by this prefix plus a short name, so ButtonEdit becomes
// CalendarUIPlugin_CalendarUIDetail_ButtonEdit.
const QString kDetail = QStringLiteral("CalendarUIPlugin_CalendarUIDetail_");

// The local time is converted to UTC first, and the seconds are written as a fixed 00 rather than
// taken from the value. At two hours ahead of UTC, 12:45 on 12 June 2030 becomes 20300612T104500Z.
QString stamp(const QDateTime &local)
{
    return local.toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmm'00Z'"));
}

// Every text and direction of the shown widgets, by their place in the tree.
void collect(const QWidget *widget, const QString &path, QStringList &out)
{
    // A hidden widget ends the walk for its whole subtree, so the edit form is left out while the
    // view is shown and the other way round.
    if (!widget->isVisibleTo(widget->window()))
        return;
    // The path carries class and object name as well as position, so a differing line in a failure
    // message points at one widget.
    const QString here = path + QLatin1Char('/') + QLatin1String(widget->metaObject()->className()) + QLatin1Char(':') +
                         widget->objectName();
    QStringList texts;
    // The width is taken along with the text and alignment, so a label laid out for the earlier
    // language's text shows up as a difference even when its words are right.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        texts << label->text() << QString::number(int(label->alignment())) << QString::number(label->width());
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        texts << edit->text() << edit->placeholderText();
    if (auto *edit = qobject_cast<const QDateTimeEdit *>(widget))
        texts << edit->text();
    // Items not currently chosen are read too, since a language switch has to reach the closed
    // list as well. The index shows whether refilling the box moved the choice.
    if (auto *combo = qobject_cast<const QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        texts << QString::number(combo->currentIndex());
    }
    if (auto *menu = qobject_cast<const QMenu *>(widget)) {
        for (const QAction *action : menu->actions())
            texts << action->text();
    }
    texts << widget->toolTip() << (widget->isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr"))
          << (widget->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    for (const QAction *action : widget->actions())
        texts << action->text();
    // A label gives a line such as /QWidget:page#0/QLabel:title =
    // Text|alignment|width|tooltip|ltr|on.
    out << here + QStringLiteral(" = ") + texts.join(QLatin1Char('|'));
    int n = 0;
    // Only child widgets are numbered, but hidden ones use up a number too. A visible widget
    // therefore keeps its path whether or not a sibling before it is hidden.
    for (const QObject *child : widget->children()) {
        if (auto *w = qobject_cast<const QWidget *>(child))
            collect(w, here + QLatin1Char('#') + QString::number(n++), out);
    }
}

QStringList pageTexts(ScenarioHost &host)
{
    QStringList out;
    collect(host.page(), QString(), out);
    // The menus the page opens hang off its buttons.
    for (QMenu *menu : host.page()->findChildren<QMenu *>())
        collect(menu, QStringLiteral("menu"), out);
    return out;
}

// Which rows a plain click selects, and which a click at either end of a row
// adds: the check box's side.
QList<QList<int>> hitAreas(ScenarioHost &host)
{
    // The model needs at least two rows. The result holds two lists, for the left and then the
    // right end of the second row: a click that adds gives {0, 1}, one that replaces the selection
    // gives {1}.
    QTreeView *view = host.listView();
    QList<QList<int>> results;
    const QModelIndex first = view->model()->index(0, 0);
    const QModelIndex second = view->model()->index(1, 0);
    for (int side = 0; side < 2; ++side) {
        // Each round starts from a plain click on the first row, so the second round does not
        // build on what the first one selected.
        host.click(view->viewport(), view->visualRect(first).center());
        const QRect rect = view->visualRect(second);
        host.click(view->viewport(), QPoint(side == 0 ? rect.left() + 8 : rect.right() - 8, rect.center().y()));
        QList<int> rows;
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            rows << index.row();
        // The selection model promises no row order, and the lists are compared element by element
        // later.
        std::sort(rows.begin(), rows.end());
        results << rows;
    }
    return results;
}

// Holds plain strings and numbers only, so it can be compared after the host it was read from is
// gone.
struct PageState
{
    QStringList view;
    QStringList edit;
    QList<QList<int>> hits;
};

// Failures come back as false because QVERIFY returns without a value and cannot be used here. The
// click areas are measured last, as those clicks move the selection away from the entry whose
// detail is read first.
bool capture(ScenarioHost &host, PageState &state)
{
    if (!host.clickRow(QStringLiteral("Fortnightly")) || !host.settle())
        return false;
    state.view = pageTexts(host);
    if (!host.click(kDetail + QStringLiteral("ButtonEdit")) || !host.settle())
        return false;
    // Laid out as the user sees it, scroll bars included.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    state.edit = pageTexts(host);
    if (!host.click(kDetail + QStringLiteral("ButtonCancel")) || !host.settle())
        return false;
    state.hits = hitAreas(host);
    return true;
}

// Lines are compared by membership, not by index, so one extra widget does not make every later
// line differ. QVERIFY2 returns from this function only, so the caller goes on to its next
// comparison after a failure.
void compareLines(const QStringList &switched, const QStringList &fresh)
{
    QStringList onlySwitched;
    QStringList onlyFresh;
    for (const QString &line : switched) {
        if (!fresh.contains(line))
            onlySwitched << line;
    }
    for (const QString &line : fresh) {
        if (!switched.contains(line))
            onlyFresh << line;
    }
    QVERIFY2(onlySwitched.isEmpty() && onlyFresh.isEmpty(),
             qPrintable(QStringLiteral("switched:\n  ") + onlySwitched.join(QStringLiteral("\n  ")) +
                        QStringLiteral("\nfresh:\n  ") + onlyFresh.join(QStringLiteral("\n  "))));
}

} // namespace

class TestScenarioLanguage : public QObject
{
    Q_OBJECT
private slots:
    void switchedPageEqualsFreshPage_data();
    void switchedPageEqualsFreshPage();
};

// The rows cover a change into and out of the right-to-left layout, and one between two
// left-to-right languages, where only texts and sizes can differ.
void TestScenarioLanguage::switchedPageEqualsFreshPage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("en to ar") << "en"
                              << "ar";
    QTest::newRow("th to ar") << "th"
                              << "ar";
    QTest::newRow("ar to en") << "ar"
                              << "en";
    QTest::newRow("en to th") << "en"
                              << "th";
}

void TestScenarioLanguage::switchedPageEqualsFreshPage()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // An entry repeating every two weeks on a weekday, with a reminder.
    const QDateTime start(QDate(2030, 6, 12), QTime(12, 45));
    QMap<QString, QStringList> fortnightly;
    fortnightly[QStringLiteral("title")] = {QStringLiteral("Fortnightly")};
    fortnightly[QStringLiteral("starttime")] = {stamp(start)};
    fortnightly[QStringLiteral("endtime")] = {stamp(start.addSecs(3600))};
    fortnightly[QStringLiteral("repeat")] = {QStringLiteral("W2 WE #0")};
    fortnightly[QStringLiteral("alarm")] = {stamp(start.addSecs(-900))};
    fortnightly[QStringLiteral("x_account")] = {QStringLiteral("Phone")};

    // Each host lives in its own block, so the first is destroyed before the second starts and the
    // two pages do not exist side by side.
    PageState switched;
    {
        ScenarioHost host;
        QVERIFY(host.start(12, from));
        QVERIFY(ScenarioHost::addStored(fortnightly) >= 0);
        // The entry went straight into the store, so the page has to read the phone again before
        // the row can be clicked.
        QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh")));
        QVERIFY(host.settle());
        // The page has been used in the first language.
        QVERIFY(host.clickRow(QStringLiteral("Fortnightly")));
        QVERIFY(host.click(kDetail + QStringLiteral("ButtonEdit")));
        QVERIFY(host.click(kDetail + QStringLiteral("ButtonCancel")));
        QVERIFY(host.menu(QStringLiteral("HostActionLanguage_") + to));
        QVERIFY(host.settle());
        QVERIFY(capture(host, switched));
    }
    PageState fresh;
    {
        ScenarioHost host;
        QVERIFY(host.start(12, to));
        QVERIFY(ScenarioHost::addStored(fortnightly) >= 0);
        QVERIFY(host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh")));
        QVERIFY(host.settle());
        QVERIFY(capture(host, fresh));
    }
    compareLines(switched.view, fresh.view);
    compareLines(switched.edit, fresh.edit);
    QCOMPARE(switched.hits, fresh.hits);
}

// The test class is declared in a source file, so its moc output must be included here for the
// signals and slots code to link.
QTEST_MAIN(TestScenarioLanguage)
#include "tst_scenario_language.moc"
