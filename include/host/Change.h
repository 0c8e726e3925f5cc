#pragma once

#include "CoreGlobal.h"

#include <QString>
#include <QStringList>

// Translation and layout direction of the host. Texts are looked up by key
// (the Linguist source text) and context; an untranslated key comes back as is.
// Every call is thread-safe.
class CORE_EXPORT Change
{
public:
    // Before any SetLanguage, the first call loads the default language "en".
    static QString tr(const QString &key, const QString &context = QStringLiteral("Core"));
    static QString GetLangName();
    static bool GetRightToLeftLayout();

    // Host side: switch the language. Loads "<dir>/calendar_<langName>.qm";
    // false when the file is missing or the name is unusable (letters, digits,
    // '_' and '-' only): the language name is still taken and texts then fall
    // back to the keys. The directory defaults to TranslationsDir().
    // Also sets the layout direction from the language (ar, he, fa, ur are
    // right to left); SetRightToLeftLayout afterwards overrides it.
    static bool SetLanguage(const QString &langName, const QString &dir = QString());
    static void SetRightToLeftLayout(bool rightToLeft);
    // Empty: QCoreApplication::applicationDirPath() + "/translations".
    static void SetTranslationsDir(const QString &dir);
    static QString TranslationsDir();
    // Names of the calendar_<lang>.qm files in TranslationsDir(), sorted.
    static QStringList AvailableLanguages();
};
