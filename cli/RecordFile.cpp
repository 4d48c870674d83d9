/*
 * Loads a whole file, named without a selector, for commands that walk every record. Its shape
 * decides whether it is a fleet and how many records it counts, and record(i) then views each
 * record inside the bytes read.
 */
#include "cli/RecordFile.h"

#include "cli/RecordAddress.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"
#include "record/RecordLayout.h"

namespace Cli {

QByteArray RecordFile::record(int i) const
{
    // The view is Record::kKnownLength bytes at record i's fleet position; a single-plane file,
    // counted as one record, uses i = 0.
    return QByteArray::fromRawData(bytes.constData() + FleetFile::recordPosition(i), Record::kKnownLength);
}

std::optional<RecordFile> readRecordFile(const QString &path, QString *error)
{
    // An existing file whose name holds ':' still counts as whole, since splitAddress leaves such
    // a name bare.
    if (const Address address = splitAddress(path); !address.selector.isEmpty()) {
        *error = QStringLiteral("\"%1\" names one record; give the whole file \"%2\".").arg(path, address.path);
        return std::nullopt;
    }
    const std::optional<FleetFile::Shape> shape = readShape(path, error);
    if (!shape)
        return std::nullopt;
    // A header that agrees on exactly one aircraft makes the file a single-plane file with count
    // 1.
    RecordFile file{path, {}, 1, shape->agrees && shape->promised != 1};
    if (file.fleet)
        file.count = shape->listed;
    else if (shape->size < SinglePlaneFile::kWrittenLength) {
        *error = QStringLiteral("\"%1\" is %2 bytes long: no fleet file, and a single-plane file needs at least %3.")
                     .arg(ByteFile::shown(path)).arg(shape->size).arg(SinglePlaneFile::kWrittenLength);
        return std::nullopt;
    }
    // Reads from offset 0, header included, so record positions index straight into bytes.
    const std::optional<QByteArray> bytes = ByteFile::read(path, 0, shape->size, error);
    if (!bytes)
        return std::nullopt;
    file.bytes = *bytes;
    return file;
}

} // namespace Cli
