#pragma once
// What a command reads and writes. Commands fill out and err and return the
// exit status; main prints them, and tests run commands in-process.
#include <QByteArray>
#include <QString>

class QIODevice;

namespace Cli {

enum Status {
    Ok = 0,
    Refused = 1, // a value the window would refuse; diff: the records differ
    Usage = 2,   // an unknown command, field or record address, or a file error
};

struct Io {
    QIODevice *in = nullptr;
    QByteArray out;
    QByteArray err;

    void print(const QString &line)
    {
        out += line.toUtf8();
        out += '\n';
    }
    // One line on standard error; messages from the core may span lines.
    int fail(int status, QString message)
    {
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        err += QStringLiteral("kestrix: %1\n").arg(message.trimmed()).toUtf8();
        return status;
    }
};

} // namespace Cli
