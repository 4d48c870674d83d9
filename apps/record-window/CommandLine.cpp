/*
 * Reads the programs' arguments in two ways. asksOnlyForInformation compares the raw argv against
 * the help and version flags, with no parser. parse sets the name and version, lets
 * QCommandLineParser answer help, version and unknown options, which end the program. It then
 * accepts at most one path, and returns it absolute, an empty text when none is given, or nothing
 * after printing why the path was refused.
 */
#include "apps/record-window/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

bool CommandLine::asksOnlyForInformation(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") // what follows is a path, even "--version"
            return false;
        // Only exact matches count, so a flag inside a combined argument is not seen.
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (argument == option)
                return true;
    }
    return false;
}

std::optional<QString> CommandLine::parse(QCoreApplication &app, const Program &program, const QString &version)
{
    // These are set before process() so that --help and --version print them.
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(version);

    QCommandLineParser parser;
    parser.setApplicationDescription(program.description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(program.argument, program.argumentHelp,
                                 QStringLiteral("[%1]").arg(program.argument));
    parser.process(app); // --help, --version and unknown options end here

    const QStringList given = parser.positionalArguments();
    if (given.size() > 1) {
        std::fprintf(stderr, "%s: one %s at most, %d given\n", qPrintable(program.name),
                     qPrintable(program.argument), int(given.size()));
        return std::nullopt;
    }
    // No path gives an empty text, not nothing: that is no error.
    if (given.isEmpty())
        return QString();
    const QFileInfo path(given.first());
    // A folder is refused unless the program accepts folders.
    if (!path.exists() || (path.isDir() && !program.foldersToo)) {
        std::fprintf(stderr, "%s: %s: %s\n", qPrintable(program.name), qPrintable(given.first()),
                     path.exists() ? "is a folder, not a file" : "no such file or folder");
        return std::nullopt;
    }
    return path.absoluteFilePath();
}
