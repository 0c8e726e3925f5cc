#pragma once

// Shared pieces of the reliability suites: a phone store in a file that can be
// reopened, a reading of the whole store straight through the SDK (no code of
// the page involved), and a recorder of the worker's signals.

#include "CalendarTypes.h"
#include "KovaSdk.h"
#include "SimulatedPhone.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <memory>
#include <vector>

namespace RelFixture {

inline QString fromSdk(const KOVA_WCHAR *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

inline const KOVA_WCHAR *u16(const QString &text)
{
    return reinterpret_cast<const KOVA_WCHAR *>(text.utf16());
}

inline QList<QByteArray> profileFieldNames()
{
    QList<QByteArray> names;
    KOVA_CAL_FIELD_PROFILE *entries = nullptr;
    int count = 0;
    if (KOVA_CalSrv_GetProfile(0, &entries, &count) != 0 || !entries)
        return names;
    for (int i = 0; i < count; ++i)
        names << QByteArray(entries[i].name ? entries[i].name : "");
    KOVA_CalSrv_ProfileRelease(0, &entries);
    return names;
}

// One text per stored record, by id: every occurrence of every profile field
// with its type, subtype, parameter and values, read through the SDK.
using Snapshot = QMap<int, QString>;

inline Snapshot snapshot()
{
    Snapshot out;
    const QList<QByteArray> fields = profileFieldNames();
    void *set = nullptr;
    if (KOVA_CalSrv_RecordSet_Get(0, &set) != 0 || !set)
        return out;
    if (KOVA_CalSrv_RecordSet_MoveFirst(set) == 0) {
        do {
            int id = -1;
            if (KOVA_CalSrv_RecordSet_GetCurrentID(set, &id) != 0)
                break;
            QStringList parts;
            for (const QByteArray &field : fields) {
                for (int occurrence = 0; occurrence < 10000; ++occurrence) {
                    QStringList values;
                    QString head;
                    int rc = 0;
                    for (int index = 0;; ++index) {
                        int type = -1, subType = -1;
                        KOVA_WCHAR *param = nullptr, *value = nullptr;
                        rc = KOVA_CalSrv_RecordSet_GetValueByField(set, field.constData(), occurrence, index, &type,
                                                                   &subType, &param, &value);
                        if (rc == 0) {
                            head = QStringLiteral("%1#%2 %3/%4/%5")
                                       .arg(QString::fromLatin1(field))
                                       .arg(occurrence)
                                       .arg(type)
                                       .arg(subType)
                                       .arg(fromSdk(param));
                            values << fromSdk(value);
                        }
                        std::free(param);
                        std::free(value);
                        if (rc != 0)
                            break;
                    }
                    if (rc == KOVA_ERR_NO_OCCURRENCE)
                        break;
                    if (!head.isEmpty())
                        parts << head + QLatin1String("=[") + values.join(QLatin1Char(',')) + QLatin1Char(']');
                }
            }
            out.insert(id, parts.join(QLatin1String("; ")));
        } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
    }
    KOVA_CalSrv_RecordSet_Release(set);
    return out;
}

// The details of a record in the same text form as snapshot(): non-empty
// occurrences, numbered per field name.
inline QString describe(const CalendarRecord &record, bool withTypes = true)
{
    QStringList parts;
    QMap<QString, int> occurrence;
    for (const CalendarRecordDetail &d : record.details) {
        const int n = occurrence[d.name]++;
        QString head = QStringLiteral("%1#%2").arg(d.name).arg(n);
        if (withTypes)
            head += QStringLiteral(" %1/%2/%3").arg(d.type).arg(d.subType).arg(d.param);
        parts << head + QLatin1String("=[") + d.values.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return parts.join(QLatin1String("; "));
}

// A phone store in a file, seeded once and copied fresh for every case.
class StoreFile
{
public:
    StoreFile(const QString &dir, int count, unsigned seed) : m_path(dir + QStringLiteral("/phone.sqlite"))
    {
        m_template = dir + QStringLiteral("/template.sqlite");
        QFile::remove(m_template);
        if (SimPhone_Open(QFile::encodeName(m_template).constData()) == 0 && SimPhone_SeedSample(count, seed) == 0)
            m_ok = true;
        SimPhone_Close();
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_path; }

    // A fresh copy of the seeded store, opened.
    bool openFresh() const
    {
        SimPhone_Close();
        QFile::remove(m_path);
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(m_path + QLatin1String(suffix));
        return QFile::copy(m_template, m_path) && reopen();
    }
    // Closes the store and opens the file again.
    bool reopen() const
    {
        SimPhone_Close();
        return SimPhone_Open(QFile::encodeName(m_path).constData()) == 0;
    }

private:
    QString m_path;
    QString m_template;
    bool m_ok = false;
};

// The SDK calls a test may fail, in the order of the SDK's interface.
inline const QList<QByteArray> &sdkCallNames()
{
    static const QList<QByteArray> names{
        "KOVA_CalSrv_BeginTransaction",
        "KOVA_CalSrv_EndTransaction",
        "KOVA_CalSrv_RecordSet_Get",
        "KOVA_CalSrv_RecordSet_GetCount",
        "KOVA_CalSrv_RecordSet_MoveFirst",
        "KOVA_CalSrv_RecordSet_MoveNext",
        "KOVA_CalSrv_RecordSet_GetCurrentID",
        "KOVA_CalSrv_RecordSet_GetValueByField",
        "KOVA_CalSrv_RecordSet_Release",
        "KOVA_CalSrv_GetRecordByID",
        "KOVA_CalSrv_Record_GetValueByField",
        "KOVA_CalSrv_Record_GetFieldValue",
        "KOVA_CalSrv_Record_CreateNew",
        "KOVA_CalSrv_Record_SetValueType",
        "KOVA_CalSrv_Record_SetFieldValue",
        "KOVA_CalSrv_Record_SetValue",
        "KOVA_CalSrv_Record_AddNew",
        "KOVA_CalSrv_Record_Update",
        "KOVA_CalSrv_Record_Delete",
        "KOVA_CalSrv_Record_Release",
        "KOVA_CalSrv_GetGroupList",
        "KOVA_CalSrv_GroupSet_Release",
        "KOVA_CalSrv_GetAddrInGroupByID",
        "KOVA_CalSrv_GetProfile",
        "KOVA_CalSrv_ProfileRelease",
        "KOVA_CalSrv_GetCapacity",
        "KOVA_CalSrv_GetAccount",
        "KOVA_CalSrv_ContentCodingJudge",
        "KOVA_DevSrv_GetDevStatus",
        "KOVA_DevSrv_GetProductType",
        "KOVA_Get_SUMMARY",
    };
    return names;
}

// How often each SDK call was made since the last reset; only calls made.
inline QMap<QByteArray, int> callCounts()
{
    QMap<QByteArray, int> counts;
    for (const QByteArray &name : sdkCallNames()) {
        const int n = SimPhone_CallCount(name.constData());
        if (n > 0)
            counts.insert(name, n);
    }
    return counts;
}

} // namespace RelFixture
