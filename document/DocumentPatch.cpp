#include "document/DocumentPatch.h"

#include "document/Document.h"
#include "patch/PatchMake.h"
#include "record/RecordLayout.h"

namespace DocumentPatch {
namespace {

// "Aircraft 3 (109E)", as the save names a record.
QString recordName(const Document &document, int id)
{
    return QStringLiteral("Aircraft %1 (%2)").arg(id).arg(FieldTable::codeText(document.values(id)));
}

// The record's rows as shown, as bytes (the caller has checked that an open one's rows make bytes).
QByteArray shownBytes(const Document &document, int id)
{
    return document.isOpen(id) ? document.bytesToSave(id).bytes : document.storedBytes(id);
}

// Why an open record's working rows make no bytes, for a message; empty when they do.
QString notBytes(const Document &document, int id, const QString &what)
{
    const RecordBytes bytes = document.bytesToSave(id);
    if (bytes.ok())
        return {};
    // The save's own reason, without its closing advice about saving.
    return QStringLiteral("%1: %2\nCorrect the value first; %3")
        .arg(recordName(document, id), bytes.error.section(u'\n', 0, 0), what);
}

} // namespace

Planned plan(Document &document, const Patch::Records &patch, Patch::Direction direction)
{
    const int count = document.recordCount();
    for (int id : document.openRecords())
        if (id < count)
            if (const QString error = notBytes(document, id, QStringLiteral("nothing was changed.")); !error.isEmpty())
                return {{}, {}, error};
    Planned planned;
    planned.plan = Patch::plan(patch, count, [&document](int id) { return shownBytes(document, id); }, direction);
    planned.read.reserve(planned.plan.records.size());
    for (const Patch::ChangedRecord &record : std::as_const(planned.plan.records))
        planned.read.append(shownBytes(document, record.index));
    return planned;
}

QString apply(Document &document, const Planned &planned, const QString &stepName)
{
    // The file may have been read again while the preview was open.
    const QList<Patch::ChangedRecord> &records = planned.plan.records;
    for (qsizetype k = 0; k < records.size(); ++k) {
        const int id = records[k].index;
        const bool noBytes = document.isOpen(id) && !document.bytesToSave(id).ok();
        if (noBytes || shownBytes(document, id) != planned.read[k])
            return QStringLiteral("%1 changed since the patch was planned, so nothing was changed. Choose the patch "
                                  "again to see what it does now.")
                .arg(recordName(document, id));
    }
    const Document::Batch oneStep(document, stepName);
    for (qsizetype k = 0; k < records.size(); ++k) {
        const int id = records[k].index;
        const QByteArray &now = planned.read[k];
        const QByteArray &after = records[k].bytes;
        document.open(id);
        for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
            if (after[row - 1] != now[row - 1])
                document.setRow(id, row, QString::number(quint8(after[row - 1])));
    }
    return {};
}

Changes unsavedChanges(const Document &document)
{
    Changes changes;
    for (int id : document.changedRecords()) {
        if (const QString error = notBytes(document, id, QStringLiteral("nothing was written.")); !error.isEmpty())
            return {{}, error};
        Patch::RecordPatch record = Patch::recordPatch(id, document.baseBytes(id), document.bytesToSave(id).bytes);
        if (!record.fields.isEmpty())
            changes.records.append(std::move(record));
    }
    return changes;
}

} // namespace DocumentPatch
