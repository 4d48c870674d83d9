// kestrix: the command-line companion of the two editors.
#include "cli/Cli.h"

#include <csignal>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Past a file-size limit a write then fails and is reported, instead of
    // ending the program with the edits.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    Cli::Io io;
    io.in = &in;
    const int status = Cli::run(app.arguments().mid(1), io);
    std::fwrite(io.out.constData(), 1, size_t(io.out.size()), stdout);
    std::fwrite(io.err.constData(), 1, size_t(io.err.size()), stderr);
    return status;
}
