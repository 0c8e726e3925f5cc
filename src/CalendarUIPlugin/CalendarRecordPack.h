#pragma once

// Calendar records packed side by side in one byte buffer: a list of many
// thousand entries costs one allocation per pack instead of several per
// field. Texts are UTF-8 (an unpaired surrogate is kept as its own three
// bytes, so that every text comes back exactly), numbers variable-length.
// Field names are kept once per process in a table and packed by their
// number there.
//
// A record in a pack stays where it is until the pack is destroyed; a
// CalendarRecordRef points into it.

#include "CalendarGlobal.h"
#include "CalendarTypes.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Where a packed record begins; null for none.
using CalendarRecordRef = const std::uint8_t *;

class CALENDARUI_EXPORT CalendarRecordPack
{
public:
    CalendarRecordPack() = default;
    ~CalendarRecordPack();
    CalendarRecordPack(const CalendarRecordPack &) = delete;
    CalendarRecordPack &operator=(const CalendarRecordPack &) = delete;

    // The number of a field name in the process-wide table (thread-safe).
    static int FieldNumber(const QString &name);
    static QString FieldName(int number);

    void Reserve(std::size_t records, std::size_t bytes);
    // Gives back the room reserved beyond what was written.
    void Squeeze();
    void Append(const CalendarRecord &record);

    // Writing a record detail by detail (the worker, without building a
    // CalendarRecord first). Details follow BeginRecord; EndRecord closes it.
    void BeginRecord(int iid);
    void AddDetail(int fieldNumber, int type, int subType, QStringView param, const QStringView *values,
                   std::size_t count);
    void EndRecord();

    int Count() const { return int(m_starts.size()); }
    bool IsEmpty() const { return m_starts.empty(); }
    // Valid until the pack is destroyed, once every record is written (the
    // buffer no longer grows).
    CalendarRecordRef At(int index) const { return m_bytes + m_starts[std::size_t(index)]; }
    int IidAt(int index) const { return m_iids[std::size_t(index)]; }
    std::size_t ByteSize() const { return m_size; }

    static int Iid(CalendarRecordRef record);
    static CalendarRecord Unpack(CalendarRecordRef record);
    static bool HasDetails(CalendarRecordRef record);

    // Reads the details of a packed record one by one without building them.
    class Reader
    {
    public:
        explicit Reader(CalendarRecordRef record);
        // Moves to the next detail; false after the last one.
        bool Next();
        int FieldNumber() const { return m_field; }
        bool HasValues() const { return m_firstValue != nullptr; }
        // The first value of the current detail (null without values).
        QString FirstValue() const;
        void AppendFirstValue(QString &out) const;
        // Whether the first value is exactly this ASCII text.
        bool FirstValueIs(const char *ascii) const;

    private:
        const std::uint8_t *m_next = nullptr;
        int m_field = -1;
        const std::uint8_t *m_firstValue = nullptr;
        std::uint32_t m_firstLength = 0;
    };

private:
    // Room for n more bytes; the caller writes them and moves m_size on.
    std::uint8_t *room(std::size_t n)
    {
        if (m_size + n > m_capacity)
            grow(n);
        return m_bytes + m_size;
    }
    void grow(std::size_t n);
    void putByte(std::uint8_t byte) { *room(1) = byte, ++m_size; }
    void putNumber(std::uint32_t value);
    void putSigned(int value);

    // Not a vector: the bytes are written once, so no room is zero-filled first.
    std::uint8_t *m_bytes = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::vector<std::uint32_t> m_starts;
    std::vector<int> m_iids;
};
