#include "HostTexts.h"

#include "Change.h"
#include "HostLog.h"

#include <QGuiApplication>

QString HostTexts::text(const char *key, const char *english)
{
    const QString keyText = QString::fromLatin1(key);
    const QString translated = Change::tr(keyText, QStringLiteral("Host"));
    if (translated.isEmpty() || translated == keyText)
        return QString::fromUtf8(english);
    return translated;
}

const QList<HostLanguage> &HostLanguages::all()
{
    static const QList<HostLanguage> languages = {
        {QStringLiteral("en"), QStringLiteral("English"), false},
        {QStringLiteral("th"), QStringLiteral("ไทย"), false},
        {QStringLiteral("ar"), QStringLiteral("العربية"), true},
    };
    return languages;
}

const HostLanguage *HostLanguages::find(const QString &code)
{
    for (const HostLanguage &language : all()) {
        if (language.code == code)
            return &language;
    }
    return nullptr;
}

bool HostLanguages::apply(const QString &code)
{
    const HostLanguage *language = find(code);
    if (!language) {
        qCWarning(lcHost) << "unknown language" << code;
        return false;
    }
    const bool loaded = Change::SetLanguage(language->code);
    if (!loaded)
        qCWarning(lcHost).noquote() << "language file for" << code << "not found in" << Change::TranslationsDir();
    Change::SetRightToLeftLayout(language->rightToLeft);
    // QGuiApplication carries the direction; widgets follow it when one exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(language->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return loaded;
}
