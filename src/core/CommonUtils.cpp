// Settings, host state counters, text elision and fonts. Message boxes are in
// CommonUtilsMessage.cpp, the stored date-time texts in CommonUtilsDate.cpp.
#include "CommonUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>

// Keeps process-wide host state behind static CommonUtils calls. A settings read or write takes
// one mutex, builds a group/key name and goes through a QSettings object that is opened on first
// use and dropped when the file path changes. The shutdown flag and the thread counter are atomics
// and need no lock. Fonts start from one family, chosen once a GUI application exists and then
// remembered, while elided text is measured with the widget's own font or the application font.
Q_LOGGING_CATEGORY(lcCoreUtils, "core.utils")

namespace {

struct SettingsState
{
    // Guards both fields below; a caller must hold it for as long as it uses the QSettings
    // reference that settingsLocked returns.
    std::mutex mutex;
    QString path; // empty: the default file
    std::unique_ptr<QSettings> settings;
};

SettingsState &settingsState()
{
    // Built on the first call, so code that runs during static initialisation can use it too.
    static SettingsState s;
    return s;
}

QString defaultSettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("host.ini"));
}

// Caller holds the mutex.
QSettings &settingsLocked(SettingsState &s)
{
    // Opening is left to the first access, so a path change only has to drop the old object.
    if (!s.settings)
        s.settings =
            std::make_unique<QSettings>(s.path.isEmpty() ? defaultSettingsFile() : s.path, QSettings::IniFormat);
    return *s.settings;
}

QString settingsKey(const QString &group, const QString &key)
{
    // Group "ui" and key "lang" give "ui/lang", as QSettings splits groups at the slash; without a
    // group the key stands alone.
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

std::atomic<bool> s_shuttingDown{false};
std::atomic<int> s_threadCount{0};

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

const char *const kFallbackFamily = "DejaVu Sans";

QString installedFamily()
{
    static std::mutex mutex;
    static QString cached;
    std::lock_guard<std::mutex> locker(mutex);
    if (!cached.isEmpty())
        return cached;
    if (!haveGuiApplication())
        return QString::fromLatin1(kFallbackFamily); // no font database yet; not cached
    const QStringList installed = QFontDatabase::families();
    static const char *const preferred[] = {kFallbackFamily, "Liberation Sans", "Noto Sans", "FreeSans", "Arial"};
    for (const char *name : preferred) {
        const QString family = QString::fromLatin1(name);
        if (installed.contains(family, Qt::CaseInsensitive)) {
            cached = family;
            return cached;
        }
    }
    const QString appFamily = QGuiApplication::font().family();
    // None of the preferred names is installed: keep the application font if the database lists it
    // or lists nothing, else take the first family there is.
    cached = installed.contains(appFamily) || installed.isEmpty() ? appFamily : installed.first();
    return cached;
}

} // namespace

QString CommonUtils::GetSettings(const QString &group, const QString &key)
{
    if (key.isEmpty())
        return QString();
    SettingsState &s = settingsState();
    std::lock_guard<std::mutex> locker(s.mutex);
    // A missing key gives an invalid QVariant and so an empty string, which a caller can't tell
    // from a stored empty value.
    const QVariant value = settingsLocked(s).value(settingsKey(group, key));
    // An INI value with unquoted commas reads back as a list; give the text as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void CommonUtils::SetSettings(const QString &group, const QString &key, const QString &value)
{
    if (key.isEmpty()) {
        qCWarning(lcCoreUtils) << "SetSettings: empty key in group" << group;
        return;
    }
    SettingsState &s = settingsState();
    std::lock_guard<std::mutex> locker(s.mutex);
    QSettings &settings = settingsLocked(s);
    settings.setValue(settingsKey(group, key), value);
    // Written out at once, so that status() below reflects this write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcCoreUtils) << "SetSettings: could not write" << settings.fileName();
}

void CommonUtils::SetSettingsFile(const QString &path)
{
    SettingsState &s = settingsState();
    std::lock_guard<std::mutex> locker(s.mutex);
    // Pending changes go to the old file before the path changes. An empty path selects the
    // default file again.
    if (s.settings)
        s.settings->sync();
    s.settings.reset();
    s.path = path;
}

QString CommonUtils::SettingsFile()
{
    SettingsState &s = settingsState();
    std::lock_guard<std::mutex> locker(s.mutex);
    return s.path.isEmpty() ? defaultSettingsFile() : s.path;
}

bool CommonUtils::IsShuttingDown()
{
    return s_shuttingDown.load();
}

void CommonUtils::SetShuttingDown(bool shuttingDown)
{
    s_shuttingDown.store(shuttingDown);
}

void CommonUtils::ThreadCountInc()
{
    ++s_threadCount;
}

void CommonUtils::ThreadCountDec()
{
    int current = s_threadCount.load();
    // A failed exchange reloads current, so the test sees the new count. With a count of 1 and two
    // callers, one stores 0 and the other then reads 0, leaves the loop and warns. The count can't
    // go below zero this way.
    while (current > 0 && !s_threadCount.compare_exchange_weak(current, current - 1)) {
    }
    if (current <= 0)
        qCWarning(lcCoreUtils) << "ThreadCountDec without a matching ThreadCountInc";
}

int CommonUtils::ThreadCount()
{
    return s_threadCount.load();
}

QString CommonUtils::GetElidedText(QWidget *widget, const QString &text, int width, Qt::TextElideMode mode)
{
    if (!widget && !haveGuiApplication())
        return text; // nothing to measure with
    const QFontMetrics metrics(widget ? widget->font() : QGuiApplication::font());
    // A negative width counts as 0.
    return metrics.elidedText(text, mode, qMax(0, width));
}

QFont CommonUtils::getLetterForm(LETTER_STYLE style)
{
    // Sizes are in pixels, not points, so they don't vary with the screen's DPI. An unknown style
    // gets the list row font, 12 pixels and not bold.
    QFont font(installedFamily());
    switch (style) {
    case 1:
        font.setPixelSize(12);
        font.setBold(true);
        break;
    case 2:
        font.setPixelSize(14);
        font.setBold(true);
        break;
    case 3:
        font.setPixelSize(11);
        break;
    case 4:
        font.setPixelSize(13);
        break;
    case 5: // list rows
    default:
        font.setPixelSize(12);
        break;
    }
    return font;
}
