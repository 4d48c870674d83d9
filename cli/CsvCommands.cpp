// kestrix export/import FLEET --csv: the whole fleet as one table for a
// spreadsheet, and the edited table back, with the fleet table's rules.
#include "cli/CodeEscapes.h"
#include "cli/Commands.h"
#include "cli/RecordAddress.h"

#include "document/CsvImport.h"
#include "document/Document.h"
#include "document/FleetQuery.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/RecordSave.h"
#include "record/RecordLayout.h"

#include <QFileInfo>
#include <QIODevice>

#include <optional>

namespace Cli {
namespace {

struct Fleet {
    QString path;
    QByteArray bytes; // the whole file
    int listed = 0;
    QByteArray record(int index) const
    {
        return bytes.mid(FleetFile::recordPosition(index), Record::kKnownLength);
    }
    FieldTable::RowValues values(int index) const
    {
        return FieldTable::rowValues(QByteArray::fromRawData(bytes.constData() + FleetFile::recordPosition(index),
                                                             Record::kKnownLength));
    }
};

std::optional<Fleet> readFleet(const QStringList &arguments, const QString &command, Io &io)
{
    const QString path = arguments.value(0);
    if (arguments.size() != 1 || !splitAddress(path).selector.isEmpty()) {
        io.fail(Usage, QStringLiteral("%1 --csv takes one whole fleet file, without \":RECORD\".").arg(command));
        return std::nullopt;
    }
    QString error;
    const std::optional<FleetFile::Shape> shape = readShape(path, &error);
    if (!shape) {
        io.fail(Usage, error);
        return std::nullopt;
    }
    if (!shape->looksLikeFleet()) {
        io.fail(Usage, QStringLiteral("\"%1\" does not look like a fleet file: it promises %2 aircraft, but only %3 "
                                      "lie in it.").arg(ByteFile::shown(path)).arg(shape->promised).arg(shape->listed));
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = ByteFile::read(path, 0, shape->size, &error);
    if (!bytes) {
        io.fail(Usage, error);
        return std::nullopt;
    }
    return Fleet{path, *bytes, shape->listed};
}

} // namespace

int exportFleetCsv(const QStringList &arguments, const Options &options, Io &io)
{
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1").arg(query.error));
    const std::optional<Fleet> fleet = readFleet(arguments, QStringLiteral("export"), io);
    if (!fleet)
        return Usage;
    const QList<const FieldTable::Field *> &fields = CsvImport::allFields();
    io.out += CsvImport::headerLine(fields);
    for (int i = 0; i < fleet->listed; ++i) {
        const FieldTable::RowValues rows = fleet->values(i);
        if (query.isEmpty() || FleetQuery::matches(query, rows))
            io.out += CsvImport::recordLine(i, fields, rows);
    }
    return Ok;
}

int importFleetCsv(const QStringList &arguments, const Options &options, Io &io)
{
    const std::optional<Fleet> fleet = readFleet(arguments, QStringLiteral("import"), io);
    if (!fleet)
        return Usage;
    const FleetCsv::Table table = FleetCsv::parse(io.in ? io.in->readAll() : QByteArray());
    if (!table.ok())
        return io.fail(Usage, QStringLiteral("standard input: %1; nothing was written.").arg(table.error));
    const CsvImport::Plan plan = CsvImport::plan(table, fleet->listed, [&](int i) { return fleet->values(i); });
    if (!plan.ok()) {
        for (const CsvImport::Refusal &refusal : plan.refusals)
            io.err += QStringLiteral("kestrix: %1\n").arg(refusal.text()).toUtf8();
        return io.fail(Refused, QStringLiteral("%1 refused; nothing was written.")
                                    .arg(plan.refusals.size() == 1 ? QStringLiteral("1 value was")
                                                                   : QStringLiteral("%1 values were").arg(plan.refusals.size())));
    }
    // The plan has checked every value and its bytes: a dry run needs no document.
    if (options.dryRun) {
        for (const CsvImport::Change &change : plan.changes)
            io.print(QStringLiteral("%1 %2: %3 -> %4").arg(escapeCode(FieldTable::codeText(fleet->values(change.record))),
                                                          change.field->name, change.oldText, change.newText));
        return Ok;
    }
    Document document;
    CsvImport::apply(document, plan, [&](int i) { return fleet->record(i); }, QStringLiteral("Import CSV"));
    // Only the records whose bytes change are written.
    QList<int> changed;
    for (int i : document.openRecords()) {
        const RecordBytes bytes = document.bytesToSave(i);
        if (!bytes.ok())
            return io.fail(Refused, QStringLiteral("record %1: %2; nothing was written.").arg(i).arg(bytes.error));
        if (bytes.bytes != fleet->record(i))
            changed.append(i);
    }
    std::sort(changed.begin(), changed.end());
    if (changed.isEmpty()) {
        io.print(QStringLiteral("%1: no byte changed; nothing was written.").arg(fleet->path));
        return Ok;
    }
    if (!QFileInfo(fleet->path).isWritable())
        return io.fail(Usage, QStringLiteral("\"%1\" is read-only; nothing was written. Make it writable "
                                             "(chmod u+w) and try again.").arg(ByteFile::shown(fleet->path)));
    // Records next to each other go in one write (a whole column changed is
    // one write, not thousands); each write compares the bytes it replaces
    // with those read. The first write makes the backup the option asks for;
    // the later ones keep it, so NAME.bak holds the fleet from before the import.
    RecordSave::Backup backup = options.skipBackup      ? RecordSave::Backup::Skip
                                : options.replaceBackup ? RecordSave::Backup::Replace
                                                        : RecordSave::Backup::KeepExisting;
    int written = 0;
    for (qsizetype k = 0; k < changed.size();) {
        qsizetype end = k + 1;
        while (end < changed.size() && changed[end] == changed[end - 1] + 1)
            ++end;
        const int first = changed[k], last = changed[end - 1];
        const qint64 offset = FleetFile::recordPosition(first);
        const qint64 length = FleetFile::recordPosition(last) + Record::kKnownLength - offset;
        const QByteArray expected = fleet->bytes.mid(offset, length);
        QByteArray bytes = expected;
        for (int i = first; i <= last; ++i)
            bytes.replace(FleetFile::recordPosition(i) - offset, Record::kKnownLength, document.bytesToSave(i).bytes);
        const RecordSave::Outcome outcome = RecordSave::saveInPlace(fleet->path, offset, bytes, backup, expected);
        if (backup == RecordSave::Backup::Replace)
            backup = RecordSave::Backup::KeepExisting;
        const QString done = QStringLiteral("%1 of %2 changed records were written before.").arg(written).arg(changed.size());
        if (outcome.status == RecordSave::Outcome::Status::Conflict)
            return io.fail(Usage, QStringLiteral("records %1 to %2 were changed by another program while kestrix worked "
                                                 "on them; they were not written. %3 Export the fleet again and redo "
                                                 "the import.").arg(first).arg(last).arg(done));
        if (outcome.status == RecordSave::Outcome::Status::BackupFailed)
            return io.fail(Usage, QStringLiteral("The backup %1 could not be written (%2); nothing was written. Use "
                                                 "--no-backup to write without one.")
                                      .arg(ByteFile::shown(RecordSave::backupPath(fleet->path)), outcome.cause));
        if (!outcome.saved())
            return io.fail(Usage, QStringLiteral("%1 %2").arg(outcome.message, done));
        written += last - first + 1;
        k = end;
    }
    io.print(QStringLiteral("%1: %2").arg(fleet->path, CsvImport::summary(plan)));
    return Ok;
}

} // namespace Cli
