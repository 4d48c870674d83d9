/*
 * Builds the modal preview of a patch plan: a bold count line, a note, a table over
 * PatchStepsModel, and the accept and Cancel buttons. The note's sentences depend on direction, on
 * conflicts and on whether there are changes. The dialog changes nothing itself: exec() returning
 * Accepted is the user's go-ahead, and the caller acts on it. Spans and button states are set from
 * the plan once, at construction. The model keeps a reference to the plan, so the plan must
 * outlive the dialog.
 */
#include "apps/common/PatchPreview.h"

#include "apps/common/PatchStepsModel.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString count(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QString PatchPreview::summary(const Patch::Plan &plan, Patch::Direction direction)
{
    // The first arg call fills %1 and %2, and the two later calls fill %3 and %4. For 12 changes,
    // 1 conflict, 3 applied and Forward this gives "12 changes, 1 conflict, 3 already applied".
    return QStringLiteral("%1, %2, %3 %4")
        .arg(count(plan.changes.size(), "change", "changes"), count(plan.conflicts.size(), "conflict", "conflicts"))
        .arg(plan.applied.size())
        .arg(direction == Patch::Direction::Reverse ? QStringLiteral("already out") : QStringLiteral("already applied"));
}

PatchPreview::PatchPreview(const Patch::Plan &plan, Patch::Direction direction, const QString &patchName,
                           QWidget *parent)
    : QDialog(parent)
{
    const bool reverse = direction == Patch::Direction::Reverse;
    setObjectName(QStringLiteral("PatchPreview"));
    setWindowTitle(QStringLiteral("%1 — %2").arg(reverse ? QStringLiteral("Take Patch Out") : QStringLiteral("Apply Patch"),
                                                patchName));

    auto *summaryLabel = new QLabel(summary(plan, direction));
    summaryLabel->setObjectName(QStringLiteral("PatchSummary"));
    QFont bold = summaryLabel->font();
    bold.setBold(true);
    summaryLabel->setFont(bold);

    // The note grows sentence by sentence: the direction's meaning, then a conflict explanation if
    // any, then either nothing-to-do or the undo-and-save remark.
    QString note = reverse ? QStringLiteral("Take Out gives each changed field back its value from before the patch.")
                           : QStringLiteral("Apply gives each changed field the patch's new value.");
    if (!plan.conflicts.isEmpty())
        note += QStringLiteral(" A conflict holds neither the value before nor the value after (Now shows what it "
                               "holds), or names no one record: it is left as it is.");
    if (plan.changes.isEmpty())
        note += reverse ? QStringLiteral(" There is nothing to take out.") : QStringLiteral(" There is nothing to apply.");
    else
        note += QStringLiteral(" The changes are one undo step; Save writes them to the file.");
    auto *noteLabel = new QLabel(note);
    noteLabel->setObjectName(QStringLiteral("PatchNote"));
    noteLabel->setWordWrap(true);

    // A model over the plan: the view makes only the rows it shows.
    m_steps = new QTableView;
    m_steps->setObjectName(QStringLiteral("PatchSteps"));
    // The model is parented to the view and deleted with it; it reads the plan by reference rather
    // than holding a copy.
    m_steps->setModel(new PatchStepsModel(plan, reverse ? QStringLiteral("Already out") : QStringLiteral("Already applied"),
                                          m_steps));
    m_steps->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_steps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_steps->setWordWrap(false);
    m_steps->verticalHeader()->hide();
    m_steps->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows fixed at one line plus 6 pixels let the view place many rows without measuring each
    // one.
    m_steps->verticalHeader()->setDefaultSectionSize(m_steps->fontMetrics().height() + 6);
    m_steps->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics metrics = m_steps->fontMetrics();
    // Each width is a sample text's advance plus 16 pixels, so a column fits the longest text
    // expected in it.
    const auto width = [&metrics](const char *sample) { return metrics.horizontalAdvance(QLatin1String(sample)) + 16; };
    m_steps->setColumnWidth(PatchStepsModel::StatusColumn, width("Already applied  "));
    m_steps->setColumnWidth(PatchStepsModel::RecordColumn, width("Record  "));
    m_steps->setColumnWidth(PatchStepsModel::CodeColumn, width("WWWW  "));
    m_steps->setColumnWidth(PatchStepsModel::FieldColumn, width("gun_10.ammunition"));
    // Why a record is found nowhere takes the room of field and values.
    for (int row = 0; row < plan.conflicts.size(); ++row)
        if (!plan.conflicts[row].field)
            m_steps->setSpan(row, PatchStepsModel::FieldColumn, 1, PatchStepsModel::ColumnCount - PatchStepsModel::FieldColumn);
    for (int column : {PatchStepsModel::FromColumn, PatchStepsModel::ToColumn})
        m_steps->setColumnWidth(column, width("-2147483648"));

    auto *buttons = new QDialogButtonBox;
    m_apply = buttons->addButton(reverse ? QStringLiteral("&Take Out") : QStringLiteral("&Apply"),
                                 QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("PatchApply"));
    // With nothing to change, Apply is disabled and Cancel becomes the default button, so Enter
    // cannot accept an empty plan.
    m_apply->setEnabled(!plan.changes.isEmpty());
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("PatchCancel"));
    (plan.changes.isEmpty() ? cancel : m_apply)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(noteLabel);
    layout->addWidget(m_steps, 1);
    layout->addWidget(buttons);

    // Room for every column where the screen has it; the table scrolls on a small one.
    QSize size(940, 560);
    // The 940×560 size is reduced to the screen's available size less 40×60. For example, a
    // 1024×600 screen gives 940×540. Without a parent the primary screen is used; with no screen
    // the size stays as it is.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(40, 60));
    resize(size);
    // Starts with the keyboard in the steps table.
    m_steps->setFocus();
}
