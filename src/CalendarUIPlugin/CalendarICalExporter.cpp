/*
 * Turns one calendar record into libical components and then into text. The caller writes header()
 * first, appends any number of records and closes with footer(), since none of these checks the
 * order. For each record the details are first sorted into plain strings, buildEvent makes the
 * VEVENT from them, and AppendEvent prints it. Rule mappings are kept between records in a mutable
 * cache, so even the const build methods change shared state, while AppendEvent works on its
 * arguments alone.
 */
#include "CalendarICalExporter.h"

#include "CalendarICalNames.h"
#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"
#include "CalendarRuleMapping.h"

#include <algorithm>
#include <cstdlib>

using namespace CalendarRecordFields;

namespace {

// The text as a property takes it; a bare CR has no escape in iCalendar, so
// the phone's CR LF becomes a line break.
QByteArray propertyText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text.toUtf8();
    QString flat = text;
    // CR LF has to go first: replacing single CRs before it would turn each pair into two line
    // breaks.
    flat.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return flat.toUtf8();
}

// Empty text adds no property at all. The component takes over the new property, so nothing is
// freed here.
void addText(icalcomponent *event, icalproperty *(*make)(const char *), const QByteArray &text)
{
    if (!text.isEmpty())
        icalcomponent_add_property(event, make(text.constData()));
}

void addX(icalcomponent *event, const char *name, const QByteArray &value)
{
    icalproperty *p = icalproperty_new_x(value.constData());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(event, p);
}

// The fields a VEVENT carries, found in one pass over the record (as Value
// and Values would find them).
struct EventFields
{
    QString title, summary, location, start, end, allDay, repeat, account, priority;
    QStringList alarms;

    explicit EventFields(const CalendarRecord &record)
    {
        const std::pair<const QString *, QString *> single[] = {
            {&CalendarFieldName::Title, &title},       {&CalendarFieldName::Summary, &summary},
            {&CalendarFieldName::Location, &location}, {&CalendarFieldName::StartTime, &start},
            {&CalendarFieldName::EndTime, &end},       {&CalendarFieldName::AllDay, &allDay},
            {&CalendarFieldName::Repeat, &repeat},     {&CalendarFieldName::Account, &account},
            {&CalendarFieldName::Priority, &priority},
        };
        // Kept apart from the strings, because an empty string cannot tell "not seen yet" from
        // "seen, but without a value".
        bool found[std::size(single)] = {};
        for (const CalendarRecordDetail &d : record.details) {
            if (d.name == CalendarFieldName::Alarm) {
                // Alarm details add up, unlike the single fields: two details with one and two
                // values give three alarms.
                if (alarms.isEmpty())
                    alarms = d.values; // shared, not copied
                else
                    alarms += d.values;
                continue;
            }
            for (size_t i = 0; i < std::size(single); ++i) {
                if (found[i] || d.name != *single[i].first)
                    continue;
                found[i] = true; // the first detail of a name counts, even an empty one
                if (!d.values.isEmpty())
                    *single[i].second = d.values.first();
                break;
            }
        }
    }
};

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
    const EventFields f(record);
    qint64 start = 0;
    const QString &startText = f.start;
    // Checked before anything is allocated, so this early return has nothing to free.
    if (!CalendarICalTime::ParsePhoneText(startText, start))
        return nullptr;
    qint64 end = 0;
    const bool hasEnd = CalendarICalTime::ParsePhoneText(f.end, end);
    const bool allDay = f.allDay == QLatin1String("1");

    icalcomponent *event = icalcomponent_new_vevent();
    // Built from the record's id and start text only, so exporting an unchanged record again gives
    // the same UID, and a changed start gives another.
    icalcomponent_add_property(
        event, icalproperty_new_uid(QByteArray(QByteArray::number(record.iid) + '-' + startText.toUtf8() + "@calendar-host")));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(m_stamp));
    if (allDay) {
        const QDate first = m_dates.date(start);
        icalcomponent_add_property(event, icalproperty_new_dtstart(CalendarICalTime::DateValue(first)));
        // The phone's end is the midnight after the last day: DTEND's exclusive date.
        if (hasEnd) {
            // Start on 3 May and end at midnight of 5 May give DTSTART 3 May and DTEND 5 May,
            // which covers two days. An end on or before the first day becomes the day after it,
            // so the entry lasts at least one day.
            const QDate after = m_dates.date(end);
            icalcomponent_add_property(
                event, icalproperty_new_dtend(CalendarICalTime::DateValue(after > first ? after : first.addDays(1))));
        }
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(CalendarICalTime::UtcTime(start)));
        // An end before the start is raised to the start, giving an entry of no length. Without a
        // readable end, DTEND is left out.
        if (hasEnd)
            icalcomponent_add_property(event,
                                       icalproperty_new_dtend(CalendarICalTime::UtcTime(end < start ? start : end)));
    }

    const QString &title = f.title;
    const QString &summary = f.summary;
    const QString &location = f.location;
    const QByteArray titleText = propertyText(title);
    addText(event, icalproperty_new_summary, titleText);
    addText(event, icalproperty_new_description, propertyText(summary));
    addText(event, icalproperty_new_location, propertyText(location));
    // Records that CRs were flattened in at least one of the three texts, as the texts themselves
    // no longer show it.
    if (title.contains(QLatin1Char('\r')) || summary.contains(QLatin1Char('\r')) ||
        location.contains(QLatin1Char('\r')))
        addX(event, CalendarICalNames::LineBreak, QByteArrayLiteral("CRLF"));

    const QString &rule = f.repeat;
    auto known = m_rules.constFind(rule);
    if (!rule.isEmpty() && known == m_rules.constEnd()) {
        icalrecurrencetype recurrence;
        const bool mapped = CalendarRuleMapping::ToRecurrence(rule, recurrence);
        // Failed mappings are stored too, with false, so a rule that cannot be mapped is not tried
        // again for the next record. The recurrence counts only when the flag is true.
        known = m_rules.insert(rule, {mapped, recurrence});
    }
    if (!rule.isEmpty() && known->first) {
        icalcomponent_add_property(event, icalproperty_new_rrule(known->second));
        // The original rule text goes beside the RRULE made from it; a rule that does not map adds
        // neither.
        addX(event, CalendarICalNames::Repeat, rule.toUtf8());
    }

    const QString &account = f.account;
    if (!account.isEmpty()) {
        const QByteArray accountText = account.toUtf8();
        addX(event, CalendarICalNames::Account, accountText);
        // As it is: libical escapes the backslashes of what it is given, so an
        // escape written here came out doubled ("user@example.com\\;Exchange").
        icalcomponent_add_property(event, icalproperty_new_categories(accountText.constData()));
    }
    bool numeric = false;
    const int priority = f.priority.toInt(&numeric);
    // iCalendar allows priorities 0 to 9. Missing or non-numeric text leaves numeric false and
    // adds no property.
    if (numeric && priority >= 0 && priority <= 9)
        icalcomponent_add_property(event, icalproperty_new_priority(priority));

    // The reminder's text is the title as the phone has it (line breaks as they are).
    const QByteArray alarmText = title.isEmpty()                      ? QByteArray("Reminder")
                                 : title.contains(QLatin1Char('\r')) ? title.toUtf8()
                                                                     : titleText;
    // An alarm whose time cannot be read is skipped alone; the entry and its other alarms stay.
    for (const QString &value : f.alarms) {
        qint64 moment = 0;
        if (!CalendarICalTime::ParsePhoneText(value, moment))
            continue;
        icaltriggertype trigger;
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        // One of the two trigger fields is filled and the other stays null. With start 36000 and
        // moment 35100 the duration is -900 seconds, 15 minutes before; an alarm at the start
        // itself gets a duration of zero.
        if (moment <= start)
            trigger.duration = icaldurationtype_from_int(int(moment - start));
        else
            trigger.time = CalendarICalTime::UtcTime(moment); // after the start: only an absolute trigger says it
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalproperty *triggerProperty = icalproperty_new_trigger(trigger);
        // TRIGGER is a duration by default, so an absolute time must name its value type.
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
    AppendEvent(event, out);
    // buildEvent hands over ownership, and the text has already been copied into out.
    icalcomponent_free(event);
    return true;
}

void CCalendarICalExporter::AppendEvent(const icalcomponent *event, QByteArray &out)
{
    // The _r form returns a buffer owned by the caller, which must go back through
    // icalmemory_free_buffer. The cast is needed because libical takes a non-const pointer.
    char *text = icalcomponent_as_ical_string_r(const_cast<icalcomponent *>(event));
    out.append(text);
    icalmemory_free_buffer(text);
}
