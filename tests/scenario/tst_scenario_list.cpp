// The list side of the page as a user drives it: filters across a language
// switch, the days all-day entries show, the record count, small windows, the
// notices instead of the detail, the keyboard. Every scenario acts through
// input only and compares the page with the phone's store.

#include "PluginText.h"
#include "ScenarioHost.h"

#include "Change.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>

namespace {
// The role under which a row gives its record's id. The tests use it to get from a shown row to
// the stored record, since a row number changes with sorting and filtering.
constexpr int kIidRole = Qt::UserRole + 1;
const QString kSearch = QStringLiteral("CalendarUIPlugin_QLineEdit");
const QString kNotice = QStringLiteral("CalendarUIPlugin_LabelNoticeText");
const QString kNoticeIcon = QStringLiteral("CalendarUIPlugin_LabelNoticeIcon");
const QString kCount = QStringLiteral("CalendarUIPlugin_LabelRecordCount");

// Parsing reads the digits as local time, and setTimeZone then relabels them as UTC without
// shifting the clock. 20300101T100000Z therefore stays 10:00, now in UTC. An empty or malformed
// text gives an invalid moment.
QDateTime storedMoment(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    moment.setTimeZone(QTimeZone::utc());
    return moment;
}

// Anything other than exactly 1 counts as an entry with times.
bool isAllDay(const StoredRecord &record)
{
    return record.value(QStringLiteral("allday")) == QLatin1String("1");
}

// An entry is pending until its end has passed, whatever its start. One without a readable end is
// not pending and so counts as done.
bool isPending(const StoredRecord &record)
{
    const QDateTime end = storedMoment(record.value(QStringLiteral("endtime")));
    return end.isValid() && QDateTime::currentDateTimeUtc() < end;
}

// What the list should show as a record's end: its local end time, or for an
// all-day entry (stored ending at local midnight after it) its last day.
QString expectedEndText(const StoredRecord &record)
{
    // An all-day entry for 12 June is stored ending at 00:00 on 13 June local time. The conversion
    // to local time must come before the date is taken, or the day could be off by one; one day
    // back then gives 2030-06-12.
    const QDateTime end = storedMoment(record.value(QStringLiteral("endtime"))).toLocalTime();
    if (isAllDay(record))
        return end.date().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    return end.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The page may wrap dates in invisible direction marks, which would make a plain text comparison
// fail. The list covers the two marks U+200E and U+200F and the embedding and override codes
// U+202A to U+202E.
QString withoutBidiMarks(QString text)
{
    for (char16_t mark : {u'\u200E', u'\u200F', u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E'})
        text.remove(QChar(mark));
    return text;
}

// A snapshot of the store at the time of the call. Later changes on the phone do not reach the
// returned map.
QMap<int, StoredRecord> storeById()
{
    QMap<int, StoredRecord> byId;
    for (const StoredRecord &record : ScenarioHost::store())
        byId.insert(record.id, record);
    return byId;
}

// Takes a copy, so the caller's list keeps its order. Sorting both sides compares which titles are
// present, repeats included, without regard to row order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Titles of the stored entries a state choice (0 all, 1 pending, 2 done) and a
// search word let through.
QStringList expectedTitles(int state, const QString &word)
{
    // This works out the filter's result from the store alone, so the page's own filtering is
    // checked against an independent answer. An entry must pass the state first; then the word, if
    // there is one, must occur in its title or its location, in either case of letters.
    QStringList titles;
    for (const StoredRecord &record : ScenarioHost::store()) {
        if ((state == 1 && !isPending(record)) || (state == 2 && isPending(record)))
            continue;
        const QString title = record.value(QStringLiteral("title"));
        if (!word.isEmpty() && !title.contains(word, Qt::CaseInsensitive) &&
            !record.value(QStringLiteral("location")).contains(word, Qt::CaseInsensitive))
            continue;
        titles << title;
    }
    return sorted(titles);
}

// Empties the box with keystrokes, as a user would, instead of setting its text. It does not wait
// for the list, so callers settle the host before they look at the rows.
void clearSearch(ScenarioHost &host, QLineEdit *search)
{
    host.click(search);
    host.key(search, Qt::Key_A, Qt::ControlModifier);
    host.key(search, Qt::Key_Backspace);
}

// The form is recognised by its class name, which needs no header of the page's own widgets. The
// result is null when the page has no such form, and it may be hidden, so callers check both.
QWidget *editForm(const ScenarioHost &host)
{
    for (QWidget *w : host.page()->findChildren<QWidget *>()) {
        if (w->inherits("CCalendarUIDetailEdit"))
            return w;
    }
    return nullptr;
}

// A widget drawn differently with the focus than without it.
bool focusIsVisible(QWidget *widget, QWidget *elsewhere)
{
    // The other widget takes the focus first, so the first picture surely shows this one without
    // it. The tab reason matters because styles may draw the focus mark only for focus that came
    // from the keyboard. Events are processed before each grab to let pending focus and style
    // updates arrive. On return the widget still has the focus.
    elsewhere->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage without = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage with = widget->grab().toImage();
    return widget->hasFocus() && with != without;
}
} // namespace

// Each test starts its own host, so no scenario depends on the selection, filter or entries
// another one left behind.
class TestScenarioList : public QObject
{
    Q_OBJECT
private slots:
    void filtersSurviveALanguageSwitch_data();
    void filtersSurviveALanguageSwitch();
    void allDayRowsShowTheirLastDay_data();
    void allDayRowsShowTheirLastDay();
    void recordCountShowsItsWholeText_data();
    void recordCountShowsItsWholeText();
    void smallWindowsKeepEveryControlVisible_data();
    void smallWindowsKeepEveryControlVisible();
    void noticesTellTheFourEmptyStatesApart_data();
    void noticesTellTheFourEmptyStatesApart();
    void emptyListSpaceClearsTheDetail();
    void tabReachesEveryControlWithVisibleFocus();
    void shortcutsDriveThePage_data();
    void shortcutsDriveThePage();
    void firstKeysGoToTheSearchBox();
    void doubleClickNewAndDeleteByKey();
    void searchingManyEntriesKeepsTicks_data();
    void searchingManyEntriesKeepsTicks();
};

// The button and the number in a row must name the same filter, since the button is what gets
// clicked and the number is what expectedTitles works from: 0 for All, 1 for Pending, 2 for Done.
void TestScenarioList::filtersSurviveALanguageSwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("state");
    QTest::newRow("en to th, all") << "en" << "th" << "CalendarUIPlugin_ButtonAll" << 0;
    QTest::newRow("ar to en, all") << "ar" << "en" << "CalendarUIPlugin_ButtonAll" << 0;
    QTest::newRow("th to ar, done") << "th" << "ar" << "CalendarUIPlugin_ButtonDone" << 2;
    QTest::newRow("en to ar, pending") << "en" << "ar" << "CalendarUIPlugin_ButtonPending" << 1;
}

void TestScenarioList::filtersSurviveALanguageSwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, button);
    QFETCH(int, state);
    ScenarioHost host;
    QVERIFY(host.start(60, from));
    QVERIFY(host.click(button));
    QVERIFY(host.settle());
    // This list is the reference for the rest of the test: the same rows must show after the
    // switch, after the search is cleared and after the button is pressed again.
    const QStringList chosen = sorted(host.shownTitles());
    QCOMPARE(chosen, expectedTitles(state, QString()));

    QVERIFY(host.menu(QStringLiteral("HostActionLanguage_") + to));
    QVERIFY(host.settle());
    QCOMPARE(sorted(host.shownTitles()), chosen);

    auto *search = host.find<QLineEdit>(kSearch);
    QVERIFY(search);
    host.click(search);
    host.type(search, QStringLiteral("Berlin"));
    QVERIFY(host.settle());
    // The search runs on top of the state filter, so the expected rows must meet both. This
    // catches a switch that keeps the rows on screen but loses the state behind them.
    const QStringList expected = expectedTitles(state, QStringLiteral("Berlin"));
    QCOMPARE(sorted(host.shownTitles()), expected);
    // With all entries let through, an empty result would mean the word matches nothing and the
    // comparison above proves nothing. Under Pending or Done an empty result can be right.
    if (state == 0)
        QVERIFY(!expected.isEmpty());

    clearSearch(host, search);
    QVERIFY(host.settle());
    QCOMPARE(sorted(host.shownTitles()), chosen);
    // Choosing the same again, in the new language, shows the same.
    QVERIFY(host.click(button));
    QVERIFY(host.settle());
    QCOMPARE(sorted(host.shownTitles()), chosen);
    // Filtering and switching languages must leave the phone's entries as they were.
    QCOMPARE(ScenarioHost::store().size(), 60);
}

// One left-to-right and one right-to-left language, as dates can be mixed with direction marks in
// the latter.
void TestScenarioList::allDayRowsShowTheirLastDay_data()
{
    ScenarioHost::addLanguageRows({QStringLiteral("en"), QStringLiteral("ar")});
}

void TestScenarioList::allDayRowsShowTheirLastDay()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    const QMap<int, StoredRecord> stored = storeById();
    QAbstractItemModel *rows = host.shownRows();
    QVERIFY(rows);
    // Without a filter each stored record has its row, so the loop below covers the whole store.
    QCOMPARE(rows->rowCount(), stored.size());

    QString allDayTitle;
    QString allDayText;
    QDateTime previousEnd;
    for (int r = 0; r < rows->rowCount(); ++r) {
        // The record is looked up by the row's id, not by its position, because the store is not
        // read in the order the list shows.
        const StoredRecord record = stored.value(rows->index(r, 0).data(kIidRole).toInt());
        const QString expected = expectedEndText(record);
        // The check uses what the row really paints, not what its model holds. The pieces are
        // joined so that it does not matter which of them carries the end.
        const QString painted = withoutBidiMarks(host.paintedRowTexts(r).join(QString()));
        QVERIFY2(painted.contains(expected), qPrintable(QStringLiteral("row %1 shows \"%2\", expected \"%3\"")
                                                           .arg(r)
                                                           .arg(painted, expected)));
        // Still ordered by the stored end, all-day entries among the others.
        const QDateTime end = storedMoment(record.value(QStringLiteral("endtime")));
        // The first row has nothing before it to compare with. After that an end may lie less than
        // a minute before the previous one: 10:00:30 followed by 10:00:05 passes at -25 seconds,
        // while a step back of 60 seconds fails.
        QVERIFY2(!previousEnd.isValid() || previousEnd.secsTo(end) > -60, qPrintable(QString::number(r)));
        previousEnd = end;
        // The first all-day entry in list order is kept for the detail panel check below.
        if (isAllDay(record) && allDayTitle.isEmpty()) {
            allDayTitle = record.value(QStringLiteral("title"));
            allDayText = expected;
        }
    }
    // Without an all-day entry among the rows the loop would pass without having tested what this
    // scenario is about.
    QVERIFY(!allDayTitle.isEmpty());

    // The detail panel says the same day.
    QVERIFY(host.clickRow(allDayTitle));
    QVERIFY(host.settle());
    QWidget *detail = host.widget(QStringLiteral("CalendarUIPlugin_CalendarContent_WidgetRightFrame"));
    QVERIFY(detail);
    bool found = false;
    // The label is found by its text, so the check does not depend on which label shows the end.
    // Hidden labels are passed over, since they may hold texts that the user does not see.
    for (QLabel *label : detail->findChildren<QLabel *>()) {
        if (label->isVisible() && withoutBidiMarks(label->text()) == allDayText)
            found = true;
    }
    QVERIFY2(found, qPrintable(allDayText));
}

// Nothing stored and ten thousand entries bring out the two different texts of the label, the
// second with a five-digit number. With three languages that makes six rows.
void TestScenarioList::recordCountShowsItsWholeText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("entries");
    for (const char *language : {"en", "th", "ar"}) {
        QTest::addRow("%s, none", language) << QString::fromLatin1(language) << 0;
        QTest::addRow("%s, 10000", language) << QString::fromLatin1(language) << 10000;
    }
}

void TestScenarioList::recordCountShowsItsWholeText()
{
    QFETCH(QString, language);
    QFETCH(int, entries);
    ScenarioHost host;
    QVERIFY(host.start(entries, language));
    QCOMPARE(ScenarioHost::store().size(), entries);
    auto *count = host.find<QLabel>(kCount);
    QVERIFY(count);
    QVERIFY(count->isVisible());
    // An empty phone has a text of its own, without a number. Otherwise the number replaces %d as
    // plain digits, so 10000 has no thousands separator. T is called after the host has started,
    // so the text is in the language under test.
    QCOMPARE(count->text(), entries == 0 ? T("IDS_STR_NOCALENDAR")
                                         : T("IDS_STR_CALENDARCOUNTS").replace(QStringLiteral("%d"),
                                                                               QString::number(entries)));
    // A label clips text that is wider than its contents, and text() would still return the whole
    // string. Comparing the room with the measured width finds such a cut.
    QVERIFY2(count->contentsRect().width() >= count->fontMetrics().horizontalAdvance(count->text()),
             qPrintable(QStringLiteral("%1 px for \"%2\"").arg(count->contentsRect().width()).arg(count->text())));
    // Inside its bar, beside the record-type buttons.
    QWidget *bar = count->parentWidget();
    // geometry() is given in the parent's coordinates, which are those of the bar's own rect.
    QVERIFY(bar->rect().contains(count->geometry()));
    for (const char *name : {"CalendarUIPlugin_ButtonAll", "CalendarUIPlugin_ButtonPending", "CalendarUIPlugin_ButtonDone"})
        QVERIFY2(!count->geometry().intersects(host.widget(QString::fromLatin1(name))->geometry()), name);
}

// The two larger rows test both layout directions at the same size, the third a window smaller
// still.
void TestScenarioList::smallWindowsKeepEveryControlVisible_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::newRow("en 640x480") << QStringLiteral("en") << QSize(640, 480);
    QTest::newRow("ar 640x480") << QStringLiteral("ar") << QSize(640, 480);
    QTest::newRow("th 420x300") << QStringLiteral("th") << QSize(420, 300);
}

void TestScenarioList::smallWindowsKeepEveryControlVisible()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    // The new size reaches the controls through layout events, so the host settles and the
    // remaining events are processed before positions are read.
    host.window()->resize(size);
    QVERIFY(host.settle());
    QCoreApplication::processEvents();

    // The controls sit in different parents. All their rectangles are mapped into this one area,
    // which makes them comparable with it and with each other.
    QWidget *area = host.window()->pageArea();
    const QRect shown = area->rect();
    // The order of this list matters only for messages: the rectangle at index i in placed belongs
    // to the name at index i here.
    const QStringList controls = {kSearch,
                                  QStringLiteral("ImageUIPlugin_ImageAddButton"),
                                  QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete"),
                                  QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh"),
                                  QStringLiteral("CalendarUIPlugin_CalendarCheckBox"),
                                  QStringLiteral("CalendarUIPlugin_ButtonAccount"),
                                  QStringLiteral("CalendarUIPlugin_ButtonAll"),
                                  QStringLiteral("CalendarUIPlugin_ButtonPending"),
                                  QStringLiteral("CalendarUIPlugin_ButtonDone"),
                                  kCount,
                                  QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList"),
                                  QStringLiteral("CalendarUIPlugin_CalendarUIDetail_ButtonWidget")};
    QList<QRect> placed;
    for (const QString &name : controls) {
        QWidget *w = host.widget(name);
        QVERIFY2(w && w->isVisible(), qPrintable(name));
        const QRect rect(w->mapTo(area, QPoint(0, 0)), w->size());
        // The whole rectangle has to lie inside. isVisible alone stays true for a control that is
        // pushed past the edge or cut by it.
        QVERIFY2(shown.contains(rect), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6x%7")
                                                      .arg(name)
                                                      .arg(rect.x())
                                                      .arg(rect.y())
                                                      .arg(rect.width())
                                                      .arg(rect.height())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
        // Each control is checked against those placed before it, so each pair is tested once:
        // twelve controls make 66 pairs. Rectangles that merely touch do not intersect.
        for (int i = 0; i < placed.size(); ++i)
            QVERIFY2(!placed.at(i).intersects(rect), qPrintable(name + QStringLiteral(" covers ") + controls.at(i)));
        placed << rect;
    }
    // The list still shows a few rows.
    QVERIFY(host.listView()->viewport()->height() >= 3 * 47);
}

void TestScenarioList::noticesTellTheFourEmptyStatesApart_data()
{
    ScenarioHost::addLanguageRows();
}

void TestScenarioList::noticesTellTheFourEmptyStatesApart()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    // The steps below refer to these texts by index: 0 no phone, 1 reading, 2 no match, 3 empty
    // phone. They are fetched after the start so that they are in the host's language.
    const QStringList texts = {T("IDS_STR_NOTICE_NO_PHONE"), T("IDS_STR_NOTICE_READING"), T("IDS_STR_NOTICE_NO_MATCH"),
                               T("IDS_STR_NOTICE_EMPTY")};
    // A text beginning with IDS_ would be the bare key with no translation behind it. Counting
    // each text once makes sure that the four notices can be told apart in this language too.
    for (const QString &text : texts)
        QVERIFY2(!text.startsWith(QStringLiteral("IDS_")) && texts.count(text) == 1, qPrintable(text));
    auto *notice = host.find<QLabel>(kNotice);
    auto *icon = host.find<QLabel>(kNoticeIcon);
    QVERIFY(notice && icon);
    // With entries listed there is nothing to explain, so the test starts without a notice.
    QVERIFY(!notice->isVisible());

    QVERIFY(host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(host.settle());
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), texts.at(0));
    // The icon belongs to the notice for the missing phone; during the read further down the text
    // stands without it.
    QVERIFY(icon->isVisible());

    // A slow phone: the page is seen while it reads.
    SimPhone_SetLatencyMicros(3000);
    QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    // The reading notice is there only for a while. QTRY_COMPARE runs the event loop and looks
    // again until the text appears, where a single comparison could come too early.
    QTRY_COMPARE(notice->text(), texts.at(1));
    QVERIFY(notice->isVisible());
    QVERIFY(!icon->isVisible());
    // The delay is lifted once the notice has been seen, so the rest of the read and the later
    // steps run without it.
    SimPhone_SetLatencyMicros(0);
    QVERIFY(host.settle());
    QVERIFY(!notice->isVisible());
    QCOMPARE(host.shownTitles().size(), ScenarioHost::store().size());

    auto *search = host.find<QLineEdit>(kSearch);
    host.click(search);
    host.type(search, QStringLiteral("qqqzzz"));
    QVERIFY(host.settle());
    // The search word is meant to occur in no title or location, and this confirms it before the
    // notice is judged.
    QVERIFY(host.shownTitles().isEmpty());
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), texts.at(2));
    clearSearch(host, search);
    QVERIFY(host.settle());
    QVERIFY(!notice->isVisible());

    // Every entry gone from the phone: an empty phone, not a failed search.
    host.onNextDialog([](QDialog *dialog) {
        // The function is registered before the menu entry that brings up the dialog. It types
        // into the field that has the focus: select all, write 0 over the old number, and confirm
        // with Return.
        QWidget *field = dialog->focusWidget();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("0"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QVERIFY(host.menu(QStringLiteral("HostActionReseed")));
    QVERIFY(host.settle());
    // The store is checked first, so the notice that follows is known to describe a phone without
    // entries.
    QCOMPARE(ScenarioHost::store().size(), 0);
    QVERIFY(host.shownTitles().isEmpty());
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), texts.at(3));
}

void TestScenarioList::emptyListSpaceClearsTheDetail()
{
    ScenarioHost host;
    QVERIFY(host.start(3));
    const QStringList titles = host.shownTitles();
    // The list and the store must agree before titles from the list are used to pick rows.
    QCOMPARE(sorted(titles), ScenarioHost::storedTitles());
    QVERIFY(host.clickRow(titles.at(1)));
    QVERIFY(host.settle());
    auto *title = host.find<QLabel>(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
    QVERIFY(title && title->isVisible());
    QCOMPARE(title->text(), titles.at(1));

    QTreeView *view = host.listView();
    // The point is in the middle of the list's width, five pixels above its lower edge. Three
    // entries should leave that part free, and the next line makes sure that no row is there.
    const QPoint below(view->viewport()->width() / 2, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(below).isValid());
    host.click(view->viewport(), below);
    QVERIFY(host.settle());
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    // The title label is hidden, not just emptied, and the notice takes its place.
    QVERIFY(!title->isVisible());
    auto *notice = host.find<QLabel>(kNotice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), T("IDS_STR_NOTICE_NO_SELECTION"));
    // Nothing to edit.
    host.key(view, Qt::Key_Return);
    // The form exists while it is hidden, so it has to be found and then checked for visibility.
    // Return without a selected entry must leave it closed.
    QWidget *form = editForm(host);
    QVERIFY(form && !form->isVisible());

    // Selecting a row afterwards brings the detail back, so clearing it did not leave the panel
    // stuck on the notice.
    QVERIFY(host.clickRow(titles.at(2)));
    QVERIFY(host.settle());
    QVERIFY(title->isVisible());
    QCOMPARE(title->text(), titles.at(2));

    // A new entry has no selection to lose: a press beside the rows keeps its form.
    host.key(view, Qt::Key_N, Qt::ControlModifier);
    // The same click as before now meets an open form with no selected row, and must have no
    // effect on it.
    QVERIFY(form->isVisible());
    host.click(view->viewport(), below);
    QVERIFY(host.settle());
    QVERIFY(form->isVisible());
    // The form was opened but not saved, so no fourth entry may have reached the phone.
    QCOMPARE(ScenarioHost::store().size(), 3);
}

void TestScenarioList::tabReachesEveryControlWithVisibleFocus()
{
    ScenarioHost host;
    QVERIFY(host.start(60));
    // The names stand in the order Tab should reach them, and the final comparison checks that
    // order as well as the set.
    const QStringList expected = {kSearch,
                                  QStringLiteral("ImageUIPlugin_ImageAddButton"),
                                  QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh"),
                                  QStringLiteral("CalendarUIPlugin_CalendarCheckBox"),
                                  QStringLiteral("CalendarUIPlugin_ButtonAccount"),
                                  QStringLiteral("CalendarUIPlugin_ButtonAll"),
                                  QStringLiteral("CalendarUIPlugin_ButtonPending"),
                                  QStringLiteral("CalendarUIPlugin_ButtonDone"),
                                  QStringLiteral("CalendarUIPlugin_CalendarUIList_ViewCalendarList")};
    QWidget *search = host.widget(kSearch);
    host.click(search);
    QVERIFY(search->hasFocus());
    QStringList reached = {kSearch};
    // Each press goes to whatever has the focus at that moment, so the walk follows the page's
    // real tab order. Controls not in the list are passed over, and a name counts only the first
    // time. The limit of 20 presses ends the loop if some control is unreachable; the comparison
    // below then shows which.
    for (int i = 0; i < 20 && reached.size() < expected.size(); ++i) {
        host.key(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (expected.contains(focus->objectName()) && !reached.contains(focus->objectName()))
            reached << focus->objectName();
    }
    // Delete is skipped while nothing is selected (it is disabled).
    QCOMPARE(reached, expected);
    // Tab went through the record-type buttons: the chosen one still shows pressed.
    auto *all = host.find<QPushButton>(QStringLiteral("CalendarUIPlugin_ButtonAll"));
    // The check is repeated until it holds, because the pressed look may be restored only after
    // the focus events have been handled.
    QTRY_VERIFY(all->isDown());
    QVERIFY(!host.find<QPushButton>(QStringLiteral("CalendarUIPlugin_ButtonPending"))->isDown());

    QWidget *list = host.listView();
    for (const QString &name : expected) {
        // The list is a special case: the view holds the focus, but its rows are painted on the
        // viewport. So the picture is taken of the viewport while the focus goes to the view.
        QWidget *w = name == expected.last() ? host.listView()->viewport() : host.widget(name);
        QWidget *target = name == expected.last() ? list : w;
        // The focus must start from a different control, so the search box, which serves for all
        // others, uses the list itself.
        QWidget *elsewhere = name == kSearch ? list : search;
        // Only the list comes here. The steps are those of focusIsVisible, which cannot be used
        // because it grabs and focuses the same widget.
        if (target != w) {
            elsewhere->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage without = w->grab().toImage();
            target->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QVERIFY2(w->grab().toImage() != without, qPrintable(name));
        } else {
            QVERIFY2(focusIsVisible(w, elsewhere), qPrintable(name));
        }
    }
}

void TestScenarioList::shortcutsDriveThePage_data()
{
    ScenarioHost::addLanguageRows();
}

void TestScenarioList::shortcutsDriveThePage()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(host.start(60, language));
    QTreeView *view = host.listView();
    auto *search = host.find<QLineEdit>(kSearch);
    const auto tip = [&](const char *name) { return host.widget(QString::fromLatin1(name))->toolTip(); };
    // The key names are expected in this form in every language, while the words before them are
    // translated, as the check on the Add button's tooltip below shows.
    QVERIFY(tip("ImageUIPlugin_ImageAddButton").contains(QStringLiteral("Ctrl+N")));
    QVERIFY(tip("CalendarUIPlugin_ButtonCalendarRefresh").contains(QStringLiteral("F5")));
    QVERIFY(tip("CalendarUIPlugin_ButtonCalendarDelete").contains(QStringLiteral("Del")));
    QVERIFY(search->toolTip().contains(QStringLiteral("Ctrl+F")));
    QVERIFY(tip("ImageUIPlugin_ImageAddButton").startsWith(T("IDS_STR_ADDNEW")));

    QWidget *form = editForm(host);
    QVERIFY(form && !form->isVisible());

    // Ctrl+F from the list goes to the search box.
    const QStringList titles = host.shownTitles();
    // The click gives the list the focus, so the shortcut is tried from outside the search box.
    QVERIFY(host.clickRow(titles.at(0)));
    QVERIFY(view->hasFocus());
    host.key(view, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->hasFocus());

    // F5 reads the phone again: an entry added behind the page's back shows.
    int id = -1;
    // The record is written directly to the simulated phone, bypassing the page. Zero means
    // success for these calls, and id receives the number of the new record for the two fields
    // that follow.
    QCOMPARE(SimPhone_CreateRecord(&id), 0);
    QCOMPARE(SimPhone_AddFieldValues(id, "title", 0, 0, nullptr, u"Added behind the page"), 0);
    QCOMPARE(SimPhone_AddFieldValues(id, "endtime", 0, 0, nullptr, u"20300101T100000Z"), 0);
    // The key is sent to the search box, which shows that the shortcut works there too and sets up
    // the focus check after the read.
    host.key(search, Qt::Key_F5);
    QVERIFY(host.settle());
    QCOMPARE(sorted(host.shownTitles()), ScenarioHost::storedTitles());
    QVERIFY(host.shownTitles().contains(QStringLiteral("Added behind the page")));
    // The search box had the keys before the read and has them after it:
    // typing goes on there (not into the toolbar, where Space would add).
    // The offscreen platform hands the activation to the busy note and does
    // not give it back, as a window manager does.
    host.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
    // The keys go to whichever widget has the focus instead of to the search box by name, so keys
    // that end up elsewhere would be noticed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Added"));
    QCOMPARE(search->text(), QStringLiteral("Added"));
    QCOMPARE(host.shownTitles(), QStringList{QStringLiteral("Added behind the page")});
    // The filter has to be lifted before the next step, which clicks a title that the word would
    // hide.
    search->clear();
    QVERIFY(host.settle());

    // Enter edits the selected entry.
    QVERIFY(host.clickRow(titles.at(1)));
    QVERIFY(host.settle());
    host.key(view, Qt::Key_Return);
    QVERIFY(form->isVisible());
}

void TestScenarioList::firstKeysGoToTheSearchBox()
{
    // A window that first takes the keys while a read runs, with the search
    // box off: Qt gives them to the next control, the toolbar's Add, where
    // Enter or a space would start a new entry. Once the read is done they
    // belong in the search box.
    ScenarioHost host;
    // The first read is finished here. The test needs a second one, started while another window
    // has the keys.
    QVERIFY(host.start(20));
    // As a window just opened: nothing in it has had the keys yet.
    if (QWidget *focus = host.window()->focusWidget())
        focus->clearFocus();
    // Pulling the phone out means that plugging it in again starts a read at a moment the test can
    // choose.
    QVERIFY(host.menu(QStringLiteral("HostActionPullOut")));
    QVERIFY(host.settle());
    // A second window takes the activation, so the host's window is inactive when the read begins
    // and gets the keys in the middle of it.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));

    SimPhone_SetLatencyMicros(1000); // the read outlasts the window's activation
    // The delay belongs to the simulated phone, not to this host. A failing check returns early,
    // so the guard resets it on that path too; otherwise the next tests would run slowly.
    const auto fast = qScopeGuard([] { SimPhone_SetLatencyMicros(0); });
    QVERIFY(host.menu(QStringLiteral("HostActionPlugIn")));
    auto *search = host.find<QLineEdit>(kSearch);
    // The box must be off already, or the window's activation would not meet the case described
    // above.
    QVERIFY(search && !search->isEnabled());
    host.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window()));
    QVERIFY(!search->isEnabled()); // still reading
    QVERIFY(host.settle());
    // The read's busy message was a window of its own.
    host.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(host.window()));
    // The focus may move a little after the window becomes active, so the check is repeated until
    // the search box has it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzz"));
    QCOMPARE(search->text(), QStringLiteral("zzz"));
    // The typed text also took effect as a filter: no entry holds zzz, so the list is empty.
    QVERIFY(host.shownTitles().isEmpty());
}

// Each block has a fresh host with 20 entries, because the later ones delete entries and need a
// known number to start from.
void TestScenarioList::doubleClickNewAndDeleteByKey()
{
    {
        // A double click on a row's text edits that entry.
        ScenarioHost host;
        QVERIFY(host.start(20));
        QTreeView *view = host.listView();
        QWidget *form = editForm(host);
        QVERIFY(form && !form->isVisible());
        const QModelIndex second = host.shownRows()->index(1, 0);
        // The middle of the row keeps clear of its ends, where a click works the check box.
        const QPoint onText = view->visualRect(second).center();
        host.click(view->viewport(), onText);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onText);
        QVERIFY(host.settle());
        QVERIFY(form->isVisible());
        // Exactly the second row is selected, so the repeated presses neither dropped it nor added
        // another.
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view->selectionModel()->selectedRows().first().row(), 1);
    }
    {
        // Ctrl+N starts a new entry, with the focus in the list.
        ScenarioHost host;
        QVERIFY(host.start(20));
        QTreeView *view = host.listView();
        QWidget *form = editForm(host);
        QVERIFY(host.clickRow(host.shownTitles().at(0)));
        QVERIFY(!form->isVisible());
        host.key(view, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(form->isVisible());
        // A new entry belongs to no row, so the selection made before must be gone.
        QVERIFY(view->selectionModel()->selectedRows().isEmpty());
    }
    {
        // Delete in the list deletes the selected entries, after the question.
        ScenarioHost host;
        QVERIFY(host.start(20));
        QTreeView *view = host.listView();
        const QStringList titles = host.shownTitles();
        QVERIFY(host.clickRow(titles.at(2)));
        QVERIFY(host.clickRow(titles.at(3), Qt::ControlModifier));
        // The number of questions so far is noted, because only the difference tells whether the
        // key asked exactly once.
        const int asked = host.prompts().size();
        host.key(view, Qt::Key_Delete);
        QVERIFY(host.settle());
        QCOMPARE(host.prompts().size(), asked + 1);
        QStringList left = titles;
        // The higher index goes first. Removing index 2 first would move the other entry down to
        // 2, and removeAt(3) would then take the wrong title.
        left.removeAt(3);
        left.removeAt(2);
        QCOMPARE(sorted(host.shownTitles()), sorted(left));
        // The page and the phone are checked separately, since a row could vanish from the list
        // while its record stays stored.
        QCOMPARE(ScenarioHost::storedTitles(), sorted(left));
    }
    {
        // By keyboard alone: Space on the select-all box ticks every entry,
        // Delete there deletes them, after the question.
        ScenarioHost host;
        QVERIFY(host.start(20));
        auto *box = host.find<QCheckBox>(QStringLiteral("CalendarUIPlugin_CalendarCheckBox"));
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        host.key(box, Qt::Key_Space);
        QCOMPARE(host.listView()->selectionModel()->selectedRows().size(), 20);
        const int asked = host.prompts().size();
        // The key is sent to the check box and not to the list, so deleting must work without
        // moving the focus back to the rows.
        host.key(box, Qt::Key_Delete);
        QVERIFY(host.settle());
        QCOMPARE(host.prompts().size(), asked + 1);
        QVERIFY(host.shownTitles().isEmpty());
        QVERIFY(ScenarioHost::storedTitles().isEmpty());
    }
}

// The text tells which entry is ticked before the search: an empty one means none, hidden one that
// the word does not match, and kept one that it does.
void TestScenarioList::searchingManyEntriesKeepsTicks_data()
{
    QTest::addColumn<QString>("ticked");
    QTest::newRow("nothing ticked") << QString();
    QTest::newRow("the search hides the ticked entry") << "hidden";
    QTest::newRow("the search keeps the ticked entry") << "kept";
}

// A search over thousands of entries that takes rows out all through the
// list: the rows shown, the tick and the detail afterwards, and again once
// the box is cleared.
void TestScenarioList::searchingManyEntriesKeepsTicks()
{
    QFETCH(QString, ticked);
    ScenarioHost host;
    QVERIFY(host.start(3000));
    // Read once at the start; nothing in this test changes the store, so the map stays valid to
    // the end.
    const QMap<int, StoredRecord> byId = storeById();
    // The same matching rule as in expectedTitles, here for a single record, so that the word and
    // the entry to tick can be chosen before anything is typed.
    auto holds = [](const StoredRecord &record, const QString &word) {
        return record.value(QStringLiteral("title")).contains(word, Qt::CaseInsensitive) ||
               record.value(QStringLiteral("location")).contains(word, Qt::CaseInsensitive);
    };
    // A letter about half of the entries hold, in title or location.
    QString word;
    // No distance from one half can exceed 0.5, so the first letter is taken in any case and the
    // following ones must come closer. If 1800 of 3000 entries hold a letter, the share is 0.6 and
    // the distance 0.1.
    double best = 1.0;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const QString candidate(QLatin1Char{letter});
        int holding = 0;
        for (const StoredRecord &record : byId)
            holding += holds(record, candidate) ? 1 : 0;
        const double off = qAbs(double(holding) / byId.size() - 0.5);
        if (off < best) {
            best = off;
            word = candidate;
        }
    }
    // A distance below 0.3 means that between 20 and 80 percent match, here more than 600 and
    // fewer than 2400 of 3000. Rows then both stay and go in large numbers.
    QVERIFY2(best < 0.3, qPrintable(word));

    QTreeView *view = host.listView();
    QAbstractItemModel *rows = host.shownRows();
    int tickedId = -1;
    if (!ticked.isEmpty()) {
        for (int r = 0; r < rows->rowCount() && tickedId < 0; ++r) {
            const int id = rows->index(r, 0).data(kIidRole).toInt();
            // For kept the first entry holding the word is taken, for hidden the first one without
            // it. The loop ends as soon as an id is found.
            if (holds(byId.value(id), word) == (ticked == QLatin1String("kept")))
                tickedId = id;
        }
        QVERIFY(tickedId > 0);
        QVERIFY(host.clickRow(byId.value(tickedId).value(QStringLiteral("title"))));
        QVERIFY(host.settle());
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
        // The row was clicked by its title, which several entries may share. The id is therefore
        // read again from the row that really got selected.
        tickedId = view->selectionModel()->selectedRows().first().data(kIidRole).toInt();
    }
    // Reads the check boxes from the model at each call, so the same function serves before and
    // after the search is cleared. The ids come in row order.
    auto tickedIds = [&] {
        QList<int> ids;
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                ids << rows->index(r, 0).data(kIidRole).toInt();
        }
        return ids;
    };

    auto *search = host.find<QLineEdit>(kSearch);
    host.click(search);
    host.type(search, word);
    QVERIFY(host.settle());
    // The word is one letter typed with the state filter left at all, hence the 0.
    QCOMPARE(sorted(host.shownTitles()), expectedTitles(0, word));
    const bool stays = ticked == QLatin1String("kept");
    // Tick and selection must agree: a kept entry has both after the search, a hidden one has lost
    // both.
    QCOMPARE(tickedIds(), stays ? QList<int>({tickedId}) : QList<int>());
    QCOMPARE(view->selectionModel()->selectedRows().size(), stays ? 1 : 0);
    // Deleting needs a ticked entry.
    auto *remove = host.find<QPushButton>(QStringLiteral("CalendarUIPlugin_ButtonCalendarDelete"));
    QVERIFY(remove);
    QCOMPARE(remove->isEnabled(), stays);

    clearSearch(host, search);
    QVERIFY(host.settle());
    // The number of rows is compared first, so the ticks below are judged with every entry back in
    // the list.
    QCOMPARE(host.shownTitles().size(), byId.size());
    // A ticked entry the search hid comes back without its tick.
    QCOMPARE(tickedIds(), stays ? QList<int>({tickedId}) : QList<int>());
}

QTEST_MAIN(TestScenarioList)
#include "tst_scenario_list.moc"
