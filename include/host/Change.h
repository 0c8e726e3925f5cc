#pragma once

#include "CoreGlobal.h"

#include <QString>
#include <QStringList>

// Translation and layout direction of the host. Texts are looked up by key
// (the Linguist source text) and context; an untranslated key comes back as is.
class CORE_EXPORT Change
{
public:
    static QString tr(const QString &key, const QString &context = QStringLiteral("Core"));
    static QString GetLangName();
    static bool GetRightToLeftLayout();

    // Host side: switch the language. Loads "<dir>/calendar_<langName>.qm";
    // false when the file is missing (texts then fall back to the keys).
    // The directory defaults to TranslationsDir().
    static bool SetLanguage(const QString &langName, const QString &dir = QString());
    static void SetRightToLeftLayout(bool rightToLeft);
    static void SetTranslationsDir(const QString &dir);
    static QString TranslationsDir();
    static QStringList AvailableLanguages();
};
