// Generated sample entries: deterministic per seed, and in the forms the page
// reads (date-time texts, all-day at local midnight, repeat rules, reminders,
// accounts of the phone's account text).
#include "SdkTestUtil.h"

#include <QRegularExpression>
#include <QtTest>

using namespace sdktest;

namespace {

// The quoted T and Z are matched as plain letters, so the parsed time counts as local at first.
// setTimeSpec() then relabels it as UTC without shifting the digits: 20100615T083000Z becomes
// 08:30 UTC. Text in another form gives an invalid time, which callers have to check.
QDateTime parseUtc(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, "yyyyMMdd'T'HHmmss'Z'");
    t.setTimeSpec(Qt::UTC);
    return t;
}

// One line per type 0 record, id first, over the fields the profile lists. The map sorts by id, so
// two dumps can be compared line by line, and a difference in ids shows up as well as one in
// content.
QStringList dump()
{
    QStringList lines;
    const QMap<int, Entry> all = readAll(profileNames());
    for (auto it = all.begin(); it != all.end(); ++it)
        lines << QString::number(it.key()) + ": " + describe(it.value());
    return lines;
}

} // namespace

// Samples are generated into an empty phone and read back through the SDK, as a client would see
// them. One test compares whole dumps between seeds, one checks the form and the mix of a large
// sample, and one changes the phone's account text first. Seeding adds to what is stored, so a
// comparison needs a fresh SimPhone_Open() in between.
class TestSdkSeed : public QObject
{
    Q_OBJECT

private slots:
    void init() { QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK); }
    void cleanup()
    {
        // Checked before closing, since closing resets the count.
        QCOMPARE(SimPhone_OpenHandles(), 0);
        SimPhone_Close();
    }

    void sameSeedSameEntries()
    {
        QCOMPARE(SimPhone_SeedSample(300, 42), KOVA_OK);
        const QStringList first = dump();
        QCOMPARE(first.size(), 300);
        // Ids start at 1 in a new store.
        QVERIFY(first[0].startsWith("1: "));
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        QCOMPARE(SimPhone_SeedSample(300, 42), KOVA_OK);
        QCOMPARE(dump(), first);
        QCOMPARE(SimPhone_Open(":memory:"), KOVA_OK);
        QCOMPARE(SimPhone_SeedSample(300, 43), KOVA_OK);
        QVERIFY(dump() != first);
        // Zero entries are a valid request that adds nothing and a negative number is refused, so
        // the 300 of seed 43 remain.
        QCOMPARE(SimPhone_SeedSample(0, 1), KOVA_OK);
        QVERIFY(SimPhone_SeedSample(-1, 1) != KOVA_OK);
        QCOMPARE(SimPhone_RecordCount(), 300);
    }

    void entriesAreInThePageForms()
    {
        // Large enough for the shares checked at the end and for each kind of repeat rule to turn
        // up.
        const int n = 3000;
        QCOMPARE(SimPhone_SeedSample(n, 7), KOVA_OK);
        QCOMPARE(SimPhone_RecordCount(), n);
        int capacity = 0, second = 0;
        QCOMPARE(KOVA_CalSrv_GetCapacity(0, &capacity, &second), KOVA_OK);
        // A newly opened phone holds 2000 records, so seeding 3000 has to raise the capacity.
        QVERIFY(capacity > n); // room for new entries

        const QRegularExpression stamp("^\\d{8}T\\d{6}Z$");
        // The rule forms the page writes (and the reversed working-day list it reads).
        const QRegularExpression rule("^(D1 #0|W[12] MO TU WE TH FR #0|W2 FR TH WE TU MO #0|W1 SA SU #0|"
                                      "W[12] (MO|TU|WE|TH|FR|SA|SU) #0|MP1 [1-5]\\+ (MO|TU|WE|TH|FR|SA|SU) #0|"
                                      "MD1 ([1-9]|[12]\\d|3[01]) #0|YM1 ([1-9]|1[0-2])\\+ ([1-9]|[12]\\d|3[01]) #0)$");
        // The semicolon belongs to the second name; it does not separate two accounts.
        const QStringList accounts{"Phone", "user@example.com;Exchange", "Work"};
        const QRegularExpression cjk("[\\x{4E00}-\\x{9FFF}]");
        int allDay = 0, repeating = 0, withAlarms = 0, maxAlarms = 0, cjkTitles = 0, pending = 0, done = 0;
        QSet<QString> ruleHeads;
        // Taken once, so that all entries are sorted into done and pending against the same
        // moment.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QMap<int, Entry> all = readAll(profileNames());
        QCOMPARE(all.size(), n);
        for (const Entry &e : all) {
            const QStringList title = valuesOf(e, "title");
            QCOMPARE(title.size(), 1);
            QVERIFY(!title[0].isEmpty());
            cjkTitles += title[0].contains(cjk);
            // A missing field gives an empty string here, which then fails the pattern check.
            const QString start = valuesOf(e, "starttime").value(0);
            const QString end = valuesOf(e, "endtime").value(0);
            QVERIFY2(stamp.match(start).hasMatch() && stamp.match(end).hasMatch(), qPrintable(start + " " + end));
            // Times are whole minutes.
            QVERIFY(start.endsWith("00Z") && end.endsWith("00Z"));
            const QDateTime s = parseUtc(start), t = parseUtc(end);
            QVERIFY(s.isValid() && t.isValid() && s < t);
            QVERIFY(s.date().year() >= 2014 && s.date().year() <= 2035);
            (t < now ? done : pending)++;
            const QString flag = valuesOf(e, "allday").value(0);
            QVERIFY(flag == "0" || flag == "1");
            if (flag == "1") {
                ++allDay;
                // Local midnight, stored in UTC; the end is the midnight after the last day.
                QCOMPARE(s.toLocalTime().time(), QTime(0, 0));
                QCOMPARE(t.toLocalTime().time(), QTime(0, 0));
            }
            const QStringList repeat = valuesOf(e, "repeat");
            if (!repeat.isEmpty()) {
                ++repeating;
                QVERIFY2(rule.match(repeat[0]).hasMatch(), qPrintable(repeat[0]));
                // Keeps the part before the first space: "MP1 3+ TU #0" gives "MP1".
                ruleHeads << repeat[0].section(' ', 0, 0);
            }
            const QStringList alarms = valuesOf(e, "alarm");
            if (!alarms.isEmpty()) {
                ++withAlarms;
                maxAlarms = qMax(maxAlarms, int(alarms.size()));
                for (const QString &a : alarms) {
                    QVERIFY(stamp.match(a).hasMatch());
                    // A reminder exactly at the start is allowed.
                    QVERIFY(parseUtc(a) <= s); // a reminder never comes after the start
                }
            }
            QVERIFY(accounts.contains(valuesOf(e, "x_account").value(0)));
        }
        // A realistic mix.
        QVERIFY(allDay > n / 20 && allDay < n / 4);
        // For 3000 entries this means between 600 and 1500 repeating ones.
        QVERIFY(repeating > n / 5 && repeating < n / 2);
        QCOMPARE(ruleHeads, QSet<QString>({"D1", "W1", "W2", "MP1", "MD1", "YM1"}));
        QVERIFY(withAlarms > n / 2);
        QCOMPARE(maxAlarms, 3);
        QVERIFY(cjkTitles > 0 && cjkTitles < n / 2);
        // These two depend on the current date as well as on the seed.
        QVERIFY(pending > 0 && done > 0);
    }

    void accountsFollowTheAccountText()
    {
        // A line break ends an account name. The blank line names no account, and the last piece
        // has no line break, so it is not one either.
        SimPhone_SetAccounts(u"Home\r\n\r\nOffice\r\nnot listed, no line break");
        QCOMPARE(SimPhone_SeedSample(200, 1), KOVA_OK);
        QSet<QString> used;
        for (const Entry &e : readAll({"x_account"}))
            used << valuesOf(e, "x_account").value(0);
        QCOMPARE(used, QSet<QString>({"Home", "Office"}));
        // Leaves the three names that entriesAreInThePageForms() expects in place of Home and
        // Office. A failed check above returns before this line.
        SimPhone_SetAccounts(u"Phone\r\nuser@example.com;Exchange\r\nWork\r\n\x18"
                             u"sync=2;anchor=7f3a");
    }
};

QTEST_GUILESS_MAIN(TestSdkSeed)
#include "tst_sdk_seed.moc"
