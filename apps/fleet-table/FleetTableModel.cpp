/*
 * Presents each document record as one table row. Values are read from the document when asked
 * for, and only open records' decoded rows are cached, in m_working. Three lists carry the row
 * mapping: m_sorted holds every record in sort order, m_shown holds the filtered subset in that
 * order, and m_rowOf maps each record back to its row or -1. sort, setFilter and fileRead keep the
 * three consistent. Cell edits go through apply, which resolves relative entries and hands the
 * whole batch to the document as one step; the document's signals then drop cached rows and
 * repaint.
 */
#include "apps/fleet-table/FleetTableModel.h"

#include "document/Document.h"
#include "files/FleetFile.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

namespace {

// The fields shown after the index and the code, in the field table's order.
const QList<const FieldTable::Field *> &columnFields()
{
    return FieldTable::fieldsCodeFirst();
}

bool isNumeric(const FieldTable::Field &field)
{
    // Every kind except the code counts as a number. This decides both right alignment and whether
    // a sort compares numbers or texts.
    return field.kind != FieldTable::Kind::Code;
}

} // namespace

FleetTableModel::FleetTableModel(Document &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
{
    // Starts in file order with no filter, so all three lists are the identity; for example, 3
    // records give 0,1,2 in each.
    m_sorted.resize(document.recordCount());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    m_shown = m_sorted;
    m_rowOf = m_sorted;
    // A row change and a reset are handled alike: they drop that one record's cached rows and
    // repaint its row.
    connect(&document, &Document::rowsChanged, this, [this](int id) { recordChanged(id); });
    connect(&document, &Document::recordReset, this, [this](int id) { recordChanged(id); });
    // A save drops every cached row and repaints every shown row, so each changed mark is
    // recomputed.
    connect(&document, &Document::recordsSaved, this, &FleetTableModel::everythingChanged);
    connect(&document, &Document::fileRead, this, &FleetTableModel::fileRead);
}

void FleetTableModel::fileRead()
{
    // Another program changed the file: the same records show what it holds
    // now, or, when it holds another number of them, the table starts anew.
    const int count = m_document.recordCount();
    // With the same count, record numbers still name the same records. The sort order and row
    // mapping therefore stay, and only the values and the filter result are refreshed.
    if (count == m_sorted.size()) {
        everythingChanged();
        setFilter(m_filterText);
        return;
    }
    // A different count invalidates the sort order and every row mapping, so the model resets to
    // file order. The old filter text is then reapplied to the new records.
    beginResetModel();
    m_sorted.resize(count);
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    m_shown = m_sorted;
    m_rowOf = m_sorted;
    m_working.clear();
    endResetModel();
    setFilter(m_filterText);
}

int FleetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int FleetTableModel::columnCount(const QModelIndex &parent) const
{
    // One column per field, plus the index column at 0.
    return parent.isValid() ? 0 : int(columnFields().size()) + 1;
}

const FieldTable::Field *FleetTableModel::fieldOf(int column)
{
    // Column k maps to field k-1, so the code field, which comes first in the list, sits in column
    // 1. Column 0 and anything past the last field give nullptr.
    return column >= 1 && column <= columnFields().size() ? columnFields()[column - 1] : nullptr;
}

int FleetTableModel::columnOf(const QString &fieldName)
{
    for (int k = 0; k < columnFields().size(); ++k)
        if (columnFields()[k]->name == fieldName)
            return k + 1;
    return -1;
}

FieldTable::RowValues FleetTableModel::values(int record) const
{
    // Open records are decoded from the document's working rows once, then cached until the
    // document reports a change to them. Other records are read from the file every time.
    if (m_document.isOpen(record)) {
        auto known = m_working.constFind(record);
        if (known == m_working.cend())
            known = m_working.insert(record, m_document.rowValues(record));
        return *known;
    }
    return m_document.values(record);
}

QString FleetTableModel::displayText(const FieldTable::Field &field, const FieldTable::RowValues &rows) const
{
    using FieldTable::Kind;
    const QString value = FieldTable::decode(field, rows);
    const QString unit = FieldTable::unitText(field, rows);
    // A null unit means the field has none. Any non-null unit, even an empty one, gets the " · "
    // form.
    if (!unit.isNull())
        return value + QStringLiteral(" · ") + unit.trimmed();
    const int code = value.toInt();
    QString name;
    if (field.kind == Kind::GunPosition)
        name = FieldTable::positionNames().value(code);
    else if (field.kind == Kind::GunSound)
        name = FieldTable::soundNames().value(code);
    else if (field.kind == Kind::GunType) {
        const auto &codes = FieldTable::gunTypeCodes();
        const auto found = std::find(codes.begin(), codes.end(), code);
        // Names are parallel to codes, so a name is found by its code's position. Comparing the
        // number's text with value rejects values that toInt did not read exactly: "3.5", for
        // example, gives 0 and is not named.
        if (found != codes.end() && QString::number(code) == value)
            name = FieldTable::gunTypeNames().value(int(found - codes.begin()));
    }
    // An empty name, from no match or from an index past the name list, leaves the bare value.
    return name.isEmpty() ? value : value + QStringLiteral(" · ") + name;
}

bool FleetTableModel::changed(int record, const FieldTable::Field &field, const FieldTable::RowValues &rows) const
{
    // Only open records can differ from their loaded bytes. The comparison is on decoded text, so
    // two byte forms that decode alike do not count as changed.
    if (!m_document.isOpen(record))
        return false;
    return FieldTable::decode(field, rows) != FieldTable::decode(field, FieldTable::rowValues(m_document.loadedBytes(record)));
}

QVariant FleetTableModel::data(const QModelIndex &index, int role) const
{
    // A row outside the shown rows gives -1 from recordAt, which is turned away just below.
    const int record = recordAt(index.row());
    if (!index.isValid() || record < 0)
        return {};
    if (index.column() == kIndexColumn) {
        // A folder's records are its plane files, named by file name.
        const bool folder = m_document.kind() == FileKind::Folder;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return folder ? QVariant(m_document.nameOf(record)) : QVariant(record);
        if (role == Qt::TextAlignmentRole)
            return int((folder ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        // Other roles of the index column, such as a decoration or a tooltip, come from the
        // window's marks callback when one is set.
        return m_indexMarks ? m_indexMarks(record, role) : QVariant();
    }
    const FieldTable::Field *field = fieldOf(index.column());
    if (!field)
        return {};
    const FieldTable::RowValues rows = values(record);
    const bool flag = field->kind == FieldTable::Kind::Flag;
    switch (role) {
    case Qt::DisplayRole:
        // A flag shows only its check box, with no text.
        return flag ? QVariant() : QVariant(displayText(*field, rows));
    case Qt::EditRole:
        return FieldTable::decode(*field, rows);
    case Qt::CheckStateRole:
        // A flag counts as checked only when it decodes to the text "true".
        return flag ? QVariant(FieldTable::decode(*field, rows) == u"true" ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        return isNumeric(*field) ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return changed(record, *field, rows) ? m_changedBackground : QVariant();
    case kChangedRole:
        return changed(record, *field, rows);
    default:
        return {};
    }
}

QVariant FleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get empty vertical header labels.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const FieldTable::Field *field = fieldOf(section);
    if (role == Qt::DisplayRole)
        return section == kIndexColumn ? QStringLiteral("#") : field->label;
    if (role == Qt::ToolTipRole)
        return section != kIndexColumn ? field->name
               : m_document.kind() == FileKind::Folder ? QStringLiteral("the plane file")
                                                       : QStringLiteral("index, as kestrix list numbers the records");
    return {};
}

Qt::ItemFlags FleetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The index column can be selected but never edited.
    if (index.column() == kIndexColumn)
        return flags;
    flags |= Qt::ItemIsEditable;
    if (fieldOf(index.column())->kind == FieldTable::Kind::Flag)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool FleetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int record = recordAt(index.row());
    if (!index.isValid() || record < 0 || !fieldOf(index.column()))
        return false;
    QString text;
    if (role == Qt::CheckStateRole)
        text = value.toInt() == Qt::Checked ? QStringLiteral("true") : QStringLiteral("false");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    // Sent as a one-entry batch with an empty step name. The refusal is kept for the view to show,
    // since setData itself can only return false.
    m_lastRefusal = apply({{record, index.column(), text}}, {});
    return m_lastRefusal.isEmpty();
}

QString FleetTableModel::recordName(int record) const
{
    return QStringLiteral("Aircraft %1 (%2)").arg(record).arg(FieldTable::codeText(values(record)));
}

QString FleetTableModel::resolve(const FieldTable::Field &field, const QString &entry,
                                 const FieldTable::RowValues &rows, QString *refusal) const
{
    // Matches an operator followed directly by "=", with leading blanks allowed; for example, "
    // *=1.5" gives "*" and "1.5". Anything else is passed on unchanged as a plain entry.
    static const QRegularExpression relative(QStringLiteral("^\\s*([-+*/])=(.*)$"));
    const QRegularExpressionMatch match = relative.match(entry);
    if (!match.hasMatch())
        return entry;
    // Both values are read before any check, but the operand is checked first, so a bad operand is
    // the refusal reported.
    const std::optional<double> operand = Number::DecimalNumber(match.captured(2));
    const std::optional<double> own = FleetQuery::number(field, rows);
    if (!operand) {
        *refusal = QStringLiteral("\"%1\" is not a number").arg(match.captured(2).trimmed());
        return {};
    }
    // Flags are refused even when they read as a number.
    if (!own || field.kind == FieldTable::Kind::Flag) {
        *refusal = QStringLiteral("%1 is no number to change by \"%2\"").arg(field.label, entry.trimmed());
        return {};
    }
    const QChar op = match.captured(1).at(0);
    if (op == u'/' && *operand == 0) {
        *refusal = QStringLiteral("a value cannot be divided by 0");
        return {};
    }
    // For example, an own value of 600 with "-=50" gives 550, which NumberText turns back into
    // text for the field's encoder.
    const double result = op == u'+' ? *own + *operand : op == u'-' ? *own - *operand
                          : op == u'*' ? *own * *operand : *own / *operand;
    if (!std::isfinite(result)) {
        // Beyond the largest number: no field holds it, as no typed value that large fits.
        const long double exact = op == u'*' ? (long double)*own * *operand : (long double)*own / *operand;
        char text[64];
        std::snprintf(text, sizeof text, "%.15LG", exact);
        *refusal = QStringLiteral("\"%1\" does not fit its bytes: %2 %3 gives a number larger than any field "
                                  "holds").arg(QString::fromLatin1(text), field.name, entry.trimmed());
        return {};
    }
    return Number::NumberText(result);
}

QString FleetTableModel::apply(const QList<Entry> &entries, const QString &stepName)
{
    // Relative entries are worked out on the rows the entries before them
    // leave, so two cells of one record see each other's change.
    QHash<int, FieldTable::RowValues> tried;
    QList<Document::FieldEdit> edits;
    edits.reserve(entries.size());
    for (const Entry &entry : entries) {
        const FieldTable::Field *field = fieldOf(entry.column);
        // A single entry naming the index column stops the whole batch before anything is written.
        if (!field)
            return QStringLiteral("%1: the index cannot be changed").arg(recordName(entry.record));
        auto rows = tried.find(entry.record);
        if (rows == tried.end()) // the document's rows, not the cache's: a whole column would fill it
            rows = tried.insert(entry.record, m_document.values(entry.record));
        QString refusal;
        const QString text = resolve(*field, entry.text, *rows, &refusal);
        // The first refusal returns at once and the edits gathered so far are dropped, which keeps
        // the all-or-nothing rule.
        if (!refusal.isEmpty())
            return QStringLiteral("%1, %2: %3.").arg(recordName(entry.record), field->label, refusal);
        const FieldTable::Encoded encoded = FieldTable::encode(*field, text, *rows);
        // The encoder's row writes change only the local copy, so nothing reaches the document
        // before applyAll. Rows are numbered from 1, hence the -1.
        for (const FieldTable::RowWrite &write : encoded.writes)
            (*rows)[write.row - 1] = write.text.toDouble();
        edits.append({entry.record, field, text});
    }
    // The document receives the resolved texts, not the relative entries, so a "+=" is applied
    // exactly once.
    const Document::Refusal refused = m_document.applyAll(edits, stepName);
    if (refused.ok())
        return {};
    // refused.index points into edits, which lines up with entries because each accepted entry
    // appends exactly one edit.
    const Document::FieldEdit &edit = edits[refused.index];
    return QStringLiteral("%1, %2: %3.").arg(recordName(edit.id), edit.field->label, refused.reason);
}

FleetQuery::Query FleetTableModel::setFilter(const QString &text)
{
    // Parsing comes first, so a bad query returns before the reset and leaves the last good filter
    // and its rows in place.
    FleetQuery::Query query = FleetQuery::parse(text);
    if (!query.ok())
        return query;
    m_filter = query;
    m_filterText = text;
    beginResetModel();
    QList<int> shown;
    if (m_filter.isEmpty()) {
        shown = m_sorted;
    } else {
        shown.reserve(m_sorted.size());
        // A record not open is read from its bytes, only the rows the query needs.
        const QList<int> rowsRead = FleetQuery::rowsRead(m_filter);
        // One buffer is reused for every record, and only the rows in rowsRead are overwritten for
        // each one.
        FieldTable::RowValues rows{};
        for (int record : std::as_const(m_sorted)) {
            if (m_document.isOpen(record)) {
                if (FleetQuery::matches(m_filter, values(record)))
                    shown.append(record);
                continue;
            }
            const char *bytes = m_document.storedView(record).data();
            // A record with no stored bytes is left out of the result.
            if (!bytes)
                continue;
            for (int row : rowsRead)
                rows[row - 1] = quint8(bytes[row - 1]);
            if (FleetQuery::matches(m_filter, rows))
                shown.append(record);
        }
    }
    m_shown = std::move(shown);
    // Every record is first marked filtered out and the shown ones then get their rows, so m_rowOf
    // stays the exact inverse of m_shown.
    m_rowOf.fill(-1);
    for (int row = 0; row < m_shown.size(); ++row)
        m_rowOf[m_shown[row]] = row;
    endResetModel();
    return query;
}

void FleetTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    // The index column gives a null field and sorts by record number.
    const FieldTable::Field *field = fieldOf(column);
    const qsizetype n = m_sorted.size();
    // One key per record, decoded once; a record not open only from its field's bytes.
    const auto fieldRows = [this, field](int record) {
        if (m_document.isOpen(record))
            return values(record);
        FieldTable::RowValues rows{};
        const char *bytes = m_document.storedView(record).data();
        // For records that are not open, only the field's own byte range is copied. A missing view
        // leaves every row at zero.
        for (int row = field->row; bytes && row < field->row + field->length; ++row)
            rows[row - 1] = quint8(bytes[row - 1]);
        return rows;
    };
    std::vector<double> numbers;
    QStringList texts;
    if (field && !isNumeric(*field)) {
        texts.resize(n);
        for (int record = 0; record < n; ++record)
            texts[record] = FieldTable::codeText(fieldRows(record));
    } else {
        numbers.resize(n);
        for (int record = 0; record < n; ++record)
            numbers[record] = field ? FleetQuery::number(*field, fieldRows(record)).value_or(0) : record;
    }
    const auto before = [&](int a, int b) {
        // Keys are indexed by record number; this works because m_sorted holds exactly 0..n-1 in
        // some order.
        return texts.isEmpty() ? numbers[a] < numbers[b] : texts[a].compare(texts[b], Qt::CaseInsensitive) < 0;
    };
    QList<int> sorted = m_sorted;
    // stable_sort keeps the previous order among equal keys, so a second sort leaves ties in the
    // first sort's order. Descending swaps the arguments rather than reversing the result, which
    // keeps ties stable too.
    if (order == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(), before);
    else
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return before(b, a); });
    m_sorted = std::move(sorted);
    QList<int> shown;
    shown.reserve(m_shown.size());
    // The filter is not rerun: records that have a row stay shown, now in the new order.
    for (int record : std::as_const(m_sorted))
        if (m_rowOf[record] >= 0)
            shown.append(record);
    applyOrder(std::move(shown));
}

void FleetTableModel::applyOrder(QList<int> shown)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the current cell and the selection, are noted by record before
    // the rows move, then pointed at the same record's new row.
    const QModelIndexList old = persistentIndexList();
    QList<int> oldRecords;
    for (const QModelIndex &index : old)
        oldRecords.append(recordAt(index.row()));
    m_shown = std::move(shown);
    // Only shown records are rewritten. The set of shown records does not change here, so
    // filtered-out ones keep their -1.
    for (int row = 0; row < m_shown.size(); ++row)
        m_rowOf[m_shown[row]] = row;
    QModelIndexList now;
    for (qsizetype k = 0; k < old.size(); ++k)
        now.append(index(rowOf(oldRecords[k]), old[k].column()));
    changePersistentIndexList(old, now);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FleetTableModel::recordChanged(int record)
{
    // Drops the cached rows so the next read decodes the document's new rows. A filtered-out
    // record has no row to repaint.
    m_working.remove(record);
    const int row = rowOf(record);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void FleetTableModel::everythingChanged()
{
    m_working.clear();
    if (!m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
