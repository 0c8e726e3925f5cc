#pragma once

#include <QString>

// Where the program's own files are. In the build tree everything is staged
// beside the program (bin/translations, bin/plugins, bin/skin ...); installed,
// the plug-in sits in a private library folder and the data in a share folder,
// both found relative to the program so that the tree can move.
class HostPaths
{
public:
    // The folder holding translations/, skin/, plugins/<images> and
    // calfieldprofile.xml; the program makes it its working directory.
    static QString dataDir();
    // The page plug-in library.
    static QString pluginFile();

    // The same for a program in appDir (for tests; the functions above use
    // the running program's folder).
    static bool isStagedTree(const QString &appDir);
    static QString dataDirFor(const QString &appDir);
    static QString pluginFileFor(const QString &appDir);
};
