/*
 * Works out where the data folder and the page library are from the folder the program runs in,
 * choosing between the staged and the installed layout by isStagedTree(). The functions without
 * parameters pass the running program's folder to the ...For() ones.
 */
#include "HostPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef CALENDAR_BIN_TO_PLUGIN
#error "CALENDAR_BIN_TO_PLUGIN comes from the build (cmake/InstallLayout.cmake)"
#endif
#ifndef CALENDAR_BIN_TO_DATA
#error "CALENDAR_BIN_TO_DATA comes from the build (cmake/InstallLayout.cmake)"
#endif

namespace {
const QString kPluginName = QStringLiteral("libCalendarUIPlugin.so");

QString below(const QString &dir, const char *relative)
{
    // Folds ".." as text, without looking at the disk: /opt/app/bin and ../share/x give
    // /opt/app/share/x.
    return QDir::cleanPath(dir + QLatin1Char('/') + QString::fromUtf8(relative));
}
} // namespace

bool HostPaths::isStagedTree(const QString &appDir)
{
    // The build always stages the language files next to the program; an
    // installed bin/ folder has none.
    return QFileInfo(appDir + QStringLiteral("/translations")).isDir();
}

QString HostPaths::dataDirFor(const QString &appDir)
{
    return isStagedTree(appDir) ? appDir : below(appDir, CALENDAR_BIN_TO_DATA);
}

QString HostPaths::pluginFileFor(const QString &appDir)
{
    const QString dir =
        isStagedTree(appDir) ? appDir + QStringLiteral("/plugins") : below(appDir, CALENDAR_BIN_TO_PLUGIN);
    return dir + QLatin1Char('/') + kPluginName;
}

QString HostPaths::dataDir()
{
    // applicationDirPath() needs the QCoreApplication object to exist already.
    return dataDirFor(QCoreApplication::applicationDirPath());
}

QString HostPaths::pluginFile()
{
    return pluginFileFor(QCoreApplication::applicationDirPath());
}
