#pragma once
// Shows a record: its 168 bytes go into the grid, then the typed editors
// are set from the grid. Setting an editor runs its change handling, which
// writes the value back; the dirty flag is cleared at the end.
#include <QByteArray>

class EditSession;
struct RecordEditors;

namespace RecordView {

enum class ChosenGroup { Reset, Refill };

// Reset: no gun group chosen and its frames hidden (a fleet record load).
// Refill: a gun group that is chosen is filled from the new record.
void show(EditSession &session, const RecordEditors &editors, const QByteArray &bytes, qint64 recordPosition,
          ChosenGroup group);

} // namespace RecordView
