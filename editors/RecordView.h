#pragma once
// Shows a record that was just read: the document takes its bytes (the
// editors redraw from it), and what only the window holds starts afresh.
#include "document/Document.h"

#include <QByteArray>

class ShownRecord;
struct RecordEditors;

namespace RecordView {

enum class ChosenGroup { Reset, Refill };

// Reset: no gun group chosen and its frames hidden (a fleet record load).
// Refill: a gun group that is chosen is filled from the new record.
// Clear: the document starts anew with this record; Keep: the record read
// back after a save keeps the undo history.
void show(ShownRecord &record, const RecordEditors &editors, int id, const QByteArray &bytes, qint64 offset,
          ChosenGroup group, Document::History history = Document::History::Clear);

// Shows record id as the document holds it open, edits and all (a record
// edited in the fleet table): nothing is read, and no gun group is chosen.
void showOpen(ShownRecord &record, const RecordEditors &editors, int id);

} // namespace RecordView
