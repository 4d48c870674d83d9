// kestrix export/import FLEET --csv: the whole fleet as one table for a
// spreadsheet, and the edited table back, with the fleet table's rules.
#include "cli/CodeEscapes.h"
#include "cli/Commands.h"
#include "cli/FileWrites.h"
#include "cli/FolderRecords.h"
#include "cli/RecordAddress.h"

#include "document/CsvImport.h"
#include "document/Document.h"
#include "document/FleetQuery.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>

#include <optional>

namespace Cli {
namespace {

// The fleet file a command names, read into a document; nothing when it is
// no fleet (the message is given).
bool readFleet(const QStringList &arguments, const QString &command, Document &document, Io &io)
{
    const QString path = arguments.value(0);
    if (arguments.size() != 1 || !splitAddress(path).selector.isEmpty()) {
        io.fail(Usage, QStringLiteral("%1 --csv takes one whole fleet file or folder, without \":RECORD\".").arg(command));
        return false;
    }
    if (isFolder(path))
        return openFolder(path, document, io);
    QString error;
    const std::optional<FleetFile::Shape> shape = readShape(path, &error);
    if (!shape) {
        io.fail(Usage, error);
        return false;
    }
    if (!shape->looksLikeFleet()) {
        io.fail(Usage, QStringLiteral("\"%1\" does not look like a fleet file: it promises %2 aircraft, but only %3 "
                                      "lie in it.").arg(ByteFile::shown(path)).arg(shape->promised).arg(shape->listed));
        return false;
    }
    document.setFile(path);
    if (!document.readFile(&error)) {
        io.fail(Usage, error);
        return false;
    }
    return true;
}

// How a dry run names a record: a folder's by file name, a fleet's by code alone.
QString shownName(Document &document, int record)
{
    const QString code = escapeCode(FieldTable::codeText(document.values(record)));
    return document.kind() == FileKind::Folder ? document.nameOf(record) + u' ' + code : code;
}

} // namespace

int exportFleetCsv(const QStringList &arguments, const Options &options, Io &io)
{
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1").arg(query.error));
    Document document;
    if (!readFleet(arguments, QStringLiteral("export"), document, io))
        return Usage;
    const QList<const FieldTable::Field *> &fields = CsvImport::allFields();
    const CsvImport::Keys keys = CsvImport::keysOf(document);
    io.out += CsvImport::headerLine(fields, keys.column);
    const int count = document.recordCount();
    for (int i = 0; i < count; ++i) {
        const FieldTable::RowValues rows = document.values(i);
        if (query.isEmpty() || FleetQuery::matches(query, rows))
            io.out += CsvImport::recordLine(keys.keyOf(i), fields, rows);
    }
    return Ok;
}

int importFleetCsv(const QStringList &arguments, const Options &options, Io &io)
{
    Document document;
    if (!readFleet(arguments, QStringLiteral("import"), document, io))
        return Usage;
    const QString path = document.file().path;
    // Refused before it is read whole: larger than any fleet's table, or more rows than twice its aircraft.
    QBuffer none;
    none.open(QIODevice::ReadOnly);
    const FleetCsv::Table table = FleetCsv::read(io.in ? *io.in : none, 2 * qsizetype(document.recordCount()));
    if (!table.ok())
        return io.fail(Usage, QStringLiteral("standard input: %1; nothing was written.").arg(table.error));
    // The fleet as one document, exactly as the window's holds it: the
    // table's rules plan the import, the document's one save writes it.
    const auto stored = [&document](int i) { return document.values(i); };
    // The first thousand refusals are listed: a table that wrong is mended from them, not read in full.
    constexpr int kListed = 1000;
    const CsvImport::Plan plan = CsvImport::plan(table, CsvImport::keysOf(document), stored, stored, kListed);
    if (!plan.ok()) {
        for (const CsvImport::Refusal &refusal : plan.refusals)
            io.err += QStringLiteral("kestrix: %1\n").arg(refusal.text()).toUtf8();
        if (plan.refused > plan.refusals.size())
            io.err += QStringLiteral("kestrix: and %1%2 more\n").arg(plan.stopped ? QStringLiteral("over ") : QString())
                          .arg(plan.refused - plan.refusals.size()).toUtf8();
        return io.fail(Refused, QStringLiteral("%1%2 refused; nothing was written.")
                                    .arg(plan.stopped ? QStringLiteral("over ") : QString(),
                                         plan.refused == 1 ? QStringLiteral("1 value was")
                                                           : QStringLiteral("%1 values were").arg(plan.refused)));
    }
    // The plan lists every field whose bytes change: a dry run needs no more.
    if (options.dryRun) {
        for (const CsvImport::Change &change : plan.changes)
            io.print(QStringLiteral("%1 %2: %3 -> %4").arg(shownName(document, change.record),
                                                          change.field->name, change.oldText, change.newText));
        return Ok;
    }
    if (const QString refusal = CsvImport::apply(document, plan, QStringLiteral("Import CSV")); !refusal.isEmpty())
        return io.fail(Refused, QStringLiteral("%1; nothing was written.").arg(refusal));
    const QList<int> changed = document.changedRecords();
    if (changed.isEmpty()) {
        io.print(QStringLiteral("%1: no byte changed; nothing was written.").arg(path));
        return Ok;
    }
    // One write of every changed record, all or nothing; the backup first,
    // so NAME.bak holds the fleet from before the import.
    if (const int status = saveRecords(document, changed, ByteFile::shown(path), options, io); status != Ok)
        return status;
    io.print(QStringLiteral("%1: %2").arg(path, CsvImport::summary(plan)));
    return Ok;
}

} // namespace Cli
