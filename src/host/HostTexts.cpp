#include "HostTexts.h"

#include "Change.h"
#include "HostLog.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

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

namespace {
// Qt's own texts (file dialogs, standard buttons, context menus) in the
// language, where Qt has them: Arabic does, Thai does not (those stay English).
void applyQtTexts(const QString &code)
{
    // Owned by the application, so that it goes with it.
    static QPointer<QTranslator> installed;
    delete installed.data(); // a translator removes itself as it goes
    if (code == QLatin1String("en") || !QCoreApplication::instance())
        return;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + code, dir)) {
        qCInfo(lcHost).noquote() << "no Qt texts for" << code << "in" << dir;
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}
} // namespace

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
    applyQtTexts(language->code);
    // QGuiApplication carries the direction; widgets follow it when one exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(language->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return loaded;
}
