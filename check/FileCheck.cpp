/*
 * Builds a FleetCheck over raw file bytes. Each lambda captures the QByteArray by value, so the
 * check can read a record's rows again whenever it needs their texts.
 */
#include "check/FileCheck.h"

#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

namespace Check {

FieldTable::RowValues rowsAt(QByteArrayView file, qint64 position)
{
    FieldTable::RowValues rows{};
    // Clamped to the file's size, so a record that is cut short reads its missing rows as 0.
    const qint64 end = std::min<qint64>(file.size(), position + Record::kKnownLength);
    for (qint64 at = position; at < end; ++at)
        rows[at - position] = quint8(file[at]);
    return rows;
}

void checkFleetBytes(FleetCheck &check, const QByteArray &file)
{
    // A little-endian count from the first two bytes; a file under two bytes promises 0.
    const int promised = file.size() >= 2 ? quint8(file[0]) + 256 * quint8(file[1]) : 0;
    const FleetFile::Shape shape = FleetFile::shape(promised, file.size());
    check.reset(shape.listed, [file](int record) { return rowsAt(file, FleetFile::recordPosition(record)); },
                promised);
}

void checkSinglePlaneBytes(FleetCheck &check, const QByteArray &file)
{
    check.reset(1, [file](int) { return rowsAt(file, SinglePlaneFile::kRecordPosition); });
}

} // namespace Check
