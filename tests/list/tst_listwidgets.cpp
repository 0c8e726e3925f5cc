// The search box (placeholder, line breaks, length) and the grey overlay.

#include "SearchLineEdit.h"
#include "TransparenceWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window with the search box and a second edit, which gives the keyboard focus somewhere else to
// go.
struct SearchWindow
{
    // Must stay the first member: the initialisers below use it as parent. It owns the child
    // widgets, so none of the pointers is deleted by hand.
    QWidget window;
    SearchLineEdit *box = new SearchLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    // The labels are looked up by object name, and findChild() returns null when no child has it.
    // Renaming one in the box therefore breaks shown(), which uses both pointers unchecked.
    QLabel *icon = box->findChild<QLabel *>(QStringLiteral("CalendarUIPlugin_SearchEditIcon"));
    QLabel *text = box->findChild<QLabel *>(QStringLiteral("CalendarUIPlugin_SearchTextLabel"));

    SearchWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        box->setFixedSize(248, 25);
        window.show();
        window.activateWindow();
    }
    // Placeholder parts shown, as (icon, text).
    QPair<bool, bool> shown() const { return {!icon->isHidden(), !text->isHidden()}; }
    // Focus arrives only once the window is active, so this runs the event loop until the box has
    // it. It returns false on timeout, which is why callers wrap it in QVERIFY.
    bool focusBox()
    {
        box->setFocus();
        return QTest::qWaitFor([this] { return box->hasFocus(); });
    }
    bool focusOther()
    {
        other->setFocus();
        return QTest::qWaitFor([this] { return other->hasFocus(); });
    }
};

// Counts double clicks that a child widget leaves unhandled and Qt passes up to its parent.
class DoubleClickCounter : public QWidget
{
public:
    int doubleClicks = 0;

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};
} // namespace

class TestListWidgets : public QObject
{
    Q_OBJECT
private slots:
    void placeholderFollowsTextAndFocus();
    void placeholderTexts_data();
    void placeholderTexts();
    void lineBreaksRemoved_data();
    void lineBreaksRemoved();
    void lengthAndMenu();
    void overlayGeometry();
    void overlayDarkensAndSwallowsDoubleClicks();
};

void TestListWidgets::placeholderFollowsTextAndFocus()
{
    SearchWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QCOMPARE(w.box->objectName(), QStringLiteral("CalendarUIPlugin_QLineEdit"));
    QVERIFY(w.icon && w.text);
    QVERIFY(w.focusOther());
    // The placeholder shows while the box is both empty and unfocused. The steps below change one
    // of the two at a time, by focus, by setText() and by typing.
    w.box->SetDefaultText(QStringLiteral("Search"), true);
    QCOMPARE(w.shown(), qMakePair(true, true));

    QVERIFY(w.focusBox());
    QCOMPARE(w.shown(), qMakePair(false, false));
    QVERIFY(w.focusOther());
    QCOMPARE(w.shown(), qMakePair(true, true));

    w.box->setText(QStringLiteral("abc")); // unfocused
    QCOMPARE(w.shown(), qMakePair(false, false));
    w.box->setText(QString());
    QCOMPARE(w.shown(), qMakePair(true, true));

    // Typing a letter and deleting it empties the box under focus, so a rule that looked at the
    // text alone would bring the placeholder back too early.
    QVERIFY(w.focusBox());
    QTest::keyClick(w.box, Qt::Key_X);
    QTest::keyClick(w.box, Qt::Key_Backspace);
    QCOMPARE(w.box->text(), QString());
    QCOMPARE(w.shown(), qMakePair(false, false)); // still focused
    QVERIFY(w.focusOther());
    QCOMPARE(w.shown(), qMakePair(true, true));

    // Without the icon, only the text comes back.
    w.box->SetDefaultText(QStringLiteral("Search"), false);
    QCOMPARE(w.shown(), qMakePair(false, true));
    QVERIFY(w.focusBox());
    QVERIFY(w.focusOther());
    QCOMPARE(w.shown(), qMakePair(false, true));
}

void TestListWidgets::placeholderTexts_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("short") << QStringLiteral("Find");
    QTest::newRow("longer than 70 pixels") << QStringLiteral("Search the titles and places of every entry");
    QTest::newRow("empty") << QString();
    QTest::newRow("markup") << QStringLiteral("<b>Search</b>");
}

void TestListWidgets::placeholderTexts()
{
    QFETCH(QString, placeholder);
    SearchWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.focusOther());
    w.box->SetDefaultText(placeholder, true);

    QCOMPARE(w.text->toolTip(), placeholder);
    QCOMPARE(w.text->textFormat(), Qt::PlainText);
    // Measured with the label's own font, since the limit is 70 pixels and not a number of
    // characters.
    const QFontMetrics metrics(w.text->font());
    QVERIFY(metrics.horizontalAdvance(w.text->text()) <= 70);
    // The measured width picks the check, not the name of the data row, so another font cannot
    // make it wrong. A shortened text ends in an ellipsis that counts towards the 70 pixels; the
    // tool tip keeps the full text.
    if (metrics.horizontalAdvance(placeholder) > 70)
        QVERIFY(w.text->text().endsWith(QChar(0x2026)));
    else
        QCOMPARE(w.text->text(), placeholder);

    // An empty placeholder text never shows, whatever happens.
    const bool textShown = !placeholder.isEmpty();
    QCOMPARE(w.shown(), qMakePair(true, textShown));
    QVERIFY(w.focusBox());
    QVERIFY(w.focusOther());
    QCOMPARE(w.shown(), qMakePair(true, textShown));
    // Setting and clearing text while unfocused hides the placeholder and brings it back by a
    // second route, besides focus.
    w.box->setText(QStringLiteral("x"));
    w.box->clear();
    QCOMPARE(w.shown(), qMakePair(true, textShown));
}

void TestListWidgets::lineBreaksRemoved_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // The paste is 9 characters long and leaves the cursor at 9. Without its three break
    // characters the text has 6, so the cursor stops at 6.
    QTest::newRow("at the end") << QString() << 0 << "ab\ncd\r\nef"
                                << "abcdef" << 6;
    // The cursor keeps the index the paste left, not moved back by the removed breaks.
    QTest::newRow("in the middle") << "XY" << 1 << "1\n2"
                                   << "X12Y" << 4;
    // The paste moves the cursor to 6, and it falls back to 2, the end of the unchanged text. A
    // text change is still expected to be reported.
    QTest::newRow("only breaks") << "ab" << 2 << "\r\n\r\n"
                                 << "ab" << 2;
    QTest::newRow("no breaks") << "ab" << 1 << "cd"
                               << "acdb" << 3;
}

void TestListWidgets::lineBreaksRemoved()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    SearchLineEdit box;
    box.setText(before);
    box.setCursorPosition(cursor);
    // Attached after the starting text is set, so it records just what the paste causes.
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    box.insert(pasted); // what a paste does
    QCOMPARE(box.text(), after);
    QCOMPARE(box.cursorPosition(), cursorAfter);
    QVERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().first().toString(), after);
    // The search runs on every reported text: none may carry a line break.
    for (const QList<QVariant> &change : std::as_const(changes))
        QVERIFY(!change.first().toString().contains(QLatin1Char('\n')) &&
                !change.first().toString().contains(QLatin1Char('\r')));
}

void TestListWidgets::lengthAndMenu()
{
    SearchLineEdit box;
    // Text that is too long is cut to the first 100 characters, not refused as a whole. Once the
    // box is full, typed keys add nothing.
    box.insert(QString(150, QLatin1Char('a')));
    QCOMPARE(box.text().size(), 100);
    QTest::keyClicks(&box, QStringLiteral("bcd"));
    QCOMPARE(box.text().size(), 100);

    QCOMPARE(box.contextMenuPolicy(), Qt::NoContextMenu);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(&box, Qt::RightButton);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestListWidgets::overlayGeometry()
{
    QWidget parent;
    parent.resize(500, 300);
    TransparenceWidget overlay(&parent);
    overlay.UpdateDispalyRect(true);
    QCOMPARE(overlay.geometry(), QRect(0, 0, 500, 300));
    overlay.UpdateDispalyRect(false);
    // Passing false leaves 29 pixels free at the top and 59 at the bottom: 300 - 29 - 59 = 212.
    QCOMPARE(overlay.geometry(), QRect(0, 29, 500, 212));

    // Smaller than both bands together: nothing left to cover, no negative size.
    parent.resize(200, 60);
    // Here 60 - 29 - 59 would be -28, so the height has to be held at 0.
    overlay.UpdateDispalyRect(false);
    QCOMPARE(overlay.size(), QSize(200, 0));

    TransparenceWidget orphan;
    orphan.resize(10, 10);
    // Without a parent there is no area to take a size from, and the widget keeps its own.
    orphan.UpdateDispalyRect(true);
    QCOMPARE(orphan.size(), QSize(10, 10));
}

void TestListWidgets::overlayDarkensAndSwallowsDoubleClicks()
{
    DoubleClickCounter parent;
    parent.resize(200, 100);
    QPalette palette = parent.palette();
    // A white background makes the expected shade simple to work out: 204 is 255 times 0.8, as
    // under a black layer of one fifth opacity.
    palette.setColor(QPalette::Window, Qt::white);
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto *overlay = new TransparenceWidget(&parent);
    overlay->UpdateDispalyRect(true);
    // This is the control for the double-click check: it shows that the parent does count a click
    // passed up by a child, so the zero for the overlay means something.
    auto *plain = new QWidget(&parent); // a widget that lets double clicks through
    plain->setGeometry(0, 0, 10, 10);
    plain->lower();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const QImage image = parent.grab().toImage();
    // The corners and the pixels next to them are included, so an uncovered edge or a frame would
    // be noticed. A difference of 2 allows for rounding, and equal channels mean pure grey.
    for (const QPoint &p : {QPoint(100, 50), QPoint(1, 1), QPoint(198, 98), QPoint(0, 0), QPoint(199, 99)}) {
        const QColor c = image.pixelColor(p);
        QVERIFY2(qAbs(c.red() - 204) <= 2 && c.red() == c.green() && c.green() == c.blue(),
                 qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(c.name())));
    }

    QTest::mouseDClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QCOMPARE(parent.doubleClicks, 0);
    overlay->hide();
    QTest::mouseDClick(plain, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(parent.doubleClicks, 1);
}

QTEST_MAIN(TestListWidgets)
#include "tst_listwidgets.moc"
