#pragma once
// The record a window shows: the document it belongs to, which of its
// records is shown, and what only the window knows about it (the chosen gun
// group). Panels read the record through it and change it through the
// document's one call.
#include "document/Document.h"

#include <QObject>

class ShownRecord : public QObject
{
    Q_OBJECT
public:
    explicit ShownRecord(Document &document, QObject *parent = nullptr);

    Document &document() const { return m_document; }
    // The record shown, -1 while none is.
    int id() const { return m_id; }
    bool isOpen() const { return m_id >= 0 && m_document.isOpen(m_id); }
    void show(int id);
    // Every panel redraws the shown record (it was shown without a load).
    void redraw() { emit reset(); }

    QString row(int row) const { return m_document.row(m_id, row); }
    FieldTable::RowValues rowValues() const { return m_document.rowValues(m_id); }
    // The shown record's field changed as typed into its editor: the box's
    // own reading of its text.
    FieldTable::Encoded apply(const FieldTable::Field &field, const QString &text, EditOptions options = {})
    {
        options.input = EditOptions::Input::Typed;
        return m_document.apply(m_id, field, text, options);
    }
    // A row written by the grid's edit box.
    void setRow(int row, const QString &text, EditOptions options = {})
    {
        options.input = EditOptions::Input::Typed;
        m_document.setRow(m_id, row, text, options);
    }
    // The shown record counts as edited (an action that changes no byte).
    void setDirty() { m_document.setDirty(m_id); }

    // Chosen gun group g (1..6) and its base row; 0 while none is chosen.
    int gunGroup() const { return m_gunGroup; }
    int gunBase() const { return m_gunBase; }
    void chooseGunGroup(int group);
    void clearGunGroup();

    // Asks the grid to show a row as its top visible row.
    void jumpTo(int row) { emit jumpRequested(row); }

signals:
    void jumpRequested(int row);
    // Rows of the shown record changed (an edit, an undo, a redo).
    void rowsChanged(const QList<int> &rows);
    // The shown record was loaded: every row may look different.
    void reset();
    // The shown record was saved: what differs from the file changed.
    void saved();
    void gunGroupChanged();

private:
    Document &m_document;
    int m_id = -1;
    int m_gunGroup = 0;
    int m_gunBase = 0;
};
