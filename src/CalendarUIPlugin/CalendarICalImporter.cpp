#include "CalendarICalImporter.h"

#include "CalendarICalEventReader.h"
#include "CalendarImportEntry.h"
#include "CalendarLog.h"
#include "CalendarVcsReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <libical/ical.h>

namespace {

QString tr(const char *key)
{
    return CCalendarImportReport::tr(key);
}

// The next line of data (without CR LF) from pos; false at the end.
bool nextPhysicalLine(const QByteArray &data, qsizetype &pos, const char *&begin, qsizetype &length)
{
    if (pos >= data.size())
        return false;
    const char *base = data.constData();
    const void *nl = std::memchr(base + pos, '\n', size_t(data.size() - pos));
    const qsizetype lineEnd = nl ? static_cast<const char *>(nl) - base : data.size();
    begin = base + pos;
    length = lineEnd - pos;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    pos = nl ? lineEnd + 1 : data.size();
    return true;
}

// The lines of a file read in blocks, each taken out of its block in place
// (no copy per line).
class BlockLines
{
public:
    explicit BlockLines(QIODevice &device) : m_device(device) {}

    bool next(const char *&begin, qsizetype &length)
    {
        for (;;) {
            const char *base = m_block.constData();
            if (const void *nl = std::memchr(base + m_scanned, '\n', size_t(m_block.size() - m_scanned))) {
                m_scanned = static_cast<const char *>(nl) - base + 1;
                return take(m_scanned - 1, m_scanned, begin, length);
            }
            m_scanned = m_block.size();
            if (m_atEnd)
                return m_pos < m_block.size() && take(m_block.size(), m_block.size(), begin, length);
            refill();
        }
    }

private:
    static constexpr qint64 kBlock = 256 * 1024;

    bool take(qsizetype lineEnd, qsizetype nextPos, const char *&begin, qsizetype &length)
    {
        begin = m_block.constData() + m_pos;
        length = lineEnd - m_pos;
        if (length > 0 && begin[length - 1] == '\r')
            --length;
        m_pos = nextPos;
        return true;
    }

    void refill()
    {
        m_block.remove(0, m_pos);
        m_scanned -= m_pos;
        m_pos = 0;
        const qsizetype kept = m_block.size();
        m_block.resize(kept + kBlock);
        const qint64 got = m_device.read(m_block.data() + kept, kBlock);
        m_block.resize(kept + qMax<qint64>(got, 0));
        m_atEnd = got <= 0;
    }

    QIODevice &m_device;
    QByteArray m_block;
    qsizetype m_pos = 0;     // where the next line begins
    qsizetype m_scanned = 0; // searched for a line break up to here
    bool m_atEnd = false;
};

bool startsWithNoCase(const QByteArray &line, const char *prefix)
{
    return line.size() >= qsizetype(std::strlen(prefix)) && qstrnicmp(line.constData(), prefix, std::strlen(prefix)) == 0;
}

// "BEGIN:VEVENT" -> "VEVENT" (as written, trimmed), or empty; a view into line.
QByteArrayView componentName(const QByteArray &line, const char *keyword)
{
    const qsizetype n = qsizetype(std::strlen(keyword));
    if (!startsWithNoCase(line, keyword) || line.size() <= n || line.at(n) != ':')
        return QByteArrayView();
    return QByteArrayView(line).sliced(n + 1).trimmed();
}

bool isCalendar(QByteArrayView name)
{
    return name.compare("VCALENDAR", Qt::CaseInsensitive) == 0;
}

bool isVcal(const QByteArray &data)
{
    // The VERSION of the calendar says it, before the first entry.
    qsizetype pos = 0;
    const char *begin = nullptr;
    qsizetype length = 0;
    for (int lines = 0; lines < 200 && nextPhysicalLine(data, pos, begin, length); ++lines) {
        const QByteArray line = QByteArray::fromRawData(begin, length).trimmed();
        if (startsWithNoCase(line, "BEGIN:VEVENT") || startsWithNoCase(line, "BEGIN:VTODO"))
            return false;
        if (startsWithNoCase(line, "VERSION:"))
            return line.mid(8).trimmed() == "1.0";
    }
    return false;
}

// The first line that is not blank opens a calendar (a UTF-8 mark before it is allowed).
bool opensCalendar(const QByteArray &data, int *lineOut = nullptr)
{
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char *begin = nullptr;
    qsizetype length = 0;
    int lineNumber = 0;
    QByteArray first;
    while (nextPhysicalLine(data, pos, begin, length)) {
        ++lineNumber;
        first = QByteArray(begin, length).trimmed();
        if (!first.isEmpty())
            break;
    }
    if (lineOut)
        *lineOut = lineNumber;
    return isCalendar(componentName(first, "BEGIN"));
}

// Some Windows programs write UTF-16 with a byte-order mark.
QByteArray asUtf8(const QByteArray &input)
{
    if (!input.startsWith("\xFF\xFE") && !input.startsWith("\xFE\xFF"))
        return input;
    QStringDecoder utf16(input.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                         QStringConverter::Flag::Default);
    return QString(utf16.decode(input.mid(2))).toUtf8();
}

// Opens the file; why it cannot be read, or empty.
QString openProblem(QFile &file, const QString &name)
{
    if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::ReadOnly))
        return tr("IDS_ICAL_ERR_READ").arg(name, file.errorString());
    if (file.size() > CCalendarICalImporter::kMaxFileBytes)
        return tr("IDS_ICAL_ERR_TOO_LARGE").arg(name);
    return QString();
}

// Why these bytes (from the file's start) are no calendar, or empty.
QString contentProblem(const QByteArray &data, const QString &name)
{
    if (data.trimmed().isEmpty())
        return tr("IDS_ICAL_ERR_EMPTY").arg(name);
    int lineNumber = 0;
    if (!opensCalendar(data, &lineNumber))
        return tr("IDS_ICAL_ERR_NOT_CALENDAR").arg(name).arg(lineNumber);
    return QString();
}

// What is looked at before the file is read whole.
constexpr qint64 kHeadBytes = 64 * 1024;

} // namespace

CCalendarICalImporter::CCalendarICalImporter(const CalendarImportOptions &options) : m_builder(options)
{
}

bool CCalendarICalImporter::importFile(const QString &path, const Sink &sink)
{
    const QString name = CCalendarImportReport::ShownPath(path);
    QFile file(path);
    if (const QString problem = openProblem(file, name); !problem.isEmpty()) {
        m_report.setFileError(problem);
        return false;
    }
    // An iCalendar file in UTF-8 is read line by line, so that a large one is
    // never held whole; everything else (vCalendar, UTF-16, not a calendar)
    // goes through importData.
    const QByteArray head = file.peek(kHeadBytes);
    const bool bom16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    if (bom16 || head.trimmed().isEmpty() || isVcal(head) || !opensCalendar(head)) {
        const QByteArray data = file.read(kMaxFileBytes + 1);
        if (data.size() > kMaxFileBytes) {
            m_report.setFileError(tr("IDS_ICAL_ERR_TOO_LARGE").arg(name));
            return false;
        }
        return importData(data, name, sink);
    }
    if (head.startsWith("\xEF\xBB\xBF"))
        file.read(3);
    BlockLines lines(file);
    return importICal([&lines](const char *&begin, qsizetype &length) { return lines.next(begin, length); }, name,
                      sink);
}

QString CCalendarICalImporter::FileProblem(const QString &path)
{
    // A pipe or a device may block until something writes to it: left to
    // the reading thread, which can be stopped.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        return QString();
    const QString name = CCalendarImportReport::ShownPath(path);
    QFile file(path);
    if (const QString problem = openProblem(file, name); !problem.isEmpty())
        return problem;
    const QByteArray head = asUtf8(file.read(kHeadBytes));
    if (!file.atEnd()) {
        // Only a whole first line is judged; the full read decides the rest.
        qsizetype start = 0;
        while (start < head.size() && std::isspace(static_cast<unsigned char>(head.at(start))))
            ++start;
        if (head.indexOf('\n', start) < 0)
            return QString();
    }
    return contentProblem(head, name);
}

bool CCalendarICalImporter::importData(const QByteArray &input, const QString &name, const Sink &sink)
{
    const QByteArray data = asUtf8(input);
    if (data.size() > kMaxFileBytes) {
        m_report.setFileError(tr("IDS_ICAL_ERR_TOO_LARGE").arg(name));
        return false;
    }
    if (const QString problem = contentProblem(data, name); !problem.isEmpty()) {
        m_report.setFileError(problem);
        return false;
    }
    if (isVcal(data)) {
        CCalendarVcsReader reader(*this);
        return reader.read(data, name, sink);
    }
    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return importICal(
        [&data, &pos](const char *&begin, qsizetype &length) { return nextPhysicalLine(data, pos, begin, length); },
        name, sink);
}

bool CCalendarICalImporter::deliver(const CalendarImportEntry &entry, const Sink &sink)
{
    CalendarRecord record;
    CCalendarImportReport::Item item;
    if (!m_builder.build(entry, record, item)) {
        m_report.addSkipped(item);
        return true;
    }
    return sink(record, item);
}

namespace {
// What a parser holds of an unfinished component, as a copy of the caller's:
// the parser keeps and frees its own, so it is replaced by a fresh one.
icalcomponent *takeUnfinished(icalparser *&parser)
{
    icalcomponent *partial = icalparser_clean(parser);
    icalcomponent *copy = partial ? icalcomponent_new_clone(partial) : nullptr;
    icalparser_free(parser);
    parser = icalparser_new();
    return copy;
}
} // namespace

bool CCalendarICalImporter::importICal(const LineSource &physical, const QString &name, const Sink &sink)
{
    icalparser *parser = icalparser_new();
    CCalendarICalEventReader events;
    int lineNumber = 0;
    int depth = 0;            // open components inside the calendar
    int componentLine = 0;    // where the open top-level component began
    bool calendarOpen = false;
    bool calendarClosed = false;
    bool stopped = false;
    QByteArray line; // keeps its buffer from line to line
    const char *next = nullptr;
    qsizetype nextLength = 0;
    int nextNumber = 0;
    bool haveNext = false;

    // Unfolds content lines (a line starting with a blank continues the one before).
    auto readLogical = [&](QByteArray &out, int &number) -> bool {
        if (!haveNext) {
            if (!physical(next, nextLength))
                return false;
            nextNumber = ++lineNumber;
        }
        out.resize(0);
        out.append(next, nextLength);
        number = nextNumber;
        haveNext = false;
        const char *piece = nullptr;
        qsizetype pieceLength = 0;
        while (physical(piece, pieceLength)) {
            ++lineNumber;
            if (pieceLength > 0 && (piece[0] == ' ' || piece[0] == '\t')) {
                out.append(piece + 1, pieceLength - 1);
                continue;
            }
            next = piece;
            nextLength = pieceLength;
            nextNumber = lineNumber;
            haveNext = true;
            break;
        }
        return true;
    };

    int number = 0;
    while (!stopped && readLogical(line, number)) {
        if (line.trimmed().isEmpty())
            continue;
        const QByteArrayView opened = componentName(line, "BEGIN");
        const QByteArrayView closed = componentName(line, "END");
        if (depth == 0) {
            // Calendar level: the components are read one by one, the calendar itself is not kept.
            if (isCalendar(opened)) {
                calendarOpen = true;
                continue;
            }
            if (isCalendar(closed)) {
                calendarOpen = false;
                calendarClosed = true;
                continue;
            }
            if (opened.isEmpty())
                continue; // VERSION, PRODID, METHOD, X-WR-...
            componentLine = number;
        }
        if (!opened.isEmpty())
            ++depth;
        icalcomponent *component = icalparser_add_line(parser, line.data());
        if (!closed.isEmpty() && depth > 0)
            --depth;
        if (depth == 0 && !closed.isEmpty() && !component)
            component = takeUnfinished(parser); // an END that does not match its BEGIN
        if (!component)
            continue;
        stopped = !events.take(component, componentLine, [&](const CalendarImportEntry &entry) {
            return deliver(entry, sink);
        });
    }
    if (!stopped && depth > 0) {
        // The file ends inside an entry: what was read of it is not added.
        icalcomponent *partial = takeUnfinished(parser);
        CalendarImportEntry entry;
        if (partial) {
            events.describe(partial, entry);
            icalcomponent_free(partial);
        }
        CCalendarImportReport::Item item;
        item.title = entry.title;
        item.reasons << tr("IDS_ICAL_WHY_TRUNCATED").arg(componentLine);
        m_report.addSkipped(item);
    }
    if (!stopped && !calendarClosed && (calendarOpen || depth > 0))
        m_report.addNote(tr("IDS_ICAL_NOTE_NO_END").arg(name).arg(lineNumber));
    icalparser_free(parser);
    return true;
}
