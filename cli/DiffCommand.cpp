// kestrix diff: two records field by field, or two fleets record by record.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/FolderRecords.h"
#include "cli/RecordAddress.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "patch/PatchJson.h"
#include "patch/PatchMake.h"
#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QFile>

namespace Cli {
namespace {

// The pointer must have at least kCodeOffset + kCodeLength readable bytes after it, since the view
// is built from it with no length to check against.
QString codeOf(const char *record)
{
    return CodePage::decode(QByteArrayView(record + Record::kCodeOffset, Record::kCodeLength));
}

// A fleet file's bytes and the count its shape lists; record(i) points into data at the fleet
// layout's place of record i, and callers keep i below listed.
struct Fleet {
    QByteArray data;
    int listed = 0;
    const char *record(int i) const { return data.constData() + FleetFile::recordPosition(i); }
};

// The shape is read first, so a file with an unreadable header fails with readShape's message
// before its bytes are read whole.
std::optional<Fleet> readFleet(const QString &path, QString *error)
{
    const std::optional<FleetFile::Shape> shape = readShape(path, error);
    if (!shape)
        return std::nullopt;
    QFile file(path);
    if (!ByteFile::openToRead(file, error))
        return std::nullopt;
    return Fleet{file.readAll(), shape->listed};
}

// A bare argument whose header and length fit the fleet layout; one that
// promises one record also names that record (a single-plane file's place).
struct Names {
    bool fleet = false;       // fits the fleet layout
    bool onlyFleet = false;   // and is no one-record file: none or several
};
Names whatItNames(const QString &argument)
{
    // The message is dropped: an argument whose shape cannot be read names no fleet, and
    // resolveRecord gives its own message later.
    QString ignored;
    const std::optional<FleetFile::Shape> shape = readShape(argument, &ignored);
    // An argument with a selector (FILE:N) is never taken as a fleet, whatever its file holds.
    const bool fleet = splitAddress(argument).selector.isEmpty() && shape && shape->agrees;
    // A file that promises exactly one aircraft fits the fleet layout but is not onlyFleet, so it
    // can still be compared as a record.
    return {fleet, fleet && shape->promised != 1};
}

// The patch that turns one fleet into the other, record i into record i.
int fleetPatch(const QString &left, const Fleet &a, const QString &right, const Fleet &b, Io &io)
{
    // The patch pairs record i with record i, so both fleets must list the same count.
    if (a.listed != b.listed)
        return io.fail(Usage, QStringLiteral("\"%1\" lists %2 aircraft and \"%3\" %4; a patch changes fields of "
                                             "records and cannot add or remove one.")
                                  .arg(ByteFile::shown(left)).arg(a.listed).arg(ByteFile::shown(right)).arg(b.listed));
    const auto recordOf = [](const Fleet &fleet) {
        // fromRawData wraps the fleet's bytes without copying, so a and b must outlive the call to
        // Patch::make.
        return [&fleet](int i) { return QByteArray::fromRawData(fleet.record(i), Record::kKnownLength); };
    };
    const Patch::Records patch = Patch::make(a.listed, recordOf(a), recordOf(b));
    io.out += Patch::toJson(patch);
    // The status follows diff's rule: Ok when the fleets match, Refused when the patch holds any
    // change.
    return patch.isEmpty() ? Ok : Refused;
}

int diffFleets(const QString &left, const QString &right, bool patch, Io &io)
{
    QString error;
    const std::optional<Fleet> a = readFleet(left, &error);
    // The right file is read only when the left one was read, so error holds the first failure.
    const std::optional<Fleet> b = a ? readFleet(right, &error) : std::nullopt;
    if (!b)
        return io.fail(Usage, error);
    if (patch)
        return fleetPatch(left, *a, right, *b, io);
    bool differ = false;
    // Records are paired by index up to the larger count; for example, with 3 and 5 listed,
    // records 3 and 4 print as only in the right file, named by their code there.
    for (int i = 0; i < std::max(a->listed, b->listed); ++i) {
        if (i >= a->listed || i >= b->listed) {
            const bool inLeft = i < a->listed;
            io.print(QStringLiteral("%1 %2: only in %3").arg(i).arg(codeOf((inLeft ? a : b)->record(i)),
                                                                    ByteFile::shown(inLeft ? left : right)));
            differ = true;
            continue;
        }
        // Only the first kKnownLength bytes of each record take part in the comparison.
        const QByteArrayView x(a->record(i), Record::kKnownLength), y(b->record(i), Record::kKnownLength);
        if (x == y)
            continue;
        differ = true;
        for (const QString &line : differences(x.toByteArray(), y.toByteArray()))
            io.print(QStringLiteral("%1 %2 %3").arg(i).arg(codeOf(a->record(i)), line));
    }
    return differ ? Refused : Ok;
}

} // namespace

int diffRecords(const QStringList &arguments, const Options &options, Io &io)
{
    if (arguments.size() != 2)
        return io.fail(Usage, QStringLiteral("diff takes two records or two fleet files; see `kestrix diff --help`."));
    if (isFolder(arguments[0]) || isFolder(arguments[1])) {
        // A folder is compared only with a folder; one folder and one file are refused before any
        // file is read.
        if (!isFolder(arguments[0]) || !isFolder(arguments[1]))
            return io.fail(Usage, QStringLiteral("\"%1\" is a folder and \"%2\" is not; compare two folders, or "
                                                 "two records (FOLDER:PLANE07.DAT).")
                                      .arg(arguments[isFolder(arguments[0]) ? 0 : 1], arguments[isFolder(arguments[0]) ? 1 : 0]));
        if (options.patch)
            return io.fail(Usage, QStringLiteral("--patch compares two fleets or two records; for plane files, "
                                                 "give two records (FOLDER:PLANE07.DAT)."));
        return diffFolders(arguments[0], arguments[1], io);
    }
    const Names left = whatItNames(arguments[0]), right = whatItNames(arguments[1]);
    // Two fleets are compared record by record when both fit the layout and at least one promises
    // other than one aircraft; two one-aircraft files fall through to a field comparison of their
    // records.
    if ((left.onlyFleet || right.onlyFleet) && left.fleet && right.fleet)
        return diffFleets(arguments[0], arguments[1], options.patch, io);
    const bool leftFleet = left.onlyFleet, rightFleet = right.onlyFleet;
    // A file listing none or several aircraft against a record, or against a one-aircraft file, is
    // refused.
    if (leftFleet != rightFleet)
        return io.fail(Usage, QStringLiteral("\"%1\" is a fleet file and \"%2\" a record; compare two fleets or "
                                             "two records (FILE:N).")
                                  .arg(arguments[leftFleet ? 0 : 1], arguments[leftFleet ? 1 : 0]));
    QString error;
    const std::optional<RecordRef> a = resolveRecord(arguments[0], &error);
    const std::optional<RecordRef> b = a ? resolveRecord(arguments[1], &error) : std::nullopt;
    if (!b)
        return io.fail(Usage, error);
    if (options.patch) {
        // The record is named by its code in the first file; its index there is the hint.
        const int index = int((a->offset - FleetFile::kHeaderLength) / Record::kRecordLength);
        const Patch::RecordPatch record = Patch::recordPatch(index, a->bytes, b->bytes);
        // When no field differs, the output is an empty patch rather than a record with no fields.
        io.out += Patch::toJson(record.fields.isEmpty() ? Patch::Records{} : Patch::Records{record});
        return record.fields.isEmpty() ? Ok : Refused;
    }
    const QStringList lines = differences(a->bytes, b->bytes);
    for (const QString &line : lines)
        io.print(codeOf(a->bytes.constData()) + QLatin1Char(' ') + line);
    // Each line carries the left record's code; Refused means the records differ, as in
    // diffFleets.
    return lines.isEmpty() ? Ok : Refused;
}

} // namespace Cli
