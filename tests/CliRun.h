#pragma once
// Runs a kestrix command in-process, as main does, with bytes on standard input.
#include "cli/Cli.h"

#include <QBuffer>
#include <QFile>

struct CliResult {
    int status = -1;
    QString out;
    QString err;
};

inline CliResult kestrix(const QStringList &arguments, QByteArray input = {})
{
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    Cli::Io io;
    io.in = &in;
    const int status = Cli::run(arguments, io);
    return {status, QString::fromUtf8(io.out), QString::fromUtf8(io.err)};
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
