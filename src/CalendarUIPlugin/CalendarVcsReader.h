#pragma once

// Reads vCalendar 1.0 entries through libical's vCalendar parser (vcc):
// quoted-printable and CHARSET texts, AALARM/DALARM reminders and the
// format's own RRULE forms.

#include "CalendarICalImporter.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CCalendarVcsReader
{
public:
    explicit CCalendarVcsReader(CCalendarICalImporter &importer) : m_importer(importer) {}
    bool read(const QByteArray &data, const QString &name, const CCalendarICalImporter::Sink &sink);

private:
    // One entry's lines, read under the calendar's VERSION and TZ lines.
    bool readEntry(const QByteArray &header, const QList<QByteArray> &block, int line, int offset, bool haveOffset,
                   const CCalendarICalImporter::Sink &sink);

    CCalendarICalImporter &m_importer;
};
