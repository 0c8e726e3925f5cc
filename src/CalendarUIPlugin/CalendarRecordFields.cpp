/*
 * Looks up record fields by a linear search over the details, and builds from them the key an
 * import compares and the start text the page shows.
 */
#include "CalendarRecordFields.h"

#include "CalendarICalTime.h"

#include <QDateTime>

namespace CalendarRecordFields {

QString Value(const CalendarRecord &record, const QString &name)
{
    // The search ends at the first detail of that name even when it holds no values; a later one
    // is not tried.
    for (const CalendarRecordDetail &d : record.details) {
        if (d.name == name)
            return d.values.isEmpty() ? QString() : d.values.first();
    }
    return QString();
}

QStringList Values(const CalendarRecord &record, const QString &name)
{
    QStringList values;
    for (const CalendarRecordDetail &d : record.details) {
        if (d.name == name)
            values += d.values;
    }
    return values;
}

QString DuplicateKey(const QString &title, const QString &start, const QString &end)
{
    // The separator keeps the parts apart: without it "ab" + "c" and "a" + "bc" would give one
    // key.
    return title + QChar(0x1f) + start + QChar(0x1f) + end;
}

QString DuplicateKey(const CalendarRecord &record)
{
    return DuplicateKey(Value(record, CalendarFieldName::Title), Value(record, CalendarFieldName::StartTime),
                        Value(record, CalendarFieldName::EndTime));
}

QString ShownStart(const QString &startText, bool allDay)
{
    qint64 seconds = 0;
    if (!CalendarICalTime::ParsePhoneText(startText, seconds))
        return QString();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    return local.toString(allDay ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace CalendarRecordFields
