// The phone's date-time texts of moments, and the local dates of the file
// readers and writers, equal to Qt's across a year and at each of its zone
// transitions, also outside the range read directly.

#include "CalendarICalTime.h"
#include "CalendarLocalDates.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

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
};

QTEST_GUILESS_MAIN(TestIcalLocalDates)
#include "tst_ical_localdates.moc"
