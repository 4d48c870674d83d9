/*
 * Routes table edits to commit callbacks instead of Qt's usual model write. The delegate remembers
 * the index it opened an editor for; on Enter or Ctrl+Enter it calls the single-cell or the
 * whole-selection commit itself, and closes the editor only when the commit is accepted. The view
 * sends double-clicks on the index and code columns, and the copy and paste keys, out as signals
 * for the window to handle.
 */
#include "apps/fleet-table/FleetTableView.h"

#include "apps/fleet-table/FleetTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

FleetCellDelegate::FleetCellDelegate(Commit commit, Commit all, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_commit(std::move(commit))
    , m_commitAll(std::move(all))
{
}

QWidget *FleetCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // Kept as a persistent index, so it still names the same cell if rows move while the editor is
    // open.
    m_editing = index;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void FleetCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    // Reached when the editor loses the focus: the value is written if it can be.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // An unchanged text is not written, so leaving an editor without typing anything adds no undo
    // step.
    if (!line || line->text() == index.data(Qt::EditRole).toString())
        return;
    const QString refusal = m_commit(index, line->text());
    if (!refusal.isEmpty())
        emit refused(refusal);
}

bool FleetCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (line && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_editing.isValid()) {
            // Ctrl+Enter commits even an unchanged text, so the cell's current value can be spread
            // over the selection. Plain Enter with no change commits nothing and just closes.
            const bool all = key->modifiers() & Qt::ControlModifier;
            const QString refusal = all || line->text() != m_editing.data(Qt::EditRole).toString()
                                        ? (all ? m_commitAll : m_commit)(m_editing, line->text())
                                        : QString();
            if (!refusal.isEmpty()) {
                // The value stays in its editor, to be mended or left with Esc.
                emit refused(refusal);
                // Consuming the key stops Qt from closing the editor.
                return true;
            }
            // The value is already written, so the editor is closed with no further commit hint.
            emit closeEditor(line, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

FleetTableView::FleetTableView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("FleetTable"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setSortingEnabled(false); // turned on once the model is set, without sorting at once
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is fixed at the font's height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(12);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setSortIndicatorShown(true);
}

bool FleetTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The index and the code name the record: a double-click opens it.
    if (trigger == DoubleClicked && index.isValid() && index.column() <= FleetTableModel::kCodeColumn) {
        emit showRecordRequested(index);
        // Returning false tells the view that no editor was opened.
        return false;
    }
    return QTableView::edit(index, trigger, event);
}

void FleetTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        emit pasteRequested();
        return;
    }
    QTableView::keyPressEvent(event);
}
