#pragma once
// The open document: the file being edited and the records of it that are
// open, each with its bytes as loaded and its working rows, and one edit
// history over them all.
//
// apply() and setRow() are the only ways a record changes. They run the
// field table's conversion with every cascade (a flag's partner, a gun
// type's sound), record one undo step, set the dirty flag and announce the
// rows that changed. Views redraw from the document when it announces a
// change and never write it back.
#include "document/EditHistory.h"
#include "document/RecordBytes.h"
#include "record/FieldTable.h"

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <array>

// The file a document was read from, as it was at the load.
struct FileIdentity {
    QString path;
    qint64 size = -1;
    QDateTime modified;
};

// How an edit counts: its undo step's name (the field's label when empty),
// the key under which typing into one box stays one step, and whether the
// edit marks the record dirty when it changes no byte.
struct EditOptions {
    QString stepName;
    QString mergeKey;
    bool marksDirty = true;
};

class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);

    // The file the records come from; its size and time are taken now.
    void setFile(const QString &path);
    const FileIdentity &file() const { return m_file; }

    // Opens record id from the bytes found at offset (rows 1..168). The load
    // keeps at most one bit of each exclusive flag pair, so the working rows
    // may differ from the bytes; they are what "unmodified" means from now
    // on, and the dirty flag clears. Clear starts the document anew with this
    // record alone and no history (a record chosen anew); Keep seals the
    // history (the record read back after a save).
    enum class History { Clear, Keep };
    void load(int id, qint64 offset, const QByteArray &bytes, History history = History::Clear);
    // Adds record id as the bytes found at offset hold it (normalised as a
    // load does), when it is not open yet; nothing else changes: the other
    // records, the history and the dirty flag stay.
    void open(int id, qint64 offset, const QByteArray &bytes);
    bool isOpen(int id) const { return m_records.contains(id); }
    QList<int> openRecords() const { return m_records.keys(); }

    qint64 offset(int id) const;
    // Rows 1..168 as loaded.
    QByteArray loadedBytes(int id) const;
    // Rows 1..168 as the file holds them: as loaded, or as last saved.
    QByteArray fileBytes(int id) const;
    // A row's working text ("" for a record that is not open).
    QString row(int id, int row) const;
    FieldTable::RowValues rowValues(int id) const;
    QString decode(int id, const FieldTable::Field &field) const;
    // Whether a row's working byte differs from the byte as loaded.
    bool rowChanged(int id, int row) const;
    // Rows whose working byte differs from the file as last read or written.
    int rowsDifferingFromFile(int id) const;
    // Working rows firstRow..168 as the bytes a save writes, or why they cannot be saved.
    RecordBytes bytesToSave(int id, int firstRow = 1) const;

    // The one call that changes a record: text as typed into the field's
    // editor. A refused text changes nothing; the refusal comes back.
    FieldTable::Encoded apply(int id, const FieldTable::Field &field, const QString &text,
                              const EditOptions &options = {});
    // One row's working text, as the grid's edit box writes it.
    void setRow(int id, int row, const QString &text, const EditOptions &options = {});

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

    // The file now holds these bytes at the record's place: the working rows
    // count as unmodified from now on. The history stays and is sealed.
    void markSaved(int id, const QByteArray &bytes);
    // The record was saved into another file: its working rows count as
    // unmodified, while the open file keeps its bytes.
    void markSavedElsewhere(int id);

    // The dirty flag: edits that a save would write, or an action that
    // counts as an edit although it changes no byte.
    bool isDirty() const { return m_dirty; }
    void setDirty() { setDirtyFlag(true); }
    void clearDirty() { setDirtyFlag(false); }

    // Undo and redo of whole steps. Afterwards the document is dirty exactly
    // when a record's working rows differ from those of its last load or save.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoName() const { return m_history.undoName(); }
    QString redoName() const { return m_history.redoName(); }
    void undo();
    void redo();
    // The next edit starts a step of its own (the user left the box).
    void sealStep() { m_history.seal(); }

signals:
    // Rows of record id changed: by an edit, an undo or a redo.
    void rowsChanged(int id, const QList<int> &rows);
    // Record id was loaded: every row may look different.
    void recordReset(int id);
    // Record id was saved: its rows count as unmodified now.
    void recordSaved(int id);
    void dirtyChanged(bool dirty);
    void historyChanged();

private:
    struct OpenRecord {
        qint64 offset = 0;
        QByteArray loaded;              // rows 1..168 as loaded
        QByteArray inFile;              // rows 1..168 as the file holds them
        std::array<QString, 168> rows;  // working texts
        std::array<QString, 168> clean; // working texts after the last load or save
    };

    void fill(OpenRecord &record, qint64 offset, const QByteArray &bytes);
    void write(int id, const QList<FieldTable::RowWrite> &writes, const QString &name, const EditOptions &options);
    static void addChange(QList<RowChange> &changes, const RowChange &change);
    void restore(const HistoryStep &step, bool forward);
    bool differsFromClean() const;
    void setDirtyFlag(bool dirty);

    FileIdentity m_file;
    // One node a record (a record's rows are large): a load that starts anew
    // frees one record, not a table of them. Ordered by id.
    QMap<int, OpenRecord> m_records;
    EditHistory m_history;
    HistoryStep m_batch;        // the step a living batch collects
    QHash<quint64, int> m_batchIndex; // (record, row) -> its change in m_batch
    int m_batchDepth = 0;
    bool m_batchMarksDirty = false;
    bool m_dirty = false;
};
