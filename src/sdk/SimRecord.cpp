/*
 * Builds records at the tail of flat shared buffers and converts an occurrence's values to and
 * from a byte blob. Each add call extends only the last record or last occurrence, so the calls
 * must run in the order record, occurrence, values. The tables refer to names and text by offset
 * because the buffers may move as they grow.
 */
#include "SimRecord.h"

#include <cstdlib>
#include <cstring>

namespace sim {

// A value blob is a sequence of (uint32 unit count, that many UTF-16 units),
// native byte order.

void Records::clear()
{
    m_names.clear();
    m_text.clear();
    m_occs.clear();
    m_values.clear();
    m_recs.clear();
}

void Records::beginRecord(int id)
{
    Rec r;
    r.id = id;
    r.occFirst = static_cast<uint32_t>(m_occs.size());
    m_recs.push_back(r);
}

void Records::addOccurrence(const char *name, size_t nameLen, int type, int subType, const char16_t *param,
                            size_t paramLen)
{
    Occurrence o;
    o.nameOff = static_cast<uint32_t>(m_names.size());
    m_names.append(name, nameLen);
    // The terminator lets find() compare with strcmp and name() hand out a plain C string.
    m_names.push_back('\0');
    o.type = type;
    o.subType = subType;
    o.param.off = static_cast<uint32_t>(m_text.size());
    o.param.len = static_cast<uint32_t>(paramLen);
    if (paramLen)
        m_text.append(param, paramLen);
    o.valueFirst = static_cast<uint32_t>(m_values.size());
    m_occs.push_back(o);
    ++m_recs.back().occCount;
}

void Records::addValue(const char16_t *text, size_t len)
{
    Span s;
    s.off = static_cast<uint32_t>(m_text.size());
    s.len = static_cast<uint32_t>(len);
    if (len)
        m_text.append(text, len);
    m_values.push_back(s);
    ++m_occs.back().valueCount;
}

bool Records::addValuesFromBlob(const void *blob, size_t bytes)
{
    const unsigned char *p = static_cast<const unsigned char *>(blob);
    const unsigned char *end = p + bytes;
    while (p != end) {
        uint32_t units = 0;
        if (static_cast<size_t>(end - p) < sizeof units)
            return false;
        std::memcpy(&units, p, sizeof units);
        p += sizeof units;
        // Halving the remaining bytes avoids the overflow that multiplying units could cause. A
        // value of 3 units takes 4 + 6 = 10 bytes. Values decoded before a malformed one stay in
        // the occurrence.
        if (static_cast<size_t>(end - p) / 2 < units)
            return false;
        Span s;
        s.off = static_cast<uint32_t>(m_text.size());
        s.len = units;
        m_text.resize(m_text.size() + units);
        if (units)
            std::memcpy(&m_text[s.off], p, units * 2u);
        p += units * 2u;
        m_values.push_back(s);
        ++m_occs.back().valueCount;
    }
    return true;
}

const Occurrence *Records::find(size_t i, const char *field, int occurrence) const
{
    if (i >= m_recs.size() || occurrence < 0)
        return nullptr;
    const Rec &r = m_recs[i];
    for (uint32_t k = r.occFirst, e = r.occFirst + r.occCount; k < e; ++k) {
        const Occurrence &o = m_occs[k];
        // The counter drops only when the name matches, so occurrence 1 skips the first match and
        // returns the second.
        if (std::strcmp(m_names.data() + o.nameOff, field) == 0 && occurrence-- == 0)
            return &o;
    }
    return nullptr;
}

void Records::valuesBlob(const Occurrence &o, std::string &out) const
{
    out.clear();
    for (uint32_t k = o.valueFirst, e = o.valueFirst + o.valueCount; k < e; ++k) {
        const Span &s = m_values[k];
        // An occurrence without values gives an empty blob, while a single empty value gives four
        // zero bytes, so the two stay distinct.
        const uint32_t units = s.len;
        out.append(reinterpret_cast<const char *>(&units), sizeof units);
        out.append(reinterpret_cast<const char *>(m_text.data() + s.off), units * 2u);
    }
}

char16_t *mallocText(const char16_t *text, size_t len)
{
    // The extra unit holds the terminator, so len 0 still yields a valid empty string.
    char16_t *out = static_cast<char16_t *>(std::malloc((len + 1) * sizeof(char16_t)));
    if (!out)
        return nullptr;
    if (len)
        std::memcpy(out, text, len * sizeof(char16_t));
    out[len] = 0;
    return out;
}

// A null text counts as empty.
size_t textLength(const char16_t *text)
{
    size_t n = 0;
    if (text) {
        while (text[n])
            ++n;
    }
    return n;
}

} // namespace sim
