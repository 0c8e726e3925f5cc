#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Paths are absolute once parsed, since the
// program changes its working directory to its data folder at start.
struct HostOptions
{
    QString storePath;      // empty: the user's data directory
    QString pluginPath;     // empty: PluginHost::defaultPluginPath()
    QString screenshotFile; // non-empty: grab the window into it and quit
    QString language = QStringLiteral("en");
    int seedCount = 60; // sample entries a new store gets
    bool summary = false;
    // --export FILE [--format ics|vcs], --import FILE [--account NAME]: run without a window
    QString exportFile;
    QString exportFormat; // "ics" or "vcs"; empty: by the file's suffix
    QString importFile;
    QString importAccount; // empty: the accounts the file names, else the phone's default
};

enum class HostParseResult { Ok, Help, Error };

// args: the program name first, as QCoreApplication::arguments() gives them.
// Relative paths are resolved against baseDir. On Help, message holds the
// help text; on Error, a one-line reason.
HostParseResult parseHostOptions(const QStringList &args, const QString &baseDir, HostOptions &options,
                                 QString &message);

// True when argv asks for --summary, which runs without a display; looked at
// before the application object exists.
bool argvAsksForSummary(int argc, char **argv);
// True when argv asks for --export or --import, which run without a display too.
bool argvAsksForFileJob(int argc, char **argv);
// True when argv asks for the help text.
bool argvAsksForHelp(int argc, char **argv);
// True when argv carries --screenshot.
bool argvAsksForScreenshot(int argc, char **argv);
// True when argv chooses a platform plug-in (-platform NAME).
bool argvChoosesPlatform(int argc, char **argv);
