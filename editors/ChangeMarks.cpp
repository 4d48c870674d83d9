/*
 * Keeps the change marks and the status count in step with the shown record. Each rowsChanged,
 * reset, saved and gunGroupChanged signal runs update, which builds the working rows and the
 * loaded rows once and hands both to mark for each watched label. mark calls the label's field
 * function anew each time, so a field that follows the chosen gun group is compared for the group
 * chosen at that moment. The status text is a count that the document works out for the record's
 * id.
 */
#include "editors/ChangeMarks.h"

#include "editors/ShownRecord.h"
#include "record/NumberText.h"

#include <QLabel>
#include <QPalette>

namespace {

const QColor kChangedColour(255, 224, 150);

void markWidget(QWidget *widget, bool changed)
{
    // An unset property reads as false, so a widget never marked and asked to stay unmarked is
    // left untouched; the early return also skips the palette work when the state does not change.
    if (widget->property("changed").toBool() == changed)
        return;
    widget->setProperty("changed", changed);
    if (changed) {
        QPalette palette = widget->palette();
        palette.setColor(widget->backgroundRole(), kChangedColour);
        widget->setPalette(palette);
    }
    // Unmarking keeps the changed palette but stops filling the background, so the colour is no
    // longer painted.
    widget->setAutoFillBackground(changed);
}

} // namespace

ChangeMarks::ChangeMarks(ShownRecord &record, QWidget *window)
    : QObject(window)
    , m_record(record)
{
    m_status = new QLabel(window);
    m_status->setObjectName(QStringLiteral("statusChanges"));
    connect(&record, &ShownRecord::rowsChanged, this, &ChangeMarks::update);
    connect(&record, &ShownRecord::reset, this, &ChangeMarks::update);
    connect(&record, &ShownRecord::saved, this, &ChangeMarks::update);
    connect(&record, &ShownRecord::gunGroupChanged, this, &ChangeMarks::update);
    // Runs once now so the marks and the status match the record before any signal arrives.
    update();
}

QBrush ChangeMarks::changedBrush()
{
    return QBrush(kChangedColour);
}

void ChangeMarks::watch(const QList<MarkedField> &fields)
{
    for (const MarkedField &field : fields)
        if (field.label)
            m_watches.append(field);
    update();
}

void ChangeMarks::mark(const MarkedField &marked, const FieldTable::RowValues *working,
                       const FieldTable::RowValues *loaded) const
{
    const FieldTable::Field *field = marked.field();
    // No chosen field or no open record (working is null) leaves the label unmarked; loaded is
    // filled whenever working is, so it is only read when set.
    markWidget(marked.label, field && working && FieldTable::differs(*field, *loaded, *working));
}

void ChangeMarks::update()
{
    // The rows once for every label, not once per label: each working row
    // as the byte the save would write (a text that makes none as its number).
    std::optional<FieldTable::RowValues> working, loaded;
    if (m_record.isOpen()) {
        working.emplace();
        for (int row = 1; row <= int(working->size()); ++row) {
            const QString text = m_record.row(row);
            const std::optional<quint8> byte = Number::ByteValue(text);
            (*working)[row - 1] = byte ? double(*byte) : text.toDouble();
        }
        loaded = FieldTable::rowValues(m_record.document().loadedBytes(m_record.id()));
    }
    for (const MarkedField &watched : std::as_const(m_watches))
        mark(watched, working ? &*working : nullptr, loaded ? &*loaded : nullptr);
    if (!m_record.isOpen()) {
        m_status->clear();
        return;
    }
    const int count = m_record.document().rowsDifferingFromFile(m_record.id());
    m_status->setText(count == 0 ? QStringLiteral("No byte differs from the file")
                                 : count == 1 ? QStringLiteral("1 byte differs from the file")
                                              : QStringLiteral("%1 bytes differ from the file").arg(count));
}
