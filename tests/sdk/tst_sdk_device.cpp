// What the simulated phone reports about itself: accounts, field profile,
// stored text lengths, product type, summary.
#include "SdkTestUtil.h"

#include <QtTest>

using namespace sdktest;

// Checks the simulated phone's answers to queries about its accounts, calendar field profile, text
// lengths, product type and summary. Qt Test runs the slots in declaration order and calls
// cleanup() after each test and data row, so a test may change the accounts or product type
// without affecting the next. Texts returned by the SDK go through take(), which frees them and
// nulls the pointer; the null checks on later failing calls build on that.
class TestSdkDevice : public QObject
{
    Q_OBJECT

private slots:
    // Puts back the two settings the tests change, since the simulator's state outlives a single
    // test. The handle count must then be zero, so a test that leaves an SDK handle open is
    // reported here under its own name.
    void cleanup()
    {
        SimPhone_SetAccounts(u"Phone\r\nuser@example.com;Exchange\r\nWork\r\n\x18"
                             u"sync=2;anchor=7f3a");
        SimPhone_SetProductType(2);
        QCOMPARE(SimPhone_OpenHandles(), 0);
    }

    void defaultAccountsAreInThePhoneForm()
    {
        KOVA_WCHAR *text = nullptr;
        QCOMPARE(KOVA_CalSrv_GetAccount(0, &text), KOVA_OK);
        const QString accounts = take(text);
        // Character 0x18 divides the text: account lines ended by CRLF come before it, further
        // data after it. Both parts must be non-empty here.
        const int separator = accounts.indexOf(QChar(0x18));
        QVERIFY(separator > 0);
        QVERIFY(separator < accounts.size() - 1); // data after the separator
        const QString shown = accounts.left(separator);
        QVERIFY(shown.endsWith("\r\n"));
        // The last line also ends in CRLF, so a plain split would yield a fourth, empty entry.
        QCOMPARE(shown.split("\r\n", Qt::SkipEmptyParts), QStringList({"Phone", "user@example.com;Exchange", "Work"}));
    }

    void setAccounts()
    {
        SimPhone_SetAccounts(u"Only\r\n");
        KOVA_WCHAR *text = nullptr;
        QCOMPARE(KOVA_CalSrv_GetAccount(0, &text), KOVA_OK);
        QCOMPARE(take(text), QString("Only\r\n"));
        // take() has already nulled the pointer, so the check below shows that the refused call
        // did not store a text.
        QVERIFY(KOVA_CalSrv_GetAccount(1, &text) != KOVA_OK); // the first argument is always 0
        QVERIFY(!text);
        SimPhone_SetAccounts(nullptr);
        // Starts from a junk non-null pointer to prove that the failing call itself writes null.
        // Without that, a caller freeing the result after an error would free a wild address.
        text = reinterpret_cast<KOVA_WCHAR *>(0x10);
        QVERIFY(KOVA_CalSrv_GetAccount(0, &text) != KOVA_OK);
        QVERIFY(!text);
        // An empty account text is a valid answer, unlike the null one above, which makes the call
        // fail.
        SimPhone_SetAccounts(u"");
        QCOMPARE(KOVA_CalSrv_GetAccount(0, &text), KOVA_OK);
        QCOMPARE(take(text), QString(""));
    }

    void profileListsTheCalendarFields()
    {
        KOVA_CAL_FIELD_PROFILE *entries = nullptr;
        int count = 0;
        QCOMPARE(KOVA_CalSrv_GetProfile(0, &entries, &count), KOVA_OK);
        QVERIFY(entries);
        QMap<QByteArray, int> lengths;
        for (int i = 0; i < count; ++i) {
            QVERIFY(entries[i].name && entries[i].text1 && entries[i].text2 && entries[i].text3 && entries[i].text4);
            lengths.insert(entries[i].name, entries[i].maxLength);
        }
        // insert() overwrites an equal key, so a repeated name would leave the map smaller than
        // count.
        QCOMPARE(lengths.size(), count); // no name twice
        const QMap<QByteArray, int> expected{{"title", 128},    {"summary", 512}, {"location", 128}, {"starttime", 16},
                                             {"endtime", 16},   {"allday", 1},    {"repeat", 64},    {"alarm", 16},
                                             {"x_account", 64}, {"priority", 2}};
        QCOMPARE(lengths, expected);
        // The map sorts by name and loses the SDK's order, so the first position is checked on the
        // array itself, before it is released.
        QCOMPARE(QByteArray(entries[0].name), QByteArray("title"));
        QCOMPARE(KOVA_CalSrv_ProfileRelease(0, &entries), KOVA_OK);
        QVERIFY(KOVA_CalSrv_GetProfile(5, &entries, &count) != KOVA_OK);
    }

    void storedLength_data()
    {
        QTest::addColumn<QString>("text");
        // The marker -2 is resolved in storedLength() and never reaches the SDK, whereas -1 is
        // passed on as it stands.
        QTest::addColumn<int>("length"); // -2: the text's own length
        QTest::addColumn<bool>("notProductType1");
        QTest::addColumn<bool>("encodeAll");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain ASCII, GSM") << "Meeting at 10" << -2 << true << false << 13;
        QTest::newRow("GSM letters outside ASCII") << QString::fromUtf8("Zürich Δ £ é") << -2 << true << false << 12;
        // Seven characters, of which the four brackets and braces take two units each: 3 + 4 * 2 =
        // 11.
        QTest::newRow("extension characters count twice") << "a[b]{c}" << -2 << true << false << 11;
        QTest::newRow("euro sign is an extension") << QString::fromUtf8("5 €") << -2 << true << false << 4;
        QTest::newRow("product type 1 has no extension table") << "a[b]" << -2 << false << false << 4;
        // The backtick forces UCS-2, where brackets count once, giving 3; as GSM text the two
        // brackets alone would count 4.
        QTest::newRow("a backtick is no GSM character") << "[`]" << -2 << true << false << 3;
        // Ten characters count 10 because the ç switches the whole text to UCS-2; the brackets no
        // longer count double.
        QTest::newRow("one non-GSM letter makes it UCS-2")
            << QString::fromUtf8("garçon [x]") << -2 << true << false << 10;
        QTest::newRow("CJK in UCS-2") << QString::fromUtf8("会議室") << -2 << true << false << 3;
        // Three BMP characters plus a surrogate pair: 3 + 2 = 5 UTF-16 units.
        QTest::newRow("outside the BMP counts two") << QString::fromUtf8("ok 😀") << -2 << true << false << 5;
        // The same text would count 6 in GSM with the extension table, so 4 shows that the flag
        // took effect.
        QTest::newRow("encode all: UCS-2 even for ASCII") << "a[b]" << -2 << true << true << 4;
        QTest::newRow("empty") << "" << 0 << true << false << 0;
        QTest::newRow("length shorter than the text") << "Hello" << 3 << true << false << 3;
        QTest::newRow("length past the terminator") << "Hi" << 50 << true << false << 2;
        QTest::newRow("negative length: up to the terminator") << "Hello" << -1 << true << false << 5;
        // The result is a short, so 40000 must be capped at 32767 instead of wrapping to a
        // negative number.
        QTest::newRow("saturates") << QString(40000, 'a') << -2 << true << false << 32767;
    }
    void storedLength()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(bool, notProductType1);
        QFETCH(bool, encodeAll);
        QFETCH(int, expected);
        // Starts at -1, which no row expects, so a call that reports success without writing a
        // result is caught.
        short out = -1;
        QCOMPARE(KOVA_CalSrv_ContentCodingJudge(w(text), length == -2 ? int(text.size()) : length, notProductType1,
                                                encodeAll, &out),
                 KOVA_OK);
        QCOMPARE(int(out), expected);
    }

    void productTypeAndSummary()
    {
        int type = 0;
        QCOMPARE(KOVA_DevSrv_GetProductType(&type), KOVA_OK);
        QCOMPARE(type, 2);
        SimPhone_SetProductType(1);
        QCOMPARE(KOVA_DevSrv_GetProductType(&type), KOVA_OK);
        QCOMPARE(type, 1);
        // The counter is compared with its earlier value, so the check does not depend on calls
        // made before this point.
        const int before = SimPhone_CallCount("KOVA_Get_SUMMARY");
        QVERIFY(KOVA_Get_SUMMARY(3) != 0);
        QCOMPARE(SimPhone_CallCount("KOVA_Get_SUMMARY"), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestSdkDevice)
#include "tst_sdk_device.moc"
