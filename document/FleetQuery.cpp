// The evaluation of a parsed query over a record's rows, and the small
// helpers the filter box uses. Parsing lives in QueryParser.cpp.
#include "document/FleetQuery.h"

#include "document/QueryNames.h"
#include "document/QueryTokens.h"
#include "document/QueryUnits.h"

#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <array>
#include <cmath>

namespace FleetQuery {
namespace {

// The lowest 8 bits of a row's value rounded down, as the field table reads a row.
quint8 lowByte(double v)
{
    // Values from 0 up to 256 take the quick path, where the cast truncates, which for these
    // values is the same as flooring: 65.7 gives 65.
    if (v >= 0 && v < 256)
        return quint8(v);
    // NaN and the infinities give 0 rather than reaching fmod and the cast below.
    if (!std::isfinite(v))
        return 0;
    // Other values are floored and wrapped modulo 256. fmod keeps the sign of the dividend, so a
    // negative remainder is moved up by 256: -1.5 floors to -2, fmod gives -2, and the result is
    // 254; 300 gives 44.
    double rest = std::fmod(std::floor(v), 256.0);
    return quint8(rest < 0 ? rest + 256.0 : rest);
}

// The code's characters without building a string (this runs once per
// record and keystroke), and how many are left without the padding.
struct Code {
    // One character per code row, each decoded from its row's low byte through the code page.
    std::array<QChar, Record::kCodeLength> chars;
    // Starts at the full code length; codeOf shrinks it past the trailing padding.
    int length = Record::kCodeLength;
    // The padded view is what CodePiece searches; CodeText and CodeRegex use the trimmed view.
    QStringView whole() const { return QStringView(chars.data(), Record::kCodeLength); }
    QStringView trimmed() const { return QStringView(chars.data(), length); }
};

// The rows are indexed from 0 while row numbers start at 1, so row r sits at rows[r - 1], and the
// code occupies kCodeLength rows from kCodeRow on.
Code codeOf(const FieldTable::RowValues &rows)
{
    Code code;
    for (int k = 0; k < Record::kCodeLength; ++k)
        code.chars[k] = CodePage::charFromByte(lowByte(rows[Record::kCodeRow + k - 1]));
    // Only trailing blanks and NULs count as padding; inner ones stay. For example, 'B', '1', ' ',
    // NUL trims to a length of 2.
    while (code.length > 0 && (code.chars[code.length - 1] == u' ' || code.chars[code.length - 1] == QChar(0)))
        --code.length;
    return code;
}

// Applies op to two values of any comparable types: numbers here, or a string comparison's order
// against 0.
template <class A, class B>
bool compare(Op op, const A &a, const B &b)
{
    switch (op) {
    case Op::Less: return a < b;
    case Op::LessEqual: return a <= b;
    case Op::Greater: return a > b;
    case Op::GreaterEqual: return a >= b;
    case Op::Equal: return a == b;
    case Op::NotEqual: return a != b;
    }
    // Reached only when op holds a value outside the enum.
    return false;
}

bool passes(const Test &test, const FieldTable::RowValues &rows)
{
    switch (test.kind) {
    case Test::Kind::Flag:
        // Bit `bit` of the low byte of the field's row, the same reading that number() gives a
        // flag.
        return (lowByte(rows[test.field->row - 1]) >> test.field->bit) & 1;
    case Test::Kind::CodePiece:
        return codeOf(rows).whole().contains(test.text, Qt::CaseInsensitive);
    case Test::Kind::CodeText: {
        const Code code = codeOf(rows);
        // order is negative, zero or positive, as in strcmp, so comparing it with 0 under op
        // orders the texts. For example, "B17" against "b2" gives a negative order, so `<` passes.
        const int order = code.trimmed().compare(test.text, Qt::CaseInsensitive);
        return compare(test.op, order, 0);
    }
    case Test::Kind::CodeRegex: {
        const Code code = codeOf(rows);
        // With inside set (`~`), a match passes; with inside clear (`!~`), only a code that does
        // not match passes.
        return test.regex.match(code.trimmed()).hasMatch() == test.inside;
    }
    case Test::Kind::Number:
        // The parser gives Number tests only fields that are not the code, and number() returns a
        // value for every such kind, so the dereference has a value.
        return compare(test.op, *number(*test.field, rows), test.number);
    case Test::Kind::StoredRange: {
        const qint64 stored = FieldTable::int32Value(rows, test.field->row);
        // The stored 32-bit value is tested against the half-open range [low, high), and comparing
        // with inside turns the test into "outside the range" for `!=`.
        return (stored >= test.low && stored < test.high) == test.inside;
    }
    }
    return false;
}

// The parser builds and/or chains to the left: the walk goes down that
// side in a loop (and through every `not`), so a chain of any length needs
// no deeper stack; only parentheses nest, and the parser limits them.
bool holds(const Query &query, int at, const FieldTable::RowValues &rows)
{
    // The parity of the `not` nodes passed on the way down; every result below is flipped by it.
    bool negated = false;
    while (true) {
        const Node &node = query.nodes[at];
        switch (node.kind) {
        case Node::Kind::Test:
            return passes(query.tests[node.first], rows) != negated;
        case Node::Kind::Not:
            negated = !negated;
            at = node.first;
            continue;
        case Node::Kind::And:
            // The right side is evaluated by recursion. If it fails, the whole `and` is false, and
            // the parity turns that into the returned value; otherwise the `and` equals its left
            // side, so the loop goes on down the left chain.
            if (!holds(query, node.second, rows))
                return negated;
            at = node.first;
            continue;
        case Node::Kind::Or:
            // Mirrors `and`: a right side that holds makes the whole `or` true; otherwise the loop
            // goes on down the left side.
            if (holds(query, node.second, rows))
                return !negated;
            at = node.first;
            continue;
        }
        // Reached only for a node kind outside the enum.
        return false;
    }
}

// A code value that can stand as a word in a query.
bool plainWord(const QString &text)
{
    // An empty code could not stand as a word, so it is quoted.
    if (text.isEmpty())
        return false;
    const QueryTokens::Tokens tokens = QueryTokens::tokenize(text);
    // The text must tokenize to exactly a Word whose text is the whole input, plus the closing End
    // token. If it was split, read as a keyword or otherwise changed, it is not plain.
    return tokens.list.size() == 2 && tokens.list[0].kind == QueryTokens::Token::Kind::Word
           && tokens.list[0].text == text;
}

QString quoted(QString text)
{
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

} // namespace

QList<int> rowsRead(const Query &query)
{
    // Flags indexed by the 1-based row number up to kLastRow, so a row that several tests read is
    // listed once.
    std::array<bool, Record::kLastRow + 1> read{};
    for (const Test &test : query.tests) {
        // A test on a non-code field marks that field's rows. Tests without a field (CodePiece)
        // and tests on the code mark the code rows.
        if (test.field && test.field->kind != FieldTable::Kind::Code)
            for (int row = test.field->row; row < test.field->row + test.field->length; ++row)
                read[row] = true;
        else
            for (int row = Record::kCodeRow; row < Record::kCodeRow + Record::kCodeLength; ++row)
                read[row] = true;
    }
    QList<int> rows;
    // Scanning the rows upward gives the ascending order that the header promises.
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (read[row])
            rows.append(row);
    return rows;
}

bool matches(const Query &query, const FieldTable::RowValues &rows)
{
    // The empty query passes every record without reading a row; otherwise rows must hold at least
    // the rows that rowsRead() lists.
    return query.isEmpty() || holds(query, query.root, rows);
}

std::optional<double> number(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    using FieldTable::Kind;
    switch (field.kind) {
    case Kind::Code:
        return std::nullopt;
    case Kind::Flag:
        // Flags give 0 or 1, the same bit that passes() tests.
        return (lowByte(rows[field.row - 1]) >> field.bit) & 1;
    case Kind::Int32:
        return FieldTable::int32Value(rows, field.row);
    case Kind::Byte:
    case Kind::Count:
    case Kind::GunPosition:
    case Kind::GunSound:
    case Kind::Smoke:
        // These kinds compare by their raw row value.
        return rows[field.row - 1];
    case Kind::Year:
    case Kind::Crew:
    case Kind::GunType: {
        // The editor shows the word's value; a whole one needs no text in between.
        const double value = FieldTable::wordValue(rows, field.row);
        // A whole value below 1e15 in magnitude is returned as it is. A double holds every such
        // integer exactly, so there is no rounding. Any other value falls through to the decoded
        // text.
        if (value == std::floor(value) && std::abs(value) < 1e15)
            return value;
        break;
    }
    case Kind::Ammunition:
        // Ammunition always goes through the decoded text.
        break;
    }
    // The value the editor shows.
    return Number::DecimalNumber(FieldTable::decode(field, rows)).value_or(0);
}

QString termFor(const FieldTable::Field &field, const QString &value)
{
    if (field.kind != FieldTable::Kind::Code)
        return field.name + u'=' + value;
    QString code = value;
    // The same padding rule that codeOf uses, so the term compares with the trimmed code that
    // CodeText reads.
    while (!code.isEmpty() && (code.back() == u' ' || code.back() == QChar(0)))
        code.chop(1);
    // For example, the code "B 17" tokenizes into two words, so the term becomes code="B 17".
    return field.name + u'=' + (plainWord(code) ? code : quoted(code));
}

QString narrowed(const QString &text, const QString &term)
{
    const QString before = text.trimmed();
    if (before.isEmpty())
        return term;
    const Query query = parse(before);
    // Only an `or` at the root needs parentheses, because `and` binds tighter: appending to "a or
    // b" alone would give "a or (b and term)". A text that does not parse gets no parentheses.
    const bool either = query.ok() && !query.isEmpty() && query.nodes[query.root].kind == Node::Kind::Or;
    return either ? u'(' + before + QStringLiteral(") ") + term : before + u' ' + term;
}

Completion completionAt(const QString &text, int cursor)
{
    // A cursor out of range is moved to the nearest end of the text.
    cursor = std::clamp(cursor, 0, int(text.size()));
    Completion completion;
    const QString before = text.left(cursor);
    const auto startingWith = [](const QString &typed, const QStringList &words) {
        QStringList found;
        for (const QString &word : words)
            if (word.startsWith(typed, Qt::CaseInsensitive) && word.size() > typed.size())
                found.append(word);
        return found;
    };
    // Inside a quote: the column labels.
    if (before.count(u'"') % 2 == 1) {
        // The replaced span starts at the quote itself, because each candidate label is offered
        // with its quotes.
        completion.start = int(before.lastIndexOf(u'"'));
        completion.length = cursor - completion.start;
        QStringList labels;
        for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst())
            labels.append(quoted(field->label));
        completion.candidates = startingWith(before.mid(completion.start), labels);
        return completion;
    }
    int start = cursor;
    // Back to a blank or to a character that ends a word in the query syntax.
    while (start > 0 && !before[start - 1].isSpace() && !QStringView(u"()<>=!~\"").contains(before[start - 1]))
        --start;
    completion.start = start;
    completion.length = cursor - start;
    const QString typed = before.mid(start);
    // After FIELD OP: a flag's words, or the units of the field after a number.
    const QList<QueryTokens::Token> tokens = QueryTokens::tokenize(before.left(start)).list;
    const FieldTable::Field *compared = nullptr;
    if (tokens.size() >= 3 && tokens[tokens.size() - 2].kind == QueryTokens::Token::Kind::Compare) {
        const QueryTokens::Token &subject = tokens[tokens.size() - 3];
        compared = subject.kind == QueryTokens::Token::Kind::Quoted ? QueryNames::byLabel(subject.text)
                                                                    : QueryNames::byName(subject.text);
    }
    if (compared) {
        // Flags and smoke are offered truth words; the unit loop below still runs for them.
        if (compared->kind == FieldTable::Kind::Flag || compared->kind == FieldTable::Kind::Smoke)
            completion.candidates = startingWith(typed, {QStringLiteral("true"), QStringLiteral("false")});
        int digits = 0;
        // The leading run of number characters: "600k" has 3 digits, and each unit starting with
        // "k" is offered joined to "600".
        while (digits < typed.size() && (typed[digits].isDigit() || QStringView(u".-+").contains(typed[digits])))
            ++digits;
        if (digits > 0)
            for (const QString &unit : QueryUnits::unitsOf(*compared))
                if (unit.startsWith(typed.mid(digits), Qt::CaseInsensitive))
                    completion.candidates.append(typed.left(digits) + unit);
        // After a comparison, field names and keywords are never offered.
        return completion;
    }
    QStringList words;
    for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst())
        words.append(field->name);
    words << QStringLiteral("and") << QStringLiteral("or") << QStringLiteral("not");
    // Nothing typed gives nothing, rather than every word.
    completion.candidates = typed.isEmpty() ? QStringList() : startingWith(typed, words);
    return completion;
}

} // namespace FleetQuery
