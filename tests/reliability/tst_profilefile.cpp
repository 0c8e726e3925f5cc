// The account profile file "./calfieldprofile.xml" in every bad shape: missing,
// empty, not XML, a directory, deeply nested, huge, entity tricks. The reader
// answers -1 (the caller's list untouched) or reads what is there; it never
// crashes, hangs or reads a file the profile points at.

#include "CalendarUILogic.h"
#include "SimulatedPhone.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kReadWithinMs = 5000; // the sanitizers slow everything down several times
#else
// Less than the roughly two seconds QDomDocument needs for the 20,000 levels of the deadline test,
// so a reader that parses that file in full misses it.
constexpr int kReadWithinMs = 1000;
#endif

// One root with a single chain of depth elements inside it: nested(2) is <p><a><a></a></a></p>.
// However deep the chain, the root has just one child.
QByteArray nested(int depth)
{
    QByteArray out = "<p>";
    // Each level adds 7 bytes and the root another 7, so this is always enough and the appends
    // never reallocate: 20,000 levels need 140,007 bytes of the 180,016 reserved.
    out.reserve(depth * 9 + 16);
    for (int i = 0; i < depth; ++i)
        out += "<a>";
    for (int i = 0; i < depth; ++i)
        out += "</a>";
    return out + "</p>";
}

QByteArray huge(int accounts, int fields)
{
    QByteArray out = "<?xml version=\"1.0\"?>\n<calfieldprofile>\n";
    for (int a = 0; a < accounts; ++a) {
        out += "<account name=\"Account " + QByteArray::number(a) + "\" editenabled=\"1\" deletenabled=\"0\">";
        for (int f = 0; f < fields; ++f)
            out += "<field name=\"f" + QByteArray::number(f) + "\" count=\"1\"><t type=\"1\" visible=\"0\"/></field>";
        out += "</account>\n";
    }
    return out + "</calfieldprofile>\n";
}

// Each entity from l1 on refers ten times to the one before it, so l12 stands for 10^12 copies of
// "ha", while the document itself stays under a kilobyte.
QByteArray laughs()
{
    QByteArray out = "<?xml version=\"1.0\"?>\n<!DOCTYPE p [\n<!ENTITY l0 \"ha\">\n";
    for (int i = 1; i <= 12; ++i) {
        out += "<!ENTITY l" + QByteArray::number(i) + " \"";
        for (int j = 0; j < 10; ++j)
            out += "&l" + QByteArray::number(i - 1) + ";";
        out += "\">\n";
    }
    return out + "]>\n<p><a name=\"&l12;\"/></p>";
}

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void badFile_data();
    void badFile();
    void deeplyNestedWithinDeadline();
    void directoryInsteadOfFile();
    void externalEntityIsNotRead();

private:
    QTemporaryDir m_dir;
    // Working directory to return to, since the tests run inside m_dir.
    QString m_previous;
    QList<ACCOUNT_PROFILE> read(int &rc);
};

void TestProfileFile::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("calendarui=false"));
    QVERIFY(m_dir.isValid());
    QCOMPARE(SimPhone_Open(":memory:"), 0);
    // The reader opens a path relative to the working directory; the staged
    // sample file of the other suites stays untouched.
    m_previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestProfileFile::cleanupTestCase()
{
    // Leaves the temporary directory before m_dir's destructor removes it; some platforms refuse
    // to delete a current directory.
    QDir::setCurrent(m_previous);
    CCalendarUILogic::Destroy();
    SimPhone_Close();
}

// Runs before each test and each data row. The previous one may have left a file or a directory
// under this name; the call that does not fit simply fails, and a missing path is fine for both.
void TestProfileFile::init()
{
    QFile::remove(QStringLiteral("calfieldprofile.xml"));
    QDir().rmdir(QStringLiteral("calfieldprofile.xml"));
}

// Seeds the list with one entry before the call, so a caller can tell an untouched list (size 1,
// still "kept") from one with accounts appended. The reader's answer goes out through rc.
QList<ACCOUNT_PROFILE> TestProfileFile::read(int &rc)
{
    ACCOUNT_PROFILE kept;
    kept.name = QStringLiteral("kept");
    QList<ACCOUNT_PROFILE> profiles{kept};
    rc = CCalendarUILogic::Instance()->GetAccountProfile(profiles);
    return profiles;
}

void TestProfileFile::badFile_data()
{
    // Tells "missing" from "empty", which both have empty content.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    // -2 is a marker of this table, not an answer of the reader: it sends the row to the lenient
    // branch of badFile.
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("accounts"); // read after the kept entry; -1: any number

    QTest::newRow("missing") << false << QByteArray() << -1 << 0;
    QTest::newRow("empty") << true << QByteArray() << -1 << 0;
    QTest::newRow("text") << true << QByteArray("just some words") << -1 << 0;
    // The length is given because the content has NUL bytes; without it the array would end at the
    // first byte and repeat the "empty" row.
    QTest::newRow("binary") << true << QByteArray("\x00\xff\xfe\x01<\x00p\x00>", 9) << -1 << 0;
    QTest::newRow("unclosed") << true << QByteArray("<p><a name=\"x\">") << -1 << 0;
    QTest::newRow("two roots") << true << QByteArray("<p/><q/>") << -1 << 0;
    // Every byte is 0x9c, a UTF-8 continuation byte that cannot start a character.
    QTest::newRow("random 4 MB") << true << QByteArray(4 << 20, '\x9c') << -1 << 0;
    QTest::newRow("only a declaration") << true << QByteArray("<?xml version=\"1.0\"?>") << -1 << 0;
    QTest::newRow("root only") << true << QByteArray("<p/>") << 0 << 0;
    // Only the outermost element counts as an account; the other 199 lie inside it.
    QTest::newRow("nested 200") << true << nested(200) << 0 << 1;
    QTest::newRow("huge 5000 accounts") << true << huge(5000, 10) << 0 << 5000;
    QTest::newRow("billion laughs") << true << laughs() << -2 << -1;
}

void TestProfileFile::badFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, rc);
    QFETCH(int, accounts);
    if (present) {
        // The file object ends with this block, which flushes and closes it before the reader
        // opens the path.
        QFile file(QStringLiteral("calfieldprofile.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    int got = 0;
    const QList<ACCOUNT_PROFILE> profiles = read(got);
    QVERIFY(!profiles.isEmpty());
    QCOMPARE(profiles.first().name, QStringLiteral("kept"));
    if (rc == -2) {
        // Either refused, or read without the expansion running away.
        QVERIFY(got == 0 || got == -1);
        qint64 total = 0;
        for (const ACCOUNT_PROFILE &p : profiles)
            total += p.name.size();
        // About a million characters in all names together; the full expansion would be two
        // million times that.
        QVERIFY2(total < (1 << 20), qPrintable(QString::number(total)));
    } else {
        QCOMPARE(got, rc);
        if (accounts >= 0)
            QCOMPARE(profiles.size() - 1, accounts);
    }
    // Also covers the lenient row: if the reader refuses the file, it must not have added anything
    // first.
    if (got == -1)
        QCOMPARE(profiles.size(), 1);
}

// QDomDocument needs time that grows with the square of the nesting depth
// (20,000 levels: about two seconds; 100,000: minutes). The profile has four
// levels; a deeper file may be refused, but must not hold its caller up.
void TestProfileFile::deeplyNestedWithinDeadline()
{
    QFile file(QStringLiteral("calfieldprofile.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(nested(20000));
    // Puts the buffered bytes on disk before the clock starts, so the deadline measures the
    // reading alone.
    file.close();
    int rc = 0;
    QDeadlineTimer deadline(kReadWithinMs);
    const QList<ACCOUNT_PROFILE> profiles = read(rc);
    // Checked only after the read returns: a slow reader fails here but is not interrupted.
    QVERIFY2(!deadline.hasExpired(), "a deeply nested profile held the reader up");
    QVERIFY(rc == 0 || rc == -1);
    // Success gives "kept" plus the one outermost element; refusal leaves "kept" alone.
    QCOMPARE(profiles.size(), rc == 0 ? 2 : 1);
}

void TestProfileFile::directoryInsteadOfFile()
{
    QVERIFY(QDir().mkdir(QStringLiteral("calfieldprofile.xml")));
    // Starts at the success value, so the -1 below must come from the reader.
    int rc = 0;
    QCOMPARE(read(rc).size(), 1);
    QCOMPARE(rc, -1);
}

void TestProfileFile::externalEntityIsNotRead()
{
    QFile secret(QStringLiteral("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("the secret");
    secret.close();
    QFile file(QStringLiteral("calfieldprofile.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY s SYSTEM \"" +
               QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("secret.txt"))) +
               "\">]>\n<p><a name=\"&s;\"/></p>");
    file.close();
    int rc = 0;
    // rc is not checked: refusing the file and reading it without the entity's text are both
    // accepted.
    const QList<ACCOUNT_PROFILE> profiles = read(rc);
    for (const ACCOUNT_PROFILE &p : profiles)
        QVERIFY2(!p.name.contains(QLatin1String("secret")), qPrintable(p.name));
}

QTEST_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
