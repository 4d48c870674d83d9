#pragma once
// Comma-separated text as spreadsheets write it (RFC 4180): fields in
// double quotes where they hold a separator, a quote or a line end, quotes
// doubled inside. Reading also takes semicolons (the separator of
// spreadsheets in many locales), LF or CRLF line ends and a UTF-8
// byte-order mark. Only the text: what the columns mean is the document's.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace FleetCsv {

// The largest text an import reads: a whole fleet of 32,767 aircraft with
// every field exports as 13 to 20 MB, so three times that is not one.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

// One line of fields, ended by CRLF.
QByteArray line(const QStringList &fields);

struct Table {
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines;   // the file line each row starts on (the header is line 1)
    QString error;      // why the text is no table; empty when it is
    bool ok() const { return error.isEmpty(); }
};

// The header and the rows of a text; blank lines are skipped. With
// maxRows, a text of more rows is refused as soon as the row past the
// limit is reached, without reading the rest.
Table parse(const QByteArray &text, qsizetype maxRows = -1);

// Reads a table from a file or a stream of at most kMaxBytes (a larger one
// is refused before its bytes are read) and of at most maxRows rows.
Table read(QIODevice &device, qsizetype maxRows = -1);

} // namespace FleetCsv
