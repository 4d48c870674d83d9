/*
 * Builds the row writes that copy rows 2 onward into a record and applies them as one undo step.
 * It also reads plane numbers from file names and builds the head of a new single-plane file.
 */
#include "document/RecordTransfer.h"

#include "document/Document.h"
#include "files/PlaneFolder.h"
#include "files/SinglePlaneFile.h"
#include "record/RecordLayout.h"

#include <QFileInfo>

namespace RecordTransfer {

QList<FieldTable::RowWrite> copyWrites(const QByteArray &source)
{
    QList<FieldTable::RowWrite> writes;
    // Stops early for a source shorter than 168 bytes; each byte becomes its decimal text.
    for (int row = kFirstCopiedRow; row <= Record::kLastRow && row <= source.size(); ++row)
        writes.append({row, QString::number(quint8(source.at(row - 1)))});
    return writes;
}

void copyInto(Document &document, int id, const QByteArray &source, const QString &stepName)
{
    // The Batch lives through the loop, so every setRow call below falls into the one named step.
    const Document::Batch oneStep(document, stepName);
    for (const FieldTable::RowWrite &write : copyWrites(source))
        document.setRow(id, write.row, write.text);
}

std::optional<int> planeNumberOfName(const QString &path)
{
    // Only the file name counts; the folder part of the path is dropped.
    return PlaneFolder::numberOfName(QFileInfo(path).fileName());
}

QByteArray newPlaneFile(int planeNumber, const QByteArray &rowsFromSecond)
{
    // left() drops rows past 168; a shorter input gives a shorter file.
    return SinglePlaneFile::newFileHead(planeNumber) + rowsFromSecond.left(Record::kKnownLength - 1);
}

} // namespace RecordTransfer
