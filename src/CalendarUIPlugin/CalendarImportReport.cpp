#include "CalendarImportReport.h"

#include "CalendarGlobal.h"
#include "CalendarRecordFields.h"
#include "Change.h"

#include <QDir>
#include <QGuiApplication>

QString CCalendarImportReport::Item::shownStart() const
{
    if (!start.isEmpty() || startText.isEmpty())
        return start;
    return CalendarRecordFields::ShownStart(startText, allDay);
}

QString CCalendarImportReport::ShownPath(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return shown;
    // Left-to-right embedding: a leading slash would otherwise take the
    // direction of the Arabic word before it and land after the path's name.
    return QChar(0x202A) + shown + QChar(0x202C);
}

void CCalendarImportReport::setFileError(const QString &message)
{
    m_fileError = message;
}

void CCalendarImportReport::addAdded(const Item &item)
{
    ++m_added;
    if (!item.reasons.isEmpty())
        m_approximate.append(item);
}

void CCalendarImportReport::addSkipped(const Item &item)
{
    m_skipped.append(item);
}

void CCalendarImportReport::insertSkipped(int position, const Item &item)
{
    m_skipped.insert(qBound(0, position, int(m_skipped.size())), item);
}

void CCalendarImportReport::addNote(const QString &note)
{
    m_notes.append(note);
}

QString CCalendarImportReport::tr(const char *key)
{
    return CalendarTr(key);
}

namespace {
QString itemLine(const CCalendarImportReport::Item &item)
{
    const QString title = item.title.isEmpty() ? CCalendarImportReport::tr("IDS_ICAL_NO_TITLE") : item.title;
    const QString shown = item.shownStart();
    const QString start = shown.isEmpty() ? QStringLiteral("-") : shown;
    // One line per entry: line breaks of a title would split it.
    QString flat = title;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("  ") + CCalendarImportReport::tr("IDS_ICAL_REPORT_ITEM")
                                      .arg(flat, start, item.reasons.join(QStringLiteral("; ")));
}
} // namespace

QString CCalendarImportReport::text() const
{
    QStringList lines;
    if (hasFileError())
        lines << m_fileError;
    if (!hasFileError() || m_added > 0 || !m_skipped.isEmpty()) {
        lines << tr("IDS_ICAL_REPORT_ADDED").arg(m_added);
        if (!m_approximate.isEmpty()) {
            lines << tr("IDS_ICAL_REPORT_APPROXIMATE").arg(m_approximate.size());
            for (const Item &item : m_approximate)
                lines << itemLine(item);
        }
        lines << tr("IDS_ICAL_REPORT_SKIPPED").arg(m_skipped.size());
        for (const Item &item : m_skipped)
            lines << itemLine(item);
    }
    lines << m_notes;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int CCalendarImportReport::exitCode() const
{
    if (hasFileError() && m_added == 0)
        return 2;
    return m_skipped.isEmpty() && !hasFileError() ? 0 : 1;
}
