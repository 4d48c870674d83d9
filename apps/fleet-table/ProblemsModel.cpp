/*
 * Lists the fleet's problems as a flat table. Rows are Row pairs of record and problem position,
 * while the problem texts are fetched lazily from the check and cached per record. rebuild() lays
 * out every row after a fresh check. recordsChanged() patches only the rows of the changed records
 * by inserting, removing or refreshing them. m_rows must stay sorted by record then nth, with the
 * file's rows (record -1) first. Both recordChanged() and firstRowOf() binary-search that order.
 */
#include "apps/fleet-table/ProblemsModel.h"

#include "apps/fleet-table/FleetProblems.h"
#include "document/Document.h"
#include "record/FieldTable.h"

#include <algorithm>

namespace {

// Texts made for at most this many records are kept: what a list shows and a little more.
constexpr qsizetype kKeptTexts = 1024;
// More records than this changed in one step are listed afresh: row by row,
// each insertion moves the rows after it, in the list and in the view.
constexpr qsizetype kChangedInPlace = 64;

} // namespace

ProblemsModel::ProblemsModel(FleetProblems &problems, QObject *parent)
    : QAbstractTableModel(parent)
    , m_problems(problems)
{
    // A fresh check replaces everything; a per-record change is patched in place unless it is
    // large.
    connect(&problems, &FleetProblems::checkedAfresh, this, &ProblemsModel::rebuild);
    connect(&problems, &FleetProblems::problemsChanged, this, &ProblemsModel::recordsChanged);
    rebuild();
}

void ProblemsModel::rebuild()
{
    beginResetModel();
    // The cached problem lists belong to the old check and would be stale.
    m_texts.clear();
    m_rows.clear();
    m_fileProblems = m_problems.check().fileProblems();
    for (int nth = 0; nth < m_fileProblems.size(); ++nth)
        m_rows.push_back({-1, nth});
    // Appending record by record keeps m_rows sorted only as long as recordsWithProblems() yields
    // records in ascending order.
    for (int record : m_problems.check().recordsWithProblems())
        for (int nth = 0, count = problemCount(record); nth < count; ++nth)
            m_rows.push_back({record, nth});
    endResetModel();
}

int ProblemsModel::problemCount(int record) const
{
    const Check::FleetCheck &check = m_problems.check();
    return check.count(record, Check::Severity::Error) + check.count(record, Check::Severity::Warning);
}

void ProblemsModel::recordsChanged(const QList<int> &records)
{
    // For example, 65 changed records means one reset instead of 65 rounds of row moves.
    if (records.size() > kChangedInPlace) {
        rebuild();
        return;
    }
    for (int record : records)
        recordChanged(record);
}

void ProblemsModel::recordChanged(int record)
{
    // Drops the cached problems so the next data() call fetches the record's new ones.
    m_texts.remove(record);
    // Finds where the record's rows start, or where they would go if it has none, so inserted rows
    // keep m_rows sorted.
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), record,
                                        [](const Row &row, int r) { return row.record < r; });
    const int from = int(first - m_rows.begin());
    int had = 0;
    while (from + had < int(m_rows.size()) && m_rows[from + had].record == record)
        ++had;
    const int now = problemCount(record);
    // Rows kept at the same nth may now hold a different problem, so they are announced as
    // changed. For example, had 3 and now 1 refreshes row from and then removes rows from+1 to
    // from+2.
    if (std::min(had, now) > 0)
        emit dataChanged(index(from, 0), index(from + std::min(had, now) - 1, ColumnCount - 1));
    // For example, had 0 and now 2 inserts rows from and from+1, each with a nth of 0 or 1.
    if (now > had) {
        beginInsertRows({}, from + had, from + now - 1);
        std::vector<Row> added;
        for (int nth = had; nth < now; ++nth)
            added.push_back({record, nth});
        m_rows.insert(m_rows.begin() + from + had, added.begin(), added.end());
        endInsertRows();
    } else if (now < had) {
        beginRemoveRows({}, from + now, from + had - 1);
        m_rows.erase(m_rows.begin() + from + now, m_rows.begin() + from + had);
        endRemoveRows();
    }
}

const QList<Check::Problem> &ProblemsModel::problemsOf(int record) const
{
    if (record < 0)
        return m_fileProblems;
    auto found = m_texts.constFind(record);
    if (found == m_texts.cend()) {
        // The cache is capped by emptying it whole when it reaches kKeptTexts; records still on
        // screen are fetched again as they redraw.
        if (m_texts.size() >= kKeptTexts)
            m_texts.clear();
        found = m_texts.insert(record, m_problems.check().problems(record));
    }
    // The reference points into m_texts, so callers copy what they need at once: problemAt and
    // data use value().
    return *found;
}

int ProblemsModel::recordAt(int row) const
{
    // -2 marks a row that does not exist, so callers can tell it apart from -1, the file's own
    // problems.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[row].record : -2;
}

Check::Problem ProblemsModel::problemAt(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    // value() gives a default Problem when nth is past the end of the list. That Problem has an
    // empty fix.
    return problemsOf(m_rows[row].record).value(m_rows[row].nth);
}

int ProblemsModel::firstRowOf(int record) const
{
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), record,
                                        [](const Row &row, int r) { return row.record < r; });
    // Asked for -1, this returns 0 when the file has problems of its own.
    return first != m_rows.end() && first->record == record ? int(first - m_rows.begin()) : -1;
}

void ProblemsModel::setSeverityIcons(const QIcon &error, const QIcon &warning)
{
    m_icons[int(Check::Severity::Error)] = error;
    m_icons[int(Check::Severity::Warning)] = warning;
}

int ProblemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProblemsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &row = m_rows[index.row()];
    const bool shown = role == Qt::DisplayRole || role == kCheckTextRole;
    // Alignment is answered before the column checks, so every column gets it.
    if (role == Qt::TextAlignmentRole)
        return index.column() == IndexColumn ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (index.column() == IndexColumn) {
        // The check-text role gives the raw index, which is -1 for file rows.
        if (role == kCheckTextRole)
            return row.record;
        if (role != Qt::DisplayRole || row.record < 0)
            return {};
        // A folder's records are named by file, as in the table's # column.
        const Document &document = m_problems.document();
        return document.kind() == FileKind::Folder ? QVariant(document.nameOf(row.record)) : QVariant(row.record);
    }
    if (index.column() == CodeColumn) {
        if (!shown)
            return {};
        // File rows show "(file)" but contribute an empty code to the check text.
        if (row.record < 0)
            return role == Qt::DisplayRole ? QStringLiteral("(file)") : QString();
        return FieldTable::codeText(m_problems.document().values(row.record)); // as the table shows it
    }
    const Check::Problem problem = problemsOf(row.record).value(row.nth);
    switch (index.column()) {
    case SeverityColumn:
        if (role == Qt::DecorationRole)
            return m_icons[int(problem.severity())];
        return shown ? QVariant(Check::severityName(problem.severity())) : QVariant();
    case RuleColumn:
        if (role == Qt::ToolTipRole)
            return QString::fromLatin1(Check::rule(problem.rule).finds);
        return shown ? QVariant(Check::ruleName(problem.rule)) : QVariant();
    case FieldColumn: {
        const FieldTable::Field *field = FieldTable::find(problem.field);
        // Shows the field's label when the field table knows it, otherwise its raw name; the check
        // text and tooltip always use the raw name.
        if (role == Qt::DisplayRole)
            return field ? field->label : problem.field;
        return role == kCheckTextRole || role == Qt::ToolTipRole ? QVariant(problem.field) : QVariant();
    }
    case MessageColumn:
        if (role == Qt::ToolTipRole) // rich text, so the tip wraps
            return QStringLiteral("<p>%1</p>").arg(problem.message.toHtmlEscaped());
        return shown ? QVariant(problem.message) : QVariant();
    default:
        return {};
    }
}

QVariant ProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal titles are given; rows get no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const kTitles[ColumnCount] = {"#", "Code", "Severity", "Rule", "Field", "Message"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(kTitles[section]) : QVariant();
}
