/*
 * Keeps which fleet-table columns are visible as a list of field names in the program's settings.
 * setUp applies the stored list, or the default set when nothing is stored, and hooks the header's
 * context menu to addChoices. Each menu choice first changes the view's hidden columns and then
 * writes back the names of the columns still shown, under one key. Columns are matched by field
 * name, not by position, so a stored list still fits if the column order changes.
 */
#include "apps/fleet-table/FleetTableColumns.h"

#include "apps/fleet-table/TableSettings.h"
#include "apps/fleet-table/FleetTableModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QTableView>

namespace {

const QString kShownKey = QStringLiteral("FleetTable/shownColumns");

// Starts at the code column, so this never touches the index column. A name missing from the list
// hides its column, and a name in the list that no field has is ignored.
void show(QTableView *view, const QStringList &names)
{
    for (int column = FleetTableModel::kCodeColumn; column < view->model()->columnCount(); ++column)
        view->setColumnHidden(column, !names.contains(FleetTableModel::fieldOf(column)->name));
}

void remember(const QTableView *view)
{
    // Stores names rather than column numbers. It is called after every choice made here, so the
    // next setUp restores that choice.
    tableSettings().setValue(kShownKey, FleetTableColumns::shown(view));
}

} // namespace

const QStringList &FleetTableColumns::defaultShown()
{
    static const QStringList names{
        QStringLiteral("code"), QStringLiteral("year"), QStringLiteral("crew"), QStringLiteral("fighter"),
        QStringLiteral("bomber"), QStringLiteral("german"), QStringLiteral("british"), QStringLiteral("american"),
        QStringLiteral("stall_speed"), QStringLiteral("cruise_speed"), QStringLiteral("corner_speed"),
        QStringLiteral("max_speed"), QStringLiteral("empty_weight"), QStringLiteral("fuel_weight"),
        QStringLiteral("max_range"), QStringLiteral("gun_group_count")};
    return names;
}

QStringList FleetTableColumns::shown(const QTableView *view)
{
    QStringList names;
    // Skips the index column just as show does, so the list this returns can be fed straight back
    // into show.
    for (int column = FleetTableModel::kCodeColumn; column < view->model()->columnCount(); ++column)
        if (!view->isColumnHidden(column))
            names << FleetTableModel::fieldOf(column)->name;
    return names;
}

void FleetTableColumns::setUp(QTableView *view)
{
    // An invalid QVariant means the key was never written; only then does the default set apply.
    const QVariant remembered = tableSettings().value(kShownKey);
    show(view, remembered.isValid() ? remembered.toStringList() : defaultShown());
    QHeaderView *header = view->horizontalHeader();
    QObject::connect(header, &QWidget::customContextMenuRequested, view, [view, header](const QPoint &at) {
        QMenu menu(header);
        menu.setObjectName(QStringLiteral("FleetColumnsMenu"));
        // The section under the pointer, or -1 when the pointer is off every section, decides
        // which column the Hide choice names.
        addChoices(&menu, view, header->logicalIndexAt(at));
        menu.exec(header->mapToGlobal(at));
    });
}

void FleetTableColumns::addChoices(QMenu *menu, QTableView *view, int clicked)
{
    // Only field columns after the code column can be hidden here, so -1, the index column and the
    // code column get no Hide entry.
    if (clicked > FleetTableModel::kCodeColumn) {
        menu->addAction(QStringLiteral("&Hide \"%1\"").arg(FleetTableModel::fieldOf(clicked)->label), view, [view, clicked] {
            view->setColumnHidden(clicked, true);
            remember(view);
        });
    }
    menu->addAction(QStringLiteral("Show the &default columns"), view, [view] {
        show(view, defaultShown());
        remember(view);
    });
    menu->addAction(QStringLiteral("Show &all columns"), view, [view] {
        // Starts at 0, unlike show, so the index column is unhidden as well.
        for (int column = 0; column < view->model()->columnCount(); ++column)
            view->setColumnHidden(column, false);
        remember(view);
    });
    menu->addSeparator();
    QMenu *columns = menu->addMenu(QStringLiteral("&Columns"));
    for (int column = FleetTableModel::kCodeColumn; column < view->model()->columnCount(); ++column) {
        const FieldTable::Field *field = FleetTableModel::fieldOf(column);
        QAction *action = columns->addAction(field->label);
        action->setCheckable(true);
        // The check marks reflect the view at the moment the menu is built. Toggling one hides or
        // shows just that column.
        action->setChecked(!view->isColumnHidden(column));
        action->setToolTip(field->name);
        QObject::connect(action, &QAction::toggled, view, [view, column](bool on) {
            view->setColumnHidden(column, !on);
            remember(view);
        });
    }
}
