// Field profile, its cache, the length check, the account text, the sort
// setting and the account profile file.

#include "DataFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace DataFixture;

// Checks how the data service reads the field profile and keeps it, cuts texts to a field's limit,
// tidies the account text, reads the sort setting and parses the account profile XML. Every test
// gets a fresh phone and a new service object, so cached profiles and call counts start from
// nothing. The settings file and the current directory belong to the whole process and are not
// reset by that, so a test that changes either one puts it back. Expected values sit in data
// tables, and outputs are often preset to a marker to tell "left alone" from "set to empty".
class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { freshPhone(); }
    void cleanup()
    {
        // A fault that its test never used up is dropped here, before Destroy, so that it cannot
        // hit a call made during the teardown.
        SimPhone_ClearFaults();
        CCalendarUILogic::Destroy();
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    void profileEntriesAreCopiedAndCached();
    void profileFailures_data();
    void profileFailures();
    void twoThreadsReadTheProfileOnce();
    void fieldNames();
    void fieldString_data();
    void fieldString();
    void account_data();
    void account();
    void sortPreserve_data();
    void sortPreserve();
    void accountProfileFile_data();
    void accountProfileFile();
    void shippedAccountProfile();

private:
    // Lives as long as the test object, so the settings files in it last through all tests and are
    // removed at the end.
    QTemporaryDir m_settingsDir;
};

void TestProfile::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // Points the settings at a temporary file before the first test, so that the values written by
    // the tests never reach a real settings file.
    CommonUtils::SetSettingsFile(m_settingsDir.filePath(QStringLiteral("settings.ini")));
}

void TestProfile::profileEntriesAreCopiedAndCached()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    QList<CalendarField> fields;
    QCOMPARE(logic->GetAllFields(fields, 0), 0);
    QStringList names;
    for (const CalendarField &f : std::as_const(fields))
        names << f.name;
    // The order counts as well as the names: the checks below use positions, such as 0 for "title"
    // and 7 for "alarm".
    QCOMPARE(names, QStringList({"title", "summary", "location", "starttime", "endtime", "allday", "repeat", "alarm",
                                 "x_account", "priority"}));

    // Every member from its own place in the SDK entry.
    KOVA_CAL_FIELD_PROFILE *entries = nullptr;
    int count = 0;
    QCOMPARE(KOVA_CalSrv_GetProfile(0, &entries, &count), 0);
    // Equal sizes make the indexing in the loop valid for both lists.
    QCOMPARE(count, fields.size());
    for (int i = 0; i < count; ++i) {
        const CalendarField &f = fields.at(i);
        QCOMPARE(f.maxLength, entries[i].maxLength);
        QCOMPARE(f.text1, QString::fromLatin1(entries[i].text1));
        QCOMPARE(f.text2, QString::fromLatin1(entries[i].text2));
        QCOMPARE(f.text3, QString::fromLatin1(entries[i].text3));
        QCOMPARE(f.text4, QString::fromLatin1(entries[i].text4));
        QCOMPARE(f.flag1, entries[i].flag1 != 0);
        QCOMPARE(f.flag2, entries[i].flag2 != 0);
        QCOMPARE(f.number1, entries[i].number1);
        QCOMPARE(f.number2, entries[i].number2);
        QCOMPARE(f.number3, entries[i].number3);
        QCOMPARE(f.number4, entries[i].number4);
    }
    // The entries belong to the SDK and are given back only after the last comparison has read
    // them. This bypasses the service, so it adds one profile call to the count checked at the
    // end.
    QCOMPARE(KOVA_CalSrv_ProfileRelease(0, &entries), 0);
    // Fixed texts, because the loop above would also be satisfied if both sides were empty.
    QCOMPARE(fields.at(0).text3, QStringLiteral("SUMMARY"));
    QCOMPARE(fields.at(0).text1, QStringLiteral("Title"));

    // The second call is served from the cache, also into a list that held
    // something else.
    QList<CalendarField> again{CalendarField()};
    QCOMPARE(logic->GetAllFields(again, 0), 0);
    // The list held one entry before the call, so appending would give 11 instead of 10.
    QCOMPARE(again.size(), fields.size());
    QCOMPARE(again.at(7).maxLength, fields.at(7).maxLength);
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 2); // ours once, the test's once
}

void TestProfile::profileFailures_data()
{
    QTest::addColumn<QString>("failingCall");
    QTest::addColumn<int>("firstSize");
    // A refused release still hands the entries out but reports failure, and
    // the next call reads the profile again.
    QTest::newRow("profile refused") << "KOVA_CalSrv_GetProfile" << 0;
    QTest::newRow("release refused") << "KOVA_CalSrv_ProfileRelease" << 10;
}

void TestProfile::profileFailures()
{
    QFETCH(QString, failingCall);
    QFETCH(int, firstSize);
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    SimPhone_FailCall(failingCall.toLatin1().constData(), 0, 1);
    QList<CalendarField> fields;
    // Both kinds of failure give 1; only the size of the list shows whether the entries came
    // through.
    QCOMPARE(logic->GetAllFields(fields, 0), 1);
    QCOMPARE(fields.size(), firstSize);
    QCOMPARE(SimPhone_OpenHandles(), 0);

    fields.clear();
    QCOMPARE(logic->GetAllFields(fields, 0), 0);
    QCOMPARE(fields.size(), 10);
    // The failed call and its repeat make 2, so a failed read was not kept in the cache. A refused
    // GetProfile is counted too.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 2);
}

void TestProfile::twoThreadsReadTheProfileOnce()
{
    CCalendarUILogic *logic = CCalendarUILogic::Instance();
    // A slow link keeps the first reader inside the SDK while the second
    // arrives.
    SimPhone_SetLatencyMicros(20000);
    QList<CalendarField> a;
    QList<CalendarField> b;
    int ra = -1;
    int rb = -1;
    // Each thread has its own list and result, so the service object is all they share. It was
    // created before they started, which keeps the creation of the singleton out of this test.
    std::thread ta([&] { ra = logic->GetAllFields(a, 0); });
    std::thread tb([&] { rb = logic->GetAllFields(b, 0); });
    // Both are joined before the first comparison: a failing QCOMPARE returns, and destroying a
    // thread that is still joinable ends the program.
    ta.join();
    tb.join();
    SimPhone_SetLatencyMicros(0);
    QCOMPARE(ra, 0);
    QCOMPARE(rb, 0);
    QCOMPARE(a.size(), 10);
    QCOMPARE(b.size(), 10);
    // One read for two callers: the later one had to wait for the first and take its entries
    // rather than ask the phone itself.
    QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_GetProfile"), 1);
}

void TestProfile::fieldNames()
{
    // The phone's profile has no "Name" field; the list is cleared anyway.
    QList<QString> names{QStringLiteral("stale")};
    CCalendarUILogic::Instance()->GetFieldNames(0, names);
    QVERIFY(names.isEmpty());
}

// The limit is counted in units of the coding the phone would use, not in characters. Product type
// 2 counts GSM septets unless the name code setting is "all"; product type 1 counts UTF-16 units.
// Type 0 cuts a text that is too long, type 1 leaves the output as it was.
void TestProfile::fieldString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("productType");
    QTest::addColumn<QString>("nameCode");
    QTest::addColumn<QString>("expected");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    QTest::newRow("empty text") << "" << 10 << 0 << 2 << ""
                                << "";
    // Seven units against a limit of 3: with type 1 nothing is written, not even the part that
    // would fit.
    QTest::newRow("type 1 leaves out") << "Meeting" << 3 << 1 << 2 << ""
                                       << "<unchanged>";
    QTest::newRow("fits") << "Meeting" << 7 << 0 << 2 << ""
                          << "Meeting";
    QTest::newRow("cut") << "Meeting" << 4 << 0 << 2 << ""
                         << "Meet";
    // '{' is an extension character: two septets in GSM 7-bit.
    QTest::newRow("extension char counts 2") << "{ab" << 2 << 0 << 2 << ""
                                             << "{";
    // Three units here, so it just fits. Counted in septets it would be 2 + 1 + 1 = 4 and lose the
    // "b".
    QTest::newRow("product 1 stores UCS-2") << "{ab" << 3 << 0 << 1 << ""
                                            << "{ab";
    // The setting has the same effect for product type 2: two units instead of four septets, so
    // both braces fit.
    QTest::newRow("encode all") << "{{" << 2 << 0 << 2 << "all"
                                << "{{";
    // Blanks around the stored value do not matter.
    QTest::newRow("encode all trimmed") << "{{" << 2 << 0 << 2 << " all "
                                        << "{{";
    // Any other value, like this one, leaves the septet count in force: the first brace takes both
    // places and the second is dropped.
    QTest::newRow("encode other") << "{{" << 2 << 0 << 2 << "gsm"
                                  << "{";
    QTest::newRow("limit 0") << "Meeting" << 0 << 0 << 2 << ""
                             << "";
    // A negative limit acts like 0: the output is emptied, not left alone.
    QTest::newRow("negative limit") << "Meeting" << -5 << 0 << 2 << ""
                                    << "";
    // The text has four UTF-16 units. A plain cut at 3 would leave half of the emoji, so the whole
    // pair is dropped and two units remain.
    QTest::newRow("no pair split") << ("ab" + emoji) << 3 << 0 << 2 << ""
                                   << "ab";
    QTest::newRow("pair kept whole") << ("ab" + emoji) << 4 << 0 << 2 << "" << ("ab" + emoji);
}

void TestProfile::fieldString()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(int, type);
    QFETCH(int, productType);
    QFETCH(QString, nameCode);
    QFETCH(QString, expected);
    SimPhone_SetProductType(productType);
    // Written for every row, even when empty, because the settings file keeps the value of the row
    // before.
    CommonUtils::SetSettings(QStringLiteral("customize"), QStringLiteral("pbnamecode"), nameCode);

    QString out = QStringLiteral("<unchanged>");
    CCalendarUILogic::Instance()->GetFieldString(out, text, maxLength, type);
    QCOMPARE(out, expected);
    // An empty text is answered without asking the phone which coding it needs.
    if (text.isEmpty())
        QCOMPARE(SimPhone_CallCount("KOVA_CalSrv_ContentCodingJudge"), 0);
}

void TestProfile::account_data()
{
    QTest::addColumn<QString>("phoneText");
    QTest::addColumn<bool>("phoneFails");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected");

    // The text ends at the 0x18 character; the line break before it stays.
    QTest::newRow("names and trailing data")
        << "Phone\r\nWork\r\n\x18sync=2;anchor=7f" << false << 0 << "Phone\r\nWork\r\n";
    QTest::newRow("no separator stays whole") << "Phone\r\nWork" << false << 0 << "Phone\r\nWork";
    // Only the marker is taken out, not its line, so the second line remains as an empty one. The
    // last marker goes with the data after 0x18.
    QTest::newRow("null;null removed everywhere")
        << "null;nullA\r\nnull;null\r\nB\x18null;null" << false << 0 << "A\r\n\r\nB";
    QTest::newRow("case matters") << "NULL;NULL\r\n" << false << 0 << "NULL;NULL\r\n";
    // The literal is split because a hex escape takes in all hex digits that follow: "\x18B" would
    // be read as one character.
    QTest::newRow("first 0x18 counts") << "A\x18"
                                          "B\x18"
                                          "C"
                                       << false << 0 << "A";
    // The phone's error code is passed on unchanged, and the caller's text is not touched.
    QTest::newRow("phone refuses") << "" << true << int(KOVA_ERR_NOT_FOUND) << "<unchanged>";
}

void TestProfile::account()
{
    QFETCH(QString, phoneText);
    QFETCH(bool, phoneFails);
    QFETCH(int, result);
    QFETCH(QString, expected);
    SimPhone_SetAccounts(phoneFails ? nullptr : u16(phoneText));
    QString accounts = QStringLiteral("<unchanged>");
    QCOMPARE(CCalendarUILogic::Instance()->GetAccount(1, accounts), result);
    QCOMPARE(accounts, expected);
}

void TestProfile::sortPreserve_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("preserve");
    // A stored text that begins with '0' switches the setting off: "05" gives false although its
    // number is 5, and "x0" gives true. An empty or missing value counts as on.
    QTest::newRow("0") << "0" << false;
    QTest::newRow("05") << "05" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("x0") << "x0" << true;
    QTest::newRow("not stored") << "<remove>" << true;
}

void TestProfile::sortPreserve()
{
    QFETCH(QString, stored);
    QFETCH(bool, preserve);
    const QString file = m_settingsDir.filePath(QStringLiteral("sort.ini"));
    // Removed first, so that the "not stored" row does not find the value of an earlier row.
    QFile::remove(file);
    CommonUtils::SetSettingsFile(file);
    if (stored != QLatin1String("<remove>"))
        CommonUtils::SetSettings(QStringLiteral("addrbook"), QStringLiteral("sortpreserve"), stored);
    QCOMPARE(CCalendarUILogic::Instance()->GetSortPreserve(), preserve);
    // Later tests write their settings to the common file again.
    CommonUtils::SetSettingsFile(m_settingsDir.filePath(QStringLiteral("settings.ini")));
}

// A compact text form of what GetAccountProfile appended:
// account(name,edit,delete){field(name,count,visible)[type=visible ...] ...}
static QString describeProfiles(const QList<ACCOUNT_PROFILE> &profiles)
{
    QStringList accounts;
    for (const ACCOUNT_PROFILE &a : profiles) {
        QStringList fields;
        for (const ACCOUNT_FIELD_PROFILE &f : a.fields) {
            QStringList types;
            for (auto it = f.typeVisible.cbegin(); it != f.typeVisible.cend(); ++it)
                types << QStringLiteral("%1=%2").arg(it.key()).arg(int(it.value()));
            fields << QStringLiteral("%1,%2,%3[%4]").arg(f.name).arg(f.count).arg(int(f.visible)).arg(types.join(' '));
        }
        accounts << QStringLiteral("%1,%2,%3{%4}")
                        .arg(a.name)
                        .arg(int(a.editEnabled))
                        .arg(int(a.deleteEnabled))
                        .arg(fields.join(' '));
    }
    return accounts.join(QLatin1String(" | "));
}

// Depth, not the element's name, decides what a node is: a child of the root is an account, its
// children are fields, and theirs are value types.
void TestProfile::accountProfileFile_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>": no file
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("appended");

    QTest::newRow("no file") << QByteArray("<none>") << -1 << "";
    QTest::newRow("not XML") << QByteArray("this is not xml <") << -1 << "";
    QTest::newRow("empty file") << QByteArray() << -1 << "";
    // Shows every default: empty name, editing and deleting allowed, count -1, visible.
    QTest::newRow("defaults") << QByteArray("<p><a/><b><f/></b></p>") << 0 << ",1,1{} | ,1,1{,-1,1[]}";
    // "yes" does not count as true, so deleting is off, and a count that is no number falls back
    // to -1.
    QTest::newRow("attributes") << QByteArray("<p><a name='Phone' editenabled='0' deletenabled='yes'>"
                                              "<f name='alarm' count='5' visible='0'/>"
                                              "<f name='title' count='abc' visible='1'/></a></p>")
                                << 0 << "Phone,0,0{alarm,5,0[] title,-1,1[]}";
    // Type 0, "abc" and a missing type are left out. Type 2 comes twice and the later entry wins,
    // so its 0 becomes 1.
    QTest::newRow("value types") << QByteArray("<p><a name='A'><f name='alarm'>"
                                               "<t type='2' visible='0'/><t type='0'/><t type='abc'/><t/>"
                                               "<t type='1'/><t type='2' visible='1'/></f></a></p>")
                                 << 0 << "A,1,1{alarm,-1,1[1=1 2=1]}";
    // The comment node takes a place as well, as an account with the default values ahead of "A".
    QTest::newRow("non-element child") << QByteArray("<p><!-- note --><a name='A'/></p>") << 0 << ",1,1{} | A,1,1{}";
    QTest::newRow("namespaced elements") << QByteArray("<p xmlns='urn:x' xmlns:k='urn:k'><k:a name='A'>"
                                                       "<k:f name='title' count='1'/></k:a></p>")
                                         << 0 << "A,1,1{title,1,1[]}";
}

void TestProfile::accountProfileFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, result);
    QFETCH(QString, appended);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    // The file is looked up in the current directory, so a new empty one gives the "no file" row
    // nothing to find.
    QVERIFY(QDir::setCurrent(dir.path()));
    if (content != "<none>") {
        QFile file(QStringLiteral("calfieldprofile.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The data is sure to be in the file only once it is closed, which happens as the object
        // leaves this block, before the service reads it.
        file.write(content);
    }
    // The list is appended to, not replaced.
    ACCOUNT_PROFILE existing;
    existing.name = QStringLiteral("kept");
    QList<ACCOUNT_PROFILE> profiles{existing};
    const int rc = CCalendarUILogic::Instance()->GetAccountProfile(profiles);
    // Put back before the comparisons, since a failing one returns at once and would leave later
    // tests in a directory that is about to be deleted.
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(rc, result);
    // The existing entry has to survive the failing rows too.
    QCOMPARE(profiles.first().name, QStringLiteral("kept"));
    QCOMPARE(describeProfiles(profiles.mid(1)), appended);
}

void TestProfile::shippedAccountProfile()
{
    // The sample staged next to the programs, read from their directory.
    QList<ACCOUNT_PROFILE> profiles;
    QCOMPARE(CCalendarUILogic::Instance()->GetAccountProfile(profiles), 0);
    // Checks only the shape, so the sample may change as long as it keeps two accounts and each
    // account has a name and at least one field, all of them named.
    QVERIFY(profiles.size() >= 2);
    for (const ACCOUNT_PROFILE &a : std::as_const(profiles)) {
        QVERIFY(!a.name.isEmpty());
        QVERIFY(!a.fields.isEmpty());
        for (const ACCOUNT_FIELD_PROFILE &f : a.fields)
            QVERIFY2(!f.name.isEmpty(), qPrintable(a.name));
    }
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
