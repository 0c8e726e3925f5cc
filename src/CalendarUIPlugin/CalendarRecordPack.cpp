/*
 * Writes records into one growing byte buffer and reads them back, whole or a detail at a time.
 * Append runs the writing side: BeginRecord notes offset and iid, AddDetail encodes each detail,
 * EndRecord closes; a caller writing by hand must keep that order. Unpack and Reader each walk
 * that layout on their own, so a change to what AddDetail writes must reach both. They are given
 * no end of buffer and stop on the zeros alone, so a record must be closed before it is read.
 * Field names go through one mutex-guarded table; the buffer itself takes no lock.
 */
#include "CalendarRecordPack.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// A record: iid, then its details, then a 0. A detail: field number + 1,
// type, sub-type, the parameter, then each value as length + 1 and its
// bytes, then a 0. Signed numbers zig-zag, all numbers 7 bits a byte.

namespace {

// A name's number is its index in names, and entries are not removed, so a number stays good for
// the life of the process. Numbers follow the order of first use and may differ in another run, so
// packed bytes have no meaning outside this process.
struct FieldTable
{
    QMutex mutex;
    QHash<QString, int> numbers;
    QStringList names;
};

FieldTable &fieldTable()
{
    static FieldTable table;
    return table;
}

// The lowest 7 bits come first, and a set top bit means that more follow: AC 02 gives 0x2c, then 2
// << 7 = 256 on top, so 300. p is left just past the number, which the callers rely on.
inline std::uint32_t getNumber(const std::uint8_t *&p)
{
    std::uint32_t value = 0;
    int shift = 0;
    for (;;) {
        const std::uint8_t byte = *p++;
        value |= std::uint32_t(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
        shift += 7;
    }
}

inline int getSigned(const std::uint8_t *&p)
{
    const std::uint32_t z = getNumber(p);
    return int((z >> 1) ^ (~(z & 1) + 1));
}

// UTF-16 code units back from the bytes writeText wrote, appended to out.
void appendText(const std::uint8_t *p, std::uint32_t length, QString &out)
{
    if (length == 0)
        return;
    const qsizetype at = out.size();
    // Room grows geometrically: appending several values to one text must
    // not copy it again for each.
    if (out.capacity() < at + qsizetype(length))
        out.reserve(std::max(2 * out.capacity(), at + qsizetype(length)));
    // No UTF-8 sequence decodes to more units than it has bytes, so this is enough room; the
    // surplus is cut off at the end. Of the two units made for C3 A9, one is kept.
    out.resize(at + qsizetype(length));
    char16_t *d = reinterpret_cast<char16_t *>(out.data()) + at;
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    const std::uint8_t *const end = p + length;
    while (p < end) {
        const std::uint8_t b = *p;
        if (b < 0x80) {
            *d++ = b;
            ++p;
        } else if (b < 0xe0) {
            *d++ = char16_t(((b & 0x1f) << 6) | (p[1] & 0x3f));
            p += 2;
        } else if (b < 0xf0) {
            *d++ = char16_t(((b & 0x0f) << 12) | ((p[1] & 0x3f) << 6) | (p[2] & 0x3f));
            p += 3;
        } else {
            const char32_t c =
                (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3f) << 12) | ((p[2] & 0x3f) << 6) | (p[3] & 0x3f);
            *d++ = QChar::highSurrogate(c);
            *d++ = QChar::lowSurrogate(c);
            p += 4;
        }
    }
    out.truncate(d - begin);
}

QString decodeText(const std::uint8_t *p, std::uint32_t length)
{
    QString out;
    appendText(p, length, out);
    return out;
}

} // namespace

int CalendarRecordPack::FieldNumber(const QString &name)
{
    FieldTable &table = fieldTable();
    // Lookup and insertion share one lock; otherwise two threads could give the same new name two
    // numbers.
    QMutexLocker locker(&table.mutex);
    const auto it = table.numbers.constFind(name);
    if (it != table.numbers.cend())
        return it.value();
    const int number = int(table.names.size());
    table.names.append(name);
    table.numbers.insert(name, number);
    return number;
}

QString CalendarRecordPack::FieldName(int number)
{
    FieldTable &table = fieldTable();
    QMutexLocker locker(&table.mutex);
    return table.names.value(number);
}

CalendarRecordPack::~CalendarRecordPack()
{
    std::free(m_bytes);
}

// Doubles from 256 until n more bytes fit, then reallocates. The block may move, so pointers from
// room or At do not outlive a call that grows. When realloc fails, m_bytes still owns the old
// block and the exception leaves it and m_capacity untouched.
void CalendarRecordPack::grow(std::size_t n)
{
    std::size_t capacity = m_capacity ? m_capacity : 256;
    while (capacity < m_size + n)
        capacity *= 2;
    auto *bytes = static_cast<std::uint8_t *>(std::realloc(m_bytes, capacity));
    if (!bytes)
        throw std::bad_alloc();
    m_bytes = bytes;
    m_capacity = capacity;
}

void CalendarRecordPack::Reserve(std::size_t records, std::size_t bytes)
{
    m_starts.reserve(records);
    m_iids.reserve(records);
    // bytes is the total wanted, while grow takes what is still to come. From an empty pack, 1000
    // leads to a capacity of 1024.
    if (bytes > m_capacity)
        grow(bytes - m_size);
}

void CalendarRecordPack::Squeeze()
{
    if (m_size == m_capacity || m_size == 0)
        return;
    // A failed shrink does no harm, as the larger block stays in use. A successful one may move
    // the bytes, so references are to be taken after it.
    if (auto *bytes = static_cast<std::uint8_t *>(std::realloc(m_bytes, m_size))) {
        m_bytes = bytes;
        m_capacity = m_size;
    }
    m_starts.shrink_to_fit();
    m_iids.shrink_to_fit();
}

namespace {
// The most bytes a number takes.
constexpr std::size_t kNumberRoom = 5;

inline std::uint8_t *writeNumber(std::uint8_t *d, std::uint32_t value)
{
    while (value >= 0x80) {
        *d++ = std::uint8_t(value | 0x80);
        value >>= 7;
    }
    *d++ = std::uint8_t(value);
    return d;
}

// Puts the sign in the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. The right shift gives all ones for a negative value, which flips the other bits.
inline std::uint32_t zigzag(int value)
{
    return (std::uint32_t(value) << 1) ^ std::uint32_t(value >> 31);
}

// The branches must match those in writeText one for one, since the length goes out before the
// bytes and readers skip by it.
inline std::size_t encodedLength(const char16_t *s, qsizetype n)
{
    std::size_t length = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            length += 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    return length;
}

// The most bytes a text takes: its length, and three bytes a UTF-16 unit.
inline std::size_t textRoom(QStringView text)
{
    return kNumberRoom + 3 * std::size_t(text.size());
}

// A text's length (plus lengthBias) and its UTF-8 bytes at d, which has
// textRoom(text) bytes; where the writing ends.
std::uint8_t *writeText(std::uint8_t *d, QStringView text, std::uint32_t lengthBias)
{
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    // Most texts are ASCII: copied in one pass, the length written first as
    // if it were, and the text written again the long way when it is not.
    if (n < 0x80 - qsizetype(lengthBias)) {
        // The test above keeps length plus bias at 127 or less, so the sum fits in one byte; with
        // a bias of 1 that allows 126 units.
        d[0] = std::uint8_t(std::size_t(n) + lengthBias);
        qsizetype i = 0;
        for (; i < n && s[i] < 0x80; ++i)
            d[1 + i] = std::uint8_t(s[i]);
        if (i == n)
            return d + 1 + n;
    }
    // Starts again from d, over what the short way left there: é as a value becomes 03 C3 A9.
    d = writeNumber(d, std::uint32_t(encodedLength(s, n)) + lengthBias);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *d++ = std::uint8_t(c);
        } else if (c < 0x800) {
            *d++ = std::uint8_t(0xc0 | (c >> 6));
            *d++ = std::uint8_t(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
            *d++ = std::uint8_t(0xf0 | (u >> 18));
            *d++ = std::uint8_t(0x80 | ((u >> 12) & 0x3f));
            *d++ = std::uint8_t(0x80 | ((u >> 6) & 0x3f));
            *d++ = std::uint8_t(0x80 | (u & 0x3f));
        } else {
            // Unpaired surrogates too: kept as they were.
            *d++ = std::uint8_t(0xe0 | (c >> 12));
            *d++ = std::uint8_t(0x80 | ((c >> 6) & 0x3f));
            *d++ = std::uint8_t(0x80 | (c & 0x3f));
        }
    }
    return d;
}
} // namespace

void CalendarRecordPack::putNumber(std::uint32_t value)
{
    std::uint8_t *d = room(kNumberRoom);
    m_size += std::size_t(writeNumber(d, value) - d);
}

void CalendarRecordPack::putSigned(int value)
{
    putNumber(zigzag(value));
}

void CalendarRecordPack::BeginRecord(int iid)
{
    // An offset rather than a pointer, since the buffer may still move while records are added.
    // m_starts and m_iids grow together and share their index.
    m_starts.push_back(std::uint32_t(m_size));
    m_iids.push_back(iid);
    putSigned(iid);
}

void CalendarRecordPack::AddDetail(int fieldNumber, int type, int subType, QStringView param, const QStringView *values,
                                   std::size_t count)
{
    // Room for all of it at once, then written without a check per piece.
    std::size_t most = 3 * kNumberRoom + textRoom(param) + 1;
    for (std::size_t i = 0; i < count; ++i)
        most += textRoom(values[i]);
    std::uint8_t *d = room(most);
    std::uint8_t *const begin = d;
    // The added 1 keeps 0 free as the record's end mark. Field 0, type 0, sub-type 0, an empty
    // param and one value "A" give 01 00 00 00 02 41 00.
    d = writeNumber(d, std::uint32_t(fieldNumber) + 1);
    d = writeNumber(d, zigzag(type));
    d = writeNumber(d, zigzag(subType));
    d = writeText(d, param, 0);
    // Each value's length + 1, so that a 0 ends the values.
    for (std::size_t i = 0; i < count; ++i)
        d = writeText(d, values[i], 1);
    *d++ = 0;
    m_size += std::size_t(d - begin);
}

void CalendarRecordPack::EndRecord()
{
    putByte(0);
}

void CalendarRecordPack::Append(const CalendarRecord &record)
{
    BeginRecord(record.iid);
    for (const CalendarRecordDetail &detail : record.details) {
        const QVarLengthArray<QStringView, 8> values(detail.values.cbegin(), detail.values.cend());
        AddDetail(FieldNumber(detail.name), detail.type, detail.subType, detail.param, values.constData(),
                  std::size_t(values.size()));
    }
    EndRecord();
}

int CalendarRecordPack::Iid(CalendarRecordRef record)
{
    const std::uint8_t *p = record;
    return getSigned(p);
}

bool CalendarRecordPack::HasDetails(CalendarRecordRef record)
{
    const std::uint8_t *p = record;
    getSigned(p);
    // One byte is enough to look at: the first byte of a nonzero number is never 0, as even 128
    // starts with 80.
    return *p != 0;
}

CalendarRecord CalendarRecordPack::Unpack(CalendarRecordRef record)
{
    CalendarRecord out;
    const std::uint8_t *p = record;
    out.iid = getSigned(p);
    int lastField = -1;
    QString lastName;
    while (const std::uint32_t field = getNumber(p)) {
        CalendarRecordDetail detail;
        const int number = int(field - 1);
        // FieldName takes the table's lock, so a run of details of the same field asks for the
        // name once.
        if (number != lastField) {
            lastField = number;
            lastName = FieldName(number);
        }
        detail.name = lastName;
        detail.type = getSigned(p);
        detail.subType = getSigned(p);
        const std::uint32_t paramLength = getNumber(p);
        detail.param = decodeText(p, paramLength);
        p += paramLength;
        while (const std::uint32_t lengthPlusOne = getNumber(p)) {
            detail.values.append(decodeText(p, lengthPlusOne - 1));
            p += lengthPlusOne - 1;
        }
        out.details.append(std::move(detail));
    }
    return out;
}

CalendarRecordPack::Reader::Reader(CalendarRecordRef record)
{
    const std::uint8_t *p = record;
    getSigned(p);
    m_next = p;
}

// Walks all the values though it keeps just the first, since m_next must end on the next detail.
// At the end mark m_next stays put, so further calls return false again.
bool CalendarRecordPack::Reader::Next()
{
    const std::uint8_t *p = m_next;
    const std::uint32_t field = getNumber(p);
    if (!field) {
        m_field = -1;
        m_firstValue = nullptr;
        return false;
    }
    m_field = int(field - 1);
    getSigned(p);
    getSigned(p);
    const std::uint32_t paramLength = getNumber(p);
    p += paramLength;
    m_firstValue = nullptr;
    m_firstLength = 0;
    bool first = true;
    while (const std::uint32_t lengthPlusOne = getNumber(p)) {
        if (first) {
            // Points into the pack, so an empty first value is still not null; that is how
            // HasValues tells it from no values.
            m_firstValue = p;
            m_firstLength = lengthPlusOne - 1;
            first = false;
        }
        p += lengthPlusOne - 1;
    }
    m_next = p;
    return true;
}

QString CalendarRecordPack::Reader::FirstValue() const
{
    return m_firstValue ? decodeText(m_firstValue, m_firstLength) : QString();
}

void CalendarRecordPack::Reader::AppendFirstValue(QString &out) const
{
    if (m_firstValue)
        appendText(m_firstValue, m_firstLength, out);
}

bool CalendarRecordPack::Reader::FirstValueIs(const char *ascii) const
{
    if (!m_firstValue)
        return false;
    const std::size_t n = std::strlen(ascii);
    // The stored bytes can be compared undecoded because ASCII is the same in UTF-8.
    return n == m_firstLength && std::memcmp(m_firstValue, ascii, n) == 0;
}
