/*
 * Turns the libical components of a calendar file into import entries and passes them to the
 * caller's callback one by one. take() sorts components by kind: time zones are kept in m_zones
 * for the entries that follow, while events and tasks go through describe(), which reads every
 * time through moment(). A zone therefore helps only entries taken after it. What cannot be
 * carried over exactly becomes a text in the entry's reasons, and what rules the entry out becomes
 * its skipReason. Zones and mapped rules stay in the reader from one component to the next.
 */
#include "CalendarICalEventReader.h"

#include "CalendarICalNames.h"
#include "CalendarICalTime.h"
#include "CalendarImportReport.h"
#include "CalendarRuleMapping.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

QString tr(const char *key)
{
    return CCalendarImportReport::tr(key);
}

// libical's getters return null for a value that is absent; it becomes a null QString here, so
// callers need no check of their own.
QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Our own properties of an entry, found in one pass; the first of each name counts.
struct OwnProperties
{
    QString account, lineBreak, repeat;

    explicit OwnProperties(icalcomponent *c)
    {
        // Flags rather than a test for empty text: a first property with an empty value still
        // counts, and a later one of the same name does not replace it.
        bool haveAccount = false, haveLineBreak = false, haveRepeat = false;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
            const char *x = icalproperty_get_x_name(p);
            if (!x)
                continue;
            if (!haveAccount && qstricmp(x, CalendarICalNames::Account) == 0) {
                haveAccount = true;
                account = text(icalproperty_get_x(p));
            } else if (!haveLineBreak && qstricmp(x, CalendarICalNames::LineBreak) == 0) {
                haveLineBreak = true;
                lineBreak = text(icalproperty_get_x(p));
            } else if (!haveRepeat && qstricmp(x, CalendarICalNames::Repeat) == 0) {
                haveRepeat = true;
                repeat = text(icalproperty_get_x(p));
            }
        }
    }
};

// The system's zone of a TZID, also in the forms "/mozilla.org/20050126_1/America/New_York" and Windows names.
QTimeZone systemZone(const QByteArray &tzid)
{
    QByteArray id = tzid.trimmed();
    if (id.startsWith('"') && id.endsWith('"') && id.size() >= 2)
        id = id.mid(1, id.size() - 2);
    QTimeZone zone(id);
    if (zone.isValid())
        return zone;
    // The prefixed form splits into "", "mozilla.org", "20050126_1", "America" and "New_York"; the
    // last two joined give "America/New_York". This comes after the whole name has failed, so a
    // plain system name is never cut.
    const QList<QByteArray> parts = id.split('/');
    if (parts.size() >= 2) {
        zone = QTimeZone(parts.at(parts.size() - 2) + '/' + parts.last());
        if (zone.isValid())
            return zone;
    }
    // Last try, for names such as "W. Europe Standard Time". A name unknown here too gives an
    // invalid zone, which moment() tests for.
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

void cleanText(QString &s)
{
    // Texts end where the phone's fields end: no NUL inside.
    s.remove(QChar(0));
}

} // namespace

// The reader owns its zones. Freeing one also frees the VTIMEZONE component that take() handed
// over to it.
CCalendarICalEventReader::~CCalendarICalEventReader()
{
    for (icaltimezone *zone : std::as_const(m_zones))
        icaltimezone_free(zone, 1);
}

// Gives the RRULE text that the phone's own rule text maps to, for comparison with the file's
// rule. The bool is false when the text cannot be mapped; that outcome is remembered as well, so a
// bad text is not tried again for each entry.
std::pair<bool, QString> CCalendarICalEventReader::keptRuleText(const QString &kept)
{
    // Files repeat the same few rules: each is mapped once per file.
    auto it = m_keptRules.constFind(kept);
    if (it != m_keptRules.constEnd())
        return it.value();
    std::pair<bool, QString> ruleText{false, QString()};
    icalrecurrencetype keptRule;
    if (CalendarRuleMapping::ToRecurrence(kept, keptRule)) {
        char *keptText = icalrecurrencetype_as_string_r(&keptRule);
        ruleText = {true, text(keptText)};
        icalmemory_free_buffer(keptText);
    }
    // Keeps the memory bounded in a file with many different rules. Dropping everything costs only
    // repeated mapping, as the result is returned by value.
    if (m_keptRules.size() >= kMaxKeptRules)
        m_keptRules.clear();
    m_keptRules.insert(kept, ruleText);
    return ruleText;
}

// Converts a libical time to seconds, trying in turn: a plain date, UTC, floating time, the file's
// own zone, the system's zone, and at last local time with a reason added to the entry. On false,
// seconds and isDate are left as they were. The property is needed for its TZID parameter.
bool CCalendarICalEventReader::moment(icalproperty *property, icaltimetype time, CalendarImportEntry &entry,
                                      qint64 &seconds, bool &isDate)
{
    if (!property || icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return false;
    // QDate alone would also take negative years and years above 9999. Its own check is still
    // needed for days such as 30 February, which pass the simple ranges.
    if (time.year < 1 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
        !QDate::isValid(time.year, time.month, time.day))
        return false;
    isDate = time.is_date;
    const QDate date(time.year, time.month, time.day);
    if (isDate) {
        seconds = m_dates.midnight(date);
        return true;
    }
    // A leap second, 23:59:60, becomes 23:59:59; QTime would be invalid with 60.
    const int hour = qBound(0, time.hour, 23), minute = qBound(0, time.minute, 59), second = qBound(0, time.second, 59);
    if (icaltime_is_utc(time)) {
        // Days since 1970 times 86400 plus the time of day: 2 January 1970, 01:00:00 gives 86400 +
        // 3600 = 90000. daysTo() returns 64 bits, so later dates do not overflow.
        seconds = (QDate(1970, 1, 1).daysTo(date)) * 86400 + hour * 3600 + minute * 60 + second;
        return true;
    }
    icalparameter *tzidParameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *tzid = tzidParameter ? icalparameter_get_tzid(tzidParameter) : nullptr;
    if (!tzid) {
        // Floating: the same wall-clock time wherever the reader is.
        seconds = m_dates.moment(date, hour, minute, second);
        return true;
    }
    // A definition in the file goes before a system zone of the same name, since the file's times
    // were written against it.
    if (icaltimezone *zone = m_zones.value(QByteArray(tzid))) {
        icaltimetype local = time;
        local.zone = nullptr;
        seconds = qint64(icaltime_as_timet_with_zone(local, zone));
        return true;
    }
    const QTimeZone zone = systemZone(QByteArray(tzid));
    if (zone.isValid()) {
        seconds = QDateTime(date, QTime(hour, minute, second), zone).toSecsSinceEpoch();
        return true;
    }
    const QString reason = tr("IDS_ICAL_WHY_ZONE").arg(QString::fromUtf8(tzid));
    // Start, end and reminders may all name the same unknown zone; the entry mentions it once.
    if (!entry.reasons.contains(reason))
        entry.reasons << reason;
    seconds = m_dates.moment(date, hour, minute, second);
    return true;
}

// Fills the entry from an event or task; line serves only the messages. It returns early for a
// changed occurrence and for an entry without a usable start. If there is no start, due date or
// error text at all, skipReason stays empty and hasStart being false is the only sign.
void CCalendarICalEventReader::describe(icalcomponent *c, CalendarImportEntry &e, int line)
{
    e.title = text(icalcomponent_get_summary(c));
    e.description = text(icalcomponent_get_description(c));
    e.location = text(icalcomponent_get_location(c));
    cleanText(e.title);
    cleanText(e.description);
    cleanText(e.location);
    const OwnProperties own(c);
    e.account = own.account;
    e.crlf = own.lineBreak.compare(QLatin1String("CRLF"), Qt::CaseInsensitive) == 0;
    if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY))
        e.category = text(icalproperty_get_categories(p));
    if (icalproperty *p = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY)) {
        const int priority = icalproperty_get_priority(p);
        // iCalendar uses 0 for an undefined priority; that and anything else outside 1 to 9 leaves
        // the entry's priority untouched.
        if (priority >= 1 && priority <= 9)
            e.priority = QString::number(priority);
    }

    // Errors that libical found in the properties we read (it drops the broken property).
    QStringList errors;
    QStringList allErrors;
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const QString message = text(icalproperty_get_xlicerror(p));
        allErrors << message;
        // A message counts when it contains one of these names anywhere. The break keeps a message
        // that contains two of them from being listed twice.
        static const char *const read[] = {"DTSTART", "DTEND", "DUE", "DURATION", "RRULE", "TRIGGER"};
        for (const char *name : read) {
            if (message.contains(QLatin1String(name), Qt::CaseInsensitive)) {
                errors << message;
                break;
            }
        }
    }

    const bool todo = icalcomponent_isa(c) == ICAL_VTODO_COMPONENT;
    icalproperty *startProperty = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    bool startIsDate = false;
    e.hasStart = startProperty &&
                 moment(startProperty, icalproperty_get_dtstart(startProperty), e, e.start, startIsDate);
    // A task with only a due date is due then: it starts and ends there.
    icalproperty *due = todo && !startProperty ? icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY) : nullptr;
    if (due)
        e.hasStart = moment(due, icalproperty_get_due(due), e, e.start, startIsDate);
    // Tested after title and start are read, so that a skipped occurrence still carries them.
    if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        e.skipReason = tr("IDS_ICAL_WHY_OCCURRENCE");
        return;
    }
    if (!e.hasStart) {
        // Without a start, any error may be the start's.
        if (!startProperty && !allErrors.isEmpty())
            e.skipReason = tr("IDS_ICAL_WHY_UNREADABLE").arg(line).arg(allErrors.join(QStringLiteral("; ")));
        else if (startProperty || due) {
            // The property is there but its value is unusable, so its own text is quoted. The trim
            // takes off the line break libical ends it with.
            char *value = icalproperty_as_ical_string_r(startProperty ? startProperty : due);
            e.skipReason = tr("IDS_ICAL_WHY_UNREADABLE").arg(line).arg(text(value).trimmed());
            icalmemory_free_buffer(value);
        }
        return;
    }
    e.allDay = startIsDate;
    if (!errors.isEmpty())
        e.reasons << tr("IDS_ICAL_WHY_UNREADABLE").arg(line).arg(errors.join(QStringLiteral("; ")));

    icalproperty *endProperty = icalcomponent_get_first_property(c, todo ? ICAL_DUE_PROPERTY : ICAL_DTEND_PROPERTY);
    bool endIsDate = false;
    // A task with only a due date has DUE read a second time here, which makes its end equal to
    // its start.
    if (endProperty)
        e.hasEnd = moment(endProperty, todo ? icalproperty_get_due(endProperty) : icalproperty_get_dtend(endProperty),
                          e, e.end, endIsDate);
    if (!e.hasEnd) {
        if (icalproperty *d = icalcomponent_get_first_property(c, ICAL_DURATION_PROPERTY)) {
            const icaldurationtype duration = icalproperty_get_duration(d);
            // A broken or negative duration is ignored, leaving the entry without an end.
            if (!icaldurationtype_is_bad_duration(duration) && !duration.is_neg) {
                const qint64 secondsOf = qint64(icaldurationtype_as_int(duration));
                // Whole days are counted on the calendar, not in seconds: P2D is 172800 seconds,
                // so 2 days are added and the end stays at midnight even if a clock change makes
                // one of those days 23 hours long.
                if (e.allDay && secondsOf % 86400 == 0)
                    e.end = m_dates.midnight(m_dates.date(e.start).addDays(secondsOf / 86400));
                else
                    e.end = e.start + secondsOf;
                e.hasEnd = true;
            }
        }
    }
    // An all-day entry keeps whole days; a timed end on it counts to the midnight after it.
    if (e.allDay && e.hasEnd && !endIsDate) {
        // An end already at midnight stays. Otherwise it moves up: an all-day start on 10 May with
        // P1DT12H ends on 11 May at 12:00, which becomes midnight of 12 May.
        const QDate last = m_dates.date(e.end);
        e.end = m_dates.midnight(e.end == m_dates.midnight(last) ? last : last.addDays(1));
    }

    // Repeat.
    const int rules = icalcomponent_count_properties(c, ICAL_RRULE_PROPERTY);
    const bool exceptions = icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY) ||
                            icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY) ||
                            icalcomponent_get_first_property(c, ICAL_EXRULE_PROPERTY);
    if (rules > 0) {
        icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
        const icalrecurrencetype r = icalproperty_get_rrule(p);
        char *ruleText = icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype *>(&r));
        const QString fileRule = text(ruleText);
        QString phoneRule;
        // Our own export keeps the phone's text beside the rule it maps to.
        const QString &kept = own.repeat;
        if (!kept.isEmpty()) {
            const std::pair<bool, QString> mapped = keptRuleText(kept);
            // Both texts come from the same libical function, so they differ only if the rules do.
            // If the RRULE was changed after the export, the kept text no longer matches and the
            // file's rule is mapped instead.
            if (mapped.first && mapped.second == fileRule)
                phoneRule = kept;
        }
        // The local start date (a costly conversion) is asked only here.
        if (phoneRule.isEmpty())
            phoneRule = CalendarRuleMapping::FromRecurrence(r, m_dates.date(e.start));
        if (ruleText)
            icalmemory_free_buffer(ruleText);
        // One reason at most, in this order, and the rule is set only when none applies; otherwise
        // the entry comes in without its repeat. With three RRULEs the text shows the first one
        // followed by "(+2)".
        if (exceptions)
            e.reasons << tr("IDS_ICAL_WHY_EXCEPTIONS");
        else if (rules > 1)
            e.reasons << tr("IDS_ICAL_WHY_RULE").arg(fileRule + QStringLiteral(" (+%1)").arg(rules - 1));
        else if (phoneRule.isEmpty())
            e.reasons << tr("IDS_ICAL_WHY_RULE").arg(fileRule.isEmpty() ? QStringLiteral("?") : fileRule);
        else
            e.rule = phoneRule;
    } else if (icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY)) {
        // Extra dates without a rule are lost too, so they are reported. EXDATE alone is not,
        // having no repeat to take dates from.
        e.reasons << tr("IDS_ICAL_WHY_EXCEPTIONS");
    }

    // Reminders.
    int unreadable = 0;
    for (icalcomponent *a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        icalproperty *t = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!t) {
            ++unreadable;
            continue;
        }
        const icaltriggertype trigger = icalproperty_get_trigger(t);
        // A trigger with a time of its own is absolute; the others are durations relative to the
        // start or end.
        if (!icaltime_is_null_time(trigger.time)) {
            qint64 seconds = 0;
            bool isDate = false;
            if (moment(t, trigger.time, e, seconds, isDate))
                e.alarms << seconds;
            else
                ++unreadable;
            continue;
        }
        if (icaldurationtype_is_bad_duration(trigger.duration)) {
            ++unreadable;
            continue;
        }
        icalparameter *related = icalproperty_get_first_parameter(t, ICAL_RELATED_PARAMETER);
        const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        // A reminder relative to a missing end counts from the start. The end used here is the one
        // already rounded for all-day entries.
        const qint64 base = fromEnd ? (e.hasEnd ? e.end : e.start) : e.start;
        // Reminders are stored as moments, not offsets: -PT15M is -900, so a start at 36000 gives
        // 35100.
        e.alarms << base + qint64(icaldurationtype_as_int(trigger.duration));
    }
    if (unreadable)
        e.reasons << CalendarTrCount("IDS_ICAL_WHY_REMINDER_UNREADABLE_ONE", "IDS_ICAL_WHY_REMINDER_UNREADABLE",
                                     unreadable);
}

// Takes ownership of the component: it is freed here unless a zone has taken it over. The result
// is the callback's answer for events, tasks and journals, and true for everything else. The
// callback gets a reference to a local entry, so it must copy what it keeps.
bool CCalendarICalEventReader::take(icalcomponent *component, int line,
                                    const std::function<bool(const CalendarImportEntry &)> &onEntry)
{
    bool result = true;
    switch (icalcomponent_isa(component)) {
    case ICAL_VTIMEZONE_COMPONENT: {
        icalproperty *p = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
        const char *tzid = p ? icalproperty_get_tzid(p) : nullptr;
        // The first definition of a TZID stays; a repeated one is freed below like any other
        // component.
        if (tzid && !m_zones.contains(QByteArray(tzid))) {
            icaltimezone *zone = icaltimezone_new();
            if (icaltimezone_set_component(zone, component)) {
                m_zones.insert(QByteArray(tzid), zone);
                return true; // the zone owns the component now
            }
            // The zone did not accept the component, so only the zone goes here and the component
            // is freed at the end.
            icaltimezone_free(zone, 1);
        }
        break;
    }
    case ICAL_VEVENT_COMPONENT:
    case ICAL_VTODO_COMPONENT: {
        CalendarImportEntry entry;
        describe(component, entry, line);
        result = onEntry(entry);
        break;
    }
    // A journal is never imported, but is passed on with its title and a skipReason so that the
    // caller can list it.
    case ICAL_VJOURNAL_COMPONENT: {
        CalendarImportEntry entry;
        entry.title = text(icalcomponent_get_summary(component));
        entry.skipReason = tr("IDS_ICAL_WHY_JOURNAL");
        result = onEntry(entry);
        break;
    }
    default:
        break;
    }
    icalcomponent_free(component);
    return result;
}
