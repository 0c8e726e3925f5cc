// Date-time texts of the stored form "yyyyMMddThhmmssZ" (UTC): the host
// library's readers and display text, and the edit form's readers, local-time
// conversion and writer. Checked against an independent reading of the form.

#include "FuzzSupport.h"

#include "CalendarUIDetailEdit.h"
#include "CommonUtils.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

using FuzzSupport::show;

// The stored form read by a pattern: exactly 16 characters, ASCII digits
// around 'T' at 8 and 'Z' at 15, a date and a time that exist.
bool readIndependently(const QString &text, QDate &date, QTime &time)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{4})([0-9]{2})([0-9]{2})T([0-9]{2})([0-9]{2})([0-9]{2})Z")));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return date.isValid() && time.isValid();
}

QString storedForm(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'"));
}

void checkHostReaders(const QString &text)
{
    QDate expectedDate;
    QTime expectedTime;
    const bool readable = readIndependently(text, expectedDate, expectedTime);

    const QDate untouchedDate(1999, 9, 9);
    const QTime untouchedTime(9, 9, 9);
    QDate date = untouchedDate;
    QTime time = untouchedTime;
    const bool dateRead = CommonUtils::GetDateFromString(text, date);
    const bool timeRead = CommonUtils::GetTimeFromString(text, time);
    FUZZ_CHECK(dateRead == readable, "GetDateFromString(%s) = %d", show(text).constData(), dateRead);
    FUZZ_CHECK(timeRead == readable, "GetTimeFromString(%s) = %d", show(text).constData(), timeRead);

    const QString display = CommonUtils::GetDateTimeStringFromString(text);
    if (!readable) {
        FUZZ_CHECK(date == untouchedDate && time == untouchedTime, "out-parameters changed for %s",
                   show(text).constData());
        FUZZ_CHECK(display.isEmpty(), "display text %s for unreadable %s", show(display).constData(),
                   show(text).constData());
        return;
    }
    FUZZ_CHECK(date == expectedDate && time == expectedTime, "%s read as %s %s", show(text).constData(),
               qPrintable(date.toString(Qt::ISODate)), qPrintable(time.toString(Qt::ISODate)));
    FUZZ_CHECK(storedForm(date, time) == text, "%s does not come back", show(text).constData());

    // Display: local time, "yyyy-MM-dd hh:mm"; the date part before the first blank.
    const QDateTime local = QDateTime(expectedDate, expectedTime, Qt::UTC).toLocalTime();
    if (local.date().year() >= 1 && local.date().year() <= 9999) {
        const QString wanted = local.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        FUZZ_CHECK(display == wanted, "display of %s is %s, not %s", show(text).constData(), show(display).constData(),
                   show(wanted).constData());
    } else {
        FUZZ_CHECK(!display.isEmpty() && display.indexOf(QLatin1Char(' ')) > 0, "display of %s is %s",
                   show(text).constData(), show(display).constData());
    }
}

void checkEditFormReaders(const QString &text)
{
    // Any text: no crash, and a date that is valid or invalid, nothing else to ask.
    QDate date;
    QTime time(7, 7);
    CCalendarUIDetailEdit::GetDateFromText(text, date);
    CCalendarUIDetailEdit::GetTimeFromText(text, time);
    FUZZ_CHECK(!time.isValid() || time.second() == 0, "stored seconds kept from %s", show(text).constData());

    QDate expectedDate;
    QTime expectedTime;
    if (!readIndependently(text, expectedDate, expectedTime))
        return;
    const QTime minute(expectedTime.hour(), expectedTime.minute());
    FUZZ_CHECK(date == expectedDate, "edit form read the date of %s as %s", show(text).constData(),
               qPrintable(date.toString(Qt::ISODate)));
    FUZZ_CHECK(time == minute, "edit form read the time of %s as %s", show(text).constData(),
               qPrintable(time.toString(Qt::ISODate)));

    // Shown in local time, written back: the same moment with seconds 00,
    // wherever Qt itself can take the local moment back to the same UTC one
    // (not in the repeated hour of a DST change) and the year keeps four digits.
    QDate shownDate = date;
    QTime shownTime = time;
    CCalendarUIDetailEdit::UtcToLocal(shownDate, shownTime);
    const QDateTime localMoment = QDateTime(expectedDate, minute, Qt::UTC).toLocalTime();
    FUZZ_CHECK(shownDate == localMoment.date() && shownTime == localMoment.time(), "%s shown as %s %s",
               show(text).constData(), qPrintable(shownDate.toString(Qt::ISODate)),
               qPrintable(shownTime.toString(Qt::ISODate)));
    const QDateTime back = QDateTime(localMoment.date(), localMoment.time(), Qt::LocalTime).toUTC();
    if (back != QDateTime(expectedDate, minute, Qt::UTC) || back.date().year() < 1 || back.date().year() > 9999)
        return;
    QDate writtenDate = shownDate;
    QTime writtenTime = shownTime;
    CCalendarUIDetailEdit::LocalToUtc(writtenDate, writtenTime);
    const QString written = CCalendarUIDetailEdit::GetDateTimeText(writtenDate, writtenTime);
    QString wanted = text;
    wanted.replace(13, 2, QStringLiteral("00"));
    FUZZ_CHECK(written == wanted, "%s written back as %s", show(text).constData(), show(written).constData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::Reader in(data, size);
    FuzzSupport::setZone(FuzzSupport::zoneOf(in.byte()));
    const QString text = in.rest();
    checkHostReaders(text);
    checkEditFormReaders(text);
    return 0;
}
