/*
 * Reads vCalendar 1.0 data entry by entry and passes each on as a CalendarImportEntry. The read
 * loop tracks component depth, gathers the lines of one event or task and remembers the calendar's
 * TZ offset for the entries after it. Each block is rewritten into a plain form, parsed by vcc
 * under a process-wide lock, and mapped from the resulting tree to an entry whose reasons name
 * what could not be kept. The importer's deliver then takes the entry, and its answer decides
 * whether reading goes on.
 */
#include "CalendarVcsReader.h"

#include "CalendarGlobal.h"
#include "CalendarICalNames.h"
#include "CalendarICalTime.h"
#include "CalendarImportEntry.h"
#include "CalendarRuleMapping.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

#include <libical/vcc.h>
#include <libical/vobject.h>

#include <mutex>

namespace {

QString tr(const char *key)
{
    return CCalendarImportReport::tr(key);
}

// vcc reports errors through one process-wide handler.
std::mutex s_parseLock;
// Points to a local string of readEntry while a parse runs and is null otherwise; touched only
// with s_parseLock held.
QString *s_parseError = nullptr;

void onMimeError(char *message)
{
    // Only the first message of a parse is kept; readEntry puts it in the skip reason when no
    // component comes out.
    if (s_parseError && s_parseError->isEmpty() && message)
        *s_parseError = QString::fromUtf8(message);
}

// Gives back the file's bytes, not text: a UTF-8 é arrives as the two wide characters 0xC3 and
// 0xA9 and leaves as those two bytes. Values of other types come out empty, which callers treat as
// no value.
QByteArray rawValue(VObject *property)
{
    switch (vObjectValueType(property)) {
    case VCVT_USTRINGZ: {
        const wchar_t *wide = vObjectUStringZValue(property);
        if (!wide)
            return QByteArray();
        // vcc widens each byte of the file to one wide character.
        QByteArray bytes;
        for (const wchar_t *p = wide; *p; ++p) {
            // ...and line breaks to the Unicode line and paragraph separators.
            if (*p == 0x2028)
                bytes.append('\n');
            else if (*p == 0x2029)
                bytes.append('\r');
            else
                bytes.append(char(*p & 0xff));
        }
        return bytes;
    }
    case VCVT_STRINGZ:
        return QByteArray(vObjectStringZValue(property));
    default:
        return QByteArray();
    }
}

QString decode(VObject *property)
{
    const QByteArray bytes = rawValue(property);
    QByteArray charset;
    if (VObject *c = isAPropertyOf(property, "CHARSET"))
        charset = rawValue(c).trimmed();
    // A named charset is used when Qt knows it. An unknown name falls through to the guess below:
    // UTF-8 first, and Latin-1 for the whole text if that meets invalid bytes. The bytes 4D E9 64,
    // for example, are not UTF-8 and become Méd.
    if (!charset.isEmpty() && qstricmp(charset.constData(), "UTF-8") != 0) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes); // older devices wrote Latin-1 without saying so
    text.remove(QChar(0));
    return text;
}

// A vCalendar date-time: UTC with "Z", else with the calendar's TZ offset, else local.
bool vcalMoment(const QByteArray &value, int tzOffsetSeconds, bool haveOffset, qint64 &seconds, bool &isDate)
{
    // The length selects the form: 8 characters are a date, 15 a local date-time, 16 one ending in
    // Z. Anything else is refused, and seconds is then left as it was.
    const QByteArray v = value.trimmed();
    // Only ever clears ok, so one flag can cover several calls. The caller must have checked the
    // length, since the characters are read without a test of their own.
    auto number = [&v](int from, int count, bool &ok) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const char c = v.at(i);
            if (c < '0' || c > '9') {
                ok = false;
                return 0;
            }
            n = n * 10 + (c - '0');
        }
        return n;
    };
    bool ok = v.size() >= 8;
    if (!ok)
        return false;
    const QDate date(number(0, 4, ok), number(4, 2, ok), number(6, 2, ok));
    if (!ok || !date.isValid())
        return false;
    if (v.size() == 8) {
        isDate = true;
        seconds = CalendarICalTime::LocalMidnight(date);
        return true;
    }
    if (v.size() < 15 || v.at(8) != 'T')
        return false;
    // A leap second written as 60 is refused like any other value out of range.
    const int hour = number(9, 2, ok), minute = number(11, 2, ok), second = number(13, 2, ok);
    if (!ok || hour > 23 || minute > 59 || second > 59)
        return false;
    isDate = false;
    const bool utc = v.size() == 16 && (v.at(15) == 'Z' || v.at(15) == 'z');
    if (!utc && v.size() != 15)
        return false;
    // The wall time is counted as if it were UTC and then shifted: 20240315T090000 with an offset
    // of -18000 seconds gives 09:00 plus 5 hours, which is 14:00 UTC.
    const QDateTime wall(date, QTime(hour, minute, second), Qt::UTC);
    if (utc)
        seconds = wall.toSecsSinceEpoch();
    else if (haveOffset)
        seconds = wall.toSecsSinceEpoch() - tzOffsetSeconds;
    else
        seconds = CalendarICalTime::LocalMoment(date, hour, minute, second);
    return true;
}

// "TZ:-05:00", "+0100", "+01".
bool tzOffset(const QByteArray &value, int &seconds)
{
    // The sign is required. On failure seconds is not touched, and the caller has to go by the
    // result.
    QByteArray v = value.trimmed();
    if (v.isEmpty() || (v.at(0) != '+' && v.at(0) != '-'))
        return false;
    const int sign = v.at(0) == '-' ? -1 : 1;
    v = v.mid(1).replace(':', "");
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || (v.size() != 2 && v.size() != 4))
        return false;
    // Two digits are hours alone, four are hours and minutes. For -0530, n is 530, giving 5 hours
    // and 30 minutes, and the sign applies to the sum: -19800 seconds.
    const int hours = v.size() == 2 ? n : n / 100;
    const int minutes = v.size() == 2 ? 0 : n % 100;
    if (hours > 14 || minutes > 59)
        return false;
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

QByteArray componentOf(const QByteArray &line, const char *keyword)
{
    // A folded or quoted-printable continuation line is no component line.
    if (line.isEmpty() || line.at(0) == ' ' || line.at(0) == '\t')
        return QByteArray();
    // Case and outer blanks do not matter: "begin:vevent " gives VEVENT. The colon must follow the
    // keyword directly, and an empty result means that this is no such line.
    const QByteArray t = line.trimmed();
    const qsizetype n = qsizetype(std::strlen(keyword));
    if (t.size() <= n || qstrnicmp(t.constData(), keyword, size_t(n)) != 0 || t.at(n) != ':')
        return QByteArray();
    return t.mid(n + 1).trimmed().toUpper();
}

// vcc (a yacc grammar from the 1990s) loops for ever or leaks on many broken
// inputs. It is given each entry rewritten in the plainest form it knows:
// unfolded lines of the properties we read, names checked, every text value
// in quoted-printable on one line, every other value in printable ASCII.
QByteArray vccCanonical(const QList<QByteArray> &block)
{
    // These two lists are the filter: a property missing from both never reaches vcc, so one that
    // mapComponent is to read has to be added here as well.
    static const char *const texts[] = {"SUMMARY", "DESCRIPTION", "LOCATION", "CATEGORIES", "X-KOVA-ACCOUNT"};
    static const char *const plain[] = {"DTSTART", "DTEND",  "DUE",    "RRULE",  "EXDATE",        "RDATE",
                                        "EXRULE",  "PRIORITY", "AALARM", "DALARM", "PALARM", "MALARM",
                                        "X-KOVA-ALLDAY"};
    auto isOneOf = [](const QByteArray &name, const auto &list) {
        for (const char *n : list) {
            if (name == n)
                return true;
        }
        return false;
    };
    // Logical lines: folded lines and quoted-printable soft breaks joined.
    QList<QByteArray> logical;
    bool softBreak = false;
    for (QByteArray line : block) {
        line.replace('\r', QByteArray());
        // After a soft break the next line is taken whole, since a leading blank there is content;
        // a folded line loses the one blank that marks it. "Team=" followed by "work" in a
        // quoted-printable value becomes "Teamwork".
        if (!logical.isEmpty() && (softBreak || (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t')))) {
            if (softBreak)
                logical.last().chop(1);
            logical.last().append(softBreak ? line : line.mid(1));
        } else {
            logical << line;
        }
        // Judged on the joined line, so a chain of soft breaks keeps going. The encoding must be
        // named before the colon, or a plain value that happens to end in = would swallow the next
        // property.
        const QByteArray &current = logical.last();
        const qsizetype colon = current.indexOf(':');
        softBreak = current.endsWith('=') && colon > 0 && current.left(colon).toUpper().contains("QUOTED-PRINTABLE");
    }
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QByteArray &line : std::as_const(logical)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> head = line.left(colon).split(';');
        const QByteArray name = head.first().trimmed().toUpper();
        QByteArray value = line.mid(colon + 1);
        // One BEGIN and one END of the entry's own kind, written below.
        if (name == "BEGIN" || name == "END")
            continue;
        const bool text = isOneOf(name, texts);
        if (!text && !isOneOf(name, plain))
            continue;
        bool quoted = false;
        QByteArray charset;
        // Both the bare and the named spelling of the encoding are accepted. Parameters other than
        // encoding and charset are dropped.
        for (qsizetype i = 1; i < head.size(); ++i) {
            const QByteArray param = head.at(i).trimmed().toUpper();
            if (param == "QUOTED-PRINTABLE" || param == "ENCODING=QUOTED-PRINTABLE")
                quoted = true;
            else if (param.startsWith("CHARSET="))
                charset = param.mid(8);
        }
        if (quoted) {
            QByteArray decoded;
            for (qsizetype i = 0; i < value.size(); ++i) {
                // An = without two hex digits after it is kept as an ordinary character, so a
                // sloppy value loses nothing.
                if (value.at(i) == '=' && i + 2 < value.size() && isHex(value.at(i + 1)) && isHex(value.at(i + 2))) {
                    decoded.append(char(QByteArray(value.constData() + i + 1, 2).toInt(nullptr, 16)));
                    i += 2;
                } else {
                    decoded.append(value.at(i));
                }
            }
            value = decoded;
        }
        // vcc never returns from an empty quoted-printable value, and refuses an empty plain one.
        if (value.trimmed().isEmpty())
            continue;
        if (text) {
            out.append(name);
            // A charset name of another shape is left out, and decode then falls back to its own
            // guess.
            static const QRegularExpression token(QStringLiteral("^[A-Z0-9_-]{1,40}$"));
            if (!charset.isEmpty() && token.match(QString::fromLatin1(charset)).hasMatch())
                out.append(";CHARSET=").append(charset);
            out.append(";ENCODING=QUOTED-PRINTABLE:");
            for (const char c : std::as_const(value)) {
                // Unsigned, because a negative char would index hex out of range. The byte 0xC3 is
                // written as =C3, a space as =20.
                const auto u = static_cast<unsigned char>(c);
                if (u > 0x20 && u < 0x7f && u != '=' && u != ';' && u != '\\')
                    out.append(c);
                else
                    out.append('=').append(hex[u >> 4]).append(hex[u & 15]);
            }
        } else {
            if (name.endsWith("ALARM"))
                value = value.split(';').first();
            // Replaced and not removed, so a damaged date stays damaged and is reported later,
            // where a shortened one might pass as a different date.
            for (char &c : value) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u > 0x7e || c == '=' || c == ';' || c == '\\')
                    c = '?';
            }
            out.append(name).append(':').append(value.trimmed());
        }
        out.append("\r\n");
    }
    // The kind comes from the block's first line; read opens a block only on VEVENT or VTODO.
    const QByteArray kind = componentOf(block.value(0), "BEGIN") == "VTODO" ? QByteArray("VTODO") : QByteArray("VEVENT");
    return "BEGIN:" + kind + "\r\n" + out + "END:" + kind + "\r\n";
}

bool isName(VObject *o, const char *name)
{
    const char *n = vObjectName(o);
    return n && qstricmp(n, name) == 0;
}

} // namespace

namespace {

CalendarImportEntry mapComponent(VObject *component, int offset, bool haveOffset)
{
    const bool todo = isName(component, "VTODO");
    CalendarImportEntry e;
    // The raw values are gathered first and interpreted after the loop, because properties come in
    // any order while the end, the rule and the alarms depend on the start. A second RRULE turns
    // rule into "+", a mark for several rules, which is reported and not mapped.
    QByteArray startValue, endValue, rule;
    bool allDayFlag = false;
    bool exceptions = false;
    QList<QByteArray> alarmValues;
    int unreadableAlarms = 0;

    VObjectIterator pit;
    initPropIterator(&pit, component);
    while (moreIteration(&pit)) {
        VObject *p = nextVObject(&pit);
        if (isName(p, "SUMMARY"))
            e.title = decode(p);
        else if (isName(p, "DESCRIPTION"))
            e.description = decode(p);
        else if (isName(p, "LOCATION"))
            e.location = decode(p);
        else if (isName(p, "DTSTART"))
            startValue = rawValue(p);
        else if (isName(p, todo ? "DUE" : "DTEND"))
            endValue = rawValue(p);
        else if (isName(p, "RRULE"))
            rule = rule.isEmpty() ? rawValue(p) : QByteArray("+");
        else if (isName(p, "EXDATE") || isName(p, "RDATE") || isName(p, "EXRULE"))
            exceptions = true;
        else if (isName(p, CalendarICalNames::Account))
            e.account = decode(p);
        else if (isName(p, CalendarICalNames::AllDay))
            allDayFlag = rawValue(p).trimmed() == "1";
        else if (isName(p, "CATEGORIES") && e.category.isEmpty())
            e.category = decode(p);
        else if (isName(p, "PRIORITY")) {
            bool ok = false;
            const int priority = rawValue(p).trimmed().toInt(&ok);
            // Values outside 1 to 9, 0 among them, leave the priority unset.
            if (ok && priority >= 1 && priority <= 9)
                e.priority = QString::number(priority);
        } else if (isName(p, "AALARM") || isName(p, "DALARM") || isName(p, "PALARM") || isName(p, "MALARM")) {
            // vcc splits the alarm's value into parts; the run time is the first.
            VObject *runTime = isAPropertyOf(p, "RUNTIME");
            QByteArray when = runTime ? rawValue(runTime) : rawValue(p).split(';').value(0);
            // An alarm without a time is counted and not passed over, so the entry's reasons
            // mention it.
            if (when.trimmed().isEmpty())
                ++unreadableAlarms;
            else
                alarmValues << when;
        }
    }
    e.crlf = e.title.contains(QLatin1Char('\r')) || e.description.contains(QLatin1Char('\r')) ||
             e.location.contains(QLatin1Char('\r'));
    bool isDate = false;
    // A task with only a due date starts and ends there.
    if (todo && startValue.isEmpty())
        startValue = endValue;
    // A missing start gives no reason here, only a malformed one does. In both cases hasStart
    // stays false, and the end, rule and alarms are not evaluated.
    e.hasStart = vcalMoment(startValue, offset, haveOffset, e.start, isDate);
    if (!e.hasStart && !startValue.isEmpty())
        e.skipReason = tr("IDS_ICAL_WHY_BAD_VALUE").arg(QStringLiteral("DTSTART:") + QString::fromLatin1(startValue));
    if (e.hasStart) {
        bool endIsDate = false;
        // A bad end does not cost the entry: it keeps its start and carries a reason.
        e.hasEnd = vcalMoment(endValue, offset, haveOffset, e.end, endIsDate);
        if (!e.hasEnd && !endValue.isEmpty())
            e.reasons << tr("IDS_ICAL_WHY_BAD_VALUE").arg(QString::fromLatin1(endValue));
        // An all-day end is stored as the midnight after the last day. A date-only entry from
        // 20240315 to 20240315 therefore ends at midnight of the 16th.
        e.allDay = isDate || allDayFlag;
        if (e.allDay && !isDate) {
            // Flagged floating midnights: the local dates are the entry's days.
            e.start = CalendarICalTime::LocalMidnight(CalendarICalTime::LocalDate(e.start));
            if (e.hasEnd) {
                // An end exactly at midnight already closes the day before and stays; any other
                // time is moved to the next midnight. Both 20240316T000000 and 20240315T235900 end
                // at midnight of the 16th.
                const QDate last = CalendarICalTime::LocalDate(e.end);
                e.end = CalendarICalTime::LocalMidnight(
                    e.end == CalendarICalTime::LocalMidnight(last) ? last : last.addDays(1));
            }
        } else if (e.allDay && e.hasEnd && endIsDate) {
            // A date-only end names the last day.
            e.end = CalendarICalTime::LocalMidnight(CalendarICalTime::LocalDate(e.end).addDays(1));
        }
        if (!rule.isEmpty()) {
            const QString ruleText = QString::fromLatin1(rule).trimmed();
            // The mapping needs the start's local date, so it runs after the all-day correction.
            // An empty result means that the rule has no form to store. With exceptions present
            // the rule is dropped even if it maps, since repeating without them would put entries
            // on days the file excludes or changes.
            const QString phone =
                rule == "+" ? QString()
                            : CalendarRuleMapping::FromVcalRule(ruleText, CalendarICalTime::LocalDate(e.start));
            if (exceptions)
                e.reasons << tr("IDS_ICAL_WHY_EXCEPTIONS");
            else if (phone.isEmpty())
                e.reasons << tr("IDS_ICAL_WHY_RULE").arg(rule == "+" ? QStringLiteral("RRULE (+)") : ruleText);
            else
                e.rule = phone;
        } else if (exceptions) {
            e.reasons << tr("IDS_ICAL_WHY_EXCEPTIONS");
        }
        for (const QByteArray &value : std::as_const(alarmValues)) {
            qint64 when = 0;
            bool whenIsDate = false;
            // whenIsDate is not looked at: an alarm given as a bare date goes off at local
            // midnight of that day.
            if (vcalMoment(value, offset, haveOffset, when, whenIsDate))
                e.alarms << when;
            else
                ++unreadableAlarms;
        }
        if (unreadableAlarms)
            e.reasons << CalendarTrCount("IDS_ICAL_WHY_REMINDER_UNREADABLE_ONE", "IDS_ICAL_WHY_REMINDER_UNREADABLE",
                                         unreadableAlarms);
    }
    return e;
}

// The value of a raw "NAME...:value" line, for entries vcc cannot read.
QString rawProperty(const QList<QByteArray> &lines, const char *name)
{
    // Takes the first match as it stands, with no unfolding or quoted-printable decoding, which is
    // enough for a title in the report. The name has to be given in capitals.
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).split(';').first().trimmed().toUpper() == name)
            return QString::fromUtf8(line.mid(colon + 1)).trimmed();
    }
    return QString();
}


} // namespace

bool CCalendarVcsReader::read(const QByteArray &data, const QString &name, const CCalendarICalImporter::Sink &sink)
{
    Q_UNUSED(name);
    // Each entry is handed to vcc on its own: one broken entry does not cost
    // the others, and a large file is never one tree.
    const QList<QByteArray> lines = data.split('\n');
    QByteArray header;
    int offset = 0;
    bool haveOffset = false;
    // 1 inside a VCALENDAR, 2 inside an entry, more for components nested in an entry.
    int depth = 0;
    QList<QByteArray> block;
    int blockLine = 0;
    bool stopped = false;
    for (qsizetype n = 0; n < lines.size() && !stopped; ++n) {
        QByteArray line = lines.at(n);
        if (line.endsWith('\r'))
            line.chop(1);
        // A line after one ending in = may be the rest of a quoted-printable text, so a BEGIN or
        // END in it is not counted.
        const bool continued = n > 0 && lines.at(n - 1).trimmed().endsWith('=');
        const QByteArray opened = continued ? QByteArray() : componentOf(line, "BEGIN");
        const QByteArray closed = continued ? QByteArray() : componentOf(line, "END");
        if (!opened.isEmpty())
            ++depth;
        if (!block.isEmpty() || (depth == 2 && (opened == "VEVENT" || opened == "VTODO"))) {
            if (block.isEmpty())
                blockLine = int(n) + 1;
            block << line;
            // Tested before depth is lowered at the loop's end: the entry's own END is met at
            // depth 2, while that of a component nested in it is met at 3 and stays part of the
            // block.
            if (!closed.isEmpty() && depth == 2) {
                stopped = !readEntry(header, block, blockLine, offset, haveOffset, sink);
                block.clear();
            }
        } else if (depth == 1 && opened.isEmpty() && closed.isEmpty()) {
            const QByteArray upper = line.trimmed().toUpper();
            // Applies only to entries further down. An offset that cannot be read clears
            // haveOffset, and times without Z are then taken as local.
            if (upper.startsWith("TZ:"))
                haveOffset = tzOffset(line.trimmed().mid(3), offset);
            if (upper.startsWith("VERSION:") || upper.startsWith("TZ:"))
                header.append(line).append("\r\n");
        } else if (opened == "VCALENDAR" && depth == 1) {
            // A file may hold several calendars one after another; the offset of one must not
            // reach the next.
            header.clear();
            haveOffset = false;
        }
        // The guard keeps a stray END from pushing depth below zero, which would hide the entries
        // after it.
        if (!closed.isEmpty() && depth > 0)
            --depth;
    }
    // The data ended inside an entry. It is reported as skipped with the line it began on, and is
    // not parsed from its half.
    if (!stopped && !block.isEmpty()) {
        CCalendarImportReport::Item item;
        item.title = rawProperty(block, "SUMMARY");
        item.reasons << tr("IDS_ICAL_WHY_TRUNCATED").arg(blockLine);
        m_importer.report().addSkipped(item);
    }
    // True also after a stop or for data without entries; problems travel through the report and
    // the entries' reasons.
    return true;
}

bool CCalendarVcsReader::readEntry(const QByteArray &header, const QList<QByteArray> &block, int line, int offset,
                                   bool haveOffset, const CCalendarICalImporter::Sink &sink)
{
    Q_UNUSED(header); // the zone offset comes separately; vcc needs only the version
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\n" + vccCanonical(block) + "END:VCALENDAR\r\n";
    VObject *list = nullptr;
    QString error;
    // vcc keeps process-wide state (its error handler, its table of names): one reader at a time.
    std::lock_guard<std::mutex> lock(s_parseLock);
    // The address of a local, so handler and pointer are both taken back right after the parse.
    s_parseError = &error;
    registerMimeErrorHandler(onMimeError);
    list = Parse_MIME(text.constData(), static_cast<unsigned long>(text.size()));
    registerMimeErrorHandler(nullptr);
    s_parseError = nullptr;
    VObject *component = nullptr;
    for (VObject *calendar = list; calendar && !component; calendar = nextVObjectInList(calendar)) {
        VObjectIterator it;
        initPropIterator(&it, calendar);
        while (moreIteration(&it) && !component) {
            VObject *p = nextVObject(&it);
            if (isName(p, "VEVENT") || isName(p, "VTODO"))
                component = p;
        }
    }
    CalendarImportEntry e;
    if (component) {
        // Everything is copied out of the tree here, so the entry outlives the cleanup below.
        e = mapComponent(component, offset, haveOffset);
    } else {
        e.title = rawProperty(block, "SUMMARY");
        // The title is searched for in the original lines, as there is no tree to take it from.
        e.skipReason = tr("IDS_ICAL_WHY_UNREADABLE").arg(line).arg(error.isEmpty() ? QStringLiteral("?") : error);
    }
    // The objects go before the string table, because their names live in it.
    if (list)
        cleanVObjects(list);
    // The names vcc interned for this entry; none is in use any more.
    cleanStrTbl();
    // Runs with s_parseLock still held: a sink that started another read on this thread would
    // block for ever, as std::mutex is not recursive. False ends the loop in read.
    return m_importer.deliver(e, sink);
}
