#pragma once
// Shows a record: its 168 bytes go into the grid, then the typed editors
// are set from the grid. Setting an editor runs its change handling, which
// writes the value back; none of it counts as an edit.
#include <QByteArray>

class EditSession;
struct RecordEditors;

namespace RecordView {

enum class ChosenGroup { Reset, Refill };
// A load forgets the undo history; the reload after a save keeps it.
enum class History { Clear, Keep };

// Reset: no gun group chosen and its frames hidden (a fleet record load).
// Refill: a gun group that is chosen is filled from the new record.
void show(EditSession &session, const RecordEditors &editors, const QByteArray &bytes, qint64 recordPosition,
          ChosenGroup group, History history = History::Clear);

// After an undo or a redo: every editor shows the working values, and no
// byte changes.
void refresh(EditSession &session, const RecordEditors &editors);

} // namespace RecordView
