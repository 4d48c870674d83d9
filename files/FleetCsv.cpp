/*
 * Writes and reads comma-separated tables. line quotes each field through quoted and joins them
 * with commas, so output always uses commas and CRLF. parse decodes UTF-8 after dropping a
 * byte-order mark, takes the separator from the header line through separatorOf, then walks the
 * text once, and its endField and endRecord lambdas gather fields, records and the line each
 * record starts on. read caps the byte count before handing the bytes to parse.
 */
#include "files/FleetCsv.h"

#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>

namespace FleetCsv {

namespace {

// A field is quoted when it holds a comma, semicolon, quote or line end, or starts or ends with a
// space; a"b becomes "a""b". Quoting semicolons too keeps them out of the count separatorOf makes
// outside quotes.
QString quoted(const QString &field)
{
    static const QString special = QStringLiteral(",;\"\r\n");
    bool needs = field.startsWith(QLatin1Char(' ')) || field.endsWith(QLatin1Char(' '));
    for (QChar c : field)
        needs = needs || special.contains(c);
    if (!needs)
        return field;
    QString text = field;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The separator of the header line: the one of comma and semicolon that
// occurs more often outside quotes. Blank lines before it are skipped, as
// the reading skips them.
QChar separatorOf(const QString &text)
{
    int commas = 0, semicolons = 0;
    bool inQuotes = false, blank = true;
    for (QChar c : text) {
        // Blank characters are passed over only until the first other character; after that a
        // space counts as an ordinary character.
        if (blank && (c == u'\n' || c == u'\r' || c == u' ' || c == u'\t'))
            continue;
        blank = false;
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (!inQuotes && (c == u'\n' || c == u'\r'))
            break;
        else if (!inQuotes && c == u',')
            ++commas;
        else if (!inQuotes && c == u';')
            ++semicolons;
    }
    // A tie, including a header with neither character, gives a comma: "a;b,c" holds one of each
    // and is read with commas.
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

QByteArray line(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &field : fields)
        out.append(quoted(field));
    return out.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

Table parse(const QByteArray &bytes, qsizetype maxRows)
{
    Table table;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The three byte-order-mark bytes are cut before decoding so they do not become part of the
    // first header name; the stateless decoder reports any invalid sequence through hasError.
    const QString text = decoder.decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (decoder.hasError()) {
        table.error = QStringLiteral("the text is not UTF-8; save it from the spreadsheet as \"CSV UTF-8\"");
        return table;
    }
    const QChar separator = separatorOf(text);
    QList<QStringList> records;
    QList<int> starts;
    QStringList fields;
    QString field;
    bool inQuotes = false, quotedField = false, fieldStarted = false;
    // lineNumber counts lines for messages; recordLine keeps the line the current record began on,
    // since a quoted field can run over several lines.
    int lineNumber = 1, recordLine = 1;
    const auto endField = [&] {
        fields.append(field);
        field.clear();
        quotedField = fieldStarted = false;
    };
    // Returns false once records exceed maxRows + 1: with maxRows 2, the fourth record (header
    // plus three rows) trips it, and since this runs at every line end the rest of the text is
    // never scanned.
    const auto endRecord = [&] {
        endField();
        // A line holding nothing (or blanks) is skipped, not read as a row of empty fields.
        if (!(fields.size() == 1 && fields[0].trimmed().isEmpty())) {
            records.append(fields);
            starts.append(recordLine);
        }
        fields.clear();
        // The header and maxRows rows at most.
        return maxRows < 0 || records.size() <= maxRows + 1;
    };
    const auto tooMany = [&] {
        table.error = QStringLiteral("it has more than %1 rows, twice the aircraft of the fleet; each row names "
                                     "one aircraft, so it is no table of this fleet").arg(QLocale().toString(maxRows));
        return table;
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (inQuotes) {
            if (c == u'"') {
                // A doubled quote inside quotes adds one quote and skips the second.
                if (k + 1 < text.size() && text[k + 1] == u'"') {
                    field += c;
                    ++k;
                } else {
                    // quotedField stays set, so anything after the closing quote but a separator
                    // or line end is refused below.
                    inQuotes = false;
                }
            } else {
                // The run up to the next quote at once, its line breaks counted.
                qsizetype end = text.indexOf(u'"', k);
                if (end < 0)
                    end = text.size();
                const QStringView run = QStringView(text).sliced(k, end - k);
                // Only LF is counted, so a line break made of a lone CR inside quotes does not
                // advance lineNumber.
                lineNumber += int(run.count(u'\n'));
                field += run;
                // end - 1 because the loop's ++k lands on the quote found, or past the text.
                k = end - 1;
            }
            continue;
        }
        // A quote opens a quoted field only as the field's first character; later in a field it is
        // taken as plain text by the run below.
        if (c == u'"' && !fieldStarted) {
            inQuotes = quotedField = fieldStarted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one line end; a lone CR or LF each ends a record too.
            if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            if (!endRecord())
                return tooMany();
            recordLine = ++lineNumber;
        } else if (quotedField) {
            table.error = QStringLiteral("line %1: text after a closing quote; a quote inside a quoted field is "
                                         "written twice (\"\")").arg(lineNumber);
            return table;
        } else {
            // The run of plain characters up to the field's end at once; a
            // quote inside it is a character like any other.
            qsizetype end = k + 1;
            // The run stops before a separator or line end so those reach their own branches on
            // the next pass.
            while (end < text.size() && text[end] != separator && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            field += QStringView(text).sliced(k, end - k);
            fieldStarted = true;
            k = end - 1;
        }
    }
    // An unclosed quote is reported at the line where its record began, not where the text ended.
    if (inQuotes) {
        table.error = QStringLiteral("line %1: a quoted field is never closed").arg(recordLine);
        return table;
    }
    // Closes a last record not followed by a line break: "a," leaves fields holding "a" and is
    // closed here.
    if ((fieldStarted || !fields.isEmpty()) && !endRecord())
        return tooMany();
    if (records.isEmpty()) {
        table.error = QStringLiteral("the text is empty; it needs a header line of field names");
        return table;
    }
    // The header's own start line is dropped so lines[i] belongs to rows[i]; only header names are
    // trimmed, row fields stay as written.
    table.header = records.takeFirst();
    starts.removeFirst();
    for (QString &name : table.header)
        name = name.trimmed();
    table.rows = std::move(records);
    table.lines = std::move(starts);
    return table;
}

Table read(QIODevice &device, qsizetype maxRows)
{
    const auto tooLarge = [] {
        Table table;
        table.error = QStringLiteral("it is larger than %1 MB, and no table of a fleet is").arg(kMaxBytes >> 20);
        return table;
    };
    // A random-access device is refused by its size without reading; otherwise one byte past the
    // limit is read, so exactly kMaxBytes passes and kMaxBytes + 1 is refused.
    if (!device.isSequential() && device.size() > kMaxBytes)
        return tooLarge();
    const QByteArray bytes = device.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return tooLarge();
    return parse(bytes, maxRows);
}

} // namespace FleetCsv
