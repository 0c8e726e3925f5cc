#include "CalendarImportBuilder.h"

#include "CalendarICalTime.h"
#include "CalendarRecordFields.h"

namespace {

CalendarRecordDetail detail(const QString &name, const QStringList &values)
{
    CalendarRecordDetail d;
    d.name = name;
    d.values = values;
    return d;
}

QString lineBreaks(QString text, bool crlf)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (crlf)
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

} // namespace

CCalendarImportBuilder::CCalendarImportBuilder(const CalendarImportOptions &options) : m_options(options)
{
    for (const CalendarField &f : options.fields)
        m_maxLength.insert(f.name, f.maxLength);
}

int CCalendarImportBuilder::ReminderLimit(const QString &account)
{
    // Accounts synchronised with a mail server keep one reminder.
    return account.contains(QLatin1Char('@')) ? 1 : 5;
}

QString CCalendarImportBuilder::cut(const QString &field, const QString &value, QStringList &reasons) const
{
    const auto it = m_maxLength.constFind(field);
    if (it == m_maxLength.constEnd() || it.value() < 0 || value.size() <= it.value())
        return value;
    int n = it.value();
    // The same cut as the data service's: a surrogate pair is not split.
    if (n > 0 && value.at(n - 1).isHighSurrogate() && value.at(n).isLowSurrogate())
        --n;
    reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_CUT").arg(field).arg(it.value());
    return value.left(n);
}

bool CCalendarImportBuilder::build(const CalendarImportEntry &entry, CalendarRecord &record,
                                   CCalendarImportReport::Item &item)
{
    item.title = entry.title;
    // Shown only for the entries the report lists: worked out then.
    item.start.clear();
    item.startText = entry.hasStart ? CalendarICalTime::PhoneText(entry.start) : QString();
    item.allDay = entry.allDay;
    item.reasons.clear();
    if (!entry.skipReason.isEmpty()) {
        item.reasons << entry.skipReason;
        return false;
    }
    if (!entry.hasStart) {
        item.reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_NO_START");
        return false;
    }
    QStringList reasons = entry.reasons;

    const QString title = cut(QStringLiteral("title"), lineBreaks(entry.title, entry.crlf), reasons);
    const QString startText = item.startText;
    qint64 end = entry.end;
    if (!entry.hasEnd)
        end = entry.allDay ? CalendarICalTime::LocalMidnight(CalendarICalTime::LocalDate(entry.start).addDays(1))
                           : entry.start;
    if (end < entry.start) {
        end = entry.start;
        reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_END_BEFORE_START");
    }
    const QString endText = CalendarICalTime::PhoneText(end);

    const QString key = CalendarRecordFields::DuplicateKey(title, startText, endText);
    if (m_options.existing.contains(key) || m_seen.contains(key)) {
        item.reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_DUPLICATE");
        return false;
    }

    QString account = m_options.account;
    if (account.isEmpty()) {
        if (!entry.account.isEmpty() && m_options.accounts.contains(entry.account))
            account = entry.account;
        else if (entry.account.isEmpty() && m_options.accounts.contains(entry.category))
            account = entry.category;
        else
            account = m_options.defaultAccount;
        if (!entry.account.isEmpty() && account != entry.account)
            reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_ACCOUNT").arg(entry.account, account);
    }

    QStringList alarms;
    for (const qint64 moment : entry.alarms)
        alarms << CalendarICalTime::PhoneText(moment);
    const int limit = ReminderLimit(account);
    if (alarms.size() > limit) {
        reasons << CCalendarImportReport::tr("IDS_ICAL_WHY_REMINDERS").arg(alarms.size()).arg(limit);
        alarms = alarms.mid(0, limit);
    }

    record = CalendarRecord();
    record.details.reserve(10);
    record.details << detail(CalendarFieldName::Title, {title});
    if (!entry.description.isEmpty())
        record.details << detail(CalendarFieldName::Summary,
                                 {cut(QStringLiteral("summary"), lineBreaks(entry.description, entry.crlf), reasons)});
    if (!entry.location.isEmpty())
        record.details << detail(CalendarFieldName::Location,
                                 {cut(QStringLiteral("location"), lineBreaks(entry.location, entry.crlf), reasons)});
    record.details << detail(CalendarFieldName::StartTime, {startText});
    record.details << detail(CalendarFieldName::EndTime, {endText});
    record.details << detail(CalendarFieldName::AllDay, {entry.allDay ? QStringLiteral("1") : QStringLiteral("0")});
    if (!entry.rule.isEmpty())
        record.details << detail(CalendarFieldName::Repeat, {entry.rule});
    if (!alarms.isEmpty())
        record.details << detail(CalendarFieldName::Alarm, alarms);
    if (!account.isEmpty())
        record.details << detail(CalendarFieldName::Account, {account});
    if (!entry.priority.isEmpty())
        record.details << detail(CalendarFieldName::Priority, {entry.priority});

    m_seen.insert(key);
    item.title = title;
    item.reasons = reasons;
    return true;
}
