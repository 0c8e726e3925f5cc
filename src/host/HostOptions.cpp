/*
 * Turns the command line into a HostOptions value, or into an error or help text for the caller to
 * print. parseHostOptions declares the options, parses, checks single values and then
 * combinations, and fills in the result only at the end. The argvAsks and argvChooses functions
 * are a separate, cheaper path: they scan the raw argument words and need neither a parser nor an
 * application object.
 */
#include "HostOptions.h"

#include "HostTexts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {
// Relative paths count from baseDir, not from the process's current directory: "out/a.ics" with
// "/home/u" gives "/home/u/out/a.ics". An absolute path keeps its place.
QString absoluteFrom(const QString &baseDir, const QString &path)
{
    // An empty path means "not given" and must stay empty, or it would turn into baseDir itself.
    // The in-memory store name must not become a file path either.
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return path;
    return QFileInfo(QDir(baseDir), path).absoluteFilePath();
}

bool argvHas(int argc, char **argv, const char *name)
{
    const size_t length = std::strlen(name);
    // Entry 0 is the program name.
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        // Either the whole word matches, or the name is followed directly by an equals sign. For
        // "--export" the length is 8, so "--export=a.ics" matches through its character 8, while
        // "--exported" has an "e" there and doesn't. Reading that character stays inside the word,
        // because the first 8 have just matched.
        if (std::strcmp(argv[i], name) == 0)
            return true;
        // --name=value
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return true;
    }
    return false;
}
} // namespace

// On Error or Help, message holds the text to print and options is left untouched. The checks run
// in order and stop at the first failure, so one problem is reported at a time.
HostParseResult parseHostOptions(const QStringList &args, const QString &baseDir, HostOptions &options,
                                 QString &message)
{
    QStringList languageCodes;
    // The codes serve both the help text and the error for an unknown language, so a new language
    // shows up in both.
    for (const HostLanguage &language : HostLanguages::all())
        languageCodes << language.code;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Phone manager with the calendar page, over a simulated phone."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption storeOption(QStringLiteral("store"),
                                         QStringLiteral("The simulated phone's store file (default: phone.sqlite in "
                                                        "the user's data directory; \":memory:\" for a throw-away "
                                                        "phone)."),
                                         QStringLiteral("PATH"));
    const QCommandLineOption langOption(
        QStringLiteral("lang"), QStringLiteral("Start language: %1.").arg(languageCodes.join(QLatin1String(", "))),
        QStringLiteral("LANG"), QStringLiteral("en"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"),
        QStringLiteral("Start, wait until the page has loaded, save the window to FILE "
                       "and quit. Runs without a display as well."),
        QStringLiteral("FILE"));
    const QCommandLineOption summaryOption(QStringLiteral("summary"),
                                           QStringLiteral("Print the phone's record count and capacity and quit."));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
                                          QStringLiteral("Load the calendar page from this library instead."),
                                          QStringLiteral("PATH"));
    // The default is text, as the parser handles only strings; it goes through the same number
    // check as a typed value.
    const QCommandLineOption seedOption(QStringLiteral("seed-count"),
                                        QStringLiteral("Sample entries a new store is filled with (default 60)."),
                                        QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption exportOption(QStringLiteral("export"),
                                          QStringLiteral("Write the phone's calendar to FILE (.ics or .vcs), print "
                                                         "what was written and quit."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("With --export: ics (iCalendar) or vcs (vCalendar 1.0); "
                                                         "by default the file's suffix decides."),
                                          QStringLiteral("FORMAT"));
    const QCommandLineOption importOption(QStringLiteral("import"),
                                          QStringLiteral("Add the entries of an .ics or .vcs FILE to the phone, "
                                                         "print the report and quit."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption accountOption(QStringLiteral("account"),
                                           QStringLiteral("With --import: the account the entries go to (default: "
                                                          "as the file says, else the phone's first account)."),
                                           QStringLiteral("NAME"));
    parser.addOptions({storeOption, langOption, screenshotOption, summaryOption, pluginOption, seedOption,
                       exportOption, formatOption, importOption, accountOption});

    // parse() only reports; process() would print the message and end the program by itself.
    if (!parser.parse(args)) {
        message = parser.errorText();
        return HostParseResult::Error;
    }
    // Tested before the values, so help is still shown next to, say, an unknown language. An
    // option the parser doesn't know has already been reported above.
    if (parser.isSet(helpOption)) {
        message = parser.helpText();
        return HostParseResult::Help;
    }
    // The host takes no bare arguments, so a file name without its option is refused rather than
    // ignored.
    if (!parser.positionalArguments().isEmpty()) {
        message = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return HostParseResult::Error;
    }

    const QString language = parser.value(langOption);
    // An absent --lang gives "en" here, so the default must be in the language list as well.
    if (!HostLanguages::find(language)) {
        message = QStringLiteral("unknown language \"%1\" (choose %2)")
                      .arg(language, languageCodes.join(QLatin1String(", ")));
        return HostParseResult::Error;
    }
    bool numberOk = false;
    const int seedCount = parser.value(seedOption).toInt(&numberOk);
    // A phone holds a few thousand entries; more would only make the first start slow.
    if (!numberOk || seedCount < 0 || seedCount > 100000) {
        message =
            QStringLiteral("--seed-count wants a number from 0 to 100000, not \"%1\"").arg(parser.value(seedOption));
        return HostParseResult::Error;
    }
    // isSet tells "--store=" from no --store at all; the latter is fine and leaves the path empty.
    if (parser.isSet(storeOption) && parser.value(storeOption).isEmpty()) {
        message = QStringLiteral("--store wants a file path");
        return HostParseResult::Error;
    }
    if (parser.isSet(screenshotOption) && parser.value(screenshotOption).isEmpty()) {
        message = QStringLiteral("--screenshot wants a file path");
        return HostParseResult::Error;
    }
    if (parser.isSet(summaryOption) && parser.isSet(screenshotOption)) {
        message = QStringLiteral("--summary and --screenshot cannot be combined");
        return HostParseResult::Error;
    }

    const bool exporting = parser.isSet(exportOption);
    const bool importing = parser.isSet(importOption);
    if ((exporting && parser.value(exportOption).isEmpty()) || (importing && parser.value(importOption).isEmpty())) {
        message = QStringLiteral("--export and --import want a file path");
        return HostParseResult::Error;
    }
    // Within this test the two flags can only be equal when both are set, so the comparison
    // catches --export together with --import.
    if ((exporting || importing) &&
        (exporting == importing || parser.isSet(summaryOption) || parser.isSet(screenshotOption))) {
        message = QStringLiteral("--export, --import, --summary and --screenshot cannot be combined");
        return HostParseResult::Error;
    }
    const QString format = parser.value(formatOption);
    // The comparison is case-sensitive, so "ICS" is refused. Without --format the value is empty,
    // which passes and leaves the choice to the file's suffix.
    if (parser.isSet(formatOption) && (!exporting || (format != QLatin1String("ics") && format != QLatin1String("vcs")))) {
        message = QStringLiteral("--format goes with --export and is ics or vcs");
        return HostParseResult::Error;
    }
    // An empty name is refused because a later step takes an empty account as "none chosen".
    if (parser.isSet(accountOption) && (!importing || parser.value(accountOption).isEmpty())) {
        message = QStringLiteral("--account goes with --import and wants an account name");
        return HostParseResult::Error;
    }
    // From here on nothing can fail. At most one of exportFile and importFile is set, and the file
    // job picks its direction by whether exportFile is empty.
    options.exportFile = exporting ? absoluteFrom(baseDir, parser.value(exportOption)) : QString();
    options.exportFormat = format;
    options.importFile = importing ? absoluteFrom(baseDir, parser.value(importOption)) : QString();
    options.importAccount = parser.value(accountOption);
    options.language = language;
    options.seedCount = seedCount;
    options.summary = parser.isSet(summaryOption);
    // Options that weren't given stay empty through absoluteFrom, so an empty path tells the
    // caller to use its default.
    options.storePath = absoluteFrom(baseDir, parser.value(storeOption));
    options.pluginPath = absoluteFrom(baseDir, parser.value(pluginOption));
    options.screenshotFile = absoluteFrom(baseDir, parser.value(screenshotOption));
    return HostParseResult::Ok;
}

bool argvAsksForSummary(int argc, char **argv)
{
    return argvHas(argc, argv, "--summary");
}

bool argvAsksForFileJob(int argc, char **argv)
{
    // Answers by presence only: "--export" without a file counts too, and parseHostOptions is what
    // reports the error.
    return argvHas(argc, argv, "--export") || argvHas(argc, argv, "--import");
}

bool argvAsksForHelp(int argc, char **argv)
{
    // Each spelling is listed because argvHas compares literally and knows no aliases.
    return argvHas(argc, argv, "--help") || argvHas(argc, argv, "-h") || argvHas(argc, argv, "-?") ||
           argvHas(argc, argv, "--help-all");
}

bool argvAsksForScreenshot(int argc, char **argv)
{
    return argvHas(argc, argv, "--screenshot");
}

bool argvChoosesPlatform(int argc, char **argv)
{
    // Qt's own option for choosing the platform plugin, which may be written with one dash or two.
    return argvHas(argc, argv, "-platform") || argvHas(argc, argv, "--platform");
}
