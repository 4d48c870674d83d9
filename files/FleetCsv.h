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

namespace FleetCsv {

// One line of fields, ended by CRLF.
QByteArray line(const QStringList &fields);

struct Table {
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines;   // the file line each row starts on (the header is line 1)
    QString error;      // why the text is no table; empty when it is
    bool ok() const { return error.isEmpty(); }
};

// The header and the rows of a text; blank lines are skipped.
Table parse(const QByteArray &text);

} // namespace FleetCsv
