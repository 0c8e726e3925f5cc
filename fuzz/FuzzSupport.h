#pragma once

// Shared pieces of the libFuzzer harnesses. Each harness is also compiled into
// a regression test (tests/reliability) that replays the kept inputs, so
// nothing here depends on libFuzzer itself.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken property: under libFuzzer print what and where, then abort so that
// the input is kept; in the replay tests (FUZZ_REPLAY) it becomes a test
// failure with the same message.
#ifdef FUZZ_REPLAY
#include <stdexcept>
#include <string>
namespace FuzzSupport {
struct CheckFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
} // namespace FuzzSupport
#define FUZZ_FAIL(text) throw FuzzSupport::CheckFailure(text)
#else
#define FUZZ_FAIL(text)                                                                                                \
    do {                                                                                                               \
        std::fprintf(stderr, "%s\n", (text));                                                                          \
        std::abort();                                                                                                  \
    } while (0)
#endif

#define FUZZ_CHECK(cond, ...)                                                                                          \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            char detail_[4096];                                                                                        \
            std::snprintf(detail_, sizeof detail_, __VA_ARGS__);                                                       \
            char message_[4400];                                                                                       \
            std::snprintf(message_, sizeof message_, "%s:%d: check failed: %s: %s", __FILE__, __LINE__, #cond,         \
                          detail_);                                                                                    \
            FUZZ_FAIL(message_);                                                                                       \
        }                                                                                                              \
    } while (0)

namespace FuzzSupport {

// Reads the input front to back: small numbers and texts cut from it.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    // A text: one length byte, then that many characters. The first bit of the
    // length byte picks the form: Latin-1 bytes (finds ASCII shapes quickly)
    // or UTF-16 little-endian code units (reaches every code point, lone
    // surrogates included).
    QString text()
    {
        const uint8_t head = byte();
        const size_t length = head >> 1;
        return (head & 1) ? utf16(length) : latin1(length);
    }
    // The rest of the input as one text, in the form the first byte picks.
    QString rest()
    {
        const bool wide = byte() & 1;
        return wide ? utf16(m_size) : latin1(m_size);
    }

private:
    QString latin1(size_t count)
    {
        const size_t n = std::min(count, m_size - std::min(m_pos, m_size));
        const QString s = QString::fromLatin1(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return s;
    }
    QString utf16(size_t count)
    {
        QString s;
        for (size_t i = 0; i < count && m_pos + 1 < m_size; ++i, m_pos += 2)
            s.append(QChar(char16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8))));
        if (m_pos + 1 == m_size)
            ++m_pos; // an odd byte at the end is dropped
        return s;
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// For messages: the text with every character outside printable ASCII as \uXXXX.
inline QByteArray show(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != '\\')
            out.append(char(u));
        else
            out.append(QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toLatin1());
    }
    return out;
}

// An offscreen platform for the harnesses that build widgets, unless the
// caller chose one.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace FuzzSupport

namespace FuzzSupport {

// Zones with the shapes that date code gets wrong: far east and west, half and
// three-quarter hours, daylight saving both ways, a 30-minute DST shift.
inline const char *zoneOf(uint8_t pick)
{
    static const char *const zones[] = {"UTC",
                                        "Asia/Shanghai",
                                        "America/New_York",
                                        "Europe/Berlin",
                                        "Pacific/Kiritimati",
                                        "Pacific/Pago_Pago",
                                        "Asia/Kathmandu",
                                        "Australia/Lord_Howe",
                                        "America/St_Johns",
                                        "Pacific/Apia"};
    return zones[pick % (sizeof zones / sizeof zones[0])];
}

// Switches the process's local time zone (single-threaded harnesses only).
void setZone(const char *zone);

} // namespace FuzzSupport
