/*
 * Looks up interface texts in one process-wide translation that threads share. The setters and the
 * first text lookup change the shared state under an exclusive lock; lookups and getters read it
 * under a shared one. Both SetLanguage() and the first tr() go through loadLocked(), which
 * replaces the translator. When no translation can be loaded, or one lacks a text, the caller gets
 * its key back.
 */
#include "Change.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <shared_mutex>

Q_LOGGING_CATEGORY(lcCoreChange, "core.change")

namespace {

// The lock guards all the other fields; they are read and changed together, so a reader does not
// see a new name beside an old translator.
struct LanguageState
{
    std::shared_mutex lock;                  // std primitives: visible to the thread sanitizer, unlike Qt's own
    std::unique_ptr<QTranslator> translator; // null: every text is its key
    QString langName;
    QString translationsDir;
    bool rightToLeft = false;
    bool languageChosen = false; // SetLanguage ran (or the first tr() loaded the default)
};

LanguageState &state()
{
    static LanguageState s;
    return s;
}

const QString kDefaultLanguage = QStringLiteral("en");

bool isRightToLeftLanguage(const QString &lang)
{
    // Only the base language counts: "ar_EG" is as right-to-left as "ar".
    const QString base = lang.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    static const QStringList rtl = {QStringLiteral("ar"), QStringLiteral("he"), QStringLiteral("fa"),
                                    QStringLiteral("ur")};
    return rtl.contains(base);
}

// A language name ends up in a file name: refuse anything that could leave the directory.
bool isSafeLanguageName(const QString &lang)
{
    if (lang.isEmpty() || lang.size() > 32)
        return false;
    // Only ASCII letters, digits, "_" and "-" pass, so "../x" fails at its first dot.
    for (const QChar c : lang) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString defaultTranslationsDir()
{
    // The program's directory is known only once the application object exists; before that the
    // path is relative to the working directory.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    return QStringLiteral("translations");
}

// Caller holds the write lock.
bool loadLocked(LanguageState &s, const QString &langName, const QString &dir, bool setDirection)
{
    // Set even if loading fails below, so that tr() shows keys from then on instead of looking for
    // the file at every text.
    s.languageChosen = true;
    s.langName = langName;
    if (setDirection)
        s.rightToLeft = isRightToLeftLanguage(langName);
    // Dropped before the checks: after a failed switch, texts show their keys, not the previous
    // language.
    s.translator.reset();
    if (!isSafeLanguageName(langName)) {
        qCWarning(lcCoreChange) << "refusing language name" << langName;
        return false;
    }
    // A directory passed in wins over the stored one, which wins over the default. It is used for
    // this load only and not stored.
    const QString base =
        dir.isEmpty() ? (s.translationsDir.isEmpty() ? defaultTranslationsDir() : s.translationsDir) : dir;
    const QString file = QDir(base).filePath(QStringLiteral("calendar_%1.qm").arg(langName));
    auto translator = std::make_unique<QTranslator>();
    // QTranslator::load() also tries shorter names, so calendar_ar_EG.qm could end up as
    // calendar_ar.qm. The existence test demands the exact file.
    if (!QFileInfo::exists(file) || !translator->load(file)) {
        qCWarning(lcCoreChange) << "no language file" << file << "- texts show their keys";
        return false;
    }
    s.translator = std::move(translator);
    return true;
}

} // namespace

QString Change::tr(const QString &key, const QString &context)
{
    LanguageState &s = state();
    {
        // Held during the translation as well, so that SetLanguage() cannot destroy the translator
        // in use. The block releases it before the exclusive lock is taken, since a shared_mutex
        // cannot be upgraded and would deadlock.
        std::shared_lock<std::shared_mutex> locker(s.lock);
        if (s.languageChosen) {
            if (!s.translator)
                return key;
            const QString text = s.translator->translate(context.toUtf8().constData(), key.toUtf8().constData());
            return text.isEmpty() ? key : text;
        }
    }
    // Nobody chose a language yet: the first text loads the default one.
    std::unique_lock<std::shared_mutex> locker(s.lock);
    // Checked again because another thread may have chosen a language between the two locks.
    if (!s.languageChosen)
        loadLocked(s, kDefaultLanguage, QString(), false); // keeps a direction the host set
    if (!s.translator)
        return key;
    const QString text = s.translator->translate(context.toUtf8().constData(), key.toUtf8().constData());
    return text.isEmpty() ? key : text;
}

QString Change::GetLangName()
{
    LanguageState &s = state();
    std::shared_lock<std::shared_mutex> locker(s.lock);
    // Names the default before any load, without triggering one.
    return s.languageChosen ? s.langName : kDefaultLanguage;
}

bool Change::GetRightToLeftLayout()
{
    LanguageState &s = state();
    std::shared_lock<std::shared_mutex> locker(s.lock);
    return s.rightToLeft;
}

bool Change::SetLanguage(const QString &langName, const QString &dir)
{
    LanguageState &s = state();
    std::unique_lock<std::shared_mutex> locker(s.lock);
    return loadLocked(s, langName, dir, true);
}

void Change::SetRightToLeftLayout(bool rightToLeft)
{
    LanguageState &s = state();
    std::unique_lock<std::shared_mutex> locker(s.lock);
    // Lasts until the next SetLanguage(), which derives the direction from the language again.
    s.rightToLeft = rightToLeft;
}

void Change::SetTranslationsDir(const QString &dir)
{
    LanguageState &s = state();
    std::unique_lock<std::shared_mutex> locker(s.lock);
    // Does not reload: the current texts stay until the next load. An empty path restores the
    // default directory.
    s.translationsDir = dir;
}

QString Change::TranslationsDir()
{
    LanguageState &s = state();
    std::shared_lock<std::shared_mutex> locker(s.lock);
    return s.translationsDir.isEmpty() ? defaultTranslationsDir() : s.translationsDir;
}

QStringList Change::AvailableLanguages()
{
    // TranslationsDir() takes and releases the lock itself, so the directory is scanned without
    // holding it.
    const QDir dir(TranslationsDir());
    QStringList names;
    const QStringList files = dir.entryList({QStringLiteral("calendar_*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // "calendar_ar_EG.qm" has 17 characters; less 9 and 3, the 5 of "ar_EG" remain.
        // "calendar_.qm" leaves an empty name, which the check below drops.
        const QString name = file.mid(9, file.size() - 9 - 3); // "calendar_" ... ".qm"
        if (isSafeLanguageName(name))
            names << name;
    }
    return names;
}
