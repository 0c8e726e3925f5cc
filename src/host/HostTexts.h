#pragma once

#include <QList>
#include <QString>

// Texts of the host itself live in the language files under the context
// "Host"; the English wording is kept here, so a language file without them
// (the English one) still reads well.
namespace HostTexts {
QString text(const char *key, const char *english);
}

struct HostLanguage
{
    QString code;       // language file suffix, as Change::SetLanguage takes it
    QString nativeName; // shown in the Language menu, in the language itself
    bool rightToLeft = false;
};

namespace HostLanguages {
const QList<HostLanguage> &all();
// Null when the code is not one of all().
const HostLanguage *find(const QString &code);
// Switches the host library and the application to the language: texts,
// mirrored layout for right-to-left languages. False when the language is
// unknown or its file is missing (texts then show their keys or the English
// fallbacks).
bool apply(const QString &code);
} // namespace HostLanguages
