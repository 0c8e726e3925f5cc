/*
 * Turns calendar records into vCalendar 1.0 text. The caller puts header() first, then one
 * appendRecord() per entry, then footer(); the class keeps no state, so that order is the caller's
 * duty. appendRecord() builds one VEVENT: dates and numbers are appended directly, while free text
 * goes through AppendText(), which picks between a plain line and quoted-printable.
 */
#include "CalendarVcsWriter.h"

#include "CalendarICalExporter.h"
#include "CalendarICalNames.h"
#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"

using namespace CalendarRecordFields;

namespace {

constexpr int kLineOctets = 76;

bool isPlain(const QByteArray &utf8)
{
    // Plain values are not folded, so their length is capped: "DESCRIPTION:" takes 12 octets and
    // 60 more make 72, still within the line limit. Empty text counts as plain.
    if (utf8.size() > 60)
        return false;
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // vcc splits plain values at ';' and drops the blank after it.
        if (u < 0x20 || u > 0x7e || u == '=' || u == ';' || u == '\\')
            return false;
    }
    return !utf8.endsWith(' ');
}

// Has no zone suffix, so the day stays the same wherever it is read: 5 March 2024 gives
// 20240305T000000.
QByteArray floating(const QDate &date)
{
    return QByteArray::number(date.year()).rightJustified(4, '0') + QByteArray::number(date.month()).rightJustified(2, '0') +
           QByteArray::number(date.day()).rightJustified(2, '0') + "T000000";
}

} // namespace

QByteArray CCalendarVcsWriter::header() const
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:1.0\r\nPRODID:") + CCalendarICalExporter::ProductId() + "\r\n";
}

QByteArray CCalendarVcsWriter::footer() const
{
    return QByteArrayLiteral("END:VCALENDAR\r\n");
}

void CCalendarVcsWriter::AppendText(QByteArray &out, const char *name, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (isPlain(utf8)) {
        out.append(name).append(':').append(utf8).append("\r\n");
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    QByteArray line = QByteArray(name) + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    // Works on UTF-8 octets, not characters: "é" becomes =C3=A9. Blanks and line breaks are
    // escaped too, so none can end a line early.
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        char piece[4] = {0, 0, 0, 0};
        if (u >= 0x21 && u <= 0x7e && u != '=' && u != ';' && u != '\\') {
            piece[0] = c;
        } else {
            piece[0] = '=';
            piece[1] = hex[u >> 4];
            piece[2] = hex[u & 15];
        }
        // An escape is added whole or moved to the next line. "SUMMARY" with its parameters takes
        // 48 octets, leaving room for nine escapes up to 75; the tenth forces a break, whose "="
        // is octet 76.
        const int length = piece[1] ? 3 : 1;
        // A soft break ("=" at the end of a line) before the line grows too long.
        if (line.size() + length > kLineOctets - 1) {
            out.append(line).append("=\r\n");
            line.clear();
        }
        line.append(piece, length);
    }
    out.append(line).append("\r\n");
}

bool CCalendarVcsWriter::appendRecord(const CalendarRecord &record, QByteArray &out) const
{
    // The start is parsed before anything is appended, so a refusal leaves the buffer untouched.
    qint64 start = 0;
    const QString startText = Value(record, CalendarFieldName::StartTime);
    if (!CalendarICalTime::ParsePhoneText(startText, start))
        return false;
    qint64 end = 0;
    const QString endText = Value(record, CalendarFieldName::EndTime);
    const bool hasEnd = CalendarICalTime::ParsePhoneText(endText, end);
    const bool allDay = Value(record, CalendarFieldName::AllDay) == QLatin1String("1");

    out.append("BEGIN:VEVENT\r\n");
    out.append("UID:").append(QStringLiteral("%1-%2@calendar-host").arg(record.iid).arg(startText).toUtf8()).append("\r\n");
    AppendText(out, "SUMMARY", Value(record, CalendarFieldName::Title));
    // The names cross here: the record's title became SUMMARY above, and its summary becomes
    // DESCRIPTION.
    const QString summary = Value(record, CalendarFieldName::Summary);
    if (!summary.isEmpty())
        AppendText(out, "DESCRIPTION", summary);
    const QString location = Value(record, CalendarFieldName::Location);
    if (!location.isEmpty())
        AppendText(out, "LOCATION", location);
    if (allDay) {
        // vCalendar 1.0 has no dates without a time: local midnights, flagged.
        const QDate first = CalendarICalTime::LocalDate(start);
        out.append("DTSTART:").append(floating(first)).append("\r\n");
        if (hasEnd) {
            // An end on the start day or before it moves to the next midnight, so the entry covers
            // at least one day: 5 March to 5 March ends on 6 March.
            const QDate after = CalendarICalTime::LocalDate(end);
            out.append("DTEND:").append(floating(after > first ? after : first.addDays(1))).append("\r\n");
        }
        out.append(CalendarICalNames::AllDay).append(":1\r\n");
    } else {
        out.append("DTSTART:").append(CalendarICalTime::PhoneText(start).toLatin1()).append("\r\n");
        // An end before the start is raised to the start, giving an entry of no length.
        if (hasEnd)
            out.append("DTEND:").append(CalendarICalTime::PhoneText(end < start ? start : end).toLatin1()).append("\r\n");
    }
    const QString rule = Value(record, CalendarFieldName::Repeat);
    if (!rule.isEmpty())
        AppendText(out, "RRULE", rule);
    // Each readable alarm gets its own AALARM with snooze time, repeat count and sound left empty;
    // unreadable ones are skipped.
    for (const QString &value : Values(record, CalendarFieldName::Alarm)) {
        qint64 moment = 0;
        if (CalendarICalTime::ParsePhoneText(value, moment))
            out.append("AALARM:").append(CalendarICalTime::PhoneText(moment).toLatin1()).append(";;;\r\n");
    }
    const QString account = Value(record, CalendarFieldName::Account);
    if (!account.isEmpty()) {
        AppendText(out, CalendarICalNames::Account, account);
        AppendText(out, "CATEGORIES", account);
    }
    // toInt() yields 0 on failure, which is within the range, so without the flag a missing
    // priority would be written as PRIORITY:0.
    bool numeric = false;
    const int priority = Value(record, CalendarFieldName::Priority).toInt(&numeric);
    if (numeric && priority >= 0 && priority <= 9)
        out.append("PRIORITY:").append(QByteArray::number(priority)).append("\r\n");
    out.append("END:VEVENT\r\n");
    return true;
}
