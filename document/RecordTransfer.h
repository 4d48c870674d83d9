#pragma once
// A record moved between files. Row 1 (the plane number) belongs to where a
// record stands, so a copy keeps the destination's row 1 and takes rows
// 2..168 from the source, each byte as stored: the load's flag clean-up is
// not applied, so what the source file holds is what arrives. Bytes beyond
// row 168 are never written. The windows and `kestrix copy` all copy
// through copyInto(), so they give the same bytes.
#include "record/FieldTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class Document;

namespace RecordTransfer {

// The first row a copy takes from its source.
constexpr int kFirstCopiedRow = 2;

// The row writes that give a record the source's rows 2..168 (source holds rows 1..168).
QList<FieldTable::RowWrite> copyWrites(const QByteArray &source);

// Record id of the document takes the source's rows 2..168 as one undo
// step named stepName; rows that already hold the value are not recorded.
// The record counts as edited afterwards.
void copyInto(Document &document, int id, const QByteArray &source, const QString &stepName);

// nn of a name PLANEnn.DAT (any letter case, any folder); nothing for another name.
std::optional<int> planeNumberOfName(const QString &path);

// The first 172 bytes of a new plane file holding rows 2..168: the header
// 1, 0, 0, 0 and the plane number, as a save under a new name writes them.
QByteArray newPlaneFile(int planeNumber, const QByteArray &rowsFromSecond);

} // namespace RecordTransfer
