/*
 * Builds an iCalendar or vCalendar file in a memory buffer and passes it in blocks to a QSaveFile.
 * open() puts the header into the buffer, each added entry is tallied and may trigger a flush, and
 * commit() appends the footer and puts the file in place. prepare() touches neither buffer nor
 * counts, which lets it run beside add(). A failed write is remembered and reported by commit().
 */
#include "CalendarExportFile.h"

#include "CalendarImportReport.h"

#include <QDateTime>
#include <QFileInfo>

#include <utility>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#endif

namespace {
constexpr qsizetype kFlushBytes = 256 * 1024;
}

CCalendarExportFile::Format CCalendarExportFile::FormatOfPath(const QString &path)
{
    // Only the text after the last dot counts: "a.VCS" gives Vcs, "a.vcs.bak" gives Ics.
    return QFileInfo(path).suffix().compare(QLatin1String("vcs"), Qt::CaseInsensitive) == 0 ? Vcs : Ics;
}

CCalendarExportFile::CCalendarExportFile(const QString &path, Format format)
    : m_file(path), m_format(format), m_ics(QDateTime::currentSecsSinceEpoch())
{
}

bool CCalendarExportFile::open(QString &error)
{
    const QString path = m_file.fileName();
    if (QFileInfo(path).isDir() || !m_file.open(QIODevice::WriteOnly)) {
        error = CCalendarImportReport::tr("IDS_ICAL_ERR_WRITE")
                    .arg(CCalendarImportReport::ShownPath(path), m_file.errorString());
        return false;
    }
    m_buffer = m_format == Vcs ? m_vcs.header() : m_ics.header();
    // Entries are appended before the size is checked, so a block can pass 256 KiB; the extra 64
    // KiB usually spares a reallocation.
    m_buffer.reserve(kFlushBytes + 64 * 1024);
    return true;
}

bool CCalendarExportFile::flush()
{
    if (!m_failed && !m_buffer.isEmpty()) {
        const qint64 at = m_file.pos();
        if (m_file.write(m_buffer) != m_buffer.size() || !m_file.flush())
            m_failed = true;
#if defined(Q_OS_LINUX)
        // The commit waits until the file is on the disk: writing each block
        // back while the next one is built leaves little for it to wait for.
        else if (m_file.handle() >= 0)
            ::sync_file_range(m_file.handle(), at, m_buffer.size(), SYNC_FILE_RANGE_WRITE);
#endif
    }
    // Emptied after a failure too: the export runs on without the buffer growing, and nothing more
    // is written.
    m_buffer.resize(0); // keeps its room for the next block
    return !m_failed;
}

CCalendarExportFile::Entry::Entry(Entry &&other) noexcept
    : record(std::move(other.record)), event(std::exchange(other.event, nullptr))
{
}

CCalendarExportFile::Entry &CCalendarExportFile::Entry::operator=(Entry &&other) noexcept
{
    if (this != &other) {
        // The event held so far is owned here and would leak if it were merely overwritten.
        if (event)
            icalcomponent_free(event);
        record = std::move(other.record);
        event = std::exchange(other.event, nullptr);
    }
    return *this;
}

CCalendarExportFile::Entry::~Entry()
{
    if (event)
        icalcomponent_free(event);
}

CCalendarExportFile::Entry CCalendarExportFile::prepare(CalendarRecord &record) const
{
    Entry entry;
    // The vCalendar branch moves the caller's record away, so the caller must not rely on its
    // content afterwards.
    if (m_format == Vcs)
        entry.record = std::move(record);
    else
        entry.event = m_ics.buildEvent(record);
    return entry;
}

void CCalendarExportFile::add(Entry &entry)
{
    bool ok = false;
    if (m_format == Vcs) {
        ok = m_vcs.appendRecord(entry.record, m_buffer);
    } else if (entry.event) {
        // An iCalendar entry without an event falls past this branch and is counted as left out.
        CCalendarICalExporter::AppendEvent(entry.event, m_buffer);
        ok = true;
    }
    count(ok);
}

void CCalendarExportFile::add(const CalendarRecord &record)
{
    count(m_format == Vcs ? m_vcs.appendRecord(record, m_buffer) : m_ics.appendRecord(record, m_buffer));
}

void CCalendarExportFile::count(bool ok)
{
    if (ok)
        ++m_written;
    else
        ++m_leftOut;
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

bool CCalendarExportFile::commit(QString &error)
{
    m_buffer.append(m_format == Vcs ? m_vcs.footer() : m_ics.footer());
    // flush() also returns false for a write that failed earlier, so a file with a missing block
    // never replaces the target.
    if (!flush() || !m_file.commit()) {
        error = CCalendarImportReport::tr("IDS_ICAL_ERR_WRITE")
                    .arg(CCalendarImportReport::ShownPath(m_file.fileName()), m_file.errorString());
        m_file.cancelWriting();
        return false;
    }
    return true;
}

void CCalendarExportFile::cancel()
{
    m_file.cancelWriting();
    m_buffer.clear();
}
