// The document's one save: every record converted first, then one write
// of every file concerned through FileSync, and the saved state taken in
// one pass.
#include "document/Document.h"

#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QHash>

namespace {

QString recordName(const QString &name, const FieldTable::RowValues &rows)
{
    return QStringLiteral("aircraft %1 (%2)").arg(name, FieldTable::codeText(rows));
}

// The same from the record's bytes, as cheap as a name can be: a save of a
// whole fleet names every record in case it has to ask about one.
QString recordName(const QString &name, const QByteArray &rows)
{
    return QStringLiteral("aircraft %1 (%2)")
        .arg(name)
        .arg(CodePage::decode(QByteArrayView(rows).sliced(Record::kCodeOffset, Record::kCodeLength)));
}

} // namespace

// --- Saving -----------------------------------------------------------------

FileSync::Result Document::save(const QList<int> &ids, Backup::Policy backup, Questions &questions)
{
    using Status = FileSync::Result::Status;
    // Every record is converted before anything is asked or written.
    QList<FileSync::Piece> pieces;
    QStringList refused;
    for (int id : ids) {
        const RecordBytes bytes = bytesToSave(id);
        if (!bytes.ok()) {
            refused << (ids.size() == 1 ? bytes.error
                                        : QStringLiteral("%1: %2").arg(recordName(nameOf(id), rowValues(id)), bytes.error));
            continue;
        }
        pieces.append({bytes.offset, bytes.bytes, baseBytes(id), recordName(nameOf(id), bytes.bytes)});
    }
    if (!refused.isEmpty())
        return {Status::Refused,
                ids.size() == 1 ? refused.first()
                                : QStringLiteral("Nothing was written, because these aircraft cannot be saved:\n%1")
                                      .arg(refused.join(u'\n')),
                {}, {}};
    // One write of every file concerned: a folder's files are all or nothing too.
    QList<FileSync::FileWrite> files;
    QHash<QString, qsizetype> fileOf;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const QString path = pathOf(ids[k]);
        auto known = fileOf.constFind(path);
        if (known == fileOf.cend()) {
            known = fileOf.insert(path, files.size());
            files.append({path, {}});
        }
        files[*known].pieces.append(pieces[k]);
    }
    const FileSync::Result result = FileSync::writeInPlace(files, backup, questions);
    if (!result.written())
        return result;
    // The saved state in one pass: a whole fleet saved is not looked at once per record.
    QSet<int> dirty = m_dirty;
    for (qsizetype k = 0; k < ids.size(); ++k) {
        OpenRecord &record = m_records[ids[k]];
        record.base = pieces[k].bytes;
        record.clean = record.rows;
        m_bytes.store(ids[k], pieces[k].bytes); // the bytes held follow the file
        dirty.remove(ids[k]);
    }
    m_history.seal();
    setDirtyFlags(dirty);
    const QSet<int> saved(ids.cbegin(), ids.cend());
    if (m_changedOnDisk.removeIf([&saved](int id) { return saved.contains(id); }) > 0)
        emit changedOnDiskChanged();
    emit recordsSaved(ids);
    emit historyChanged();
    return result;
}

void Document::markSavedElsewhere(int id)
{
    const auto record = m_records.find(id);
    if (record == m_records.end())
        return;
    record->clean = record->rows;
    m_history.seal();
    clearDirty(id);
    emit recordsSaved({id});
    emit historyChanged();
}
