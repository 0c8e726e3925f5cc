// Repeat rules: the texts written for each repeat kind, the rules read back,
// the descriptions of the view page and the labels of the repeat selector.

#include "DetailRecords.h"
#include "DetailTestAccess.h"

#include "Change.h"
#include "SimulatedPhone.h"

#include <QRegularExpression>
#include <QtTest>

using A = DetailTestAccess;

namespace {

// Looks the text up in the language set at the moment of the call, so expected texts must be built
// after SetLanguage(). An empty key gives an empty text, which lets a table cell stand for a name
// that cannot be found.
QString T(const QString &key)
{
    return key.isEmpty() ? QString() : Change::tr(key, QStringLiteral("CalendarUIPlugin"));
}

// The recurrence grammar of vCalendar 1.0, read from the standard on its own:
// D<interval>, W<interval> <weekdays>, MP<interval> <n>+|- <weekdays>,
// MD<interval> <day>[+|-]|LD, each followed by the duration #<count>.
bool isVCalendarRule(const QString &rule)
{
    // The groups are non-capturing, as only the match as a whole is of interest.
    const QString wd = QStringLiteral("(?:SU|MO|TU|WE|TH|FR|SA)");
    const QString interval = QStringLiteral("[1-9][0-9]*");
    const QString duration = QStringLiteral(" #[0-9]+");
    // One pattern per rule kind, each ending in the duration. "W1 TU #0" fits the second form,
    // while "W1 #0" fits none because at least one weekday is required.
    const QStringList forms = {
        QStringLiteral("D") + interval + duration,
        QStringLiteral("W") + interval + QStringLiteral("(?: ") + wd + QStringLiteral(")+") + duration,
        QStringLiteral("MP") + interval + QStringLiteral("(?: [1-5][+-](?: ") + wd + QStringLiteral(")+)+") + duration,
        QStringLiteral("MD") + interval + QStringLiteral("(?: (?:[1-9]|[12][0-9]|3[01])[+-]?| LD)+") + duration,
    };
    for (const QString &f : forms) {
        // Anchored at both ends, so that a valid rule with something before or after it is not
        // accepted.
        if (QRegularExpression(QStringLiteral("^") + f + QStringLiteral("$")).match(rule).hasMatch())
            return true;
    }
    return false;
}

// Our own yearly form: month, "+", day, no end.
bool isOwnYearlyRule(const QString &rule)
{
    // Stricter than the grammar above: the interval is fixed at 1 and the duration at 0. "YM1 12+
    // 31 #0" passes, "YM1 13+ 1 #0" does not. The plus sign is escaped to be taken literally.
    return QRegularExpression(QStringLiteral("^YM1 (?:[1-9]|1[0-2])\\+ (?:[1-9]|[12][0-9]|3[01]) #0$"))
        .match(rule)
        .hasMatch();
}

// The description as the view page must word it, per language form.
QString expectedDescription(const QString &shape, const QString &a1, const QString &a2, bool th)
{
    // The brackets are needed for Thai, whose texts have no placeholders here: the names are
    // appended to the text. In English they are filled in with arg().
    const QString open = QStringLiteral("(");
    const QString close = QStringLiteral(")");
    if (shape == QLatin1String("none"))
        return QString();
    if (shape == QLatin1String("plain"))
        return T(a1);
    if (shape == QLatin1String("weekly") || shape == QLatin1String("twoweekly")) {
        const QString key = shape == QLatin1String("weekly") ? QStringLiteral("IDS_STR_EVERY_WEEK")
                                                             : QStringLiteral("IDS_STR_EVERY_TWO_WEEKS");
        // For a Tuesday, English puts the weekday name into the weekly text, while Thai puts it in
        // brackets behind it. An empty name leaves an empty pair of brackets in Thai and just
        // removes the placeholder in English.
        return th ? T(key) + open + T(a1) + close : T(key).arg(T(a1));
    }
    if (shape == QLatin1String("monthpos"))
        return th ? T("IDS_STR_EVERY_MONTH_WEEKDAY") + T(a1) + T(a2) + T("IDS_STR_MONTH")
                  : T("IDS_STR_EVERY_MONTH_WEEKDAY").arg(T(a1)).arg(T(a2));
    // The day is a number taken over as text, not a key, so it is not passed through T(). The same
    // goes for the second argument of the yearly shape.
    if (shape == QLatin1String("monthday"))
        return th ? T("IDS_STR_EVERY_MONTH_DAY") + open + a1 + T("IDS_STR_DAY") + close
                  : T("IDS_STR_EVERY_MONTH_DAY").arg(a1);
    if (shape == QLatin1String("yearly"))
        return th ? T("IDS_STR_EVERY_YEAR") + open + T(a1) + a2 + T("IDS_STR_DAY") + close
                  : T("IDS_STR_EVERY_YEAR").arg(T(a1)).arg(a2);
    // A misspelt shape in the table fails its row with this text instead of passing by accident.
    return QStringLiteral("<bad shape>");
}

// A stored record starting at noon UTC on that date: the same local date in
// every zone the suite runs in.
CalendarRecord recordStarting(const QDate &date, const QString &rule)
{
    // An empty rule still creates the repeat field, with an empty value, so the form also has to
    // cope with a rule that is there but blank.
    return makeRecord(7, {field(QStringLiteral("title"), {QStringLiteral("Standup")}),
                          field(QStringLiteral("starttime"), {stamp(date, QTime(12, 0))}),
                          field(QStringLiteral("endtime"), {stamp(date, QTime(13, 0))}),
                          field(QStringLiteral("repeat"), {rule})});
}

// Asks the form for the record it would save and takes the rule from it. value(0) gives an empty
// string when there is no repeat value, so an entry that does not repeat compares equal to
// QString().
QString savedRule(CCalendarUIDetailEdit &form)
{
    CalendarRecord out;
    form.GetRecordContent(out);
    return valuesOf(out, QStringLiteral("repeat")).value(0);
}

// Collects the labels in row order, so a comparison covers their number, wording and position
// together.
QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// The tests use the form and the panel directly and save nothing to the phone. The language is
// global state that some tests switch, so cleanup() has to put it back.
class TestRepeat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void writtenRules_data();
    void writtenRules();
    void readRules_data();
    void readRules();
    void nameLookups();
    void selectorLabels_data();
    void selectorLabels();
    void savedFromStartDate_data();
    void savedFromStartDate();
    void layoutSwitchKeepsKind();
};

void TestRepeat::initTestCase()
{
    installFailSafeResponder();
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    Change::SetLanguage(QStringLiteral("en"));
}

// Runs after each row, also when a comparison returned early while Thai was set; otherwise the
// following rows would be checked in the wrong language.
void TestRepeat::cleanup()
{
    Change::SetLanguage(QStringLiteral("en"));
}

// Kinds run from 0 to 8: once, daily, workdays or weekend, two-weekly workdays, weekly,
// two-weekly, monthly by weekday, monthly by day, yearly. A kind is not a row of the selector: on
// a weekend start the rows after the third are shifted by one.
void TestRepeat::writtenRules_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("rule");

    // The ordinal of a weekday follows from the day alone: (15 - 1) / 7 + 1 = 3, so this is the
    // third Tuesday.
    const QDate tue(2010, 6, 15);    // third Tuesday of June
    const QDate sat(2010, 6, 5);     // first Saturday, the 5th
    const QDate fri29(2010, 1, 29);  // fifth Friday of January
    const QDate tue30(2010, 3, 30);  // fifth Tuesday
    const QDate fri31(2010, 12, 31); // fifth Friday of December
    const QDate sun(2011, 1, 2);     // first Sunday of January
    const QDate wed(2010, 12, 8);    // second Wednesday of December

    QTest::newRow("once") << tue << 0 << QString();
    QTest::newRow("daily") << tue << 1 << "D1 #0";
    QTest::newRow("workdays from a Tuesday") << tue << 2 << "W1 MO TU WE TH FR #0";
    // Kind 2 depends on the start: a workday gives the five workdays, a Saturday or Sunday gives
    // the weekend pair.
    QTest::newRow("weekend from a Saturday") << sat << 2 << "W1 SA SU #0";
    QTest::newRow("weekend from a Sunday") << sun << 2 << "W1 SA SU #0";
    QTest::newRow("two-weekly workdays") << tue << 3 << "W2 MO TU WE TH FR #0";
    QTest::newRow("weekly Tuesday") << tue << 4 << "W1 TU #0";
    QTest::newRow("weekly Saturday") << sat << 4 << "W1 SA #0";
    QTest::newRow("weekly Sunday") << sun << 4 << "W1 SU #0";
    QTest::newRow("two-weekly Wednesday") << wed << 5 << "W2 WE #0";
    QTest::newRow("two-weekly Saturday") << sat << 5 << "W2 SA #0";
    QTest::newRow("monthly 3rd Tuesday") << tue << 6 << "MP1 3+ TU #0";
    QTest::newRow("monthly 1st Saturday") << sat << 6 << "MP1 1+ SA #0";
    // The 29th, 30th and 31st are a fifth weekday, as (29 - 1) / 7 + 1 = 5. The rule then says 5+
    // and is not turned into a "last" one.
    QTest::newRow("monthly 5th Friday (29th)") << fri29 << 6 << "MP1 5+ FR #0";
    QTest::newRow("monthly 5th Tuesday (30th)") << tue30 << 6 << "MP1 5+ TU #0";
    QTest::newRow("monthly 5th Friday (31st)") << fri31 << 6 << "MP1 5+ FR #0";
    QTest::newRow("monthly 1st Sunday, January") << sun << 6 << "MP1 1+ SU #0";
    QTest::newRow("monthly 2nd Wednesday, December") << wed << 6 << "MP1 2+ WE #0";
    QTest::newRow("monthly on the 5th") << sat << 7 << "MD1 5 #0";
    QTest::newRow("monthly on the 29th") << fri29 << 7 << "MD1 29 #0";
    QTest::newRow("monthly on the 31st") << fri31 << 7 << "MD1 31 #0";
    QTest::newRow("monthly on the 2nd") << sun << 7 << "MD1 2 #0";
    QTest::newRow("yearly 15 June") << tue << 8 << "YM1 6+ 15 #0";
    QTest::newRow("yearly 31 December") << fri31 << 8 << "YM1 12+ 31 #0";
    QTest::newRow("yearly 2 January") << sun << 8 << "YM1 1+ 2 #0";
    // Kinds outside 0 to 8 give no rule, just like kind 0.
    QTest::newRow("kind below range") << tue << -1 << QString();
    QTest::newRow("kind above range") << tue << 9 << QString();
}

// Checks a written rule three ways: against the expected text, against a grammar kept apart from
// the code under test, and by reading it back.
void TestRepeat::writtenRules()
{
    QFETCH(QDate, start);
    QFETCH(int, kind);
    QFETCH(QString, rule);

    CCalendarUIDetailEdit form;
    const QString written = form.GetRepeatRule(kind, start);
    QCOMPARE(written, rule);
    // An empty rule has no grammar to meet, and it reads back as kind 0, which would not match the
    // out-of-range kinds.
    if (rule.isEmpty())
        return;
    // The yearly form is not among the forms isVCalendarRule() knows, so it has its own check.
    if (kind == 8)
        QVERIFY2(isOwnYearlyRule(written), qPrintable(written));
    else
        QVERIFY2(isVCalendarRule(written), qPrintable(written));
    // Read back to the kind it was written for.
    QCOMPARE(form.GetRepeatIndex(written), kind);
}

// The shape selects the wording in expectedDescription(), and a1 and a2 are the names to fill in.
// They are text keys, except for day numbers, which stand as they are.
void TestRepeat::readRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<QString>("a2");

    QTest::newRow("empty") << QString() << 0 << "none" << QString() << QString();
    QTest::newRow("daily") << "D1 #0" << 1 << "plain"
                           << "IDS_STR_EVERYDAY" << QString();
    QTest::newRow("workdays") << "W1 MO TU WE TH FR #0" << 2 << "plain"
                              << "IDS_STR_WORKDAY" << QString();
    // The workdays are recognised in reverse order too, although the form writes them from Monday
    // to Friday.
    QTest::newRow("workdays reversed") << "W1 FR TH WE TU MO #0" << 2 << "plain"
                                       << "IDS_STR_WORKDAY" << QString();
    QTest::newRow("weekend") << "W1 SA SU #0" << 2 << "plain"
                             << "IDS_STR_WEEKEND" << QString();
    QTest::newRow("two-weekly workdays") << "W2 MO TU WE TH FR #0" << 3 << "plain"
                                         << "IDS_STR_EVERY_TWO_WEEKS_WORKDAY" << QString();
    QTest::newRow("two-weekly workdays reversed") << "W2 FR TH WE TU MO #0" << 3 << "plain"
                                                  << "IDS_STR_EVERY_TWO_WEEKS_WORKDAY" << QString();
    QTest::newRow("weekly") << "W1 TU #0" << 4 << "weekly"
                            << "IDS_STR_TUESDAY" << QString();
    // The rule has the form of a weekly one, so the kind is 4, but the code names no weekday and
    // the description stays without a name. The lower-case code in the next row is treated the
    // same way.
    QTest::newRow("weekly, no weekday code") << "W1 XX #0" << 4 << "weekly" << QString() << QString();
    QTest::newRow("weekly, lower-case code") << "W1 tu #0" << 4 << "weekly" << QString() << QString();
    // More than one weekday is understood only for the workday and weekend sets; another pair
    // reads as not repeating.
    QTest::newRow("two weekdays") << "W1 MO TU #0" << 0 << "none" << QString() << QString();
    QTest::newRow("two-weekly") << "W2 SU #0" << 5 << "twoweekly"
                                << "IDS_STR_SUNDAY" << QString();
    QTest::newRow("monthly by weekday") << "MP1 2+ TU #0" << 6 << "monthpos"
                                        << "IDS_STR_SECOND"
                                        << "IDS_STR_TUESDAY";
    // A number outside the ordinal names does not make the rule unread: the kind stays 6, the
    // ordinal is empty and the weekday is still named.
    QTest::newRow("monthly, sixth weekday") << "MP1 6+ MO #0" << 6 << "monthpos" << QString() << "IDS_STR_MONDAY";
    QTest::newRow("monthly, fifth") << "MP1 5+ FR #0" << 6 << "monthpos"
                                    << "IDS_STR_FIFTH"
                                    << "IDS_STR_FRIDAY";
    QTest::newRow("monthly by day") << "MD1 5 #0" << 7 << "monthday"
                                    << "5" << QString();
    // The day is shown as it is written in the rule, so "05" keeps its zero.
    QTest::newRow("monthly by day, leading zero kept") << "MD1 05 #0" << 7 << "monthday"
                                                       << "05" << QString();
    QTest::newRow("yearly") << "YM1 6+ 15 #0" << 8 << "yearly"
                            << "IDS_STR_JUNE"
                            << "15";
    QTest::newRow("yearly, month 13") << "YM1 13+ 1 #0" << 8 << "yearly" << QString() << "1";
    // Text behind the endless duration is ignored, whether it is set off by a blank or by a
    // semicolon as in the next row.
    QTest::newRow("more after #0") << "D1 #0 20101231T000000Z" << 1 << "plain"
                                   << "IDS_STR_EVERYDAY" << QString();
    QTest::newRow("weekly, more after #0") << "W1 WE #0;X" << 4 << "weekly"
                                           << "IDS_STR_WEDNESDAY" << QString();
    // The match starts at the first character and respects case, so a leading blank or a small
    // letter makes the rule unread.
    QTest::newRow("leading blank") << " D1 #0" << 0 << "none" << QString() << QString();
    QTest::newRow("lower case") << "d1 #0" << 0 << "none" << QString() << QString();
    QTest::newRow("other interval") << "D2 #0" << 0 << "none" << QString() << QString();
    // Rules that end after a number of occurrences are not read, and "#10" must not be taken for
    // the endless "#0". The next row shows that a missing duration is not read as endless either.
    QTest::newRow("finite duration") << "W1 MO #10" << 0 << "none" << QString() << QString();
    QTest::newRow("no duration") << "MD1 5" << 0 << "none" << QString() << QString();
    QTest::newRow("markup") << "<b>D1 #0</b>" << 0 << "none" << QString() << QString();
}

// The kind comes from the form and the description from the panel, so a panel is created and its
// form used. Each description is checked in both languages.
void TestRepeat::readRules()
{
    QFETCH(QString, rule);
    QFETCH(int, kind);
    QFETCH(QString, shape);
    QFETCH(QString, a1);
    QFETCH(QString, a2);

    CCalendarUIDetailDlg panel;
    QCOMPARE(A::form(&panel)->GetRepeatIndex(rule), kind);
    for (const bool th : {false, true}) {
        // Must come before both the description and the expected text, as each takes the language
        // that is current when it is built.
        Change::SetLanguage(th ? QStringLiteral("th") : QStringLiteral("en"));
        const QString description = panel.GetRepeatDescription(rule);
        QCOMPARE(description, expectedDescription(shape, a1, a2, th));
        // A percent sign left in the English text would be a placeholder that was not filled.
        if (!th)
            QVERIFY2(!description.contains(QLatin1Char('%')), qPrintable(description));
    }
}

// Compares the name lookups with their text keys, inside and outside their ranges.
void TestRepeat::nameLookups()
{
    const QStringList weekdays = {"IDS_STR_MONDAY", "IDS_STR_TUESDAY",  "IDS_STR_WEDNESDAY", "IDS_STR_THURSDAY",
                                  "IDS_STR_FRIDAY", "IDS_STR_SATURDAY", "IDS_STR_SUNDAY"};
    const QStringList months = {"IDS_STR_JANUARY",    "IDS_STR_FEBRUARY", "IDS_STR_MARCH",    "IDS_STR_APRIL",
                                "IDS_STR_MAY",        "IDS_STR_JUNE",     "IDS_STR_JULY",     "IDS_STR_AUGUST",
                                "IDS_STR_SEMPTEMBER", "IDS_STR_OCTOBER",  "IDS_STR_NOVEMBER", "IDS_STR_DECEMBER"};
    const QStringList ordinals = {"IDS_STR_FIRST", "IDS_STR_SECOND", "IDS_STR_THIRD", "IDS_STR_FOURTH",
                                  "IDS_STR_FIFTH"};
    // The lookups count from 1, the lists from 0, hence i - 1. The range from -1 to 13 goes past
    // both ends of all three lists, where value() gives an empty key and the lookup must give an
    // empty name. Weekday 8 and ordinal 6 are examples.
    for (int i = -1; i <= 13; ++i) {
        QCOMPARE(CCalendarUIDetailEdit::GetWeekdayName(i), T(weekdays.value(i - 1)));
        QCOMPARE(CCalendarUIDetailEdit::GetMonthName(i), T(months.value(i - 1)));
        QCOMPARE(CCalendarUIDetailEdit::GetOrdinalName(i), T(ordinals.value(i - 1)));
    }
    // Translated: an English weekday name is not its key.
    QCOMPARE(CCalendarUIDetailEdit::GetWeekdayName(2), QStringLiteral("Tuesday"));

    CCalendarUIDetailDlg panel;
    const QStringList codes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(panel.GetWeekdayNameByCode(codes.at(i)), T(weekdays.at(i)));
    // Codes must match exactly: two capital letters with nothing around them.
    for (const char *bad : {"mo", "Mo", "MON", "", "XX", " MO"})
        QCOMPARE(panel.GetWeekdayNameByCode(QString::fromLatin1(bad)), QString());
}

// The dates cover workday and weekend starts, the first, third and fifth weekday of a month, and
// its first and last day, each in both languages.
void TestRepeat::selectorLabels_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<bool>("th");
    for (const bool th : {false, true}) {
        const char *lang = th ? "th" : "en";
        QTest::addRow("%s Tuesday 15 June", lang) << QDate(2010, 6, 15) << th;
        QTest::addRow("%s Saturday 15 June", lang) << QDate(2013, 6, 15) << th;
        QTest::addRow("%s Sunday 31 January", lang) << QDate(2010, 1, 31) << th;
        QTest::addRow("%s Wednesday 1 December", lang) << QDate(2010, 12, 1) << th;
        QTest::addRow("%s Wednesday 29 December", lang) << QDate(2010, 12, 29) << th;
    }
}

// Builds the expected labels from the start date and compares the whole selector, including the
// number and order of its rows.
void TestRepeat::selectorLabels()
{
    QFETCH(QDate, start);
    QFETCH(bool, th);
    // Set before the form is created, so that labels filled in by its constructor are in the right
    // language too.
    Change::SetLanguage(th ? QStringLiteral("th") : QStringLiteral("en"));

    CCalendarUIDetailEdit form;
    form.SetRecordContent(recordStarting(start, QString()));

    const int w = start.dayOfWeek();
    // The first seven days give 1, the next seven give 2, and so on: the 15th gives 14 / 7 + 1 =
    // 3, the 31st gives 30 / 7 + 1 = 5.
    const int n = (start.day() - 1) / 7 + 1;
    const QString d = QString::number(start.day());
    const QString wd = CCalendarUIDetailEdit::GetWeekdayName(w);
    const QString month = CCalendarUIDetailEdit::GetMonthName(start.month());
    const QString ord = CCalendarUIDetailEdit::GetOrdinalName(n);
    // These names come from the code under test, so empty ones would make the expected labels
    // wrong in the same way as the shown ones.
    QVERIFY(!wd.isEmpty() && !month.isEmpty() && !ord.isEmpty());
    QStringList kindLabels;
    if (th) {
        // The Thai labels are put together differently from the view page descriptions: here the
        // word for day stands before the number, and the monthly weekday label is bracketed and
        // has an extra word before the ordinal.
        kindLabels << T("IDS_STR_EVERY_WEEK") + "(" + wd + ")" << T("IDS_STR_EVERY_TWO_WEEKS") + "(" + wd + ")"
                   << T("IDS_STR_EVERY_MONTH_WEEKDAY") + "(" + T("IDS_STR_EVERY") + ord + wd + T("IDS_STR_MONTH") + ")"
                   << T("IDS_STR_EVERY_MONTH_DAY") + "(" + T("IDS_STR_DAY") + d + ")"
                   << T("IDS_STR_EVERY_YEAR") + "(" + T("IDS_STR_DAY") + month + d + ")";
    } else {
        kindLabels << T("IDS_STR_EVERY_WEEK").arg(wd) << T("IDS_STR_EVERY_TWO_WEEKS").arg(wd)
                   << T("IDS_STR_EVERY_MONTH_WEEKDAY").arg(ord, wd) << T("IDS_STR_EVERY_MONTH_DAY").arg(d)
                   << T("IDS_STR_EVERY_YEAR").arg(month, d);
    }
    QStringList expected = {T("IDS_STR_ONCE"), T("IDS_STR_EVERYDAY")};
    // A workday start has two rows here, a weekend start has one. This is why the rows below move
    // up by one on a weekend.
    if (w <= 5)
        expected << T("IDS_STR_WORKDAY") << T("IDS_STR_EVERY_TWO_WEEKS_WORKDAY");
    else
        expected << T("IDS_STR_WEEKEND");
    expected << kindLabels;

    const QStringList shown = comboTexts(A::repeat(&form));
    QCOMPARE(shown, expected);
    // Two fixed rows, two or one for the day sets, and five for the remaining kinds: 9 or 8.
    QCOMPARE(shown.size(), w <= 5 ? 9 : 8);
    if (!th) {
        for (const QString &label : shown)
            QVERIFY2(!label.contains(QLatin1Char('%')), qPrintable(label));
    }
}

// A selectRow of -1 leaves the row that the stored rule led to. The saved column shows that the
// form writes the rule anew from the kind and the start date instead of keeping the stored text.
void TestRepeat::savedFromStartDate_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("selectRow");
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<QString>("saved");

    const QDate sat(2013, 6, 15);
    const QDate mon(2010, 6, 14);
    QTest::newRow("Saturday, row 2") << sat << QString() << 2 << 2 << "W1 SA SU #0";
    // On a weekend start row 3 holds kind 4, because the row for two-weekly workdays is missing;
    // rows 4 to 7 hold kinds 5 to 8.
    QTest::newRow("Saturday, row 3 is every week") << sat << QString() << 3 << 3 << "W1 SA #0";
    QTest::newRow("Saturday, row 4 is every two weeks") << sat << QString() << 4 << 4 << "W2 SA #0";
    QTest::newRow("Saturday, row 5") << sat << QString() << 5 << 5 << "MP1 3+ SA #0";
    QTest::newRow("Saturday, row 7 is yearly") << sat << QString() << 7 << 7 << "YM1 6+ 15 #0";
    QTest::newRow("Monday, row 3") << mon << QString() << 3 << 3 << "W2 MO TU WE TH FR #0";
    QTest::newRow("Monday, row 8 is yearly") << mon << QString() << 8 << 8 << "YM1 6+ 14 #0";
    // The stored Tuesday is not kept: the kind is weekly and the start is a Monday, so the rule is
    // saved for Monday.
    QTest::newRow("weekly Tuesday rule, Monday start") << mon << "W1 TU #0" << -1 << 4 << "W1 MO #0";
    // Workdays and weekend are the same kind, so a weekend rule on a Monday start turns into the
    // workday rule.
    QTest::newRow("weekend rule, Monday start") << mon << "W1 SA SU #0" << -1 << 2 << "W1 MO TU WE TH FR #0";
    // This kind normally has no row on a weekend start. It gets one when the stored rule needs it,
    // so the entry is saved with its rule unchanged.
    QTest::newRow("kind 3 rule, Saturday start") << sat << "W2 MO TU WE TH FR #0" << -1 << 3 << "W2 MO TU WE TH FR #0";
    QTest::newRow("monthly day rule of another day") << mon << "MD1 05 #0" << -1 << 7 << "MD1 14 #0";
    // A rule that cannot be read selects the first row, once, and the record is then saved without
    // a rule.
    QTest::newRow("unread rule stores nothing") << mon << "W1 MO TU #0" << -1 << 0 << QString();
}

void TestRepeat::savedFromStartDate()
{
    QFETCH(QDate, start);
    QFETCH(QString, stored);
    QFETCH(int, selectRow);
    QFETCH(int, shownRow);
    QFETCH(QString, saved);

    CCalendarUIDetailEdit form;
    form.SetRecordContent(recordStarting(start, stored));
    // Confirms that noon UTC is the same local date in the zone of this run; the rules below would
    // otherwise be built from another day.
    QCOMPARE(A::startDate(&form)->date(), start);
    if (selectRow >= 0)
        A::repeat(&form)->setCurrentIndex(selectRow);
    QCOMPARE(A::repeat(&form)->currentIndex(), shownRow);
    // The weekend rule selected row 2, but that row is labelled for workdays because the start is
    // a Monday.
    if (stored == QLatin1String("W1 SA SU #0"))
        QCOMPARE(A::repeat(&form)->itemText(2), T("IDS_STR_WORKDAY"));
    QCOMPARE(savedRule(form), saved);
}

// Moves the start date back and forth between workdays and weekend days. The selector changes its
// number of rows, and the selection must follow the kind and not the row number.
void TestRepeat::layoutSwitchKeepsKind()
{
    CCalendarUIDetailEdit form;
    QComboBox *combo = A::repeat(&form);
    form.SetRecordContent(recordStarting(QDate(2013, 6, 15), QStringLiteral("MP1 3+ SA #0")));
    // 15 June 2013 is a Saturday, so there are 8 rows, and the monthly weekday kind, 6, sits in
    // row 5.
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->currentIndex(), 5);

    // Saturday to Monday: row 3 comes back, the monthly row moves down with it.
    A::startDate(&form)->setDate(QDate(2013, 6, 17));
    QCOMPARE(combo->count(), 9);
    QCOMPARE(combo->currentIndex(), 6);
    QCOMPARE(combo->itemText(3), T("IDS_STR_EVERY_TWO_WEEKS_WORKDAY"));
    // The ordinal and the weekday are worked out again: the 17th is a Monday and 16 / 7 + 1 = 3.
    QCOMPARE(savedRule(form), QStringLiteral("MP1 3+ MO #0"));

    // And back to a weekend day.
    A::startDate(&form)->setDate(QDate(2013, 6, 23));
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->currentIndex(), 5);
    // The 23rd is a Sunday and 22 / 7 + 1 = 4, so the ordinal changes along with the weekday.
    QCOMPARE(savedRule(form), QStringLiteral("MP1 4+ SU #0"));

    // Row 3 selected when the start moves to a weekend: the kind stays, and
    // its row with it.
    A::startDate(&form)->setDate(QDate(2013, 6, 18));
    // The 18th is a Tuesday, so row 3 is the two-weekly workday kind, the one that the weekend
    // layout leaves out.
    combo->setCurrentIndex(3);
    A::startDate(&form)->setDate(QDate(2013, 6, 22));
    // Still 9 rows on a Saturday: dropping the selected row would silently change the repeat kind
    // of the entry.
    QCOMPARE(combo->count(), 9);
    QCOMPARE(combo->currentIndex(), 3);
    QCOMPARE(savedRule(form), QStringLiteral("W2 MO TU WE TH FR #0"));
    // Another kind chosen, the weekend layout drops the row at the next start.
    combo->setCurrentIndex(4);
    A::startDate(&form)->setDate(QDate(2013, 6, 23));
    QCOMPARE(combo->count(), 8);
    // Row 4 of the long layout was the weekly kind; with the extra row gone the same kind is row
    // 3, and its rule takes the Sunday of the new start.
    QCOMPARE(combo->currentIndex(), 3);
    QCOMPARE(savedRule(form), QStringLiteral("W1 SU #0"));
}

// Supplies main() with the application object that the form and the panel need as widgets.
QTEST_MAIN(TestRepeat)
#include "tst_repeat.moc"
