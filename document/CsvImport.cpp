#include "document/CsvImport.h"

#include "document/Document.h"
#include "document/QueryNames.h"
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
    if (value.isNull())
        return QStringLiteral("line %1, column \"%2\": %3").arg(line).arg(column, reason);
    return QStringLiteral("line %1, %2 \"%3\": %4").arg(line).arg(column, value, reason);
}

const QList<const FieldTable::Field *> &allFields()
{
    return FieldTable::fieldsCodeFirst();
}

Keys indexKeys(int count)
{
    return {kIndex, [](int record) { return QString::number(record); },
            [count](const QString &key) {
                bool isNumber = false;
                const int record = key.toInt(&isNumber);
                return isNumber && record >= 0 && record < count ? record : -1;
            },
            QStringLiteral("the fleet has records 0 to %1").arg(count - 1)};
}

Keys fileKeys(const QStringList &names)
{
    return {QStringLiteral("file"), [names](int record) { return names.value(record); },
            [names](const QString &key) {
                const qsizetype exact = names.indexOf(key);
                if (exact >= 0)
                    return int(exact);
                for (qsizetype k = 0; k < names.size(); ++k)
                    if (names[k].compare(key, Qt::CaseInsensitive) == 0)
                        return int(k);
                return -1;
            },
            QStringLiteral("the folder has no plane file of that name")};
}

Keys keysOf(Document &document)
{
    if (document.kind() != FileKind::Folder)
        return indexKeys(document.recordCount());
    QStringList names;
    for (int id = 0; id < document.recordCount(); ++id)
        names.append(document.nameOf(id));
    return fileKeys(names);
}

QByteArray headerLine(const QList<const FieldTable::Field *> &fields, const QString &keyColumn)
{
    QStringList names{keyColumn};
    for (const FieldTable::Field *field : fields)
        names.append(field->name);
    return FleetCsv::line(names);
}

QByteArray recordLine(const QString &key, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows)
{
    QStringList texts{key};
    for (const FieldTable::Field *field : fields)
        texts.append(exportText(*field, rows));
    return FleetCsv::line(texts);
}

QByteArray recordLine(int record, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows)
{
    return recordLine(QString::number(record), fields, rows);
}

namespace {

// Where a field stands in the record: the order its cells apply in.
int fieldOrder(const FieldTable::Field &field)
{
    const QList<FieldTable::Field> &all = FieldTable::fields();
    if (!all.isEmpty() && &field >= &all.first() && &field <= &all.last())
        return int(&field - &all.first());
    return int(all.size()) + field.row; // a row_N field, after every named one
}

// One record's cells in field order, checked and tried on its values.
struct RecordCells {
    int record;
    int line;
    QList<std::pair<const FieldTable::Field *, QString>> cells; // field, cell as written
};

// Counts a refusal and keeps it while fewer than `keep` are kept.
struct Refusals {
    Plan &plan;
    int keep;
    void add(const Refusal &refusal)
    {
        ++plan.refused;
        if (plan.refusals.size() < keep)
            plan.refusals.append(refusal);
    }
};

void planRecord(const RecordCells &given, const FieldTable::RowValues &start, const FieldTable::RowValues &stored,
                Plan &result, Refusals &refusals)
{
    QList<std::pair<const FieldTable::Field *, QString>> cells = given.cells;
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto &a, const auto &b) { return fieldOrder(*a.first) < fieldOrder(*b.first); });
    FieldTable::RowValues tried = start;
    bool moved = false; // whether an earlier cell of the record changed anything yet
    QList<Edit> edits;
    bool refused = false;
    for (const auto &[field, written] : std::as_const(cells)) {
        const QString text = written.trimmed();
        // The file's value, and no earlier cell moved the field: left alone.
        const bool untouched = !moved || FieldTable::decode(*field, tried) == FieldTable::decode(*field, start);
        if (untouched) {
            if (text == FieldTable::decode(*field, stored))
                continue;
            const FieldTable::Encoded asStored = FieldTable::encodeStored(*field, text, stored);
            if (asStored.ok() && changesNothing(asStored.writes, stored))
                continue; // "1" for true, "43700.0" for 43700
        }
        // Already what the cell says (a flag set in the file and in the cell).
        const FieldTable::Encoded already = FieldTable::encodeStored(*field, text, tried);
        if (already.ok() && changesNothing(already.writes, tried))
            continue;
        const FieldTable::Encoded encoded = Document::tryEdit(*field, text, tried);
        const QString refusal = encoded.refusal;
        if (!refusal.isEmpty()) {
            refusals.add({given.line, field->name, written, refusal});
            refused = true;
            continue;
        }
        // The rows as the save writes them: a value given whole may leave a
        // row such as 0.13, whose byte is 0, and the report tells the byte.
        for (const FieldTable::RowWrite &write : std::as_const(encoded.writes))
            tried[write.row - 1] = Number::ByteValue(write.text).value_or(write.text.toDouble());
        edits.append({given.record, field, text});
        moved = true;
    }
    if (refused)
        return;
    // What the edits change, field by field, is what is reported: a cascade's
    // partner or preset included, and a cell that changed nothing not at all.
    const QList<const FieldTable::Field *> changed = FieldTable::differingFields(start, tried);
    for (const FieldTable::Field *field : changed)
        result.changes.append({given.record, field, FieldTable::decode(*field, start), FieldTable::decode(*field, tried)});
    if (!changed.isEmpty()) {
        result.edits += edits;
        ++result.records;
    }
}

} // namespace

Plan plan(const FleetCsv::Table &table, int count, const ValuesOf &shown, const ValuesOf &stored, int keep)
{
    return plan(table, indexKeys(count), shown, stored, keep);
}

Plan plan(const FleetCsv::Table &table, const Keys &keys, const ValuesOf &shown, const ValuesOf &stored, int keep)
{
    Plan result;
    Refusals refusals{result, keep};
    const int indexColumn = int(table.header.indexOf(keys.column));
    if (indexColumn < 0) {
        refusals.add({1, {}, {}, QStringLiteral("there is no \"%1\" column; each row names its record by it, as "
                                                "the export writes it").arg(keys.column)});
        return result;
    }
    // The columns by field; a name that is no field is refused, not skipped.
    QList<const FieldTable::Field *> columns(table.header.size(), nullptr);
    int codeColumn = -1;
    QSet<QString> seen;
    for (int c = 0; c < table.header.size(); ++c) {
        const QString &name = table.header[c];
        if (seen.contains(name)) {
            refusals.add({1, name, {}, QStringLiteral("the column is given twice")});
            continue;
        }
        seen.insert(name);
        if (c == indexColumn)
            continue;
        const FieldTable::Field *field = FieldTable::find(name);
        if (!field)
            refusals.add({1, name, {}, QStringLiteral("no field has this name: did you mean %1? (`kestrix --fields` "
                                                      "lists them)").arg(QueryNames::nearestName(name))});
        else if (field->kind == FieldTable::Kind::Code)
            codeColumn = c;
        else
            columns[c] = field;
    }
    QSet<int> indexes;
    const qint64 enough = 100LL * keep;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (result.refused >= enough) {
            result.stopped = true;
            break;
        }
        const QStringList &cells = table.rows[r];
        const int line = table.lines.value(r);
        if (cells.size() > table.header.size()) {
            refusals.add({line, {}, {}, QStringLiteral("the row has %1 fields, the header %2")
                                                      .arg(cells.size()).arg(table.header.size())});
            continue;
        }
        const QString indexText = cells.value(indexColumn).trimmed();
        const int record = keys.find(indexText);
        if (record < 0) {
            refusals.add({line, keys.column, indexText, keys.range});
            continue;
        }
        if (indexes.contains(record)) {
            refusals.add({line, keys.column, indexText, QStringLiteral("the record is given twice")});
            continue;
        }
        indexes.insert(record);
        const FieldTable::RowValues start = shown(record);
        if (codeColumn >= 0) {
            const QString code = cells.value(codeColumn);
            const QString own = codeKey(FieldTable::codeText(start));
            if (code.trimmed().isEmpty() && !own.isEmpty()) {
                refusals.add({line, QStringLiteral("code"), code,
                              QStringLiteral("the code cell is empty; record %1 is \"%2\": give its code, or leave "
                                             "the code column out").arg(keys.keyOf(record)).arg(own)});
                continue;
            }
            if (codeKey(code) != own) {
                refusals.add({line, QStringLiteral("code"), code,
                              QStringLiteral("record %1 is \"%2\"; the row is not applied (a file from "
                                             "another fleet?)").arg(keys.keyOf(record)).arg(own)});
                continue;
            }
        }
        RecordCells given{record, line, {}};
        for (int c = 0; c < cells.size(); ++c)
            // An empty cell leaves the field alone: spreadsheets drop values they cannot read.
            if (columns[c] && !cells[c].trimmed().isEmpty())
                given.cells.append({columns[c], cells[c]});
        planRecord(given, start, stored(record), result, refusals);
    }
    return result;
}

QString apply(Document &document, const Plan &plan, const QString &stepName)
{
    QList<Document::FieldEdit> edits;
    edits.reserve(plan.edits.size());
    for (const Edit &edit : plan.edits)
        edits.append({edit.record, edit.field, edit.text});
    // The plan has tried every edit already; the document tries them again
    // on its own rows, so nothing it would refuse gets in half way.
    const Document::Batch oneStep(document, stepName);
    const Document::Refusal refused = document.applyAll(edits, stepName);
    if (refused.ok())
        return {};
    return QStringLiteral("record %1, %2: %3").arg(edits[refused.index].id).arg(edits[refused.index].field->name,
                                                                                 refused.reason);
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
