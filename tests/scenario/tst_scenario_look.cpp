// How the detail panel and the edit form look in the real window: what the
// user reads must be drawn where and as it belongs.

#include "ScenarioHost.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString kDetail = QStringLiteral("CalendarUIPlugin_CalendarUIDetail_");
const QString kEdit = QStringLiteral("CalendarUIPlugin_CalendarUIDetailEdit_");

// The seconds are written as a literal 00, so those of the given time are dropped. With a local
// zone two hours ahead of UTC, 10:30 on 15 April 2031 becomes 20310415T083000Z.
QString stamp(const QDateTime &local)
{
    return local.toUTC().toString(QStringLiteral("yyyyMMdd'T'hhmm'00Z'"));
}

// Writes the entry straight into the phone's store, so an open page shows it only after another
// read. A negative result from addStored counts as failure.
bool addEntry(const QString &title)
{
    const QDateTime start(QDate(2031, 4, 15), QTime(10, 30));
    QMap<QString, QStringList> fields;
    fields[QStringLiteral("title")] = {title};
    fields[QStringLiteral("location")] = {QStringLiteral("Room 4")};
    fields[QStringLiteral("starttime")] = {stamp(start)};
    fields[QStringLiteral("endtime")] = {stamp(start.addSecs(3600))};
    // In vCalendar's recurrence grammar this is monthly on the third Tuesday, without an end. 15
    // April 2031 is the third Tuesday of its month (1, 8, 15), so the start time fits its own
    // rule.
    fields[QStringLiteral("repeat")] = {QStringLiteral("MP1 3+ TU #0")};
    fields[QStringLiteral("x_account")] = {QStringLiteral("Phone")};
    return ScenarioHost::addStored(fields) >= 0;
}

// Starts the window in the language with the entry "Review" read and chosen.
bool showReview(ScenarioHost &host, const QString &language = QStringLiteral("en"))
{
    // The order matters and the chain stops at the first step that fails: the entry is added after
    // the window has started, so Refresh has to read it in before there is a row to click.
    return host.start(3, language) && addEntry(QStringLiteral("Review")) &&
           host.click(QStringLiteral("CalendarUIPlugin_ButtonCalendarRefresh")) && host.settle() &&
           host.clickRow(QStringLiteral("Review")) && host.settle();
}

// Columns of an image that hold anything but its background colour.
QPair<int, int> inkColumns(const QImage &image, QRgb background)
{
    // Both stay -1 for a blank image; the caller tests first before it trusts either column.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                // Overwritten by each later column with ink, so it ends as the rightmost one. With
                // ink in columns 4 to 40 the result is {4, 40}, gaps between letters ignored.
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Tells drawn text from a bare fill: a flat area gives 1, while letters with smoothed edges add
// several shades.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace

// Qt Test runs the first two tests once per row of their _data slot, here one row per language;
// the notes test has no rows and runs once.
class TestScenarioLook : public QObject
{
    Q_OBJECT
private slots:
    void valuesBesideCaptions_data();
    void valuesBesideCaptions();
    void repeatListShowsItsHighlight_data();
    void repeatListShowsItsHighlight();
    void notesWrapOverLines();
};

void TestScenarioLook::valuesBesideCaptions_data()
{
    ScenarioHost::addLanguageRows();
}

void TestScenarioLook::valuesBesideCaptions()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(showReview(host, language));

    // One picture of the whole window serves the colour checks, so they see what is really painted
    // behind a transparent widget. pixelAt takes a point in the widget's own coordinates and maps
    // it to the window's.
    const QImage window = host.window()->grab().toImage();
    auto pixelAt = [&](QWidget *w, QPoint p) { return window.pixel(w->mapTo(host.window(), p)); };
    // The title row is as white as the rows below it.
    auto *title = host.find<QLabel>(kDetail + QStringLiteral("Title"));
    auto *content = host.widget(kDetail + QStringLiteral("ViewContent"));
    QVERIFY(title && content);
    // The row behind the title is sampled, not the label itself, one pixel in from the corner,
    // where no text is expected.
    QCOMPARE(QColor(pixelAt(title->parentWidget(), QPoint(1, 1))), QColor(Qt::white));
    QCOMPARE(QColor(pixelAt(content, QPoint(1, 1))), QColor(Qt::white));

    // A value written in Latin letters still starts at its caption's side.
    const bool rtl = language == QLatin1String("ar");
    for (const char *name : {"ViewLocation", "ViewStart", "ViewRepeat"}) {
        auto *value = host.find<QLabel>(kDetail + QLatin1String(name));
        QVERIFY2(value && value->isVisible(), name);
        const QImage image = value->grab().toImage();
        // The middle pixel of the top row stands for the background, which holds as long as no
        // letter reaches that spot. A blank label then gives first = -1 and fails on the next
        // line.
        const QPair<int, int> ink = inkColumns(image, image.pixel(image.width() / 2, 0));
        QVERIFY2(ink.first >= 0, name);
        // Eight pixels are allowed for margins. In Arabic a label 200 wide must have ink at column
        // 192 or beyond; in the other languages the ink must begin at column 8 or before.
        if (rtl)
            QVERIFY2(
                ink.second >= image.width() - 8,
                qPrintable(
                    QStringLiteral("%1 ends at %2 of %3").arg(QLatin1String(name)).arg(ink.second).arg(image.width())));
        else
            QVERIFY2(ink.first <= 8, name);
    }
}

void TestScenarioLook::repeatListShowsItsHighlight_data()
{
    valuesBesideCaptions_data();
}

void TestScenarioLook::repeatListShowsItsHighlight()
{
    QFETCH(QString, language);
    ScenarioHost host;
    QVERIFY(showReview(host, language));
    QVERIFY(host.click(kDetail + QStringLiteral("ButtonEdit")));
    auto *repeat = host.find<QComboBox>(kEdit + QStringLiteral("Repeat"));
    QVERIFY(repeat);
    host.click(repeat);
    QAbstractItemView *list = repeat->view();
    // The list may open a little after the click, so this polls until it is visible; the row
    // geometry read below needs it laid out.
    QTRY_VERIFY(list->isVisible());

    // The highlighted row shows its text, on a colour of its own.
    const QModelIndex current = list->currentIndex();
    QVERIFY(current.isValid());
    const QImage row = list->viewport()->grab(list->visualRect(current)).toImage();
    // A blank row would be a single fill colour. Asking for more than two keeps a fill with one
    // extra shade from passing as text.
    QVERIFY2(distinctColours(row) > 2, "the highlighted row is drawn blank");
    const QImage other = list->viewport()->grab(list->visualRect(list->model()->index(0, 0))).toImage();
    // Compared two pixels from the left edge at mid-height, ahead of the text. Row 0 is the plain
    // row, so the current row has to be another one; the entry's repeat rule sees to that.
    QVERIFY(row.pixel(2, row.height() / 2) != other.pixel(2, other.height() / 2));
    // Every label fits the list.
    for (int i = 0; i < repeat->count(); ++i) {
        // This is the width of the text alone, without the item's padding, so it is the least room
        // the list must offer.
        const int needed = list->fontMetrics().horizontalAdvance(repeat->itemText(i));
        QVERIFY2(needed <= list->viewport()->width(), qPrintable(repeat->itemText(i)));
    }
    host.key(list, Qt::Key_Escape);
}

void TestScenarioLook::notesWrapOverLines()
{
    ScenarioHost host;
    QVERIFY(showReview(host));
    QVERIFY(host.click(kDetail + QStringLiteral("ButtonEdit")));
    auto *notes = host.find<QPlainTextEdit>(kEdit + QStringLiteral("Summary"));
    QVERIFY(notes);
    host.click(notes);
    host.type(notes, QStringLiteral("Bring the slides"));
    host.key(notes, Qt::Key_Return);
    host.type(notes, QStringLiteral("and the figures for the whole of the last quarter of the year"));
    // Two lines typed, and the long one wraps: more lines shown than typed.
    int lines = 0;
    // Each typed line is one block, and its layout counts the lines it was broken into. Without
    // wrapping the sum would be 2; a long line broken once makes it 3.
    for (QTextBlock block = notes->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    QVERIFY2(lines > 2, qPrintable(QString::number(lines)));
    QVERIFY(host.click(kDetail + QStringLiteral("ButtonSave")) && host.settle());
    QString stored;
    // The text stays empty when no record has the title, and the comparison below then fails.
    for (const StoredRecord &record : ScenarioHost::store()) {
        if (record.value(QStringLiteral("title")) == QLatin1String("Review"))
            stored = record.value(QStringLiteral("summary"));
    }
    // Line breaks made by wrapping must not reach the store: the one newline is the Return that
    // was typed.
    QCOMPARE(stored, QStringLiteral("Bring the slides\nand the figures for the whole of the last quarter of the year"));
    QCOMPARE(host.shownText(kDetail + QStringLiteral("ViewSummary")), stored);
}

QTEST_MAIN(TestScenarioLook)
#include "tst_scenario_look.moc"
