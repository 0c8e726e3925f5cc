// Row painting: where the check box and the two text lines land, left to right
// and right to left, which image shows, texts as plain text in their lines;
// the list's style and palette.

#include "ListFixture.h"

#include "CalendarAlterColorStyle.h"
#include "CalendarListDelegate.h"
#include "CalendarListView.h"
#include "CalendarTextLineCache.h"

#include "Change.h"
#include "PluginText.h"

#include <QCoreApplication>
#include <QItemDelegate>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTest>

using namespace ListFixture;

namespace {
// Images are filled with this colour before painting, and ink() counts a pixel as drawn when it
// differs at all, so even a faint antialiased edge shows up. Something painted in exactly this
// colour would go unseen.
const QColor kBackground(255, 0, 255);
const int kWidth = 360;

// Records what the row painter hands to the text drawing.
class RecordingDelegate : public CalendarListDelegate
{
public:
    using CalendarListDelegate::CalendarListDelegate;
    struct Line
    {
        QRect rect;
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment;
    };
    // Mutable because drawDisplay is const. The lines stand in the order they were drawn, so a
    // painted row leaves the first line at 0 and the second at 1.
    mutable QList<Line> lines;

    void drawFocusOn(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const
    {
        drawFocus(painter, option, rect);
    }

protected:
    void drawDisplay(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                     const QString &text) const override
    {
        // Recording comes first and the call then goes on to the base class, so a test can check
        // both these arguments and the pixels of the same paint.
        lines.append({rect, text, option.font, option.palette.color(QPalette::Text), option.displayAlignment});
        CalendarListDelegate::drawDisplay(painter, option, rect, text);
    }
};

struct Row
{
    QStandardItemModel model{0, 1};
    QStandardItem *item = new QStandardItem;
    // A check value that is not valid leaves Qt::CheckStateRole unset. The row then answers that
    // role with an invalid QVariant, which is how a row without a check box is made.
    Row(const QString &title, const QString &location, const QString &time, const QVariant &check = QVariant())
    {
        item->setData(title, TitleRole);
        item->setData(location, LocationRole);
        item->setData(time, TimeTextRole);
        if (check.isValid())
            item->setData(check, Qt::CheckStateRole);
        model.appendRow(item);
    }
    QModelIndex index() const { return model.index(0, 0); }
};

// Draws a line of text as QItemDelegate itself does.
class StockDelegate : public QItemDelegate
{
public:
    void drawLine(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect, const QString &text) const
    {
        QItemDelegate::drawDisplay(painter, option, rect, text);
    }
};

// One row of 47 pixels painted at the top of an image, with the direction the
// host layout gives the view.
QImage paintRow(const RecordingDelegate &delegate, const QModelIndex &index, bool rightToLeft,
                QStyle::State state = QStyle::State_Enabled)
{
    QImage image(kWidth, 47, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill ink() would find drawing where there
    // is none.
    image.fill(kBackground);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, 47);
    option.state = state;
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    option.textElideMode = Qt::ElideRight;
    option.font = QFont(QStringLiteral("DejaVu Sans"), 30); // what the host's font would be: not used
    option.fontMetrics = QFontMetrics(option.font);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

// The image is drawn over the background rather than used as loaded, so that see-through pixels
// blend as they do in a painted row. A file that fails to load draws nothing and leaves a plain
// square of background.
QImage expectedCheckBox(const QString &file)
{
    const QImage png(QCoreApplication::applicationDirPath() + "/skin/default/images/" + file);
    QImage expected(13, 13, QImage::Format_ARGB32_Premultiplied);
    expected.fill(kBackground);
    QPainter painter(&expected);
    painter.drawImage(0, 0, png);
    return expected;
}

// Bounding box of the pixels that are not the background.
QRect ink(const QImage &image, const QRect &area)
{
    // The box starts null, and uniting it with a 1 x 1 rectangle gives that rectangle, so an area
    // without ink returns an empty box. Both loops include the far edge: for QRect(0, 43, 360, 4)
    // they visit y 43 to 46.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != kBackground)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
} // namespace

class TestListPainting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void geometry_data();
    void geometry();
    void checkBoxImage_data();
    void checkBoxImage();
    void textsStayInTheirLines_data();
    void textsStayInTheirLines();
    void rowHeightAndFocus();
    void listStyleAndPalette();
    void cachedLinesDrawAsTheStockDelegate_data();
    void cachedLinesDrawAsTheStockDelegate();

private:
    std::unique_ptr<CalendarListView> m_view;
};

void TestListPainting::initTestCase()
{
    m_view = std::make_unique<CalendarListView>();
    // Without this check a missing image could pass unseen: expectedCheckBox() would return bare
    // background, and a delegate that drew nothing would match it.
    QVERIFY(
        !QImage(QCoreApplication::applicationDirPath() + "/skin/default/images/checkbox_checked_normal.png").isNull());
}

void TestListPainting::geometry_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestListPainting::geometry()
{
    QFETCH(bool, rightToLeft);
    // The mirrored layout is in force only while the delegate is constructed, so the delegate has
    // to take it over there. It is switched back before the first check, because a failing
    // QCOMPARE leaves the slot at once and later tests would run mirrored.
    Change::SetRightToLeftLayout(rightToLeft);
    RecordingDelegate delegate(m_view.get());
    Change::SetRightToLeftLayout(false);

    Row row(QStringLiteral("Dentist"), QStringLiteral("Main St"), QStringLiteral("2010-06-15 16:30"), Qt::Checked);
    const QImage image = paintRow(delegate, row.index(), rightToLeft);

    // Check box: 13 x 13 at y 17, x 5 or 6 before the right end.
    const QRect box = rightToLeft ? QRect(kWidth - 1 - 18, 17, 13, 13) : QRect(5, 17, 13, 13);
    // Left to right the box covers x 5 to 17. Mirrored, it starts at 360 - 1 - 18 = 341 and ends
    // at 353, which leaves 6 pixels to the right end.
    QCOMPARE(image.copy(box), expectedCheckBox("checkbox_checked_normal.png"));

    QCOMPARE(delegate.lines.size(), 2);
    const RecordingDelegate::Line &first = delegate.lines.at(0);
    const RecordingDelegate::Line &second = delegate.lines.at(1);
    // Left to right the texts begin at 23, with 5 free pixels after the box. Right to left they
    // run from 0 to 360 - 1 - 28 = 331, clear of the box that starts at 341.
    const int left = rightToLeft ? 0 : 23;
    const int right = rightToLeft ? kWidth - 1 - 28 : kWidth - 1;
    // The rectangles are given by two corners, both inclusive: the first line takes y 3 to 25, 23
    // pixels, and the second y 26 to 42, 17 pixels. They touch but do not overlap.
    QCOMPARE(first.rect, QRect(QPoint(left, 3), QPoint(right, 25)));
    QCOMPARE(second.rect, QRect(QPoint(left, 26), QPoint(right, 42)));
    QCOMPARE(first.text, QStringLiteral("Dentist Main St"));
    // mirrored rows keep the date and time in reading order (left-to-right embedding)
    const QString time = QStringLiteral("2010-06-15 16:30");
    // Without the embedding the date and the time would swap places in a right-to-left paragraph,
    // as the space between them takes the paragraph's direction.
    QCOMPARE(second.text, rightToLeft ? QChar(0x202A) + time + QChar(0x202C) : time);
    QCOMPARE(first.font.pointSize(), 12);
    QCOMPARE(first.font.weight(), QFont::Bold);
    QCOMPARE(second.font.pointSize(), 10);
    QVERIFY(second.font.weight() < QFont::Light);
    QCOMPARE(first.color, QColor(82, 82, 82));
    QCOMPARE(second.color, QColor(127, 127, 127));
    // The alignment stays AlignLeft in both directions, since QItemDelegate mirrors it by the
    // option's direction. That is why the ink of a right-to-left row is looked for at the right
    // edge below.
    QCOMPARE(first.alignment, Qt::AlignLeft | Qt::AlignVCenter);

    // The texts start at the leading edge of their column, the check box
    // lies outside it.
    const QRect titleInk = ink(image, first.rect);
    const QRect timeInk = ink(image, second.rect);
    QVERIFY(!titleInk.isEmpty() && !timeInk.isEmpty());
    // The 8 pixels leave room for the text margin and the blank side of a glyph. Left to right the
    // ink has to start by x 31, right to left it has to reach x 323. The title's other end must
    // stay in the same half, so a text laid against the wrong edge fails.
    if (rightToLeft) {
        QVERIFY2(titleInk.right() >= right - 8, qPrintable(QString::number(titleInk.right())));
        QVERIFY(timeInk.right() >= right - 8);
        QVERIFY(titleInk.left() > kWidth / 2);
    } else {
        QVERIFY2(titleInk.left() <= left + 8, qPrintable(QString::number(titleInk.left())));
        QVERIFY(timeInk.left() <= left + 8);
        QVERIFY(titleInk.right() < kWidth / 2);
    }
    QVERIFY(!titleInk.intersects(box) && !timeInk.intersects(box));
    // Nothing else is drawn: above, between and below the lines the row is untouched.
    QVERIFY(ink(image, QRect(0, 0, kWidth, 3)).isEmpty());
    QVERIFY(ink(image, QRect(0, 43, kWidth, 4)).isEmpty());
}

void TestListPainting::checkBoxImage_data()
{
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<QString>("file");
    QTest::newRow("checked") << QVariant(int(Qt::Checked)) << "checkbox_checked_normal.png";
    QTest::newRow("unchecked") << QVariant(int(Qt::Unchecked)) << "unsel_check_box_unchecked.png";
    QTest::newRow("partially") << QVariant(int(Qt::PartiallyChecked)) << "unsel_check_box_unchecked.png";
    QTest::newRow("no check state") << QVariant() << QString();
}

void TestListPainting::checkBoxImage()
{
    QFETCH(QVariant, state);
    QFETCH(QString, file);
    RecordingDelegate delegate(m_view.get());
    Row row(QStringLiteral("t"), QString(), QString(), state);
    const QImage image = paintRow(delegate, row.index(), false);
    const QRect box(5, 17, 13, 13);
    if (file.isEmpty())
        QVERIFY(ink(image, QRect(0, 0, 23, 47)).isEmpty());
    else
        QCOMPARE(image.copy(box), expectedCheckBox(file));
}

void TestListPainting::textsStayInTheirLines_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("firstLine");

    const QString noTitle = T("IDS_STR_NO_TITLE");
    QTest::newRow("no title") << QString() << "Main St" << noTitle + " Main St";
    // Title and location are joined by a space even when the location is empty, hence the space at
    // the end.
    QTest::newRow("no title, no location") << QString() << QString() << noTitle + " ";
    QTest::newRow("markup is text") << "<b>bold</b>"
                                    << "<img src=x.png>"
                                    << "<b>bold</b> <img src=x.png>";
    // 20 times 19 characters make 380, far more than the line can show. The delegate must still
    // hand over the whole text, as the cut with an ellipsis comes later, in the drawing.
    const QString longTitle = QString("Quarterly planning ").repeated(20);
    QTest::newRow("long title") << longTitle << "Hall" << longTitle + " Hall";
    // Line breaks become one space per character: \n gives one, \r\n gives two, and the line
    // separator in the location gives one.
    QTest::newRow("line breaks from the phone") << "one\ntwo\r\nthree"
                                                << "a\u2028b"
                                                << "one two  three a b";
}

void TestListPainting::textsStayInTheirLines()
{
    QFETCH(QString, title);
    QFETCH(QString, location);
    QFETCH(QString, firstLine);
    RecordingDelegate delegate(m_view.get());
    Row row(title, location, QString());
    const QImage image = paintRow(delegate, row.index(), false);

    QCOMPARE(delegate.lines.size(), 2);
    QCOMPARE(delegate.lines.at(0).text, firstLine);
    QCOMPARE(delegate.lines.at(1).text, QString());
    // With no time text the second line stays empty: the first never spills.
    QVERIFY(!ink(image, QRect(23, 3, kWidth - 23, 23)).isEmpty());
    QVERIFY(ink(image, QRect(0, 26, kWidth, 21)).isEmpty());
    QVERIFY(ink(image, QRect(0, 0, kWidth, 3)).isEmpty());
}

void TestListPainting::rowHeightAndFocus()
{
    RecordingDelegate delegate(m_view.get());
    Row row(QStringLiteral("t"), QString(), QString());
    QStyleOptionViewItem option;
    // At 40 points the font would need a taller row than 47 pixels; the height must not follow it.
    option.font = QFont(QStringLiteral("DejaVu Sans"), 40);
    QCOMPARE(delegate.sizeHint(option, row.index()), QSize(0, 47));

    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    const QImage before = image;
    {
        QPainter painter(&image);
        option.rect = image.rect();
        // In this state the stock delegate would draw a focus frame, so an unchanged image shows
        // that drawFocus draws nothing.
        option.state = QStyle::State_HasFocus | QStyle::State_Enabled | QStyle::State_Selected;
        delegate.drawFocusOn(&painter, option, image.rect());
    }
    QCOMPARE(image, before);
}

void TestListPainting::listStyleAndPalette()
{
    CalendarAlterColorStyle style;
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QCOMPARE(style.styleHint(QStyle::SH_ItemView_ChangeHighlightOnFocus), 1);
    QCOMPARE(style.styleHint(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea), 1);
    for (QStyle::StyleHint hint :
         {QStyle::SH_ItemView_ShowDecorationSelected, QStyle::SH_ScrollBar_MiddleClickAbsolutePosition,
          QStyle::SH_ItemView_ActivateItemOnSingleClick})
        QCOMPARE(style.styleHint(hint, nullptr, m_view.get()), windows->styleHint(hint, nullptr, m_view.get()));

    QCOMPARE(m_view->style()->styleHint(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea), 1);
    const QPalette palette = m_view->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(palette.color(group, QPalette::Base), QColor(241, 241, 241));
        QCOMPARE(palette.color(group, QPalette::AlternateBase), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::HighlightedText), QColor(Qt::white));
        QCOMPARE(palette.brush(group, QPalette::Highlight).style(), Qt::TexturePattern);
    }
    // The selection texture fills one row from top to bottom.
    QCOMPARE(palette.brush(QPalette::Highlight).texture().height(), 47);
    // However the texture is kept, a selected row looks as the image tiled across it.
    const QPixmap tile(QStringLiteral("./skin/default/images/focused.png"));
    // The path is relative to the working directory, unlike the check box images, which are looked
    // up next to the program. With a null tile the comparison below would mean nothing.
    QVERIFY(!tile.isNull());
    QImage want(1500, 60, QImage::Format_ARGB32_Premultiplied);
    want.fill(Qt::black);
    QImage got = want;
    // A texture brush tiles from the painter's origin and not from the corner of the rectangle.
    // Starting at (3, 5) and 1490 pixels wide, the row shows a shifted pattern, and a texture that
    // does not repeat as the tile does would differ.
    const QRect row(3, 5, 1490, 47);
    QPainter(&want).fillRect(row, QBrush(tile));
    QPainter(&got).fillRect(row, palette.brush(QPalette::Highlight));
    QCOMPARE(got, want);
}

void TestListPainting::cachedLinesDrawAsTheStockDelegate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("height");
    QTest::newRow("short") << "Dentist Main St" << false << false << 22;
    QTest::newRow("elided") << QString("Quarterly planning ").repeated(12) << false << false << 22;
    QTest::newRow("selected") << "Dentist Main St" << false << true << 22;
    QTest::newRow("Arabic, mirrored") << QString::fromUtf8("اجتماع الفريق في القاعة") << true << false << 22;
    QTest::newRow("Thai, elided") << QString::fromUtf8("ประชุมทีม ").repeated(10) << false << false << 22;
    QTest::newRow("line separator") << QStringLiteral("one\u2028two") << false << false << 22;
    QTest::newRow("taller than its line") << "Dentist" << false << false << 4;
    QTest::newRow("empty") << QString() << false << true << 22;
}

// The lines kept for the next paint draw what the stock delegate draws, on
// the paint that lays them out and on the paints after it.
void TestListPainting::cachedLinesDrawAsTheStockDelegate()
{
    QFETCH(QString, text);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, selected);
    QFETCH(int, height);
    QStyleOptionViewItem option;
    option.widget = m_view.get();
    option.state = QStyle::State_Enabled | QStyle::State_Active | (selected ? QStyle::State_Selected : QStyle::State_None);
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.font = QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold);
    option.fontMetrics = QFontMetrics(option.font);
    option.palette.setColor(QPalette::Text, QColor(82, 82, 82));
    const QRect rect(23, 3, 200, height);
    // Starts from a fresh background, so an image holds a single line and no trace of an earlier
    // paint.
    auto draw = [&](auto &&drawLine) {
        QImage image(kWidth, 47, QImage::Format_ARGB32_Premultiplied);
        image.fill(kBackground);
        QPainter painter(&image);
        drawLine(&painter);
        return image;
    };
    StockDelegate stock;
    const QImage expected = draw([&](QPainter *p) { stock.drawLine(p, option, rect, text); });
    CalendarTextLineCache cache;
    for (int paint = 0; paint < 3; ++paint) {
        const QImage image = draw([&](QPainter *p) { cache.draw(p, option, rect, text); });
        QVERIFY2(image == expected, qPrintable(QStringLiteral("paint %1").arg(paint + 1)));
    }
    // Three paints of the same line leave one entry, so the second and third found it again. An
    // empty text is not kept.
    QCOMPARE(cache.size(), text.isEmpty() ? 0 : 1);
    // Another width, or another font, is another line.
    if (!text.isEmpty()) {
        // The line is now 200 - 120 = 80 pixels wide. It is compared with a stock drawing of that
        // width, so a layout kept for 200 pixels and used again here would be noticed.
        const QImage narrow = draw([&](QPainter *p) { stock.drawLine(p, option, rect.adjusted(0, 0, -120, 0), text); });
        QVERIFY(draw([&](QPainter *p) { cache.draw(p, option, rect.adjusted(0, 0, -120, 0), text); }) == narrow);
        QCOMPARE(cache.size(), 2);
        QStyleOptionViewItem italic = option;
        italic.font.setItalic(true);
        italic.fontMetrics = QFontMetrics(italic.font);
        const QImage slanted = draw([&](QPainter *p) { stock.drawLine(p, italic, rect, text); });
        QVERIFY(draw([&](QPainter *p) { cache.draw(p, italic, rect, text); }) == slanted);
        QCOMPARE(cache.size(), 3);
    }
}

QTEST_MAIN(TestListPainting)
#include "tst_listpainting.moc"
