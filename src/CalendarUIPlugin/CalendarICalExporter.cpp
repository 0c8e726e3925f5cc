#include "CalendarICalExporter.h"

#include "CalendarICalNames.h"
#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"
#include "CalendarRuleMapping.h"

#include <cstdlib>

using namespace CalendarRecordFields;

namespace {

void addText(icalcomponent *event, icalproperty *(*make)(const char *), const QString &text)
{
    if (text.isEmpty())
        return;
    QString flat = text;
    // A bare CR has no escape in iCalendar; the phone's CR LF becomes a line break.
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    icalcomponent_add_property(event, make(flat.toUtf8().constData()));
}

void addX(icalcomponent *event, const char *name, const QString &value)
{
    icalproperty *p = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(event, p);
}

// One value of a multi-valued text property: its commas and semicolons escaped.
QByteArray listValue(const QString &text)
{
    QString v = text;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char(','), QLatin1String("\\,"))
        .replace(QLatin1Char(';'), QLatin1String("\\;"));
    v.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    v.remove(QLatin1Char('\r'));
    return v.toUtf8();
}

} // namespace

CCalendarICalExporter::CCalendarICalExporter(qint64 stampSeconds) : m_stamp(CalendarICalTime::UtcTime(stampSeconds))
{
}

const char *CCalendarICalExporter::ProductId()
{
    return "-//Kova//Calendar Page 1.0//EN";
}

QByteArray CCalendarICalExporter::header() const
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:") + ProductId() +
           "\r\nCALSCALE:GREGORIAN\r\n";
}

QByteArray CCalendarICalExporter::footer() const
{
    return QByteArrayLiteral("END:VCALENDAR\r\n");
}

icalcomponent *CCalendarICalExporter::buildEvent(const CalendarRecord &record) const
{
    qint64 start = 0;
    const QString startText = Value(record, CalendarFieldName::StartTime);
    if (!CalendarICalTime::ParsePhoneText(startText, start))
        return nullptr;
    qint64 end = 0;
    const QString endText = Value(record, CalendarFieldName::EndTime);
    const bool hasEnd = CalendarICalTime::ParsePhoneText(endText, end);
    const bool allDay = Value(record, CalendarFieldName::AllDay) == QLatin1String("1");

    icalcomponent *event = icalcomponent_new_vevent();
    icalcomponent_add_property(
        event, icalproperty_new_uid(QStringLiteral("%1-%2@calendar-host").arg(record.iid).arg(startText).toUtf8()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(m_stamp));
    if (allDay) {
        const QDate first = CalendarICalTime::LocalDate(start);
        icalcomponent_add_property(event, icalproperty_new_dtstart(CalendarICalTime::DateValue(first)));
        // The phone's end is the midnight after the last day: DTEND's exclusive date.
        if (hasEnd) {
            const QDate after = CalendarICalTime::LocalDate(end);
            icalcomponent_add_property(
                event, icalproperty_new_dtend(CalendarICalTime::DateValue(after > first ? after : first.addDays(1))));
        }
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(CalendarICalTime::UtcTime(start)));
        if (hasEnd)
            icalcomponent_add_property(event,
                                       icalproperty_new_dtend(CalendarICalTime::UtcTime(end < start ? start : end)));
    }

    const QString title = Value(record, CalendarFieldName::Title);
    const QString summary = Value(record, CalendarFieldName::Summary);
    const QString location = Value(record, CalendarFieldName::Location);
    addText(event, icalproperty_new_summary, title);
    addText(event, icalproperty_new_description, summary);
    addText(event, icalproperty_new_location, location);
    if (title.contains(QLatin1Char('\r')) || summary.contains(QLatin1Char('\r')) ||
        location.contains(QLatin1Char('\r')))
        addX(event, CalendarICalNames::LineBreak, QStringLiteral("CRLF"));

    const QString rule = Value(record, CalendarFieldName::Repeat);
    auto known = m_rules.constFind(rule);
    if (!rule.isEmpty() && known == m_rules.constEnd()) {
        icalrecurrencetype recurrence;
        const bool mapped = CalendarRuleMapping::ToRecurrence(rule, recurrence);
        known = m_rules.insert(rule, {mapped, recurrence});
    }
    if (!rule.isEmpty() && known->first) {
        icalcomponent_add_property(event, icalproperty_new_rrule(known->second));
        addX(event, CalendarICalNames::Repeat, rule);
    }

    const QString account = Value(record, CalendarFieldName::Account);
    if (!account.isEmpty()) {
        addX(event, CalendarICalNames::Account, account);
        icalcomponent_add_property(event, icalproperty_new_categories(listValue(account).constData()));
    }
    bool numeric = false;
    const int priority = Value(record, CalendarFieldName::Priority).toInt(&numeric);
    if (numeric && priority >= 0 && priority <= 9)
        icalcomponent_add_property(event, icalproperty_new_priority(priority));

    const QByteArray alarmText = title.isEmpty() ? QByteArray("Reminder") : title.toUtf8();
    for (const QString &value : Values(record, CalendarFieldName::Alarm)) {
        qint64 moment = 0;
        if (!CalendarICalTime::ParsePhoneText(value, moment))
            continue;
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        if (moment <= start)
            trigger.duration = icaldurationtype_from_int(int(moment - start));
        else
            trigger.time = CalendarICalTime::UtcTime(moment); // after the start: only an absolute trigger says it
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalproperty *triggerProperty = icalproperty_new_trigger(trigger);
        if (moment > start)
            icalproperty_add_parameter(triggerProperty, icalparameter_new_value(ICAL_VALUE_DATETIME));
        icalcomponent_add_property(alarm, triggerProperty);
        icalcomponent_add_property(alarm, icalproperty_new_description(alarmText.constData()));
        icalcomponent_add_component(event, alarm);
    }
    return event;
}

bool CCalendarICalExporter::appendRecord(const CalendarRecord &record, QByteArray &out) const
{
    icalcomponent *event = buildEvent(record);
    if (!event)
        return false;
    char *text = icalcomponent_as_ical_string_r(event);
    out.append(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(event);
    return true;
}
