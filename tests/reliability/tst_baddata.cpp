// Bad data from the phone: each case stores odd records (or an odd account
// text), plugs the phone in and waits, with a deadline, until the whole page
// shows them: the list rows, the detail panel with the first record, painted
// once. Then the edit form is opened on it and closed again.

#include "PageHost.h"

#include "Change.h"
#include "KovaSdk.h"
#include "PluginText.h"
#include "SimulatedPhone.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QTest>
#include <QTextEdit>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kShownWithinMs = 5000; // the sanitizers slow everything down several times
#else
constexpr int kShownWithinMs = 1000;
#endif
constexpr int kTitleRole = Qt::UserRole + 2;

// One stored occurrence: "field=value", values of one occurrence separated by
// U+001F (the simulator's store form).
QString occ(const char *field, const QString &value)
{
    return QString::fromLatin1(field) + QLatin1Char('=') + value;
}

// A complete, ordinary record: one hour in 2030, not all day, on the account "Phone". A case
// passes its odd fields in `more`, so that whatever goes wrong comes from them.
QStringList entry(const QString &title, const QStringList &more = {})
{
    return QStringList{occ("title", title), occ("starttime", QStringLiteral("20300101T080000Z")),
                       occ("endtime", QStringLiteral("20300101T090000Z")), occ("allday", QStringLiteral("0")),
                       occ("x_account", QStringLiteral("Phone"))} +
           more;
}

// The end text also becomes the reminder, so an odd date passes through the reading of alarms as
// well as that of start and end.
QStringList withEnd(const QString &start, const QString &end, const QString &allday = QStringLiteral("0"))
{
    return {occ("title", QStringLiteral("Odd dates")), occ("starttime", start), occ("endtime", end),
            occ("allday", allday), occ("alarm", end)};
}

// Creates an empty record and adds the occurrences one by one in the given order. Returns the new
// id, or -1 as soon as a call fails; the record then stays half filled, so callers must stop the
// test.
int store(const QStringList &occurrences)
{
    int id = -1;
    if (SimPhone_CreateRecord(&id) != 0)
        return -1;
    for (const QString &o : occurrences) {
        // The text is split at the first '=' only, because values may contain the sign themselves:
        // "title=<a href="x">" gives the field "title" and the value "<a href="x">". A U+001F in
        // the value is passed on as it is.
        const QByteArray field = o.section(QLatin1Char('='), 0, 0).toLatin1();
        const QString value = o.section(QLatin1Char('='), 1, -1);
        if (SimPhone_AddFieldValues(id, field.constData(), -1, -1, nullptr,
                                    reinterpret_cast<const KOVA_WCHAR *>(value.utf16())) != 0)
            return -1;
    }
    return id;
}

// False as soon as one surrogate stands without its partner, which is what a cut through the
// middle of an emoji leaves behind.
bool validUtf16(const QString &text)
{
    return QStringView(text).isValidUtf16();
}

// The result is twice as long as `count` says: emoji(3).size() is 6.
QString emoji(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two UTF-16 units
    return out;
}

// Searches by visible caption, so Save and Cancel are found only while the edit form is open.
// Returns null when there is no such button.
QPushButton *buttonWithText(QWidget *in, const QString &text)
{
    for (QPushButton *button : in->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisibleTo(in))
            return button;
    }
    return nullptr;
}

} // namespace

// shownWithinDeadline runs once for each row of its data function. The other three tests each
// store a single record and work on the edit form.
class TestBadData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false")); }
    // Qt Test runs init and cleanup around every data row, not just around every test function.
    // Each row therefore starts with a phone of its own, and the record count checked at the end
    // is that of the row alone.
    void init() { Phone::open(); }
    void cleanup() { Phone::close(); }

    void shownWithinDeadline_data();
    void shownWithinDeadline();
    void editFormWithLongTitle();
    void emojiCutByMaxLengthStaysWhole();
    void editKeepsFieldsTheFormDoesNotShow();
};

void TestBadData::shownWithinDeadline_data()
{
    // One QStringList is one record, with an element for each occurrence. An empty `title` means
    // that the shown title is not checked.
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QString>("accounts"); // "<null>" for a refused account query
    QTest::addColumn<QString>("title");    // the title the detail panel shows (or begins with)

    const QString normal = QStringLiteral("Phone\r\n");
    const QString big = QString(1 << 20, QLatin1Char('x'));
    QTest::newRow("1 MB title") << QList<QStringList>{entry(big)} << normal << big;
    // One round adds 41 UTF-16 units: 39 of text and two for the emoji. After 25575 rounds the
    // length is 1048575, one short of 1 << 20, so a last round brings it to 1048616.
    QString mixed;
    while (mixed.size() < (1 << 20))
        mixed += QStringLiteral("Meeting about the quarterly numbers 会议 ") + emoji(1);
    QTest::newRow("1 MB mixed title") << QList<QStringList>{entry(mixed)} << normal << mixed;
    QTest::newRow("1 MB location and description")
        << QList<QStringList>{entry(QStringLiteral("Long texts"), {occ("location", big), occ("summary", big)})}
        << normal << QStringLiteral("Long texts");
    const QString html = QStringLiteral("<b>bold</b> <i>it</i> <img src=\"file:///etc/passwd\"> <a href=\"x\">link</a>"
                                        " <script>alert(1)</script> &amp; <table><tr><td>cell");
    // The tags and the "&amp;" must come back character for character. QLabel::text() returns the
    // raw string whatever the format, so it is the check of textFormat() in the test that shows
    // the markup is not interpreted.
    QTest::newRow("rich text title") << QList<QStringList>{entry(html, {occ("location", html), occ("summary", html)})}
                                     << normal << html;

    // Several of these have the right length of 16 with T and Z in place, but letters or a minus
    // sign where digits belong. Others lack a part or have something appended. The full-width
    // digits count as digits for QChar::isDigit() although they are not '0' to '9'. The last two
    // are the ends of the four-digit year range.
    const QStringList odd{QStringLiteral("abcdefghTijklmnZ"),
                          QStringLiteral("99999999T999999Z"),
                          QStringLiteral("00000000T000000Z"),
                          QStringLiteral("2010"),
                          QString(),
                          QStringLiteral("20100615083000Z"),
                          QStringLiteral("20100615T083000"),
                          QStringLiteral("20100615T0830"),
                          QStringLiteral("-0010615T083000Z"),
                          QString::fromUtf8("２０１００６１５Ｔ０８３０００Ｚ"),
                          QStringLiteral("20100615T083000ZZZZ"),
                          QStringLiteral("99991231T235959Z"),
                          QStringLiteral("00010101T000000Z")};
    for (const QString &text : odd) {
        // The all-day flag is crossed with every text, 13 times 2 rows, since a date may be read
        // and shown differently for an all-day entry.
        for (const char *allday : {"0", "1"}) {
            QTest::addRow("date \"%s\" allday %s", qPrintable(text), allday)
                << QList<QStringList>{withEnd(text, text, QString::fromLatin1(allday))} << normal
                << QStringLiteral("Odd dates");
        }
    }

    QStringList thousand = entry(QStringLiteral("Many occurrences"));
    // The minutes wrap at 60: i = 61 gives "20300101T070100Z". The thousand occurrences thus hold
    // only 60 different times, and the duplicates are part of the case.
    for (int i = 0; i < 1000; ++i)
        thousand << occ(
            "alarm",
            QStringLiteral("20300101T07%1%2Z").arg(i % 60, 2, 10, QLatin1Char('0')).arg(0, 2, 10, QLatin1Char('0')));
    QTest::newRow("1000 reminder occurrences")
        << QList<QStringList>{thousand} << normal << QStringLiteral("Many occurrences");
    QStringList titles;
    for (int i = 0; i < 1000; ++i)
        titles << occ("title", QStringLiteral("Title %1").arg(i));
    // This record has nothing but titles, no dates and no account. "Title 999" is expected because
    // the last occurrence of a repeated field is the one shown.
    QTest::newRow("1000 title occurrences") << QList<QStringList>{titles} << normal << QStringLiteral("Title 999");
    QStringList values;
    // Here the seconds vary, and all the values go into one occurrence, joined with U+001F. The
    // case above has a thousand occurrences with one value each.
    for (int i = 0; i < 1000; ++i)
        values << QStringLiteral("20300101T0700%1Z").arg(i % 60, 2, 10, QLatin1Char('0'));
    QTest::newRow("1000 values in one reminder")
        << QList<QStringList>{entry(QStringLiteral("Many values"), {occ("alarm", values.join(QChar(0x1F)))})} << normal
        << QStringLiteral("Many values");

    const QString e = emoji(3);
    // The account text lists the same emoji name that the record carries, so the record belongs to
    // an account the phone knows. As a repeat rule the emoji make no sense and must be coped with.
    QTest::newRow("emoji everywhere") << QList<QStringList>{{occ("title", e), occ("location", e), occ("summary", e),
                                                             occ("starttime", QStringLiteral("20300101T080000Z")),
                                                             occ("endtime", QStringLiteral("20300101T090000Z")),
                                                             occ("allday", QStringLiteral("0")), occ("repeat", e),
                                                             occ("x_account", e)}}
                                      << e + QStringLiteral("\r\n") << e;
    // A QString may hold unpaired surrogates. The expected title is the same broken string, so the
    // units must reach the label unchanged; a detour through UTF-8 would replace them.
    QString broken = QStringLiteral("Broken ");
    broken += QChar(0xD83D); // a high surrogate alone
    broken += QStringLiteral(" pair ");
    broken += QChar(0xDE00); // a low surrogate alone
    QTest::newRow("lone surrogates") << QList<QStringList>{entry(broken, {occ("location", broken)})} << normal
                                     << broken;

    const QList<QStringList> one{entry(QStringLiteral("Accounts"))};
    // A marker is needed because a null QString still yields a valid pointer to an empty text from
    // utf16(). Without it, a refused query could not be told from the empty account text in the
    // next row.
    QTest::newRow("no account text") << one << QStringLiteral("<null>") << QStringLiteral("Accounts");
    QTest::newRow("empty account text") << one << QString() << QStringLiteral("Accounts");
    QTest::newRow("only line breaks") << one << QStringLiteral("\r\n\r\n\n\r") << QStringLiteral("Accounts");
    // The hex escape ends before the P, which is no hex digit, so the text begins with the single
    // character U+0018.
    QTest::newRow("separator first") << one << QStringLiteral("\x18Phone\r\n") << QStringLiteral("Accounts");
    QTest::newRow("no line break") << one << QStringLiteral("Phone;more;more") << QStringLiteral("Accounts");
    QTest::newRow("semicolons and null;null")
        << one << QStringLiteral(";\r\n;;\r\nnull;null\r\nnull;nullnull;null\r\na;b\r\n") << QStringLiteral("Accounts");
    QTest::newRow("10000 accounts") << one << QStringLiteral("Account %1\r\n").repeated(10000)
                                    << QStringLiteral("Accounts");
    QTest::newRow("100 kB account name") << one << QString(100000, QLatin1Char('a')) + QStringLiteral("\r\n")
                                         << QStringLiteral("Accounts");

    // Among these are an unknown weekday, counters of 0, a number far beyond the int limit of
    // 2147483647, rules without "#0" and one that is nothing else, a non-Latin digit, and two
    // texts of about 100,000 characters. Each must leave the entry itself visible.
    const QStringList rules{QStringLiteral("W1 XX #0"),
                            QStringLiteral("W1 MO TU #0"),
                            QStringLiteral("MP1 6+ MO #0"),
                            QStringLiteral("MP1 99999999999999+ MO #0"),
                            QStringLiteral("MD1 05 #0"),
                            QStringLiteral("MD1 0 #0"),
                            QStringLiteral("YM1 13+ 45 #0"),
                            QStringLiteral("YM1 0+ 0 #0"),
                            QStringLiteral("D1 #0 and more after"),
                            QStringLiteral("D1"),
                            QStringLiteral("#0"),
                            QStringLiteral("W2 ") + emoji(2) + QStringLiteral(" #0"),
                            QString::fromUtf8("MD1 ٥ #0"),
                            QStringLiteral("W1 ") + QString(100000, QLatin1Char('A')) + QStringLiteral(" #0"),
                            QString(100000, QLatin1Char('%'))};
    for (const QString &rule : rules) {
        // Only the first 30 characters go into the row name, as some rules are enormous. The rule
        // is an argument to "%s", so its own percent signs are not taken as format directives.
        QTest::addRow("repeat \"%s\"", qPrintable(rule.left(30)))
            << QList<QStringList>{entry(QStringLiteral("Odd rule"), {occ("repeat", rule)})} << normal
            << QStringLiteral("Odd rule");
    }

    QList<QStringList> many;
    for (int i = 0; i < 200; ++i)
        many << entry(QStringLiteral("Entry %1 ").arg(i) + html, {occ("location", mixed.left(5000))});
    // All 200 entries have the same dates, so the title is left empty and only the number of rows
    // counts.
    QTest::newRow("200 rich rows with long locations") << many << normal << QString();
}

void TestBadData::shownWithinDeadline()
{
    QFETCH(QList<QStringList>, records);
    QFETCH(QString, accounts);
    QFETCH(QString, title);
    // Records and accounts are in place before the page starts and before the clock runs, so the
    // time for storing them does not count.
    for (const QStringList &r : records)
        QVERIFY(store(r) > 0);
    if (accounts == QLatin1String("<null>"))
        SimPhone_SetAccounts(nullptr);
    else
        SimPhone_SetAccounts(reinterpret_cast<const KOVA_WCHAR *>(accounts.utf16()));

    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QLabel *titleLabel = host.find<QLabel>(QStringLiteral("CalendarUIPlugin_CalendarUIDetail_Title"));
    QVERIFY(titleLabel);

    // The clock starts before the phone is connected, and the wait gets only what is left. If
    // connecting took 200 of the 1000 ms, 800 would remain for the list and the details.
    QDeadlineTimer deadline(kShownWithinMs);
    Phone::setConnected(true);
    const bool shown = QTest::qWaitFor(
        [&] {
            // Everything must hold at once: all rows present, the detail page in front and the
            // title on it. Comparing 200 characters keeps the polling cheap for megabyte titles
            // and lets the label shorten a long text after that point.
            return host.rows() && host.rows()->rowCount() == records.size() && host.rightPages() &&
                   host.rightPages()->currentIndex() == 1 &&
                   (title.isEmpty() || titleLabel->text().startsWith(title.left(200)));
        },
        int(deadline.remainingTime()));
    // grab() paints at once and before the deadline is checked, so slow painting fails the case
    // just as slow loading does.
    const QImage page = host.frame()->grab().toImage(); // every widget painted once
    // Kept apart from the deadline check below, so that a failure tells whether the page never
    // showed the data or showed it too late.
    QVERIFY2(
        shown,
        qPrintable(QStringLiteral("rows %1, title %2").arg(host.rows()->rowCount()).arg(titleLabel->text().left(80))));
    QVERIFY2(!deadline.hasExpired(), "the page was not shown within the deadline");
    QVERIFY(!page.isNull());

    // Phone texts are never rich text.
    QCOMPARE(titleLabel->textFormat(), Qt::PlainText);
    for (QLabel *label : host.frame()->findChildren<QLabel *>())
        QVERIFY2(label->textFormat() != Qt::RichText, qPrintable(label->objectName()));

    // The edit form opens on the record (within the deadline too) and closes
    // again. Megabyte titles are left to editFormWithLongTitle: without a cap
    // the form would take many minutes to lay one out.
    QWidget *detail = host.rightPages()->currentWidget();
    QPushButton *edit = buttonWithText(detail, T("IDS_STR_EDIT"));
    QVERIFY(edit);
    // The size tested is that of the expected title. The two megabyte titles skip the form, while
    // the record with a megabyte location has a short title and does open it. A disabled Edit
    // button skips it too.
    if (edit->isEnabled() && title.size() < 100000) {
        QDeadlineTimer editDeadline(kShownWithinMs);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The form has to open within the click itself, as nothing is waited for here. The clock
        // is a new one with the full limit.
        QVERIFY2(!editDeadline.hasExpired(), "the edit form did not open within the deadline");
        QPushButton *cancel =
            buttonWithText(detail, Change::tr(QStringLiteral("IDS_CORE_CANCEL"), QStringLiteral("Core")));
        QVERIFY(cancel);
        if (!title.isEmpty()) {
            const QList<QTextEdit *> edits = detail->findChildren<QTextEdit *>();
            QVERIFY(!edits.isEmpty());
            QCOMPARE(edits.first()->toPlainText(), title);
        }
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // The phone still holds every record as it was.
    QCOMPARE(SimPhone_RecordCount(), records.size());
    // Checked before the page is destroyed: showing a record, and opening and cancelling the form,
    // must leave no handle behind.
    QCOMPARE(SimPhone_OpenHandles(), 0);
    host.destroy();
}

// A title of 100,000 characters without a break (a megabyte would keep an
// uncapped form busy for many minutes): the edit form opens within the deadline
// and shows its beginning.
void TestBadData::editFormWithLongTitle()
{
    const QString title = QString(100000, QLatin1Char('w'));
    QVERIFY(store(entry(title)) > 0);
    SimPhone_SetAccounts(u"Phone\r\n");
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(1));
    QWidget *detail = host.rightPages()->currentWidget();
    // Started after the list has loaded, so it measures only the opening of the form and the
    // painting that grab() forces.
    QDeadlineTimer deadline(kShownWithinMs);
    QTest::mouseClick(buttonWithText(detail, T("IDS_STR_EDIT")), Qt::LeftButton);
    const QImage form = host.frame()->grab().toImage();
    QVERIFY2(!deadline.hasExpired(), "the edit form did not open within the deadline");
    QVERIFY(!form.isNull());
    QTextEdit *titleEdit = detail->findChildren<QTextEdit *>().value(0);
    QVERIFY(titleEdit);
    // Only the first 128 characters are required, so the form is free to cut the rest.
    QVERIFY(titleEdit->toPlainText().startsWith(title.left(128)));
}

// A title longer than the phone takes, of characters outside the BMP: saved
// through the edit form, it is cut at a whole character.
void TestBadData::emojiCutByMaxLengthStaysWhole()
{
    const QString title = emoji(100) + QStringLiteral("x"); // 201 UTF-16 units; the title field takes 128
    QVERIFY(store(entry(title)) > 0);
    SimPhone_SetAccounts(u"Phone\r\n");
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(1));
    QWidget *detail = host.rightPages()->currentWidget();
    QTest::mouseClick(buttonWithText(detail, T("IDS_STR_EDIT")), Qt::LeftButton);
    QTextEdit *titleEdit = detail->findChildren<QTextEdit *>().value(0);
    QVERIFY(titleEdit);
    // This is the stored title without its final "x", 200 units and still too long. The difference
    // is the change that Save needs.
    titleEdit->setPlainText(emoji(100)); // any change enables Save
    QPushButton *save = buttonWithText(detail, Change::tr(QStringLiteral("IDS_CORE_SAVE"), QStringLiteral("Core")));
    QVERIFY(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // Shortening the title must not bring up a message. The phone is read right afterwards without
    // waiting, so the save has to be complete when the click returns.
    QVERIFY(host.messages.isEmpty());
    const QList<StoredEntry> stored = Phone::read();
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored.first().title.size() <= 128);
    QVERIFY(validUtf16(stored.first().title));
    // 64 emoji of two units each fill the 128 exactly. This also rules out a title that is valid
    // but cut shorter than necessary.
    QCOMPARE(stored.first().title, emoji(64));
}

// Saving an edited entry writes the whole record again: what the phone holds
// and the form does not show (here the priority) must survive an edit of the
// title.
void TestBadData::editKeepsFieldsTheFormDoesNotShow()
{
    const int id = store(entry(QStringLiteral("Keep my priority"), {occ("priority", QStringLiteral("2"))}));
    QVERIFY(id > 0);
    SimPhone_SetAccounts(u"Phone\r\n");
    PageHost host;
    QVERIFY(host.init());
    QVERIFY(host.show());
    QVERIFY(host.connectAndLoad(1));
    QWidget *detail = host.rightPages()->currentWidget();
    QTest::mouseClick(buttonWithText(detail, T("IDS_STR_EDIT")), Qt::LeftButton);
    QTextEdit *titleEdit = detail->findChildren<QTextEdit *>().value(0);
    QVERIFY(titleEdit);
    titleEdit->setPlainText(QStringLiteral("Keep my priority, edited"));
    QTest::mouseClick(buttonWithText(detail, Change::tr(QStringLiteral("IDS_CORE_SAVE"), QStringLiteral("Core"))),
                      Qt::LeftButton);
    QVERIFY(host.messages.isEmpty());
    // Proves that the save really took place. Without this check, an edit that never reached the
    // phone would keep the priority as well, and the test would pass for nothing.
    QCOMPARE(Phone::titles(), QStringList{QStringLiteral("Keep my priority, edited")});

    // The priority is read straight through the SDK, with no code of the page in between.
    void *record = nullptr;
    QCOMPARE(KOVA_CalSrv_GetRecordByID(id, 0, &record), 0);
    KOVA_WCHAR *value = nullptr;
    const int rc = KOVA_CalSrv_Record_GetFieldValue(record, "priority", &value);
    const QString priority = value ? QString::fromUtf16(value) : QString();
    // The text was copied into `priority` above, so it can be freed here. The value and the record
    // are both given back before the comparisons, because a failing QCOMPARE returns from the
    // function at once and would skip the release.
    std::free(value);
    KOVA_CalSrv_Record_Release(record);
    QCOMPARE(rc, 0);
    QCOMPARE(priority, QStringLiteral("2"));
}

QTEST_MAIN(TestBadData)
#include "tst_baddata.moc"
