// Helpers of the simulated-phone suites: write an entry through the SDK and
// read it back the way the data service does (occurrences until 3, values
// until any other non-zero result).
#ifndef SDK_TEST_UTIL_H
#define SDK_TEST_UTIL_H

#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace sdktest {

struct Field
{
    QByteArray name;
    int type = -1;
    int subType = -1;
    QString param;
    QStringList values;
};
using Entry = QList<Field>;

inline Field field(const char *name, const QStringList &values, int type = -1, int subType = -1,
                   const QString &param = QString())
{
    return Field{name, type, subType, param, values};
}

// Frees an SDK text and returns it as a QString (null text: null string).
inline QString take(KOVA_WCHAR *&text)
{
    QString s = text ? QString::fromUtf16(text) : QString();
    std::free(text);
    text = nullptr;
    return s;
}

// One line per occurrence, for readable comparisons.
inline QString describe(const Entry &e, bool withSubType = true)
{
    QStringList lines;
    for (const Field &f : e) {
        lines << QStringLiteral("%1 type=%2 sub=%3 param=[%4] values=[%5]")
                     .arg(QString::fromLatin1(f.name))
                     .arg(f.type)
                     .arg(withSubType ? f.subType : -1)
                     .arg(f.param, f.values.join(QLatin1Char('|')));
    }
    return lines.join(QLatin1Char('\n'));
}

inline QList<QByteArray> profileNames()
{
    QList<QByteArray> names;
    KOVA_CAL_FIELD_PROFILE *entries = nullptr;
    int count = 0;
    if (KOVA_CalSrv_GetProfile(0, &entries, &count) == KOVA_OK) {
        for (int i = 0; i < count; ++i)
            names << QByteArray(entries[i].name);
        KOVA_CalSrv_ProfileRelease(0, &entries);
    }
    return names;
}

// Writes an entry as the data service does; the SDK result of the first failing call.
inline int addEntry(const Entry &e, int *newId, int type = 0)
{
    void *record = nullptr;
    int r = KOVA_CalSrv_Record_CreateNew(type, &record);
    if (r)
        return r;
    for (const Field &f : e) {
        r = KOVA_CalSrv_Record_SetValueType(record, f.name.constData(), f.type, f.subType,
                                            reinterpret_cast<const KOVA_WCHAR *>(f.param.utf16()));
        for (const QString &v : f.values) {
            if (!r)
                r = KOVA_CalSrv_Record_SetFieldValue(record, f.name.constData(),
                                                     reinterpret_cast<const KOVA_WCHAR *>(v.utf16()));
        }
        if (!r)
            r = KOVA_CalSrv_Record_SetValue(record, f.name.constData());
        if (r)
            break;
    }
    if (!r)
        r = KOVA_CalSrv_Record_AddNew(record, newId);
    KOVA_CalSrv_Record_Release(record);
    return r;
}

// The occurrences of the given fields of the current record of a set (or of a record handle).
inline Entry readFields(void *handle, bool isRecordSet, const QList<QByteArray> &names)
{
    Entry e;
    for (const QByteArray &name : names) {
        for (int occ = 0;; ++occ) {
            Field f;
            f.name = name;
            int r = KOVA_OK;
            for (int idx = 0;; ++idx) {
                KOVA_WCHAR *param = nullptr;
                KOVA_WCHAR *value = nullptr;
                int type = -1;
                int subType = -1;
                r = isRecordSet
                        ? KOVA_CalSrv_RecordSet_GetValueByField(handle, name.constData(), occ, idx, &type, &subType,
                                                                &param, &value)
                        : KOVA_CalSrv_Record_GetValueByField(handle, name.constData(), occ, idx, &type, &param, &value);
                if (r == KOVA_OK) {
                    f.type = type;
                    f.subType = isRecordSet ? subType : -1;
                    f.param = take(param);
                    f.values << take(value);
                    continue;
                }
                std::free(param);
                std::free(value);
                break;
            }
            if (r == KOVA_ERR_NO_OCCURRENCE)
                break;
            e << f;
        }
    }
    return e;
}

// Every record of a type, by id, read through a record set.
inline QMap<int, Entry> readAll(const QList<QByteArray> &names, int type = 0)
{
    QMap<int, Entry> all;
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(type, &set) != KOVA_OK || !set)
        return all;
    if (KOVA_CalSrv_RecordSet_MoveFirst(set) == KOVA_OK) {
        do {
            int id = -1;
            if (KOVA_CalSrv_RecordSet_GetCurrentID(set, &id) != KOVA_OK)
                break;
            all.insert(id, readFields(set, true, names));
        } while (KOVA_CalSrv_RecordSet_MoveNext(set) == KOVA_OK);
    }
    KOVA_CalSrv_RecordSet_Release(set);
    return all;
}

// The value texts of field (first occurrence) of an entry.
inline QStringList valuesOf(const Entry &e, const char *name)
{
    for (const Field &f : e) {
        if (f.name == name)
            return f.values;
    }
    return {};
}

inline const KOVA_WCHAR *w(const QString &s)
{
    return reinterpret_cast<const KOVA_WCHAR *>(s.utf16());
}

} // namespace sdktest

#endif
