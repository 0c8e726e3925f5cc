// The phone's date-time texts of moments, and the local dates of the file
// readers and writers, equal to Qt's across a year and at each of its zone
// transitions, also outside the range read directly.

#include "CalendarICalTime.h"
#include "CalendarLocalDates.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <ctime>

class TestIcalLocalDates : public QObject
{
    Q_OBJECT

private slots:
    void phoneText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << qint64(0) << QStringLiteral("19700101T000000Z");
        QTest::newRow("a second before") << qint64(-1) << QStringLiteral("19691231T235959Z");
        QTest::newRow("summer") << qint64(1749976205) << QStringLiteral("20250615T083005Z");
        QTest::newRow("year 1") << qint64(-62135596800) << QStringLiteral("00010101T000000Z");
        QTest::newRow("last of 9999") << qint64(253402300799) << QStringLiteral("99991231T235959Z");
        // Five-digit years keep the phone's width: their last four digits.
        QTest::newRow("year 10000") << qint64(253402300800) << QStringLiteral("00000101T000000Z");
        QTest::newRow("before year 1") << qint64(-62135596801) << QStringLiteral("-0011231T235959Z");
    }

    void phoneText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(CalendarICalTime::PhoneText(seconds), text);
    }

    void sameAsQt_data()
    {
        QTest::addColumn<int>("year");
        for (const int year : {1901, 1903, 1946, 1969, 1970, 1996, 2011, 2025, 2037, 2038, 2100, 2999, 3001})
            QTest::newRow(qPrintable(QString::number(year))) << year;
    }

    void sameAsQt()
    {
        QFETCH(int, year);
        const CCalendarLocalDates dates;
        const qint64 first = QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - 86400;
        const qint64 last = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() + 86400;
        QList<qint64> moments;
        for (qint64 s = first; s <= last; s += 7 * 3600 + 13)
            moments << s;
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (const QTimeZone::OffsetData &t :
             zone.transitions(QDateTime::fromSecsSinceEpoch(first, Qt::UTC), QDateTime::fromSecsSinceEpoch(last, Qt::UTC))) {
            const qint64 at = t.atUtc.toSecsSinceEpoch();
            moments << at - 1 << at << at + 1;
        }
        for (const qint64 s : std::as_const(moments))
            QCOMPARE(dates.date(s), CalendarICalTime::LocalDate(s));
    }

    // Wall-clock times to moments: through the year, and at each change of
    // the zone's offset the skipped and doubled times and those beside them.
    void momentSameAsQt_data() { sameAsQt_data(); }

    void momentSameAsQt()
    {
        QFETCH(int, year);
        const CCalendarLocalDates dates;
        QList<QDateTime> walls;
        const QDateTime first(QDate(year, 1, 1).addDays(-1), QTime(0, 0), Qt::UTC);
        const QDateTime last(QDate(year + 1, 1, 1).addDays(1), QTime(0, 0), Qt::UTC);
        for (QDateTime w = first; w <= last; w = w.addSecs(7 * 3600 + 13 * 60 + 17))
            walls << w;
        for (QDate d = first.date(); d <= last.date(); d = d.addDays(11))
            walls << QDateTime(d, QTime(0, 0), Qt::UTC);
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (const QTimeZone::OffsetData &t : zone.transitions(first, last)) {
            // The wall-clock times around the change, as read before and after it.
            const qint64 at = t.atUtc.toSecsSinceEpoch();
            for (const int offset : {t.offsetFromUtc, zone.offsetFromUtc(t.atUtc.addSecs(-1))})
                for (const int step : {-3601, -1800, -1, 0, 1, 1800, 3599, 3600})
                    walls << QDateTime::fromSecsSinceEpoch(at + offset + step, Qt::UTC);
        }
        for (const QDateTime &w : std::as_const(walls)) {
            const QDate d = w.date();
            const QTime t = w.time();
            QCOMPARE(dates.moment(d, t.hour(), t.minute(), t.second()),
                     CalendarICalTime::LocalMoment(d, t.hour(), t.minute(), t.second()));
            if (t == QTime(0, 0))
                QCOMPARE(dates.midnight(d), CalendarICalTime::LocalMidnight(d));
        }
    }

    // A zone whose daylight time lasts one day: the same offset a day before
    // and a day after a time inside it.
    void momentInAOneDaySummer()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "XST3XDT,J100/0,J101/0");
        tzset();
        const CCalendarLocalDates dates;
        QList<qint64> got, expected;
        for (QDateTime w(QDate(2025, 4, 8), QTime(0, 0), Qt::UTC); w.date() < QDate(2025, 4, 13); w = w.addSecs(1800)) {
            got << dates.moment(w.date(), w.time().hour(), w.time().minute(), 0);
            expected << CalendarICalTime::LocalMoment(w.date(), w.time().hour(), w.time().minute(), 0);
        }
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestIcalLocalDates)
#include "tst_ical_localdates.moc"
