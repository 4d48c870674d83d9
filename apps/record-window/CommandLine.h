#pragma once
// The programs' command line: --help, --version and one optional path.
#include <QString>

#include <optional>

class QCoreApplication;

namespace CommandLine {

struct Program {
    QString name;         // as the user types it
    QString description;  // one line for --help
    QString argument;     // the positional argument's name
    QString argumentHelp;
    bool foldersToo = false; // a folder is a valid argument besides a file
};

// True when the arguments ask for --help or --version only: those are
// answered on the terminal and need no display.
bool asksOnlyForInformation(int argc, char *argv[]);

// Sets the application's name and version and reads the arguments. Prints
// help, the version or a usage error and ends the program for those. For a
// path that does not name an existing file (or folder) it prints why and
// returns nothing; else the path given, absolute, or an empty text.
std::optional<QString> parse(QCoreApplication &app, const Program &program, const QString &version);

} // namespace CommandLine
