// kestrix list FLEET: the records the window lists, one line each.
#include "cli/CodeEscapes.h"
#include "cli/FolderRecords.h"
#include "cli/Commands.h"
#include "cli/RecordAddress.h"

#include "document/FleetQuery.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QFileInfo>

namespace Cli {

int listFleet(const QStringList &arguments, const Options &options, Io &io)
{
    // --where is checked before the path is looked at, so a bad query fails with Usage for a
    // folder and a file alike.
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1").arg(query.error));
    const QString path = arguments.value(0);
    // A folder goes to the folder listing with the same options; from here on the path is treated
    // as one fleet file.
    if (isFolder(path))
        return listFolder(path, options, io);
    // An address with a :selector names a single record, which list refuses.
    if (!splitAddress(path).selector.isEmpty())
        return io.fail(Usage, QStringLiteral("list takes a whole fleet file; give \"%1\" without \":%2\".")
                                  .arg(splitAddress(path).path, splitAddress(path).selector));
    QString error;
    const std::optional<FleetFile::Shape> shape = readShape(path, &error);
    if (!shape)
        return io.fail(Usage, error);
    // The window asks before it opens such a file; a script has nobody to ask.
    if (!shape->looksLikeFleet())
        return io.fail(Usage, QStringLiteral("\"%1\" does not look like a fleet file: it promises %2 aircraft, but "
                                             "only %3 lie in it.")
                                  .arg(ByteFile::shown(path)).arg(shape->promised).arg(shape->listed));
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(path, &error);
    if (!index)
        return io.fail(Usage, error);
    // A query needs the records' bytes: the whole file, read once.
    QByteArray fleet;
    // Without a query the records' bytes are never read; the index alone gives each line.
    if (!query.isEmpty()) {
        const std::optional<QByteArray> bytes = ByteFile::read(path, 0, shape->size, &error);
        if (!bytes)
            return io.fail(Usage, error);
        fleet = *bytes;
    }
    // Reserves about 24 bytes per output line to cut down on reallocations.
    io.out.reserve(index->codes.size() * 24);
    const QList<int> rowsRead = FleetQuery::rowsRead(query);
    // rows is reused for every record, and only the rows the query reads are overwritten, so the
    // other entries stay zero and must not affect matches.
    FieldTable::RowValues rows{};
    for (qsizetype i = 0; i < index->codes.size(); ++i) {
        if (!query.isEmpty()) {
            const char *bytes = fleet.constData() + FleetFile::recordPosition(i);
            for (int row : rowsRead) // only what the query reads
                rows[row - 1] = quint8(bytes[row - 1]);
            if (!FleetQuery::matches(query, rows))
                continue;
        }
        // Each line holds the record's index, its escaped code and its byte offset in the file,
        // tab-separated.
        io.out += QByteArray::number(i) + '\t' + escapeCode(index->codes[i]).toUtf8() + '\t'
                  + QByteArray::number(FleetFile::recordPosition(i)) + '\n';
    }
    // Fewer codes than the header promises still ends in Ok; only the notice on standard error
    // tells of the shortfall.
    if (index->codes.size() < index->promised) // the window's notice, on one line
        io.err += QStringLiteral("%1 promises %2 aircraft, but only %3 of them lie whole inside the file. "
                                 "%3 of %2 aircraft are listed.\n")
                      .arg(QFileInfo(path).fileName()).arg(index->promised).arg(index->codes.size())
                      .toUtf8();
    return Ok;
}

} // namespace Cli
