#pragma once

// A throw-away phone for the calendar-file suites, its entries as
// comparable field maps, and small calendar files built from lines.

#include "CalendarFileTransfer.h"
#include "CalendarTypes.h"
#include "CalendarUILogic.h"
#include "CommonUtils.h"
#include "SimulatedPhone.h"

#include <QMap>
#include <QStringList>
#include <QTest>

namespace IcalFixture {

inline const KOVA_WCHAR *u16(const QString &text)
{
    return reinterpret_cast<const KOVA_WCHAR *>(text.utf16());
}

inline void freshPhone()
{
    CCalendarUILogic::Destroy();
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    SimPhone_SetLatencyMicros(0);
    SimPhone_SetCapacity(200000, 0);
    CommonUtils::SetShuttingDown(false);
}

// A record stored as the phone keeps it: field name, then its values.
inline int storeRecord(const QList<QPair<QString, QStringList>> &fields)
{
    int id = -1;
    if (SimPhone_CreateRecord(&id) != 0)
        return -1;
    for (const auto &f : fields) {
        const QString joined = f.second.join(QChar(0x1F));
        if (SimPhone_AddFieldValues(id, f.first.toLatin1().constData(), -1, -1, u16(QString()), u16(joined)) != 0)
            return -1;
    }
    return id;
}

// name -> values, over every field the files carry.
inline QMap<QString, QStringList> fieldMap(const CalendarRecord &record)
{
    QMap<QString, QStringList> map;
    for (const CalendarRecordDetail &d : record.details)
        map[d.name] += d.values;
    return map;
}

inline QString show(const QMap<QString, QStringList> &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|'));
    return parts.join(QStringLiteral("; "));
}

// A calendar file of the given lines (CR LF between them).
inline QByteArray ics(const QStringList &lines)
{
    QStringList all = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                       QStringLiteral("PRODID:-//test//test//EN")};
    all += lines;
    all << QStringLiteral("END:VCALENDAR");
    return (all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace IcalFixture
