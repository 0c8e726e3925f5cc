/*
 * Tests how Change turns text keys into translations, switches languages and sets the layout
 * direction. A lookup that finds nothing returns the key itself, and most checks build on that: a
 * key coming back means that no text was loaded or that the context was wrong. The loaded language
 * is shared by the whole process, so tests that switch it go back to "en" at the end. The
 * completeness check reads its list of keys from the English source file through englishMessages.
 */
#include "Change.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// One text to look up; the same key may occur in more than one context.
struct Message
{
    QString context;
    QString key;
};

// Returns an empty list if the file cannot be opened, so the caller has to check the size.
QList<Message> englishMessages()
{
    QList<Message> messages;
    QFile file(QStringLiteral(CORE_EN_TS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    // In this format the name of a context comes before its messages, so the last name read
    // belongs to each source that follows. On malformed XML atEnd turns true as well, and the list
    // ends there.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            messages.append({context, xml.readElementText()});
    }
    return messages;
}

const QString kPlugin = QStringLiteral("CalendarUIPlugin");
const QString kCore = QStringLiteral("Core");

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookup_data();
    void lookup();
    void everyLanguageIsComplete();
    void placeholders();
    void switchAndFallback();
    void directionFollowsLanguage();
    void unsafeNamesRefused_data();
    void unsafeNamesRefused();
    void otherDirectory();
    void concurrentLookups();
};

// Must run before any SetLanguage call, because it tests the very first lookup. QtTest runs
// initTestCase ahead of all other slots.
void TestTranslation::initTestCase()
{
    // Before anyone chose a language the first text loads English, without
    // undoing a direction the host set already.
    Change::SetRightToLeftLayout(true);
    QCOMPARE(Change::tr(QStringLiteral("IDS_CORE_OK")), QStringLiteral("OK"));
    QCOMPARE(Change::GetLangName(), QStringLiteral("en"));
    // Loading English on demand leaves the direction alone, unlike an explicit SetLanguage("en"),
    // which sets it to left-to-right.
    QVERIFY(Change::GetRightToLeftLayout());
    Change::SetRightToLeftLayout(false);
    QVERIFY(Change::AvailableLanguages().contains(QStringLiteral("en")));
}

// Contexts are kept strictly apart: a key known only in one is not found through the other, and
// both directions have a row. A miss gives the key back.
void TestTranslation::lookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plugin key") << "IDS_STR_TITLE" << kPlugin << "Title";
    QTest::newRow("plugin key in Core") << "IDS_STR_TITLE" << kCore << "IDS_STR_TITLE";
    QTest::newRow("core key") << "IDS_CORE_SAVE" << kCore << "Save";
    QTest::newRow("core-only key in plugin") << "IDS_CORE_SAVE" << kPlugin << "IDS_CORE_SAVE";
    QTest::newRow("key in both, plugin") << "IDS_CORE_DELETE" << kPlugin << "Delete";
    QTest::newRow("key in both, core") << "IDS_CORE_DELETE" << kCore << "Delete";
    QTest::newRow("plugin-side core key") << "IDS_CORE_SEARCH" << kPlugin << "Search";
    QTest::newRow("unknown key") << "IDS_STR_NO_SUCH_TEXT" << kPlugin << "IDS_STR_NO_SUCH_TEXT";
    QTest::newRow("unknown context") << "IDS_STR_TITLE"
                                     << "Elsewhere"
                                     << "IDS_STR_TITLE";
    QTest::newRow("empty key") << "" << kPlugin << "";
    // A key with characters outside ASCII must come back whole, not damaged by a conversion on the
    // way.
    QTest::newRow("non-ASCII key") << QStringLiteral("IDS_\u00e9\u4e2d") << kPlugin
                                   << QStringLiteral("IDS_\u00e9\u4e2d");
}

void TestTranslation::lookup()
{
    QFETCH(QString, key);
    QFETCH(QString, context);
    QFETCH(QString, expected);
    // Set again for each row, so that a row does not depend on what ran before it.
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(Change::tr(key, context), expected);
}

void TestTranslation::everyLanguageIsComplete()
{
    const QList<Message> messages = englishMessages();
    // Guards the loops below: with an empty list they would check nothing and the test would pass.
    QVERIFY2(messages.size() > 70, "the English file could not be read");
    const QStringList languages = Change::AvailableLanguages();
    for (const QString &lang : languages) {
        QVERIFY(Change::SetLanguage(lang));
        for (const Message &m : messages) {
            const QString text = Change::tr(m.key, m.context);
            // A text equal to its key counts as untranslated, and so does one made up of blanks.
            QVERIFY2(text != m.key && !text.trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1: %2/%3 untranslated").arg(lang, m.context, m.key)));
        }
    }
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

// Texts that code fills in or compares: the markers must be there, and the
// record-state texts must not contain one another (the filter tests substrings).
void TestTranslation::placeholders()
{
    const auto t = [](const char *key) { return Change::tr(QString::fromLatin1(key), kPlugin); };
    const QStringList languages = Change::AvailableLanguages();
    for (const QString &lang : languages) {
        QVERIFY(Change::SetLanguage(lang));
        const QByteArray where = lang.toUtf8();
        // The plural text takes a number through %d, while the singular one must hold no percent
        // sign at all.
        QVERIFY2(t("IDS_STR_CALENDARCOUNTS").contains(QLatin1String("%d")), where);
        QVERIFY2(!t("IDS_STR_CALENDARCOUNT").contains(QLatin1Char('%')), where);
        if (lang != QLatin1String("th")) { // Thai concatenates its repeat texts instead
            // These take one value. A stray %2 would stay visible in the finished text.
            for (const char *key : {"IDS_STR_EVERY_WEEK", "IDS_STR_EVERY_TWO_WEEKS", "IDS_STR_EVERY_MONTH_DAY"}) {
                QVERIFY2(t(key).contains(QLatin1String("%1")) && !t(key).contains(QLatin1String("%2")),
                         where + ' ' + key);
            }
            // These take two values, so both markers are needed for neither to be lost.
            for (const char *key : {"IDS_STR_EVERY_MONTH_WEEKDAY", "IDS_STR_EVERY_YEAR"}) {
                QVERIFY2(t(key).contains(QLatin1String("%1")) && t(key).contains(QLatin1String("%2")),
                         where + ' ' + key);
            }
        }
        const QString pending = t("IDS_STR_TIPS_RECORDTYPE_PENDING");
        const QString done = t("IDS_STR_TIPS_RECORDTYPE_DONE");
        const QString all = t("IDS_STR_TIPS_RECORDTYPE_ALL");
        // For example, "done" and "not done" would fail: a filter looking for the first would also
        // match the second.
        QVERIFY2(!pending.contains(done) && !done.contains(pending), where);
        QVERIFY2(!pending.contains(all) && !done.contains(all), where);
    }
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

void TestTranslation::switchAndFallback()
{
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(Change::tr(QStringLiteral("IDS_STR_EDIT"), kPlugin), QStringLiteral("Edit"));

    // A language without a file: the name is taken, the texts show their keys.
    QVERIFY(!Change::SetLanguage(QStringLiteral("xx")));
    // SetLanguage returns false here but still changes the state: the new name is kept and the
    // earlier texts are gone, so "Edit" is no longer found.
    QCOMPARE(Change::GetLangName(), QStringLiteral("xx"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_STR_EDIT"), kPlugin), QStringLiteral("IDS_STR_EDIT"));

    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(Change::GetLangName(), QStringLiteral("en"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_STR_EDIT"), kPlugin), QStringLiteral("Edit"));
}

void TestTranslation::directionFollowsLanguage()
{
    // The result is not checked: what matters here is the direction.
    Change::SetLanguage(QStringLiteral("ar"));
    QVERIFY(Change::GetRightToLeftLayout());
    Change::SetRightToLeftLayout(false); // the host has the last word
    QVERIFY(!Change::GetRightToLeftLayout());
    // The host's choice holds only until the next SetLanguage, which sets the direction again. The
    // name carries a country part here, so the language part has to be recognised within it.
    Change::SetLanguage(QStringLiteral("he_IL"));
    QVERIFY(Change::GetRightToLeftLayout());
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QVERIFY(!Change::GetRightToLeftLayout());
}

void TestTranslation::unsafeNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("parent dir") << "../translations/calendar_en";
    QTest::newRow("absolute") << "/etc/passwd";
    QTest::newRow("blank") << "e n";
    // Made up of ordinary letters, so only its length can be the reason for refusing it.
    QTest::newRow("too long") << QString(100, QLatin1Char('e'));
}

void TestTranslation::unsafeNamesRefused()
{
    QFETCH(QString, name);
    QVERIFY(!Change::SetLanguage(name));
    // English was loaded before this row, so getting the key back shows that a refused name also
    // drops the current texts.
    QCOMPARE(Change::tr(QStringLiteral("IDS_STR_EDIT"), kPlugin), QStringLiteral("IDS_STR_EDIT"));
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

void TestTranslation::otherDirectory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A language name becomes part of the file name: "zz" is read from calendar_zz.qm. Copies of
    // the English file therefore act as new languages with known texts.
    const QString english = QDir(Change::TranslationsDir()).filePath(QStringLiteral("calendar_en.qm"));
    QVERIFY(QFile::copy(english, dir.filePath(QStringLiteral("calendar_zz.qm"))));
    QVERIFY(QFile::copy(english, dir.filePath(QStringLiteral("calendar_a b.qm"))));

    // The directory given here serves this one call, with no change to the general setting.
    QVERIFY(Change::SetLanguage(QStringLiteral("zz"), dir.path()));
    QCOMPARE(Change::tr(QStringLiteral("IDS_CORE_CANCEL")), QStringLiteral("Cancel"));

    const QString before = Change::TranslationsDir();
    Change::SetTranslationsDir(dir.path());
    // Of the two files only "zz" is listed. "a b" contains a blank, which SetLanguage refuses in a
    // name.
    QCOMPARE(Change::AvailableLanguages(), QStringList{QStringLiteral("zz")});
    QVERIFY(!Change::SetLanguage(QStringLiteral("en"))); // not in that directory
    // An empty path returns to the directory used before.
    Change::SetTranslationsDir(QString());
    QCOMPARE(Change::TranslationsDir(), before);
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

void TestTranslation::concurrentLookups()
{
    // The worker thread builds texts while the host may switch languages.
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&]() {
            while (!stop.load()) {
                const QString text = Change::tr(QStringLiteral("IDS_STR_TITLE"), kPlugin);
                // While the languages alternate, a reader may see the English text or, with "xx"
                // loaded, the bare key. Anything else means it caught a half-finished switch.
                if (text != QLatin1String("Title") && text != QLatin1String("IDS_STR_TITLE"))
                    ++wrong;
                // The result is not needed; the call makes reading the name overlap with the
                // switching too.
                Change::GetLangName();
            }
        });
    }
    QLoggingCategory::setFilterRules(QStringLiteral("core.change.warning=false")); // "xx" has no file
    // Odd rounds load "en" and even ones "xx", so the last round, 99, ends on English.
    for (int i = 0; i < 100; ++i)
        Change::SetLanguage(i % 2 ? QStringLiteral("en") : QStringLiteral("xx"));
    QLoggingCategory::setFilterRules(QString());
    // The readers loop until this is set, and they must be joined before the locals they refer to
    // go out of scope.
    stop = true;
    for (std::thread &t : readers)
        t.join();
    QCOMPARE(wrong.load(), 0);
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
}

// Needs no widgets, so a QCoreApplication is enough and the test also runs without a display.
QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
