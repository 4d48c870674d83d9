#include "document/CsvImport.h"

#include "document/Document.h"
#include "files/FleetFile.h"
#include "record/NumberText.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace CsvImport {

namespace {

const QString kIndex = QStringLiteral("index");

// A code as compared: trailing blanks and NULs are padding, not part of it.
QString codeKey(QString code)
{
    while (!code.isEmpty() && (code.back() == u' ' || code.back() == QChar(0)))
        code.chop(1);
    return code;
}

QString exportText(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    const QString text = FieldTable::decode(field, rows);
    return field.kind == FieldTable::Kind::Code ? codeKey(text) : text;
}

// Whether writing these rows leaves every one as it is.
bool changesNothing(const QList<FieldTable::RowWrite> &writes, const FieldTable::RowValues &rows)
{
    for (const FieldTable::RowWrite &write : writes)
        if (write.text.toDouble() != rows[write.row - 1])
            return false;
    return true;
}

} // namespace

QString Refusal::text() const
{
    if (column.isEmpty())
        return QStringLiteral("line %1: %2").arg(line).arg(reason);
    return QStringLiteral("line %1, %2 \"%3\": %4").arg(line).arg(column, value, reason);
}

const QList<const FieldTable::Field *> &allFields()
{
    return FieldTable::fieldsCodeFirst();
}

QByteArray headerLine(const QList<const FieldTable::Field *> &fields)
{
    QStringList names{kIndex};
    for (const FieldTable::Field *field : fields)
        names.append(field->name);
    return FleetCsv::line(names);
}

QByteArray recordLine(int record, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows)
{
    QStringList texts{QString::number(record)};
    for (const FieldTable::Field *field : fields)
        texts.append(exportText(*field, rows));
    return FleetCsv::line(texts);
}

Plan plan(const FleetCsv::Table &table, int count, const ValuesOf &values)
{
    Plan result;
    const int indexColumn = int(table.header.indexOf(kIndex));
    if (indexColumn < 0) {
        result.refusals.append({1, {}, {}, QStringLiteral("there is no \"index\" column; each row names its "
                                                          "record by index, as the export writes it")});
        return result;
    }
    // The columns by field; a name that is no field is refused, not skipped.
    QList<const FieldTable::Field *> columns(table.header.size(), nullptr);
    int codeColumn = -1;
    QSet<QString> seen;
    for (int c = 0; c < table.header.size(); ++c) {
        const QString &name = table.header[c];
        if (seen.contains(name)) {
            result.refusals.append({1, name, {}, QStringLiteral("the column is given twice")});
            continue;
        }
        seen.insert(name);
        if (c == indexColumn)
            continue;
        const FieldTable::Field *field = FieldTable::find(name);
        if (!field)
            result.refusals.append({1, name, {}, QStringLiteral("no field has this name (`kestrix --fields` lists them)")});
        else if (field->kind == FieldTable::Kind::Code)
            codeColumn = c;
        else
            columns[c] = field;
    }
    QSet<int> indexes;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &cells = table.rows[r];
        const int line = table.lines.value(r);
        if (cells.size() > table.header.size()) {
            result.refusals.append({line, {}, {}, QStringLiteral("the row has %1 fields, the header %2")
                                                      .arg(cells.size()).arg(table.header.size())});
            continue;
        }
        const QString indexText = cells.value(indexColumn).trimmed();
        bool isNumber = false;
        const int record = indexText.toInt(&isNumber);
        if (!isNumber || record < 0 || record >= count) {
            result.refusals.append({line, kIndex, indexText, QStringLiteral("the fleet has records 0 to %1").arg(count - 1)});
            continue;
        }
        if (indexes.contains(record)) {
            result.refusals.append({line, kIndex, indexText, QStringLiteral("the record is given twice")});
            continue;
        }
        indexes.insert(record);
        const FieldTable::RowValues original = values(record);
        if (codeColumn >= 0) {
            const QString code = cells.value(codeColumn);
            if (codeKey(code) != codeKey(FieldTable::codeText(original))) {
                result.refusals.append({line, QStringLiteral("code"), code,
                                        QStringLiteral("record %1 is \"%2\"; the row is not applied (a file from "
                                                       "another fleet?)").arg(record).arg(codeKey(FieldTable::codeText(original)))});
                continue;
            }
        }
        FieldTable::RowValues tried = original;
        bool changed = false;
        for (int c = 0; c < cells.size(); ++c) {
            const FieldTable::Field *field = columns[c];
            const QString text = cells[c].trimmed();
            // An empty cell leaves the field alone: spreadsheets drop values they cannot read.
            if (!field || text.isEmpty())
                continue;
            const QString old = FieldTable::decode(*field, original);
            if (text == old)
                continue;
            const FieldTable::Encoded asBefore = FieldTable::encode(*field, text, original);
            if (asBefore.ok() && changesNothing(asBefore.writes, original))
                continue; // "1" for true, "43700.0" for 43700
            const FieldTable::Encoded encoded = FieldTable::encode(*field, text, tried);
            if (!encoded.ok()) {
                result.refusals.append({line, field->name, cells[c], encoded.refusal});
                continue;
            }
            bool fits = true;
            for (const FieldTable::RowWrite &write : encoded.writes) {
                if (!Number::ByteValue(write.text)) {
                    result.refusals.append({line, field->name, cells[c],
                                            QStringLiteral("row %1 would be %2, which is no byte").arg(write.row).arg(write.text)});
                    fits = false;
                    break;
                }
            }
            if (!fits)
                continue;
            for (const FieldTable::RowWrite &write : encoded.writes)
                tried[write.row - 1] = write.text.toDouble();
            result.changes.append({record, field, old, text});
            changed = true;
        }
        result.records += changed ? 1 : 0;
    }
    return result;
}

void apply(Document &document, const Plan &plan, const std::function<QByteArray(int)> &bytesOf,
           const QString &stepName)
{
    Document::Batch batch(document, stepName);
    for (const Change &change : plan.changes) {
        if (!document.isOpen(change.record))
            document.open(change.record, FleetFile::recordPosition(change.record), bytesOf(change.record));
        document.apply(change.record, *change.field, change.newText);
    }
}

QString summary(const Plan &plan)
{
    if (plan.changes.isEmpty())
        return QStringLiteral("No value differs from the fleet; nothing changed.");
    return QStringLiteral("%1 %2 and %3 %4 changed.")
        .arg(plan.records).arg(plan.records == 1 ? QStringLiteral("record") : QStringLiteral("records"))
        .arg(plan.changes.size()).arg(plan.changes.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
}

} // namespace CsvImport
