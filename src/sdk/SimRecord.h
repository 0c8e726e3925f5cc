// In-memory form of calendar records: flat buffers (names, UTF-16 text,
// occurrence and value tables) so that loading a chunk of records and
// answering value look-ups reuse memory instead of allocating per field.
#ifndef SIM_RECORD_H
#define SIM_RECORD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Span
{
    uint32_t off = 0;
    uint32_t len = 0;
};

struct Occurrence
{
    uint32_t nameOff = 0; // NUL-terminated ASCII in Records::names
    int type = -1;
    int subType = -1;
    Span param;
    uint32_t valueFirst = 0;
    uint32_t valueCount = 0;
};

// One or more records. Values of an occurrence are contiguous in `values`,
// occurrences of a record contiguous in `occs`.
class Records
{
public:
    struct Rec
    {
        int id = 0;
        uint32_t occFirst = 0;
        uint32_t occCount = 0;
    };

    void clear();
    size_t size() const { return m_recs.size(); }
    const Rec &rec(size_t i) const { return m_recs[i]; }

    // Building: a record, then its occurrences, then each occurrence's values.
    void beginRecord(int id);
    void addOccurrence(const char *name, size_t nameLen, int type, int subType, const char16_t *param, size_t paramLen);
    void addValue(const char16_t *text, size_t len);
    // Decodes a stored value blob into values of the last occurrence; false on a malformed blob.
    bool addValuesFromBlob(const void *blob, size_t bytes);

    // Reading.
    const char *name(const Occurrence &o) const { return m_names.data() + o.nameOff; }
    const char16_t *text(const Span &s) const { return m_text.data() + s.off; }
    const Occurrence &occ(size_t i) const { return m_occs[i]; }
    const Span &value(size_t i) const { return m_values[i]; }
    // The occurrence-th occurrence of field in record i, or null.
    const Occurrence *find(size_t i, const char *field, int occurrence) const;

    // Encodes the values of an occurrence for storage.
    void valuesBlob(const Occurrence &o, std::string &out) const;

    int lastRecordId() const { return m_recs.empty() ? 0 : m_recs.back().id; }
    bool empty() const { return m_recs.empty(); }

private:
    std::string m_names;
    std::u16string m_text;
    std::vector<Occurrence> m_occs;
    std::vector<Span> m_values;
    std::vector<Rec> m_recs;
};

// A newly allocated NUL-terminated copy for the caller to free(); null when out of memory.
char16_t *mallocText(const char16_t *text, size_t len);
size_t textLength(const char16_t *text);

} // namespace sim

#endif
