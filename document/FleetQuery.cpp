#include "document/FleetQuery.h"

#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QRegularExpression>

namespace FleetQuery {
namespace {

bool isText(const FieldTable::Field &field)
{
    return field.kind == FieldTable::Kind::Code;
}

bool isFlag(const FieldTable::Field &field)
{
    return field.kind == FieldTable::Kind::Flag;
}

// A value as the comparison reads it: true and false are 1 and 0 for flags.
std::optional<double> valueNumber(const FieldTable::Field &field, const QString &value)
{
    if (isFlag(field) || field.kind == FieldTable::Kind::Smoke) {
        const QString word = value.toLower();
        if (word == u"true")
            return 1;
        if (word == u"false")
            return 0;
    }
    return Number::DecimalNumber(value);
}

template <class T>
bool compare(Term::Op op, const T &a, const T &b)
{
    switch (op) {
    case Term::Op::Less: return a < b;
    case Term::Op::LessEqual: return a <= b;
    case Term::Op::Greater: return a > b;
    case Term::Op::GreaterEqual: return a >= b;
    case Term::Op::Equal: return a == b;
    case Term::Op::NotEqual: return a != b;
    case Term::Op::Word: break;
    }
    return false;
}

bool holds(const Term &term, const FieldTable::RowValues &rows)
{
    if (term.op == Term::Op::Word) {
        if (term.field)
            return *number(*term.field, rows) != 0;
    {
        // The code's four characters without building a string: this runs once per record and keystroke.
        std::array<QChar, Record::kCodeLength> code;
        for (int k = 0; k < Record::kCodeLength; ++k)
            code[k] = CodePage::charFromByte(quint8(rows[Record::kCodeRow + k - 1]));
        return QStringView(code.data(), code.size()).contains(term.word, Qt::CaseInsensitive);
    }
    }
    if (isText(*term.field)) {
        const QString code = FieldTable::codeText(rows).toLower();
        return compare(term.op, code, term.value.toLower());
    }
    return compare(term.op, *number(*term.field, rows), *term.number);
}

} // namespace

Query parse(const QString &text)
{
    static const QRegularExpression comparison(QStringLiteral("^([A-Za-z_][A-Za-z0-9_.]*)(<=|>=|!=|<|>|=)(.*)$"));
    Query query;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        Term term;
        const QRegularExpressionMatch match = comparison.match(piece);
        if (!match.hasMatch()) {
            term.word = piece.toLower();
            const FieldTable::Field *field = FieldTable::find(term.word);
            if (field && isFlag(*field))
                term.field = field;
            query.terms.append(term);
            continue;
        }
        const QString name = match.captured(1).toLower();
        const QString op = match.captured(2);
        term.field = FieldTable::find(name);
        if (!term.field) {
            query.error = QStringLiteral("\"%1\": there is no field \"%2\"").arg(piece, name);
            return query;
        }
        term.op = op == u"<" ? Term::Op::Less : op == u"<=" ? Term::Op::LessEqual : op == u">" ? Term::Op::Greater
                  : op == u">=" ? Term::Op::GreaterEqual : op == u"=" ? Term::Op::Equal : Term::Op::NotEqual;
        term.value = match.captured(3);
        if (!isText(*term.field)) {
            term.number = valueNumber(*term.field, term.value);
            if (!term.number) {
                query.error = QStringLiteral("\"%1\": \"%2\" is not a number").arg(piece, term.value);
                return query;
            }
        }
        query.terms.append(term);
    }
    return query;
}

QList<int> rowsRead(const Query &query)
{
    QList<int> rows;
    const auto add = [&rows](int first, int length) {
        for (int row = first; row < first + length; ++row)
            if (!rows.contains(row))
                rows.append(row);
    };
    for (const Term &term : query.terms) {
        if (term.field)
            add(term.field->row, term.field->length);
        if (!term.field || term.field->kind == FieldTable::Kind::Code)
            add(Record::kCodeRow, Record::kCodeLength);
    }
    return rows;
}

bool matches(const Query &query, const FieldTable::RowValues &rows)
{
    for (const Term &term : query.terms)
        if (!holds(term, rows))
            return false;
    return true;
}

std::optional<double> number(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    using FieldTable::Kind;
    switch (field.kind) {
    case Kind::Code:
        return std::nullopt;
    case Kind::Flag:
        return (quint8(rows[field.row - 1]) >> field.bit) & 1;
    case Kind::Int32:
        return FieldTable::int32Value(rows, field.row);
    case Kind::Byte:
    case Kind::Count:
    case Kind::GunPosition:
    case Kind::GunSound:
    case Kind::Smoke:
        return rows[field.row - 1];
    default:
        // Year, crew, gun type and ammunition: the value the editor shows.
        return Number::DecimalNumber(FieldTable::decode(field, rows)).value_or(0);
    }
}

QString termFor(const FieldTable::Field &field, const QString &value)
{
    return field.name + u'=' + value;
}

} // namespace FleetQuery
