#pragma once
// The open document: the file being edited, its bytes as last read or
// written, the records of it that are open for editing (each a working
// overlay over those bytes), one edit history over them all, and the one
// save that writes them.
//
// apply() and setRow() are the only ways a record changes. They run the
// field table's conversion with every cascade (a flag's partner, a gun
// type's sound), record one undo step, set the dirty flag and announce the
// rows that changed. Views read the file through the document, redraw when
// it announces a change and never write it back.
#include "document/EditHistory.h"
#include "document/FileBytes.h"
#include "document/FileSync.h"
#include "document/RecordBytes.h"
#include "record/FieldTable.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>

#include <array>
#include <optional>

// How an edit counts: its undo step's name (the field's label when empty),
// the key under which typing into one box stays one step, whether the edit
// marks the record dirty when it changes no byte, and how its text is read.
struct EditOptions {
    QString stepName;
    QString mergeKey;
    bool marksDirty = true;
    enum class Input {
        // A value given whole (kestrix, a table cell, a CSV cell): a numeric
        // field takes a number in its form, and every row it writes must make
        // a byte, or the edit is refused.
        Value,
        // Text as typed into a record window's box: the box's own reading
        // ("12abc" is 12), and rows that make no byte are kept, for the save
        // to refuse.
        Typed,
    };
    Input input = Input::Value;
};

class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);

    // --- The file ---------------------------------------------------------
    // The file the records come from: no record is open and the history is
    // empty afterwards; its bytes are read when first needed.
    void setFile(const QString &path, FileKind kind = FileKind::Fleet);
    const FileIdentity &file() const { return m_bytes.identity(); }
    FileKind kind() const { return m_bytes.kind(); }
    // File offset of record id's row 1, in the file that holds it.
    qint64 offsetOf(int id) const { return m_bytes.offsetOf(id); }
    // The file that holds record id: the document's file, or a folder's plane file.
    QString pathOf(int id) const { return m_bytes.pathOf(id); }
    // How messages and views name record id: its index, or a folder's file name.
    QString nameOf(int id) const { return m_bytes.nameOf(id); }
    // A folder's entries that are no plane file (other names, shorter files).
    int ignoredFiles() const { return m_bytes.ignoredFiles(); }
    // The files a watch should follow.
    QStringList watchedPaths() const { return m_bytes.watchedPaths(); }
    // Reads the file's bytes now (again): the records not open show them.
    // False, and why in *error, when the file cannot be read.
    bool readFile(QString *error = nullptr);
    bool hasFileBytes() const { return m_bytes.hasBytes(); }
    // The records whose 168 bytes lie in the file as read (reads it when needed).
    int recordCount();
    // The count a fleet file's header promises (reads it when needed); -1 for a single-plane file.
    int promisedCount();
    // Rows 1..168 of record id as the file held them when last read or
    // written; the view, without a copy, stays good until the file is read again.
    QByteArray storedBytes(int id) const;
    QByteArrayView storedView(int id) const;
    // Record id's rows as shown: its working rows when it is open, else as stored.
    FieldTable::RowValues values(int id) const;
    // Record id's bytes as the file holds them right now (a record window's
    // load reads the file); nothing, and why, when they cannot be read.
    std::optional<QByteArray> readRecord(int id, QString *error) const;

    // Looks whether another program changed the file: the bytes held are
    // read again when they differ (the records not open show the file as it
    // is now), and the open records whose bytes on disk are no longer those
    // their edits started from are listed in changedOnDisk().
    void refresh();
    const QList<int> &changedOnDisk() const { return m_changedOnDisk; }
    // Drops every edit and reads the file again (Reload).
    void reload();

    // --- Records ------------------------------------------------------------
    // A record window's load of record id from the bytes found at offset
    // (rows 1..168). The load keeps at most one bit of each exclusive flag
    // pair, so the working rows may differ from the bytes; they are what
    // "unmodified" means from now on, and the record's dirty flag clears.
    // Clear drops the record's steps from the history (it was chosen anew);
    // Keep seals the history (the record read back after a save). Other
    // records, their edits and their steps stay.
    enum class History { Clear, Keep };
    void load(int id, qint64 offset, const QByteArray &bytes, History history = History::Clear);
    // Opens record id for an edit, its working rows exactly its bytes (no
    // flag is touched), when it is not open yet: from the bytes given, or
    // from the file's bytes. Nothing else changes.
    void open(int id, qint64 offset, const QByteArray &bytes);
    void open(int id);
    // Closes record id: its edits and its steps in the history go, and it
    // shows the file's bytes again.
    void close(int id);
    bool isOpen(int id) const { return m_records.contains(id); }
    QList<int> openRecords() const { return m_records.keys(); }
    // Whether record id's working rows differ from those of its load or save.
    bool hasEdits(int id) const;

    qint64 offset(int id) const;
    // Rows 1..168 as loaded (what the changed marks compare with).
    QByteArray loadedBytes(int id) const;
    // Rows 1..168 as the file held them when the record was opened or last
    // saved: what a save expects to replace.
    QByteArray baseBytes(int id) const;
    // A row's working text ("" for a record that is not open).
    QString row(int id, int row) const;
    FieldTable::RowValues rowValues(int id) const;
    QString decode(int id, const FieldTable::Field &field) const;
    // Whether a row's working byte differs from the byte as loaded.
    bool rowChanged(int id, int row) const;
    // Rows whose working byte differs from the file as last read or written.
    int rowsDifferingFromFile(int id) const;
    // The open records edited since their load or save whose working rows
    // differ from the file: what a save of the user's changes writes (a
    // record the record window's load only cleaned up is none of them).
    QList<int> changedRecords() const;
    // Working rows firstRow..168 as the bytes a save writes, or why they cannot be saved.
    RecordBytes bytesToSave(int id, int firstRow = 1) const;

    // The one call that changes a record: text for the field, read as the
    // options say. A refused text changes nothing; the refusal comes back.
    FieldTable::Encoded apply(int id, const FieldTable::Field &field, const QString &text,
                              const EditOptions &options = {});
    // Several values at once, in order, as one undo step named stepName,
    // all or none: each is tried first on the rows the ones before it leave
    // (two cells of one record see each other's change). Records not open
    // are opened from the file's bytes. The first refused edit comes back.
    struct FieldEdit {
        int id;
        const FieldTable::Field *field;
        QString text;
    };
    struct Refusal {
        int index = -1; // the refused edit; -1 when every edit was applied
        QString reason;
        bool ok() const { return index < 0; }
    };
    Refusal applyAll(const QList<FieldEdit> &edits, const QString &stepName);

    // The field's new working texts for text on rows, as the input reads it,
    // or why not: the one rule every edit follows (a plan tries it first).
    static FieldTable::Encoded tryEdit(const FieldTable::Field &field, const QString &text,
                                       const FieldTable::RowValues &rows,
                                       EditOptions::Input input = EditOptions::Input::Value);

    // One row's working text, as the grid's edit box writes it. A value
    // given whole must be a byte.
    bool setRow(int id, int row, const QString &text, const EditOptions &options = {});

    // While a batch lives, every apply() and setRow(), in any records, joins
    // one undo step named name (a value set in many cells, rows copied in).
    class Batch
    {
    public:
        Batch(Document &document, const QString &name);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Document &m_document;
    };

    // --- Saving ------------------------------------------------------------
    // Writes records ids at their places in the file, all or nothing:
    // every record's rows are converted first, then the one write path
    // compares, asks, backs up, writes and puts back (FileSync). Saved
    // records count as unmodified afterwards and the history stays, sealed.
    FileSync::Result save(const QList<int> &ids, Backup::Policy backup, Questions &questions);
    // The record was saved into another file: its working rows count as
    // unmodified, while the open file keeps its bytes.
    void markSavedElsewhere(int id);

    // The dirty flag: edits that a save would write, or an action that
    // counts as an edit although it changes no byte. Each record has its
    // own; the document is dirty while any record is.
    bool isDirty() const { return !m_dirty.isEmpty(); }
    bool isDirty(int id) const { return m_dirty.contains(id); }
    void setDirty(int id);
    void clearDirty();
    void clearDirty(int id);

    // Undo and redo of whole steps. Afterwards a record the step touched is
    // dirty exactly when its working rows differ from those of its last load or save.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoName() const { return m_history.undoName(); }
    QString redoName() const { return m_history.redoName(); }
    void undo();
    void redo();
    // The next edit starts a step of its own (the user left the box).
    void sealStep() { m_history.seal(); }

signals:
    // The document was set to a file (setFile).
    void fileOpened();
    // Rows of record id changed: by an edit, an undo or a redo.
    void rowsChanged(int id, const QList<int> &rows);
    // Record id was loaded, opened or closed: every row may look different.
    void recordReset(int id);
    // These records were saved: their rows count as unmodified now.
    void recordsSaved(const QList<int> &ids);
    // The file's bytes were read (again): records not open may show other
    // values, and the number of records may differ.
    void fileRead();
    // The list of open records changed on disk is another now.
    void changedOnDiskChanged();
    void dirtyChanged(bool dirty);
    void historyChanged();

private:
    struct OpenRecord {
        qint64 offset = 0;
        QByteArray loaded;              // rows 1..168 as loaded
        QByteArray base;                // rows 1..168 as the file held them at the load or last save
        std::array<QString, 168> rows;  // working texts
        std::array<QString, 168> clean; // working texts after the last load or save
    };

    void fill(OpenRecord &record, qint64 offset, const QByteArray &bytes, bool asLoaded);
    bool write(int id, const QList<FieldTable::RowWrite> &writes, const QString &name, const EditOptions &options);
    void restore(const HistoryStep &step, bool forward);
    bool differsFromClean(const OpenRecord &record) const;
    void setDirtyFlags(const QSet<int> &dirty);

    FileBytes m_bytes; // the file as last read or written
    QList<int> m_changedOnDisk;
    // One node a record (a record's rows are large): a load that starts anew
    // frees one record, not a table of them. Ordered by id.
    QMap<int, OpenRecord> m_records;
    EditHistory m_history;
    HistoryStep m_batch;              // the step a living batch collects
    QHash<quint64, int> m_batchIndex; // (record, row) -> its change in m_batch
    QSet<int> m_batchMarked;          // records the batch marks dirty
    int m_batchDepth = 0;
    QSet<int> m_dirty;
};
