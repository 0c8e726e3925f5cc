/*
 * Tests the three CommonUtils readers of the 16-character UTC text yyyyMMddTHHmmssZ: one gives the
 * date, one the time and one a local display text. Each reader must judge the whole text, so all
 * three accept or refuse it together. Tables of valid and malformed texts check exact results and,
 * on refusal, that the outputs are left alone. A seeded random run then looks for accepted texts
 * that don't print back unchanged.
 */
#include "CommonUtils.h"

#include <QRandomGenerator>
#include <QtTest>

class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
    void malformed_data();
    void malformed();
    void randomTextsRoundTrip();
};

void TestDateText::valid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::newRow("ordinary") << "20100615T083000Z" << QDate(2010, 6, 15) << QTime(8, 30, 0);
    QTest::newRow("seconds kept") << "20100615T083059Z" << QDate(2010, 6, 15) << QTime(8, 30, 59);
    QTest::newRow("midnight") << "20110101T000000Z" << QDate(2011, 1, 1) << QTime(0, 0, 0);
    QTest::newRow("last second of a year") << "20101231T235959Z" << QDate(2010, 12, 31) << QTime(23, 59, 59);
    QTest::newRow("leap day") << "20120229T120000Z" << QDate(2012, 2, 29) << QTime(12, 0, 0);
    QTest::newRow("leap day of 2000") << "20000229T160000Z" << QDate(2000, 2, 29) << QTime(16, 0, 0);
    // From UTC+4 eastwards this moment falls on 16 June local time, while the date reader must
    // still give the UTC day, the 15th.
    QTest::newRow("crosses the local day east") << "20100615T200000Z" << QDate(2010, 6, 15) << QTime(20, 0, 0);
    // This row and the next stay a little inside years 1 and 9999, so the conversion to local time
    // can't leave the four-digit years.
    QTest::newRow("first year") << "00010102T000000Z" << QDate(1, 1, 2) << QTime(0, 0, 0);
    QTest::newRow("last year") << "99991230T120000Z" << QDate(9999, 12, 30) << QTime(12, 0, 0);
}

void TestDateText::valid()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);

    QDate gotDate;
    QTime gotTime;
    QVERIFY(CommonUtils::GetDateFromString(text, gotDate));
    QVERIFY(CommonUtils::GetTimeFromString(text, gotTime));
    QCOMPARE(gotDate, date);
    QCOMPARE(gotTime, time);

    // Display text: that UTC moment in local time, to the minute.
    const QDateTime utc(date, time, Qt::UTC);
    const QString shown = CommonUtils::GetDateTimeStringFromString(text);
    QCOMPARE(shown, utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // yyyy-MM-dd takes ten characters, so the blank stands at index 10.
    QCOMPARE(shown.indexOf(QLatin1Char(' ')), 10); // the date part comes before the first blank
    if (date.year() < 1970 || date.year() > 2037)
        return; // zones kept local mean time there, with offsets of odd seconds
    // Read back as local time it is the same moment, seconds dropped.
    const QDateTime back = QDateTime::fromString(shown, QStringLiteral("yyyy-MM-dd hh:mm"));
    QVERIFY(back.isValid());
    // The expected time is built without seconds, as the display text has none: 08:30:59 comes
    // back as 08:30:00.
    QCOMPARE(back.toUTC(), QDateTime(date, QTime(time.hour(), time.minute()), Qt::UTC));
}

void TestDateText::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("too short") << "2010";
    QTest::newRow("no Z") << "20100615T083000";
    QTest::newRow("one more") << "20100615T083000ZZ";
    // This has 16 characters, so a length check alone would let it pass; the blank shifts every
    // later character by one place.
    QTest::newRow("leading blank") << " 20100615T083000";
    QTest::newRow("blank for T") << "20100615 083000Z";
    QTest::newRow("no T") << "201006150830000Z";
    QTest::newRow("X for Z") << "20100615T083000X";
    QTest::newRow("lower case") << "20100615t083000z";
    QTest::newRow("letter in year") << "2O100615T083000Z";
    QTest::newRow("letter in day") << "2010061xT083000Z";
    QTest::newRow("letter in seconds") << "20100615T0830a0Z";
    // QString::toInt would read "+6" as 6, so the digits have to be checked one by one.
    QTest::newRow("sign in month") << "2010+615T083000Z";
    QTest::newRow("minus year") << "-0100615T083000Z";
    // QChar::isDigit is true for these digits and for the full-width one below. Only ASCII 0 to 9
    // may be accepted.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0662\u0660\u0661\u0660") + "0615T083000Z";
    QTest::newRow("full-width digit") << QStringLiteral("2010061\uff15T083000Z");
    QTest::newRow("year zero") << "00000101T000000Z";
    QTest::newRow("month zero") << "20100015T083000Z";
    QTest::newRow("month 13") << "20101315T083000Z";
    QTest::newRow("day zero") << "20100600T083000Z";
    QTest::newRow("31 June") << "20100631T083000Z";
    QTest::newRow("29 February 2010") << "20100229T083000Z";
    // 1900 is divisible by 100 but not by 400, so it has no leap day, unlike 2000 in the valid
    // table.
    QTest::newRow("29 February 1900") << "19000229T083000Z";
    QTest::newRow("hour 24") << "20100615T240000Z";
    QTest::newRow("minute 60") << "20100615T086000Z";
    QTest::newRow("leap second") << "20101231T235960Z";
    QTest::newRow("all nines") << "99999999T999999Z";
    // The explicit length keeps fromUtf16 from ending the text at the NUL.
    QTest::newRow("nul inside") << QString::fromUtf16(u"20100615T08\u000000Z", 16);
    // The pair fills the two places of the seconds, so the text has 16 code units with T and Z
    // where they belong.
    QTest::newRow("surrogate pair") << QStringLiteral("20100615T0830\U0001F600Z").left(16);
}

void TestDateText::malformed()
{
    QFETCH(QString, text);
    // Values that no row contains, so any write to an output on failure shows up below.
    const QDate sentinelDate(1999, 9, 9);
    const QTime sentinelTime(9, 9, 9);
    QDate date = sentinelDate;
    QTime time = sentinelTime;
    // A fault in one half must fail both readers: "31 June" has a good time and "hour 24" a good
    // date, yet neither may be delivered.
    QVERIFY(!CommonUtils::GetDateFromString(text, date));
    QVERIFY(!CommonUtils::GetTimeFromString(text, time));
    QCOMPARE(date, sentinelDate);
    QCOMPARE(time, sentinelTime);
    QVERIFY(CommonUtils::GetDateTimeStringFromString(text).isEmpty());

    QDate nullDate; // what callers start from
    QVERIFY(!CommonUtils::GetDateFromString(text, nullDate));
    QVERIFY(nullDate.isNull());
}

// Texts of the right shape with random characters: whatever is accepted must
// print back to exactly the same text, and all three readers agree.
void TestDateText::randomTextsRoundTrip()
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator rng(20100615);
    // 40 of the 46 characters are digits, and the rest are letters, signs and a blank that may
    // look right in the wrong place.
    const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789TZ x-+");
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text(16, QLatin1Char('0'));
        for (int c = 0; c < 16; ++c)
            text[c] = alphabet.at(rng.bounded(alphabet.size()));
        // Odd rounds get T and Z in place and small leading digits for month, day and hour. Even
        // rounds stay fully random and are nearly all refused.
        if (i % 2) { // keep many in the right frame so that numbers get tested
            text[8] = QLatin1Char('T');
            text[15] = QLatin1Char('Z');
            text[4] = QLatin1Char('0' + rng.bounded(2));
            text[6] = QLatin1Char('0' + rng.bounded(3));
            text[9] = QLatin1Char('0' + rng.bounded(3));
        }
        QDate date;
        QTime time;
        const bool okDate = CommonUtils::GetDateFromString(text, date);
        const bool okTime = CommonUtils::GetTimeFromString(text, time);
        const QString shown = CommonUtils::GetDateTimeStringFromString(text);
        QCOMPARE(okTime, okDate);
        QCOMPARE(!shown.isEmpty(), okDate);
        if (okDate) {
            ++accepted;
            // Formatting the parsed values again exposes silent corrections: if 31 June were taken
            // as 1 July, the text would come back as 0701 instead of 0631.
            QCOMPARE(QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")), text);
        }
    }
    // Without this the loop would also pass if every text were refused.
    QVERIFY(accepted > 100); // the frame above really produced readable texts
}

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
