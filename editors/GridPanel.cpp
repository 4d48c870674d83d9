/*
 * Lays out the record grid at a fixed width, with a hidden byte box and a jump button, and routes
 * byte edits to the record. A click on a row in the damage or MB range opens the box with that
 * row's text; Enter runs confirmValue, which applies the text to the row's field and, when the
 * record refuses it, keeps the box open and warns. Record rows count from 1, one more than the
 * model row. jumpTo only scrolls and serves both the button and the record's jumpRequested signal.
 */
#include "editors/GridPanel.h"

#include "editors/Controls.h"
#include "editors/RecordGridModel.h"
#include "editors/ShownRecord.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Column widths in twips; only their ratios matter, as columnWidths scales all five by one factor.
constexpr std::array<int, 5> kTwips{390, 320, 320, 1200, 320};

// The widest text each column must show in full.
const std::array<QString, 5> kWidestTexts{
    QStringLiteral("8888888"), QStringLiteral("888"), QStringLiteral("888"),
    QStringLiteral("Default ext view"), QStringLiteral("888")};

constexpr int kCellPadding = 12; // the view's text margins on both sides, with room to spare

} // namespace

GridPanel::GridPanel(ShownRecord &record, QWidget *parent)
    : QWidget(parent)
    , m_record(record)
    , m_model(new RecordGridModel(record, this))
{
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("G1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    m_grid->setTabKeyNavigation(false); // Tab moves on to the next control; arrows move in the grid
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 8 pixels, and the user cannot resize them.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setMinimumSectionSize(1);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setFixedHeight(m_grid->fontMetrics().height() / 2 + 4);
    const std::array<int, 5> widths = columnWidths(m_grid->fontMetrics());
    int total = 0;
    for (int column = 0; column < 5; ++column) {
        m_grid->setColumnWidth(column, widths[column]);
        total += widths[column];
    }
    // Room for the vertical scroll bar plus 4 pixels is added; with the maximum set equal to the
    // minimum the grid's width is fixed and it can only grow in height.
    m_grid->setMinimumWidth(total + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    m_grid->setMaximumWidth(m_grid->minimumWidth());

    auto *valueLabel = new QLabel(QStringLiteral("Value:"), this);
    m_byteBox = new QLineEdit(this);
    m_byteBox->setObjectName(QStringLiteral("Text4"));
    m_byteBox->setMaximumWidth(90);
    m_byteBox->setToolTip(QStringLiteral("Type the byte value and press Enter"));
    valueLabel->setBuddy(m_byteBox);
    m_byteBox->hide();

    m_damageJumpButton = new QPushButton(QStringLiteral("Move to the top of the damage byte section"), this);
    m_damageJumpButton->setObjectName(QStringLiteral("Command1"));

    auto *editRow = new QHBoxLayout;
    editRow->addWidget(valueLabel);
    editRow->addWidget(m_byteBox);
    editRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addLayout(editRow);
    layout->addWidget(m_damageJumpButton);

    connect(m_grid, &QTableView::clicked, this, &GridPanel::gridClicked);
    // Moved by the keyboard off the box's rows, the box goes with its text.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Model rows count from 0 and record rows from 1, hence the + 1.
                if (!editableRow(current.row() + 1))
                    m_byteBox->hide();
            });
    onEnter(m_byteBox, [this] { confirmValue(); });
    connect(m_damageJumpButton, &QPushButton::clicked, this, [this] { jumpTo(Record::kDamageFirstRow); });
    connect(&record, &ShownRecord::jumpRequested, this, &GridPanel::jumpTo);
}

std::array<int, 5> GridPanel::columnWidths(const QFontMetrics &metrics)
{
    // The factor is the largest ratio of needed pixels to twips over all columns, so no column is
    // narrower than its widest text. For example, with "8888888" 49 pixels wide the first column
    // needs 61/390 ≈ 0.156; if no other column needs more, column 3 gets ceil(1200 × 0.156…) = 188
    // pixels and each 320-twip column gets 51.
    double scale = 0.0;
    for (int column = 0; column < 5; ++column)
        scale = std::max(scale, double(metrics.horizontalAdvance(kWidestTexts[column]) + kCellPadding)
                                    / kTwips[column]);
    std::array<int, 5> widths{};
    for (int column = 0; column < 5; ++column)
        widths[column] = int(std::ceil(kTwips[column] * scale));
    return widths;
}

void GridPanel::jumpTo(int row)
{
    // The record row counts from 1, the model index from 0.
    m_grid->scrollTo(m_model->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

bool GridPanel::editableRow(int row)
{
    // Both ranges are inclusive record rows.
    return (row >= Record::kDamageFirstRow && row <= Record::kDamageLastRow)
        || (row >= Record::kMbFirstRow && row <= Record::kMbLastRow);
}

void GridPanel::gridClicked()
{
    // Any click first hides the box, so a click on a row outside the ranges also closes an open
    // edit.
    m_byteBox->hide(); // a text typed and not confirmed with Enter is dropped
    const int row = m_grid->currentIndex().row() + 1;
    // Before a record is open there is no byte to edit, and an edit could never be saved.
    if (!editableRow(row) || !m_record.isOpen())
        return;
    m_byteBox->setText(m_record.row(row));
    m_byteBox->show();
    m_byteBox->setFocus();
    // The whole text is selected, so typing replaces the old value.
    m_byteBox->selectAll();
}

void GridPanel::hideEditBox()
{
    m_byteBox->hide();
}

void GridPanel::confirmValue()
{
    m_grid->setEnabled(true);
    const int row = m_grid->currentIndex().row() + 1;
    // The box writes only into one of its own rows, and only while it shows.
    if (!editableRow(row) || m_byteBox->isHidden()) {
        m_byteBox->hide();
        return;
    }
    const QString text = m_byteBox->text();
    // The grid never takes a value that a save would refuse.
    const FieldTable::Field &field = *FieldTable::find(QStringLiteral("row_%1").arg(row));
    // apply checks the text; on refusal the box stays open with the typed text so it can be
    // corrected, and the message quotes the row's current value.
    if (!m_record.apply(field, text).ok()) {
        QMessageBox::warning(this, QStringLiteral("Byte value"),
                             QStringLiteral("\"%1\" is not a whole number from 0 to 255.\n"
                                            "Row %2 keeps its value \"%3\"; type a number from 0 to 255.")
                                 .arg(text)
                                 .arg(row)
                                 .arg(m_record.row(row)));
        return;
    }
    // Only an accepted value closes the box.
    m_byteBox->hide();
}
