/*
 * Wraps the phone's calendar SDK for the rest of the program: it fetches the field profile, reads
 * records, writes, updates and deletes them, and turns device events into a Qt signal. A read
 * first gets the profile through GetAllFields, then walks a record set or a group's ids and asks
 * for each profile field occurrence by occurrence; a write goes through createRecord, which sends
 * details in profile order before the record is added or updated. Handles and texts from the SDK
 * are released here, and results leave as Qt types or through a callback. Shared state is the
 * singleton pointer, the cached profiles and the count per type, guarded by separate mutexes.
 * RegisterCallbacks must be called before device events arrive, and Destroy ends a running worker
 * operation before it deletes the object.
 */
#include "CalendarUILogic.h"

#include "CalendarLog.h"
#include "CalendarRecordPack.h"
#include "CalendarTextCut.h"
#include "CalendarUIThread.h"
#include "CommonUtils.h"

#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QThread>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <QVarLengthArray>

#include <cstdlib>
#include <optional>
#include <string>

// Atomic because its users hold different locks: Instance reads and stores it under
// s_instanceMutex, while Destroy and the SDK callback reach it under s_emitMutex.
std::atomic<CCalendarUILogic *> CCalendarUILogic::s_pInstance{nullptr};

namespace {

// Creation of the singleton.
QMutex s_instanceMutex;
// Held by the SDK callback while it emits on the singleton, and by Destroy
// while it takes the pointer away, so that the object is never deleted under
// an emission. Recursive: a direct receiver may reach the service again.
QRecursiveMutex s_emitMutex;

// A device that never says "no such occurrence" (a dropped link answering
// every call with an error) must not keep a reader going for ever.
constexpr int kMaxEmptyOccurrencesInARow = 64;
// Last bound on a field's walk, 65536 occurrences, for a device that keeps delivering values and
// so never reaches the limit on empty ones.
constexpr int kMaxOccurrences = 1 << 16;
// Reaching this bound ends the occurrence, not the field: after index 65535 the walk goes on with
// index 0 of the next occurrence.
constexpr int kMaxValuesPerOccurrence = 1 << 16;

// Gives the SDK a zero-terminated text and never a null pointer. For a text that is not empty the
// pointer leads into the QString's own buffer, so that string must live, unchanged, until the SDK
// call has returned.
inline const KOVA_WCHAR *sdkText(const QString &text)
{
    // utf16() gives a null text a buffer of its own first: a write into a
    // string that the caller's list (and another thread) may share.
    static const KOVA_WCHAR empty[1] = {0};
    return text.isEmpty() ? empty : reinterpret_cast<const KOVA_WCHAR *>(text.utf16());
}

// Copies the text, so the caller still owns the SDK buffer and has to free it. A null pointer and
// an empty text both become a null QString.
inline QString fromSdk(const KOVA_WCHAR *text)
{
    if (!text || !*text)
        return QString();
    // fromUtf16 runs a decoder only for a leading byte-order mark (stripped or
    // swapped); every other text is a plain copy, much cheaper per value.
    if (*text == 0xFEFF || *text == 0xFFFE)
        return QString::fromUtf16(text);
    // Counts 16-bit units up to the terminating zero, so the buffer must be terminated.
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(std::char_traits<char16_t>::length(text)));
}

// The phone's text as fromSdk reads it, without a copy where it can be
// taken as it is (scratch holds a decoded one).
inline QStringView sdkView(const KOVA_WCHAR *text, QString &scratch)
{
    if (!text || !*text)
        return QStringView();
    // In this branch the view points into scratch instead of the SDK buffer. The caller has to
    // keep alive whichever of the two it got for as long as it uses the view.
    if (*text == 0xFEFF || *text == 0xFFFE) {
        scratch = fromSdk(text);
        return scratch;
    }
    return QStringView(text);
}

// Reads each byte as one Latin-1 character, so no byte is rejected; a null pointer gives a null
// string.
inline QString fromAscii(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// A field name as the SDK takes it (as QString::toLatin1 writes it), without
// a heap buffer for the usual short names.
class AsciiName
{
public:
    explicit AsciiName(const QString &name)
    {
        // One byte per UTF-16 unit plus the terminator. Names of up to 63 units stay in the 64
        // bytes inside the object, longer ones go to the heap.
        m_bytes.reserve(name.size() + 1);
        for (const QChar c : name)
            m_bytes.append(c.unicode() > 0xff ? '?' : char(c.unicode()));
        m_bytes.append('\0');
    }
    const char *data() const { return m_bytes.constData(); }

private:
    // data() points into this array, so the object has to outlive the SDK call that uses the name.
    QVarLengthArray<char, 64> m_bytes;
};

// One detail to a new or changed record, each value cut to maxLength (the
// detail itself is left as it is); counts the values that are not empty.
int sendDetail(void *record, const char *field, const CalendarRecordDetail &detail, int maxLength, int &valueCount)
{
    // The SDK is told the type first, then each value, and SetValue closes the detail. The first
    // code other than 0 is returned at once and leaves the record half filled; createRecord then
    // reports failure and its callers release the record without storing it.
    int rc = KOVA_CalSrv_Record_SetValueType(record, field, detail.type, detail.subType, sdkText(detail.param));
    if (rc != 0)
        return rc;
    // A negative maxLength means no limit. With a limit of 10, a value of 10 units goes out as it
    // is and one of 11 is cut first.
    for (const QString &value : detail.values) {
        // Most values fit: those are sent as they are, without a copy.
        const bool fits = maxLength < 0 || value.size() <= maxLength;
        const QString cut = fits ? QString() : CalendarTextCut::Left(value, maxLength, CalendarTextCut::WholePairOnly);
        const QString &sent = fits ? value : cut;
        // An empty value is still sent but not counted. The count is added to what the caller
        // passes in, so over all details of a record it tells AddRecord whether there is any text
        // to store.
        if (!sent.isEmpty())
            ++valueCount;
        rc = KOVA_CalSrv_Record_SetFieldValue(record, field, sdkText(sent));
        if (rc != 0)
            return rc;
    }
    return KOVA_CalSrv_Record_SetValue(record, field);
}

// A refused begin is only logged. The caller carries on and still calls endTransaction, so its
// reads or writes do not depend on this call.
void beginTransaction(_KOVA_EN_CALENDAR_TYPE type)
{
    const int rc = KOVA_CalSrv_BeginTransaction(type);
    if (rc != 0)
        CAL_LOG_SDK_FAIL("KOVA_CalSrv_BeginTransaction", rc);
}

// Lets the helpers and readers here end a transaction with the retry of the public function.
void endTransaction(_KOVA_EN_CALENDAR_TYPE type)
{
    CCalendarUILogic::EndTransaction(type);
}

// The profile has four levels. QDomDocument needs time growing with the square
// of the nesting depth (minutes for 100,000 levels), so a deeper file is
// refused as unreadable before a document is built; the check is linear.
constexpr int kMaxProfileDepth = 256;

// Returns true at the first element that opens below the limit: with 256, the 257th nested level.
// Malformed XML ends the loop, because the reader is at its end after an error, and gives false
// unless the limit was passed before; the later parse then reports the error.
bool nestedDeeperThan(const QByteArray &content, int limit)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth grows for start elements alone, since the right side of && is not evaluated
        // for other tokens.
        if (token == QXmlStreamReader::StartElement && ++depth > limit)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return false;
}

// Comments and text between the elements are nodes too. They are not elements, so they give the
// default value, just as an element without the attribute does.
QString attributeOf(const QDomNode &node, const QString &name, const QString &defaultValue)
{
    const QDomElement element = node.toElement();
    return element.isNull() ? defaultValue : element.attribute(name, defaultValue);
}

// The three event sources the service listens to, registered and released in this order.
struct CallbackCall {
    const char *name;
    // The functions of both tables share this signature, so one loop can pass the same handler to
    // each of them; the name is there for the log.
    int (*call)(KOVA_EVENT_CALLBACK);
};
const CallbackCall kRegisterCalls[] = {
    {"KOVA_DevSrv_RegisterDevInitEventCallback", &KOVA_DevSrv_RegisterDevInitEventCallback},
    {"KOVA_DevSrv_RegisterDevMgrCallback", &KOVA_DevSrv_RegisterDevMgrCallback},
    {"KOVA_CalSrv_RegisterCallback", &KOVA_CalSrv_RegisterCallback},
};
const CallbackCall kUnregisterCalls[] = {
    {"KOVA_DevSrv_UnRegisterDevInitEventCallback", &KOVA_DevSrv_UnRegisterDevInitEventCallback},
    {"KOVA_DevSrv_UnRegisterDevMgrCallback", &KOVA_DevSrv_UnRegisterDevMgrCallback},
    {"KOVA_CalSrv_UnRegisterCallback", &KOVA_CalSrv_UnRegisterCallback},
};

} // namespace

void CCalendarUILogic::EndTransaction(_KOVA_EN_CALENDAR_TYPE type)
{
    int rc = KOVA_CalSrv_EndTransaction(type);
    if (rc == 0)
        return;
    CAL_LOG_SDK_FAIL("KOVA_CalSrv_EndTransaction", rc);
    // A refused end leaves the transaction open on the phone: what it holds
    // would stay uncommitted. Once more; a second refusal is only logged.
    rc = KOVA_CalSrv_EndTransaction(type);
    if (rc != 0)
        CAL_LOG_SDK_FAIL("KOVA_CalSrv_EndTransaction", rc);
}

CCalendarUILogic::CCalendarUILogic() : QObject(nullptr)
{
    // Type 0 starts with an explicit count of 0. Types without an entry read as 0 as well, through
    // the default in GetRecordCountEntry.
    m_recordCount.insert(0, 0);
}

CCalendarUILogic::~CCalendarUILogic()
{
    CAL_LOG_ENTER_SDK();
    {
        // The array is not released here: GetAllFields, which holds this mutex for its whole run,
        // hands it back and clears the pointer on every way out.
        QMutexLocker locker(&m_profileMutex);
        m_pProfile = nullptr;
    }
    {
        QMutexLocker locker(&m_countMutex);
        m_recordCount.insert(0, 0);
    }
    // Passes the same function pointer as RegisterCallbacks did. A refused call is logged and the
    // remaining sources are still released. Through Destroy the singleton pointer is already null
    // by now, so an event that arrives meanwhile emits nothing.
    for (const CallbackCall &api : kUnregisterCalls) {
        const int rc = api.call(&CCalendarUILogic::OnDeviceMgrInitEvent);
        if (rc != 0)
            CAL_LOG_SDK_FAIL(api.name, rc);
    }
    CAL_LOG_EXIT_SDK();
}

// Creates the service on first use; the lock keeps two threads from creating one each. It does not
// register the callbacks, which is left to RegisterCallbacks. A call after Destroy creates a new
// object.
CCalendarUILogic *CCalendarUILogic::Instance()
{
    QMutexLocker locker(&s_instanceMutex);
    CCalendarUILogic *instance = s_pInstance.load();
    if (!instance) {
        instance = new CCalendarUILogic();
        s_pInstance.store(instance);
    }
    return instance;
}

void CCalendarUILogic::Destroy()
{
    CAL_LOG_CALLED();
    // A running read or deletion holds the service; end it first.
    CCalendarUIThread::StopAndWaitRunningOperation();

    CCalendarUILogic *instance = nullptr;
    {
        // Not under s_instanceMutex: a direct receiver of the callback's
        // emission may call Instance while the emission holds s_emitMutex.
        QMutexLocker locker(&s_emitMutex);
        // Once the lock is obtained, no other thread is emitting on the object, and later events
        // find null. A second Destroy gets null here and its delete does nothing.
        instance = s_pInstance.exchange(nullptr);
    }
    // Deleted outside the locks: the destructor unregisters the callbacks,
    // which may wait for a callback in flight.
    delete instance;
    CAL_LOG_LEAVED();
}

// The one handler for all three event sources. It returns 1 for an event it has dealt with and 0
// for one it ignores or could not evaluate. The signal is emitted on the thread the SDK calls
// from, so receivers connected directly run there too, under s_emitMutex.
int CCalendarUILogic::OnDeviceMgrInitEvent(int enNotifyType, void *data)
{
    Q_UNUSED(data);
    qCDebug(lcCalendarUI, "%s: %s called, enNotifyType = %d", CalendarLog::now().constData(), __func__, enNotifyType);
    // Leaves before the phone is asked or the singleton is touched while the program is going
    // down.
    if (CommonUtils::IsShuttingDown())
        return 0;

    bool connected = false;
    switch (enNotifyType) {
    case KOVA_EVENT_DEV_DEVICE_DISCONNECTED:
        connected = false;
        break;
    case KOVA_EVENT_DEVICE_ADB_SOCKET_RETCON:
        qCDebug(lcCalendarUI, "OnDeviceMgrInitEvent KOVA_EVENT_DEVICE_ADB_SOCKET_RETCON");
        // Counts as handled, yet the connection state is not signalled.
        return 1;
    case KOVA_EVENT_DEV_DEVICE_INIT_FINISH: {
        int status = 0;
        // The end of initialisation does not yet mean a usable device, so the status decides. A
        // status other than ready is signalled as not connected; a failed query signals nothing,
        // and receivers keep the state they had.
        const int rc = KOVA_DevSrv_GetDevStatus(&status);
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("KOVA_DevSrv_GetDevStatus", rc);
            return 0;
        }
        qCDebug(lcCalendarUI, "%s: %s: KOVA_EVENT_DEV_DEVICE_INIT_FINISH, device status = %d",
                CalendarLog::now().constData(), __func__, status);
        connected = status == KOVA_DEV_STATUS_READY;
        break;
    }
    default:
        return 0;
    }

    QMutexLocker locker(&s_emitMutex);
    if (CCalendarUILogic *instance = s_pInstance.load())
        emit instance->signalDeviceConnected(connected);
    return 1;
}

// One refused registration does not stop the others. Failures appear in the log alone, so a caller
// cannot tell from this call which events will arrive.
void CCalendarUILogic::RegisterCallbacks()
{
    CAL_LOG_CALLED();
    for (const CallbackCall &api : kRegisterCalls) {
        const int rc = api.call(&CCalendarUILogic::OnDeviceMgrInitEvent);
        if (rc != 0)
            CAL_LOG_SDK_FAIL(api.name, rc);
    }
    CAL_LOG_LEAVED();
}

// A status query that fails counts as not available, so callers need not tell the two cases apart.
bool CCalendarUILogic::IsDevAvailable()
{
    int status = 0;
    const int rc = KOVA_DevSrv_GetDevStatus(&status);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_DevSrv_GetDevStatus", rc);
        return false;
    }
    return status == KOVA_DEV_STATUS_READY;
}

bool CCalendarUILogic::GetSummaryInfo()
{
    // The test runs the other way round from the other SDK calls here: there 0 means success, here
    // any value other than 0 gives true.
    return KOVA_Get_SUMMARY(3) != 0;
}

// Returns 0 on success, 1 when the SDK refuses and -1 when the reported capacity is below 1. Only
// a capacity of at least 1 is stored for the type; after -1 the output still holds the number that
// was reported.
int CCalendarUILogic::GetCapacity(_KOVA_EN_CALENDAR_TYPE type, int &capacity, int &secondCount)
{
    CAL_LOG_ENTER_SDK();
    const int rc = KOVA_CalSrv_GetCapacity(type, &capacity, &secondCount);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetCapacity", rc);
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    if (capacity < 1) {
        CAL_LOG_WARN("capacity is less than 0 in GetAddrCapacity");
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }
    UpdateCalCapacity(type, capacity);
    CAL_LOG_EXIT_SDK();
    return 0;
}

// GetCapacity stores a capacity here and GetRecordInGroup the number of records it read, both in
// the same entry per type. GetRecordCountEntry therefore returns whichever was stored last.
void CCalendarUILogic::UpdateCalCapacity(_KOVA_EN_CALENDAR_TYPE type, int count)
{
    QMutexLocker locker(&m_countMutex);
    m_recordCount.insert(type, count);
}

int CCalendarUILogic::GetRecordCountEntry(_KOVA_EN_CALENDAR_TYPE type) const
{
    QMutexLocker locker(&m_countMutex);
    return m_recordCount.value(type, 0);
}

// Returns the number of records, 0 for an empty store and -1 for a failure, so a caller has to
// test for the negative value before using it as a size. The count is not stored.
int CCalendarUILogic::GetCount(_KOVA_EN_CALENDAR_TYPE type)
{
    CAL_LOG_ENTER_SDK();
    void *set = nullptr;
    int rc = KOVA_CalSrv_RecordSet_Get(type, &set);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrRecordSet", rc);
        ReleaseRecordSet(set);
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }
    // A null set on success is the empty store.
    if (!set) {
        CAL_LOG_EXIT_SDK();
        return 0;
    }
    int count = 0;
    rc = KOVA_CalSrv_RecordSet_GetCount(set, &count);
    // Released before the result is looked at, so the failing path needs no release of its own.
    ReleaseRecordSet(set);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrRecordSetCount", rc);
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }
    CAL_LOG_EXIT_SDK();
    return count;
}

// ---------------------------------------------------------------- profile

int CCalendarUILogic::GetAllFields(QList<CalendarField> &fields, _KOVA_EN_CALENDAR_TYPE type)
{
    // Returns 0 with the profile in fields, from the cache if the type was read before, or 1 on
    // failure. The device is asked once per type as long as that read succeeds with at least one
    // field.
    CAL_LOG_CALLED();
    // One lock for look-up and filling: two threads must neither both ask the
    // SDK nor see a half-filled list.
    QMutexLocker locker(&m_profileMutex);
    // A caller's leftovers must not pass for the profile.
    fields.clear();
    const auto cached = m_fieldCache.constFind(type);
    if (cached != m_fieldCache.constEnd())
        fields = cached.value();
    // Tests the list, not whether the type has an entry: an empty profile in the cache does not
    // count as found, and the device is asked again.
    if (!fields.isEmpty())
        return 0;

    int count = 0;
    int rc = KOVA_CalSrv_GetProfile(type, &m_pProfile, &count);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetProfile", rc);
        // The SDK may have set the array although the call failed; it is handed back before the
        // pointer is dropped.
        if (m_pProfile) {
            KOVA_CalSrv_ProfileRelease(type, &m_pProfile);
            m_pProfile = nullptr;
        }
        return 1;
    }
    // Success without an array is treated as a failure and is not cached.
    if (!m_pProfile)
        return 1;

    // A negative count reserves nothing and skips the loop. With an array but no entries the
    // result is 0 and an empty list, which is why UpdateRecord tests for an empty list besides the
    // return value.
    fields.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i) {
        const KOVA_CAL_FIELD_PROFILE &entry = m_pProfile[i];
        CalendarField field;
        // The texts are copied out of the array, because the list and the cache outlive its
        // release below.
        field.name = fromAscii(entry.name);
        field.maxLength = entry.maxLength;
        field.text4 = fromAscii(entry.text4);
        field.text3 = fromAscii(entry.text3);
        field.text1 = fromAscii(entry.text1);
        field.text2 = fromAscii(entry.text2);
        field.flag1 = entry.flag1 != 0;
        field.flag2 = entry.flag2 != 0;
        field.number1 = entry.number1;
        field.number2 = entry.number2;
        field.number3 = entry.number3;
        field.number4 = entry.number4;
        fields.append(field);
    }

    rc = KOVA_CalSrv_ProfileRelease(type, &m_pProfile);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_ProfileRelease", rc);
        // Hand the array back once more so that it is not lost; the result
        // stays a failure and the profile is read again next time.
        if (m_pProfile && KOVA_CalSrv_ProfileRelease(type, &m_pProfile) != 0)
            CAL_LOG_WARN("field profile could not be released");
        m_pProfile = nullptr;
        // The list is already filled at this point although 1 is returned, and nothing was cached.
        // GetFieldNames and GetRecord go by the list and still work with it.
        return 1;
    }
    m_pProfile = nullptr;
    m_fieldCache.insert(type, fields);
    return 0;
}

// Adds one fixed text for each profile field called "Name", in upper or lower case, and skips all
// other fields. If the profile cannot be read, the list normally stays empty.
void CCalendarUILogic::GetFieldNames(_KOVA_EN_CALENDAR_TYPE type, QList<QString> &names)
{
    names.clear();
    QList<CalendarField> fields;
    GetAllFields(fields, type);
    for (const CalendarField &field : std::as_const(fields)) {
        if (field.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            names.append(QStringLiteral("ids_first_Name"));
    }
}

// Shortens text from its end until the length the SDK reports for it is at most maxLength. An
// empty text clears out for every type.
void CCalendarUILogic::GetFieldString(QString &out, QString text, int maxLength, _KOVA_EN_CALENDAR_TYPE type)
{
    if (text.isEmpty()) {
        out.clear();
        return;
    }
    // For types other than 0, out keeps what the caller had in it.
    if (type != 0)
        return;

    out = text;
    int productType = 0;
    // The result is not looked at. If the call leaves productType at 0, the judge call below gets
    // 1 as its third argument, as for every product type except 1.
    KOVA_DevSrv_GetProductType(&productType);
    const bool encodeAll =
        CommonUtils::GetSettings(QStringLiteral("customize"), QStringLiteral("pbnamecode")).trimmed() ==
        QLatin1String("all");

    // The first pass judges the whole text, so the first shorter candidate has one unit less. For
    // "abcd" the candidates are "abcd", "abc", "ab" and "a", then the empty text, which ends the
    // loop.
    int n = text.size() - 1;
    // Ends at the latest with the empty text, whatever the device answers.
    while (!out.isEmpty()) {
        // Set anew for each pass: if the call writes no length, 0 is compared, and the candidate
        // is accepted for any maxLength from 0 up.
        short encodedLength = 0;
        KOVA_CalSrv_ContentCodingJudge(sdkText(out), out.size(), productType != 1 ? 1 : 0, encodeAll ? 1 : 0,
                                       &encodedLength);
        if (encodedLength <= maxLength)
            return;
        // Never stop inside a surrogate pair.
        n = CalendarTextCut::CutPoint(text, n, CalendarTextCut::WholePairOnly);
        out = text.left(qMax(n, 0));
        --n;
    }
}

// The type is not used; the SDK is asked with a fixed 0. When the SDK reports success but gives no
// buffer, the result is 0 and accounts is left untouched, so the caller should pass in a string
// with a defined content.
int CCalendarUILogic::GetAccount(_KOVA_EN_CALENDAR_TYPE type, QString &accounts)
{
    Q_UNUSED(type);
    CAL_LOG_ENTER_SDK();
    KOVA_WCHAR *buffer = nullptr;
    const int rc = KOVA_CalSrv_GetAccount(0, &buffer);
    if (rc != 0 || !buffer) {
        if (rc != 0)
            CAL_LOG_SDK_FAIL("KOVA_CalSrv_GetAccount", rc);
        free(buffer);
        CAL_LOG_FAILURE_EXIT();
        return rc;
    }
    QString text = QString::fromUtf16(buffer);
    free(buffer);
    // Everything from the first character U+0018 on is dropped, then each "null;null" in the rest
    // is removed. For example, "a;b" followed by U+0018 and "xyz" gives "a;b".
    const int cut = text.indexOf(QChar(0x18));
    if (cut >= 0)
        text.truncate(cut);
    text.remove(QStringLiteral("null;null"), Qt::CaseSensitive);
    accounts = text;
    CAL_LOG_EXIT_SDK();
    return 0;
}

// True unless the setting begins with the character 0. A missing or empty setting gives true, and
// so does "1"; "0" gives false.
bool CCalendarUILogic::GetSortPreserve()
{
    const QString value = CommonUtils::GetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve"));
    return !(!value.isEmpty() && value.at(0) == QLatin1Char('0'));
}

// Reads accounts, their fields and the types of each field from the three levels below the root
// element. It returns 0, or -1 if the file cannot be opened or parsed. Entries are appended, so a
// caller that reads again has to empty the list first.
int CCalendarUILogic::GetAccountProfile(QList<ACCOUNT_PROFILE> &profiles)
{
    CAL_LOG_ENTER_SDK();
    // The path is relative, so the file is looked for in the working directory of the process.
    QFile file(QStringLiteral("./calfieldprofile.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }
    const QByteArray content = file.readAll();
    if (nestedDeeperThan(content, kMaxProfileDepth)) {
        qCDebug(lcCalendarUI, "%s: %s: calfieldprofile.xml: nested deeper than %d levels",
                CalendarLog::now().constData(), __func__, kMaxProfileDepth);
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // The whole file is parsed before the first entry is appended; a broken file leaves profiles
    // as it was.
    if (!document.setContent(content, true, &error, &line, &column)) {
        qCDebug(lcCalendarUI, "%s: %s: calfieldprofile.xml: %s at %d:%d", CalendarLog::now().constData(), __func__,
                qPrintable(error), line, column);
        CAL_LOG_FAILURE_EXIT();
        return -1;
    }

    // Serves as the default and as the value compared with: a missing attribute means enabled or
    // visible, and any text other than exactly "1", such as "true", means no.
    const QString one = QStringLiteral("1");
    const QDomElement root = document.documentElement();
    for (QDomNode accountNode = root.firstChild(); !accountNode.isNull(); accountNode = accountNode.nextSibling()) {
        ACCOUNT_PROFILE account;
        account.name = attributeOf(accountNode, QStringLiteral("name"), QString());
        account.editEnabled = attributeOf(accountNode, QStringLiteral("editenabled"), one) == one;
        account.deleteEnabled = attributeOf(accountNode, QStringLiteral("deletenabled"), one) == one;
        for (QDomNode fieldNode = accountNode.firstChild(); !fieldNode.isNull(); fieldNode = fieldNode.nextSibling()) {
            ACCOUNT_FIELD_PROFILE field;
            field.name = attributeOf(fieldNode, QStringLiteral("name"), QString());
            bool ok = false;
            const int count = attributeOf(fieldNode, QStringLiteral("count"), QString()).toInt(&ok, 10);
            // A missing or non-numeric count becomes -1, which keeps it apart from a count of "0".
            field.count = ok ? count : -1;
            field.visible = attributeOf(fieldNode, QStringLiteral("visible"), one) == one;
            for (QDomNode typeNode = fieldNode.firstChild(); !typeNode.isNull(); typeNode = typeNode.nextSibling()) {
                const int typeNumber = attributeOf(typeNode, QStringLiteral("type"), QString()).toInt(&ok, 10);
                // Skips nodes without a usable number, comments among them, since an empty text
                // fails to convert. Type 0 gets no entry either.
                if (!ok || typeNumber == 0)
                    continue;
                field.typeVisible.insert(typeNumber, attributeOf(typeNode, QStringLiteral("visible"), one) == one);
            }
            account.fields.append(field);
        }
        profiles.append(account);
    }
    CAL_LOG_EXIT_SDK();
    return 0;
}

// ---------------------------------------------------------------- handles

namespace {
// A refused release is tried once more: the handle would otherwise leak.
void releaseHandle(int (*release)(void *), void *&handle, const char *callName)
{
    // Takes the handle by reference and sets it to null at the end, even after two refusals, so
    // releasing the same variable again does nothing. The callers rely on this and release on
    // every path without asking whether a handle was obtained.
    if (!handle)
        return;
    int rc = release(handle);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL(callName, rc);
        rc = release(handle);
        if (rc != 0)
            CAL_LOG_SDK_FAIL(callName, rc);
    }
    handle = nullptr;
}
} // namespace

void CCalendarUILogic::ReleaseRecordSet(void *&set)
{
    // The name passed along is used for the log alone. It differs from the function that is
    // called, as in other messages here, so search the log for the text as it stands.
    releaseHandle(KOVA_CalSrv_RecordSet_Release, set, "KOVA_PBSrv_ReleaseAddrRecordSet");
}

void CCalendarUILogic::ReleaseRecord(void *&record)
{
    releaseHandle(KOVA_CalSrv_Record_Release, record, "KOVA_PBSrv_ReleaseAddrRecord");
}

void CCalendarUILogic::ReleaseGroupSet(void *&groupSet)
{
    releaseHandle(KOVA_CalSrv_GroupSet_Release, groupSet, "KOVA_PBSrv_ReleaseGroupSet");
}

// ---------------------------------------------------------------- reading

QList<QByteArray> CCalendarUILogic::AsciiFieldNames(const QList<CalendarField> &fields)
{
    // Entry i belongs to fields.at(i); the readers go through both lists with one index.
    // Converting the names once for a whole set avoids doing it again for each record.
    QList<QByteArray> names;
    names.reserve(fields.size());
    for (const CalendarField &field : fields)
        names.append(field.name.toLatin1());
    return names;
}

namespace {

// What the successful calls of one occurrence gave: the last call's type,
// sub-type and parameter, and every value. The SDK's texts are freed here.
struct OccurrenceValues
{
    int type = -1;
    int subType = -1;
    // Owned by this object. Each successful call may bring its own parameter text; the earlier one
    // is freed and the last one stays.
    KOVA_WCHAR *param = nullptr;
    // An occurrence holds one value or a few: no allocation for those.
    QVarLengthArray<KOVA_WCHAR *, 8> values;

    // Can be called repeatedly. It runs after every sink call, so a sink has to copy what it wants
    // to keep before it returns.
    void clear()
    {
        free(param);
        param = nullptr;
        for (KOVA_WCHAR *value : values)
            free(value);
        values.clear();
    }
    ~OccurrenceValues() { clear(); }
};

// Calls the phone for each occurrence of a field until it has none left,
// and hands each occurrence to sink(values, last).
template <typename Sink>
void walkOccurrences(void *handle, bool isRecordSet, const char *field, Sink &&sink)
{
    // Kept across calls within the field, as the device leaves them.
    int type = -1;
    // The call for a single record has no output for the sub-type, so there it stays -1; only the
    // record set call fills it.
    int subType = -1;
    int emptyInARow = 0;
    OccurrenceValues got;
    for (int occurrence = 0; occurrence < kMaxOccurrences; ++occurrence) {
        got.clear();
        bool lastOccurrence = false;
        // Asks for values until a call fails. With two values, index 0 and 1 succeed and index 2
        // fails; KOVA_ERR_NO_OCCURRENCE then means that the field is finished, any other code only
        // that this occurrence is, and the walk moves on to the next.
        for (int index = 0;; ++index) {
            KOVA_WCHAR *param = nullptr;
            KOVA_WCHAR *value = nullptr;
            const int rc = isRecordSet ? KOVA_CalSrv_RecordSet_GetValueByField(handle, field, occurrence, index, &type,
                                                                               &subType, &param, &value)
                                       : KOVA_CalSrv_Record_GetValueByField(handle, field, occurrence, index, &type,
                                                                            &param, &value);
            if (rc == 0) {
                got.type = type;
                got.subType = subType;
                free(got.param);
                got.param = param;
                got.values.push_back(value);
            } else {
                // A failed call may have left a text behind; freeing a null pointer does nothing.
                free(param);
                free(value);
            }
            if (rc == 0 && index + 1 < kMaxValuesPerOccurrence)
                continue;
            lastOccurrence = rc == KOVA_ERR_NO_OCCURRENCE;
            break;
        }

        // Has to be read before got.clear(), which would make every occurrence look empty.
        const bool empty = got.values.isEmpty();
        // Comes before the test for the end, so values delivered ahead of the final code are not
        // lost. It also means that the sink sees occurrences without values, the last one usually
        // among them.
        sink(got);
        got.clear();
        if (lastOccurrence)
            return;
        // Counts empty occurrences in a row: one with a value sets it back to 0, and the 64th
        // without a break ends the field.
        emptyInARow = empty ? emptyInARow + 1 : 0;
        if (emptyInARow >= kMaxEmptyOccurrencesInARow) {
            CAL_LOG_WARN("device reports no end of the field's occurrences; field read stopped");
            return;
        }
    }
}

} // namespace

// Turns each occurrence into one detail and appends it; out is not cleared, so the fields of a
// record can be collected in one list by repeated calls. The sub-type is copied in the mode
// NonEmptyWithSubType alone.
void CCalendarUILogic::ReadFieldOccurrences(void *handle, bool isRecordSet, const char *field, const QString &fieldName,
                                            OccurrenceMode mode, QList<CalendarRecordDetail> &out)
{
    walkOccurrences(handle, isRecordSet, field, [&](const OccurrenceValues &got) {
        CalendarRecordDetail detail;
        // An occurrence without values leaves the detail at its defaults, without even the field
        // name. In the mode Every it is appended all the same, so those callers have to expect
        // such entries.
        if (!got.values.isEmpty()) {
            detail.name = fieldName;
            detail.type = got.type;
            if (mode == OccurrenceMode::NonEmptyWithSubType)
                detail.subType = got.subType;
            detail.param = fromSdk(got.param);
            detail.values.reserve(got.values.size());
            for (const KOVA_WCHAR *value : got.values)
                detail.values.append(fromSdk(value));
        }
        if (mode == OccurrenceMode::Every || !detail.isEmpty())
            out.append(std::move(detail));
    });
}

// The same walk as ReadFieldOccurrences, but for record sets alone and without a QString per text.
// The views passed on end with the sink call, so the pack must not keep them beyond AddDetail.
// Occurrences without values add nothing.
void CCalendarUILogic::PackFieldOccurrences(void *set, const char *field, int fieldNumber, CalendarRecordPack &pack)
{
    walkOccurrences(set, true, field, [&](const OccurrenceValues &got) {
        if (got.values.isEmpty())
            return;
        // Texts with a byte-order mark are decoded aside (a view keeps to its
        // text's buffer, wherever the string moves); the others are read
        // where they are.
        QVarLengthArray<QString, 1> decoded;
        auto view = [&decoded](const KOVA_WCHAR *text) {
            QString scratch;
            const QStringView shown = sdkView(text, scratch);
            if (!scratch.isNull())
                decoded.append(std::move(scratch));
            return shown;
        };
        // A null value becomes an empty view instead of being skipped, so the values keep their
        // number and order.
        QVarLengthArray<QStringView, 8> values;
        for (const KOVA_WCHAR *value : got.values)
            values.append(view(value));
        pack.AddDetail(fieldNumber, got.type, got.subType, view(got.param), values.constData(),
                       std::size_t(values.size()));
    });
}

// Returns 0 in every case, also for a null record, so the result tells nothing about success.
// Details are appended to those the record already has.
int CCalendarUILogic::getRecordByFieldNameVcal(void *handle, bool isRecordSet, QString fieldName,
                                               CalendarRecord *record)
{
    if (!record) {
        CAL_LOG_ARG_NULL();
        return 0;
    }
    const QByteArray field = fieldName.toLatin1();
    ReadFieldOccurrences(handle, isRecordSet, field.constData(), fieldName, OccurrenceMode::NonEmpty, record->details);
    return 0;
}

// Also returns 0 in every case. Unlike getRecordByFieldNameVcal it keeps occurrences without
// values.
int CCalendarUILogic::getRecordByFieldName(void *handle, bool isRecordSet, QString fieldName,
                                           QList<CalendarRecordDetail> &details)
{
    const QByteArray field = fieldName.toLatin1();
    ReadFieldOccurrences(handle, isRecordSet, field.constData(), fieldName, OccurrenceMode::Every, details);
    return 0;
}

// Reads every record of a set from its first one, within a transaction; 0
// or 1 after a failure (the records read so far stay in the list).
int CCalendarUILogic::readRecordSet(_KOVA_EN_CALENDAR_TYPE type, void *set, const QList<CalendarField> &fields,
                                    OccurrenceMode mode, const std::function<void(CalendarRecord &)> &onRecord)
{
    const QList<QByteArray> asciiNames = AsciiFieldNames(fields);
    beginTransaction(type);
    // Goes back to the first record, so a set that was walked before is read in full again.
    int rc = KOVA_CalSrv_RecordSet_MoveFirst(set);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_MoveFirstAddrRecord", rc);
        endTransaction(type);
        return 1;
    }
    int result = 0;
    do {
        CalendarRecord record;
        rc = KOVA_CalSrv_RecordSet_GetCurrentID(set, &record.iid);
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetCurrentAddrRecordID", rc);
            result = 1;
            // Leaves the loop instead of returning, so that the transaction is still ended below.
            break;
        }
        // About one detail a field: one allocation instead of a list grown step by step.
        if (mode == OccurrenceMode::NonEmpty)
            record.details.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            ReadFieldOccurrences(set, true, asciiNames.at(i).constData(), fields.at(i).name, mode, record.details);
        // Runs inside the transaction. The record is a new one on each pass and is not used
        // afterwards, so the callback may move it away.
        onRecord(record);
    } while (KOVA_CalSrv_RecordSet_MoveNext(set) == 0);
    endTransaction(type);
    return result;
}

// Empties the list first and moves each record into it. After a failure it holds the records read
// up to then.
int CCalendarUILogic::getRecordsFromRecList(_KOVA_EN_CALENDAR_TYPE type, void *recordSet,
                                            QList<CalendarRecord> &records)
{
    records.clear();
    return ForEachRecord(type, recordSet, [&records](CalendarRecord &record) { records.append(std::move(record)); });
}

// Hands over one record at a time, so the caller need not hold the whole set in memory. The set
// stays the caller's to release. After a result of 1 the callback may already have received some
// records.
int CCalendarUILogic::ForEachRecord(_KOVA_EN_CALENDAR_TYPE type, void *recordSet,
                                    const std::function<void(CalendarRecord &)> &onRecord)
{
    CAL_LOG_ENTER_SDK();
    if (!recordSet) {
        qCDebug(lcCalendarUI, "failure exit in getRecordsFromRecList - hAddrRecordSet is NULL");
        return 1;
    }
    QList<CalendarField> fields;
    if (GetAllFields(fields, type) != 0) {
        CAL_LOG_WARN("GetAllFields failed");
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    const int result = readRecordSet(type, recordSet, fields, OccurrenceMode::NonEmpty, onRecord);
    if (result != 0) {
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    CAL_LOG_EXIT_SDK();
    return 0;
}

// Group 0 stands for the whole store, any other id for the members of that group. On failure
// records may be untouched or partly filled, so the return value has to be checked before it is
// used.
int CCalendarUILogic::GetRecordInGroup(QList<CalendarRecord> &records, _KOVA_EN_CALENDAR_TYPE type, int groupId)
{
    CAL_LOG_ENTER_SDK();
    QList<CalendarField> fields;
    if (GetAllFields(fields, type) != 0) {
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    if (groupId != 0) {
        const int rc = getRecordInRoot(records, type, groupId, fields);
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("getRecordInRoot", rc);
            CAL_LOG_FAILURE_EXIT();
            return 1;
        }
        CAL_LOG_EXIT_SDK();
        return 0;
    }

    void *set = nullptr;
    // Covers just the fetching of the set and is ended before readRecordSet begins its own, so the
    // two do not nest.
    beginTransaction(type);
    const int rc = KOVA_CalSrv_RecordSet_Get(type, &set);
    endTransaction(type);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrRecordSet", rc);
        ReleaseRecordSet(set);
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    // A null set on success is the empty store; records is not cleared on this path.
    if (!set) {
        CAL_LOG_EXIT_SDK();
        return 0;
    }

    records.clear();
    const int result = readRecordSet(type, set, fields, OccurrenceMode::Every,
                                     [&records](CalendarRecord &record) { records.append(std::move(record)); });
    ReleaseRecordSet(set);
    if (result != 0) {
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    // Reached after a complete read only, so a partial one does not replace the stored count.
    UpdateCalCapacity(type, records.size());
    CAL_LOG_EXIT_SDK();
    return 0;
}

int CCalendarUILogic::getRecordInRoot(QList<CalendarRecord> &records, _KOVA_EN_CALENDAR_TYPE type, int groupId,
                                      QList<CalendarField> fields)
{
    CAL_LOG_ENTER_SDK();
    // Type 0 has no groups; it is refused before the phone is asked, and records keeps its
    // content.
    if (type == 0) {
        CAL_LOG_WARN("groups not supported for sim - enType passed to GetRecordInRoot is SIM");
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    records.clear();
    void *groupSet = nullptr;
    beginTransaction(type);
    int rc = KOVA_CalSrv_GetGroupList(type, &groupSet);
    endTransaction(type);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetGroupList", rc);
        ReleaseGroupSet(groupSet);
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }
    // Here null is a failure, other than for a record set, where it stands for an empty store.
    if (!groupSet) {
        CAL_LOG_WARN("group set is NULL");
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    int count = 0;
    int *ids = nullptr;
    beginTransaction(type);
    rc = KOVA_CalSrv_GetAddrInGroupByID(groupSet, groupId, &count, &ids);
    endTransaction(type);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrInGroupByID", rc);
        ReleaseGroupSet(groupSet);
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    const QList<QByteArray> asciiNames = AsciiFieldNames(fields);
    int result = 0;
    void *record = nullptr;
    beginTransaction(type);
    // Without an id array nothing is read, whatever the count says, and the result is 0 with an
    // empty list.
    for (int i = 0; ids && i < count; ++i) {
        CalendarRecord entry;
        rc = KOVA_CalSrv_GetRecordByID(ids[i], type, &record);
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetAddrRecord", rc);
            result = 1;
            break;
        }
        if (record) {
            entry.iid = ids[i];
            for (int f = 0; f < fields.size(); ++f)
                ReadFieldOccurrences(record, false, asciiNames.at(f).constData(), fields.at(f).name,
                                     OccurrenceMode::Every, entry.details);
        }
        // Also appended when the SDK reports success but gives no record; such an entry has its
        // default values, and the list still has one entry per id.
        records.append(entry);
        // Sets record to null, so each pass starts without a handle. The release after the loop
        // then matters for a pass that broke off and may have left one.
        ReleaseRecord(record);
    }
    endTransaction(type);
    ReleaseRecord(record);
    ReleaseGroupSet(groupSet);
    if (result != 0)
        CAL_LOG_FAILURE_EXIT();
    else
        CAL_LOG_EXIT_SDK();
    return result;
}

// Appends one text per field in profile order and skips fields without a text. With three fields
// of which the second has none, two values are added, so a position in values need not match one
// in the profile. After a failure the earlier values remain.
int CCalendarUILogic::GetRecord(_KOVA_EN_CALENDAR_TYPE type, int id, QList<QString> &values)
{
    CAL_LOG_ENTER_SDK();
    QList<CalendarField> fields;
    // The return value is passed over on purpose of the check below: a filled list is enough,
    // which also covers a profile that was read but whose release was refused.
    GetAllFields(fields, type);
    if (fields.isEmpty()) {
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    void *record = nullptr;
    int rc = KOVA_CalSrv_GetRecordByID(id, type, &record);
    if (rc != 0 || !record) {
        qCWarning(lcCalendarUI, "%s: %s: %s: KOVA_PBSrv_GetAddrRecord returned %li and hRecord value is %d",
                  CalendarLog::now().constData(), __FILE__, __func__, static_cast<long>(rc), record ? 1 : 0);
        ReleaseRecord(record);
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    int result = 0;
    for (const CalendarField &field : std::as_const(fields)) {
        KOVA_WCHAR *text = nullptr;
        const QByteArray name = field.name.toLatin1();
        rc = KOVA_CalSrv_Record_GetFieldValue(record, name.constData(), &text);
        if (rc != 0) {
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_GetFieldValue", rc);
            free(text);
            result = 1;
            break;
        }
        if (text) {
            values.append(QString::fromUtf16(text));
            free(text);
        }
    }
    ReleaseRecord(record);
    if (result != 0)
        CAL_LOG_FAILURE_EXIT();
    else
        CAL_LOG_EXIT_SDK();
    return result;
}

// ---------------------------------------------------------------- writing

int CCalendarUILogic::sendCalRecSetValuesToSDK(void *&record, QString fieldName, CalendarRecordDetail &detail)
{
    // Same order of calls as in sendDetail, but values go out at full length and are not counted.
    const QByteArray field = fieldName.toLatin1();
    int rc =
        KOVA_CalSrv_Record_SetValueType(record, field.constData(), detail.type, detail.subType, sdkText(detail.param));
    if (rc != 0)
        return rc;
    for (const QString &value : std::as_const(detail.values)) {
        rc = KOVA_CalSrv_Record_SetFieldValue(record, field.constData(), sdkText(value));
        if (rc != 0)
            return rc;
    }
    return KOVA_CalSrv_Record_SetValue(record, field.constData());
}

bool CCalendarUILogic::createCalRecSetValues(_KOVA_EN_CALENDAR_TYPE type, void *&record,
                                             QList<CalendarRecordDetail> details, QList<CalendarField> fields,
                                             int &valueCount)
{
    return createRecord(type, record, details, fields, valueCount);
}

bool CCalendarUILogic::createRecord(_KOVA_EN_CALENDAR_TYPE type, void *&record,
                                    const QList<CalendarRecordDetail> &details, const QList<CalendarField> &fields,
                                    int &valueCount)
{
    CAL_LOG_ENTER_SDK();
    // From here on record may hold a handle, also when this function returns false; the callers
    // release it in either case. Nothing is stored until they pass it to AddNew or Update.
    const int rc = KOVA_CalSrv_Record_CreateNew(type, &record);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_CreateAddrRecord", rc);
        CAL_LOG_FAILURE_EXIT();
        return false;
    }
    // The profile sets the order, not the details: with the fields a, b and the details b1, a1,
    // b2, the phone gets a1, b1, b2. Names are compared exactly, and a detail whose name is not in
    // the profile is not sent.
    for (const CalendarField &field : fields) {
        std::optional<AsciiName> ascii; // made once the field has a detail
        for (const CalendarRecordDetail &detail : details) {
            if (detail.name != field.name)
                continue;
            if (!ascii)
                ascii.emplace(field.name);
            const int sent = sendDetail(record, ascii->data(), detail, field.maxLength, valueCount);
            if (sent != 0) {
                CAL_LOG_SDK_FAIL("sendAddrRecSetValuesToSDK", sent);
                CAL_LOG_FAILURE_EXIT();
                return false;
            }
        }
    }
    CAL_LOG_EXIT_SDK();
    return true;
}

// Returns 0 on success, KOVA_ERR_STORE_FULL when the phone has no room and -1 for any other
// failure. newId is handed to the SDK's add call and is not touched on the paths that end before
// it.
int CCalendarUILogic::AddRecord(_KOVA_EN_CALENDAR_TYPE type, QList<CalendarRecordDetail> details, int &newId)
{
    CAL_LOG_ENTER_SDK();
    QList<CalendarField> fields;
    // With an empty profile createRecord sends no detail, valueCount stays 0 and the entry is not
    // added, so a failed profile ends in -1 without a branch of its own.
    if (GetAllFields(fields, type) != 0)
        fields.clear();

    void *record = nullptr;
    int valueCount = 0;
    int result = -1;
    if (!createRecord(type, record, details, fields, valueCount)) {
        CAL_LOG_WARN("createCalRecSetValues returned false");
    } else if (valueCount < 1) {
        CAL_LOG_WARN("no value to add; entry not added");
    } else {
        const int rc = KOVA_CalSrv_Record_AddNew(record, &newId);
        if (rc == 0) {
            result = 0;
        } else {
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_AddNewAddrRecord", rc);
            result = rc == KOVA_ERR_STORE_FULL ? KOVA_ERR_STORE_FULL : -1;
        }
    }
    ReleaseRecord(record);
    if (result != 0)
        CAL_LOG_FAILURE_EXIT();
    else
        CAL_LOG_EXIT_SDK();
    return result;
}

int CCalendarUILogic::UpdateRecord(_KOVA_EN_CALENDAR_TYPE type, int id, const QList<CalendarRecordDetail> &details)
{
    CAL_LOG_ENTER_SDK();
    QList<CalendarField> fields;
    // Without the profile nothing would be written, and the update would
    // empty the stored entry.
    if (GetAllFields(fields, type) != 0 || fields.isEmpty()) {
        CAL_LOG_WARN("field profile not available; entry not updated");
        CAL_LOG_FAILURE_EXIT();
        return 1;
    }

    void *record = nullptr;
    int valueCount = 0;
    int result = 1;
    if (!createRecord(type, record, details, fields, valueCount)) {
        CAL_LOG_WARN("createAddrRecSetValues returned false");
    } else {
        // valueCount is not consulted here, unlike in AddRecord: an update whose values are all
        // empty is sent, and the id tells the phone which entry it is for.
        const int rc = KOVA_CalSrv_Record_Update(record, id);
        if (rc == 0)
            result = 0;
        else
            CAL_LOG_SDK_FAIL("KOVA_PBSrv_UpdateAddrRecord", rc);
    }
    ReleaseRecord(record);
    if (result != 0)
        CAL_LOG_FAILURE_EXIT();
    else
        CAL_LOG_EXIT_SDK();
    return result;
}

// Turns every SDK error into 1; the code itself goes to the log. It opens no transaction, so a
// caller that deletes many records has to put one around its calls if it wants one.
int CCalendarUILogic::DelRecord(_KOVA_EN_CALENDAR_TYPE type, const int &id)
{
    const int rc = KOVA_CalSrv_Record_Delete(id, type);
    if (rc != 0) {
        CAL_LOG_SDK_FAIL("KOVA_PBSrv_DelAddrRec", rc);
        return 1;
    }
    return 0;
}
