// kestrix apply and textconv: a mod's patch applied to a file (or taken
// back out), and a file's records as text for git.
#include "cli/CodeEscapes.h"
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/RecordFile.h"
#include "cli/FileWrites.h"
#include "cli/RecordEdit.h"

#include "document/Document.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "patch/PatchJson.h"
#include "patch/PatchPlan.h"
#include "record/FieldTable.h"

#include <QFile>

namespace Cli {
namespace {

// One planned change as code, field, old and new value; printed only under --dry-run.
QString changeLine(const Patch::Step &step)
{
    return QStringLiteral("%1 %2: %3 -> %4").arg(escapeCode(step.code), step.field->name, step.from, step.to);
}

QString conflictLine(const Patch::Step &step, const QString &file)
{
    // A step without a field is a conflict that carries only a reason. Otherwise the line names
    // the expected change, the record index and what that record holds now.
    if (!step.field)
        return QStringLiteral("conflict: %1: %2 in %3").arg(escapeCode(step.code), step.reason, file);
    return QStringLiteral("conflict: %1 %2: %3 -> %4, but record %5 of %6 holds %7")
        .arg(escapeCode(step.code), step.field->name, step.from, step.to)
        .arg(step.record)
        .arg(file, step.current);
}

QString count(qsizetype n, const char *one, const char *many)
{
    // count(1, "field", "fields") gives "1 field", and count(3, "field", "fields") gives "3
    // fields".
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one)) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

std::optional<Patch::Records> readPatch(const QString &path, Io &io)
{
    QFile file(path);
    QString error;
    // Open and parse errors are reported here, so callers only return Usage on nullopt.
    if (!ByteFile::openToRead(file, &error)) {
        io.fail(Usage, error);
        return std::nullopt;
    }
    const Patch::Parsed parsed = Patch::parse(file.readAll());
    if (!parsed.ok()) {
        io.fail(Usage, QStringLiteral("\"%1\" is no patch kestrix can apply: %2.").arg(ByteFile::shown(path), parsed.error));
        return std::nullopt;
    }
    return parsed.records;
}

} // namespace

int applyPatch(const QStringList &arguments, const Options &options, Io &io)
{
    // Exactly two arguments are taken: the patch first, then the file to change.
    if (arguments.size() != 2)
        return io.fail(Usage, QStringLiteral("apply takes a patch and a file; see `kestrix apply --help`."));
    const std::optional<Patch::Records> patch = readPatch(arguments[0], io);
    if (!patch)
        return Usage;
    QString error;
    const std::optional<RecordFile> file = readRecordFile(arguments[1], &error);
    if (!file)
        return io.fail(Usage, error);
    const QString shown = ByteFile::shown(file->path);
    const Patch::Direction direction = options.reverse ? Patch::Direction::Reverse : Patch::Direction::Forward;
    // The plan reads each record through the file's accessor; with --reverse it takes the patch
    // back out instead of applying it.
    const Patch::Plan plan = Patch::plan(*patch, file->count, [&](int i) { return file->record(i); }, direction);
    // Any conflict stops the whole apply. Each conflict is listed on its own line, and the closing
    // summary line carries Refused.
    if (!plan.ok()) {
        for (const Patch::Step &step : plan.conflicts)
            io.err += QStringLiteral("kestrix: %1\n").arg(conflictLine(step, shown)).toUtf8();
        return io.fail(Refused, QStringLiteral("%1 in %2; nothing was written.")
                                    .arg(count(plan.conflicts.size(), "conflict", "conflicts"), shown));
    }
    const QString already = options.reverse ? QStringLiteral("already reversed") : QStringLiteral("already applied");
    // No changes left means the file already matches the patch in this direction; this is reported
    // on standard output with Ok, not as an error.
    if (plan.changes.isEmpty()) {
        io.print(QStringLiteral("%1: the patch is %2; nothing was written.").arg(shown, already));
        return Ok;
    }
    // --dry-run prints each planned change and writes nothing.
    if (options.dryRun) {
        for (const Patch::Step &step : plan.changes)
            io.print(changeLine(step));
        return Ok;
    }
    // Every changed record in one document over the file as read, and its
    // one save: all or nothing, checked against the bytes the plan saw.
    Document document;
    document.setFile(file->path);
    QList<int> ids;
    for (const Patch::ChangedRecord &record : plan.records) {
        // The record's index serves both as its document id and as its entry in ids passed to the
        // save.
        document.open(record.index, FleetFile::recordPosition(record.index), file->record(record.index));
        replaceBytes(document, record.index, record.bytes);
        ids.append(record.index);
    }
    // A failed save returns the status from reportWrite, and no summary is printed.
    if (const int status = saveRecords(document, ids, shown, options, io); status != Ok)
        return status;
    QString summary = QStringLiteral("%1: %2 of %3 changed").arg(shown, count(plan.changes.size(), "field", "fields"),
                                                                  count(plan.records.size(), "record", "records"));
    // Fields the plan found already at their target are counted after the changed ones.
    if (!plan.applied.isEmpty())
        summary += QStringLiteral("; %1 %2").arg(count(plan.applied.size(), "field", "fields"), already);
    io.print(summary + QLatin1Char('.'));
    return Ok;
}

int textconv(const QStringList &arguments, const Options &, Io &io)
{
    // Prints one line per field and per uncovered row of every record, each prefixed with the
    // record's escaped code, so a text diff of two outputs shows which field of which record
    // changed.
    if (arguments.size() != 1)
        return io.fail(Usage, QStringLiteral("textconv takes one file; see `kestrix textconv --help`."));
    QString error;
    const std::optional<RecordFile> file = readRecordFile(arguments[0], &error);
    if (!file)
        return io.fail(Usage, error);
    for (int i = 0; i < file->count; ++i) {
        const QByteArray bytes = file->record(i);
        const FieldTable::RowValues rows = FieldTable::rowValues(bytes);
        const QByteArray code = escapeCode(FieldTable::codeText(rows)).toUtf8() + ' ';
        for (const FieldTable::Field &field : FieldTable::fields()) {
            // Code values are escaped like the prefix; other values are printed as decode gives
            // them.
            const QString value = FieldTable::decode(field, rows);
            io.out += code + field.name.toUtf8() + ' '
                      + (field.kind == FieldTable::Kind::Code ? escapeCode(value) : value).toUtf8() + '\n';
        }
        // Rows no field covers follow the fields, as row_N with the byte's unsigned value.
        for (int row = 1; row <= 168; ++row)
            if (!coveredRows()[row - 1])
                io.out += code + "row_" + QByteArray::number(row) + ' ' + QByteArray::number(quint8(bytes[row - 1])) + '\n';
    }
    return Ok;
}

} // namespace Cli
