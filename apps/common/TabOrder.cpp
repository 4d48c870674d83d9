/*
 * Builds one focus chain for a window by walking its widget tree depth first. collect adds a
 * widget that takes Tab focus and stops there; otherwise it descends into a scroll area's inner
 * widget, into the items of the widget's layout, or, for a widget without a layout, into its
 * direct children sorted by position. collectLayout reads grid layouts by row, then column.
 * followLayout links each collected control to the next with QWidget::setTabOrder, so the focus
 * order is the order of the walk.
 */
#include "apps/common/TabOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

// Declared ahead because collect and collectLayout call each other.
void collect(QWidget *widget, QList<QWidget *> &chain);

void collectLayout(QLayout *layout, QList<QWidget *> &chain)
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(layout->itemAt(i));
    // A grid's items come in the order they were added; read it by rows.
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // Sorts by (row, column) pairs, so a spanning item counts at its top-left cell; (1, 0)
        // comes after (0, 3).
        auto cell = [grid](QLayoutItem *item) {
            int row, column, rows, columns;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::pair(row, column);
        };
        // The sort is stable, so items that share a cell keep the order they were added in.
        std::stable_sort(items.begin(), items.end(),
                         [&cell](QLayoutItem *a, QLayoutItem *b) { return cell(a) < cell(b); });
    }
    // Spacers have neither a widget nor a layout, so they are skipped.
    for (QLayoutItem *item : items) {
        if (item->widget())
            collect(item->widget(), chain);
        else if (item->layout())
            collectLayout(item->layout(), chain);
    }
}

void collect(QWidget *widget, QList<QWidget *> &chain)
{
    if (widget->isWindow())
        return; // dialogs keep their own order
    if (auto *scroll = qobject_cast<QScrollArea *>(widget)) {
        if (scroll->widget())
            collect(scroll->widget(), chain);
        return;
    }
    // A control that takes Tab focus ends the descent: its own children are not added, so a
    // composite control counts once.
    if (widget->focusPolicy() & Qt::TabFocus) {
        chain.append(widget);
        return;
    }
    if (widget->layout()) {
        collectLayout(widget->layout(), chain);
        return;
    }
    // Controls placed by hand (the file row): by their place, top left first.
    QList<QWidget *> children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Sorts by y before x: a control at y 10, x 300 comes before one at y 20, x 0.
    std::stable_sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (QWidget *child : children)
        collect(child, chain);
}

} // namespace

void TabOrder::followLayout(QWidget *root)
{
    QList<QWidget *> chain;
    collect(root, chain);
    // Each call places chain[i] right after chain[i - 1]; with fewer than two controls nothing is
    // linked.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
