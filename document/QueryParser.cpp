// FleetQuery::parse: a recursive descent over the tokens, precedence not >
// and > or, that turns each term into a test the evaluation runs cheaply.
#include "document/FleetQuery.h"
#include "document/QueryNames.h"
#include "document/QueryTokens.h"
#include "document/QueryUnits.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

namespace FleetQuery {
namespace {

using QueryTokens::Token;
using TokenKind = Token::Kind;
using FieldTable::Kind;

// A code as compared: trailing blanks and NULs are padding.
QString withoutPadding(QString code)
{
    // The same padding rule that the evaluation applies to the code it reads from the rows.
    while (!code.isEmpty() && (code.back() == u' ' || code.back() == QChar(0)))
        code.chop(1);
    return code;
}

// true and yes give 1, false and no give 0, in any case; any other word is read as a decimal, so
// 1, 0 and other numbers are taken too.
std::optional<double> truthValue(const QString &word)
{
    const QString lower = word.toLower();
    if (lower == u"true" || lower == u"yes")
        return 1;
    if (lower == u"false" || lower == u"no")
        return 0;
    return Number::DecimalNumber(word);
}

Test testOf(Test::Kind kind, const FieldTable::Field *field, Op op = Op::Equal, const QString &text = {})
{
    Test test;
    test.kind = kind;
    test.field = field;
    test.op = op;
    test.text = text;
    return test;
}

Op opOf(const QString &text)
{
    // Any text not listed becomes NotEqual. Texts ending in `~` never reach here, because
    // comparison() handles them first.
    return text == u"<" ? Op::Less : text == u"<=" ? Op::LessEqual : text == u">" ? Op::Greater
           : text == u">=" ? Op::GreaterEqual : text == u"=" ? Op::Equal : Op::NotEqual;
}

// The stored values a comparison of the shown number selects: a range of
// them, or everything outside one.
Test storedRange(const FieldTable::Field &field, Op op, const QueryUnits::Bounds &b)
{
    Test test = testOf(Test::Kind::StoredRange, &field);
    // The signed 32-bit range as a half-open interval, so past is one above the largest stored
    // value.
    constexpr qint64 lowest = -2147483648LL, past = 2147483648LL;
    switch (op) {
    // atLeast is read here as the first stored value that is shown as the number or more, and
    // above as the first one shown above it. For example, with atLeast 100 and above 110, `>`
    // selects [110, past), `<=` selects [lowest, 110), and `=` selects [100, 110).
    case Op::GreaterEqual: test.low = b.atLeast, test.high = past; break;
    case Op::Greater: test.low = b.above, test.high = past; break;
    case Op::Less: test.low = lowest, test.high = b.atLeast; break;
    case Op::LessEqual: test.low = lowest, test.high = b.above; break;
    case Op::Equal: test.low = b.atLeast, test.high = b.above; break;
    case Op::NotEqual: test.low = b.atLeast, test.high = b.above, test.inside = false; break;
    }
    return test;
}

class Parser {
public:
    // The parser keeps references to the text, the tokens and the query, so all three must outlive
    // run().
    Parser(const QString &text, const QList<Token> &tokens, Query &query) : m_text(text), m_tokens(tokens), m_query(query) {}

    void run()
    {
        // An empty token list leaves root at -1: the empty query.
        if (peek().kind == TokenKind::End)
            return;
        const int root = orExpression();
        if (failed())
            return;
        // Whatever follows a whole query is refused, not left out: a `)`
        // without its `(`, an operator without its field.
        if (peek().kind != TokenKind::End) {
            missingTerm(peek());
            return;
        }
        // root is set only when the whole token list was read without error.
        m_query.root = root;
    }

private:
    // No path takes the End token, so peek() and take() stay inside the list.
    const Token &peek() const { return m_tokens[m_next]; }
    const Token &take() { return m_tokens[m_next++]; }
    bool failed() const { return !m_query.error.isEmpty(); }
    QString shown(const Token &token) const { return QueryTokens::shownToken(m_text, token); }

    // The first error wins, and later calls leave it as it is. The -1 return lets callers write
    // `return fail(...)` where a node index is expected.
    int fail(const Token &token, const QString &message)
    {
        if (!failed()) {
            m_query.error = message;
            m_query.errorAt = token.at;
            // The End token has no length, but the error still covers one character.
            m_query.errorLength = std::max(1, token.length);
        }
        return -1;
    }

    static constexpr int kMaxDepth = 100;
    struct Depth {
        // Counts one more level for the lifetime of the factor() call that holds it.
        explicit Depth(int &depth) : m_depth(depth) { ++m_depth; }
        ~Depth() { --m_depth; }
        int &m_depth;
    };

    int node(Node::Kind kind, int first, int second = -1)
    {
        m_query.nodes.append({kind, first, second});
        // Children are appended before their parent, so a node's index is its place in the flat
        // list.
        return int(m_query.nodes.size()) - 1;
    }

    int test(const Test &test)
    {
        m_query.tests.append(test);
        return node(Node::Kind::Test, int(m_query.tests.size()) - 1);
    }

    static bool startsFactor(const Token &token)
    {
        // A token that can start a factor, when met right after a factor, means an implied `and`.
        return token.kind == TokenKind::Word || token.kind == TokenKind::Quoted || token.kind == TokenKind::Open
               || token.kind == TokenKind::Not;
    }

    int orExpression()
    {
        // The chain leans left: "a or b or c" gives Or(Or(a, b), c), which holds() walks in its
        // loop.
        int left = andExpression();
        while (!failed() && peek().kind == TokenKind::Or) {
            take();
            const int right = andExpression();
            left = node(Node::Kind::Or, left, right);
        }
        return left;
    }

    int andExpression()
    {
        int left = factor();
        // Checking failed() stops the loop after an error, when tokens are still left to read.
        while (!failed() && (peek().kind == TokenKind::And || startsFactor(peek()))) {
            if (peek().kind == TokenKind::And)
                take();
            const int right = factor();
            left = node(Node::Kind::And, left, right);
        }
        return left;
    }

    int factor()
    {
        const Token &token = peek();
        // Each `(` and `not` is a level of the parser and of every walk of
        // the tree: a pasted text of thousands must not run out of stack.
        if ((token.kind == TokenKind::Not || token.kind == TokenKind::Open) && m_depth >= kMaxDepth)
            return fail(token, QStringLiteral("%1 at %2 nests more than %3 parentheses and `not`s; write the query flatter.")
                                   .arg(shown(token)).arg(token.at + 1).arg(kMaxDepth));
        const Depth deeper(m_depth);
        switch (token.kind) {
        case TokenKind::Not: {
            take();
            const int inner = factor();
            // On failure no node is made, so no node points at -1.
            return failed() ? -1 : node(Node::Kind::Not, inner);
        }
        case TokenKind::Open: {
            take();
            const int inner = orExpression();
            if (failed())
                return -1;
            // The error points at the opening `(` that is never closed.
            if (peek().kind != TokenKind::Close)
                return fail(token, QStringLiteral("`(` at %1 is never closed: add `)`.").arg(token.at + 1));
            take();
            // Parentheses make no node of their own: the inner root stands in their place.
            return inner;
        }
        case TokenKind::Word:
        case TokenKind::Quoted:
            return term();
        default:
            return missingTerm(token);
        }
    }

    // A token where a term should stand, and why none does.
    int missingTerm(const Token &token)
    {
        // QList::value() gives a default-constructed Token when m_next is 0, instead of reading
        // before the list.
        const Token &before = m_tokens.value(m_next - 1);
        const int at = token.at + 1;
        switch (token.kind) {
        // At the end of the text the previous token is blamed: in "a and", the `and` at 3 needs a
        // term after it.
        case TokenKind::End:
            return fail(before, QStringLiteral("%1 at %2 needs a term after it.").arg(shown(before)).arg(before.at + 1));
        case TokenKind::Close:
            // "()" is reported as empty parentheses, "a and )" as a dangling operator, and any
            // other `)` as unmatched.
            if (m_next > 0 && before.kind == TokenKind::Open)
                return fail(token, QStringLiteral("the parentheses at %1 hold no term.").arg(before.at + 1));
            if (m_next > 0 && (before.kind == TokenKind::And || before.kind == TokenKind::Or || before.kind == TokenKind::Not))
                return fail(before, QStringLiteral("%1 at %2 needs a term after it.").arg(shown(before)).arg(before.at + 1));
            return fail(token, QStringLiteral("`)` at %1 has no `(` before it.").arg(at));
        case TokenKind::Compare:
            return fail(token, QStringLiteral("%1 at %2 needs a field before it, as in max_speed > 40000.").arg(shown(token)).arg(at));
        default:
            return fail(token, QStringLiteral("%1 at %2 needs a term before it.").arg(shown(token)).arg(at));
        }
    }

    int term()
    {
        // factor() calls term() only for a Word or Quoted token.
        const Token &subject = take();
        const FieldTable::Field *field = nullptr;
        // A quoted subject must name a column, while a bare word may still turn out to be a code
        // piece below.
        if (subject.kind == TokenKind::Quoted) {
            field = QueryNames::byLabel(subject.text);
            if (!field)
                return fail(subject, QStringLiteral("unknown column %1 at %2: did you mean \"%3\"?")
                                         .arg(shown(subject)).arg(subject.at + 1).arg(QueryNames::nearestLabel(subject.text)));
        } else {
            field = QueryNames::byName(subject.text);
        }
        if (peek().kind == TokenKind::Compare) {
            if (!field)
                return fail(subject, QStringLiteral("unknown field %1 at %2: did you mean %3?")
                                         .arg(shown(subject)).arg(subject.at + 1).arg(QueryNames::nearestName(subject.text)));
            return comparison(*field);
        }
        // A flag named alone passes when its bit is set.
        if (field && field->kind == Kind::Flag)
            return test(testOf(Test::Kind::Flag, field));
        // Four characters at most: a piece of a plane code, as the filter has always read a word.
        if (subject.kind == TokenKind::Word && subject.text.size() <= Record::kCodeLength)
            return test(testOf(Test::Kind::CodePiece, nullptr, Op::Equal, subject.text.toLower()));
        // For example, a bare max_speed suggests "max_speed > 0", and the code suggests "code >
        // A".
        if (field)
            return fail(subject, QStringLiteral("%1 at %2 is a field: compare it with a value, as in %3 > %4.")
                                     .arg(shown(subject)).arg(subject.at + 1).arg(field->name,
                                          field->kind == Kind::Code ? QStringLiteral("A") : QStringLiteral("0")));
        return fail(subject, QStringLiteral("%1 at %2 is no flag, and longer than a plane code: did you mean %3?")
                                 .arg(shown(subject)).arg(subject.at + 1).arg(QueryNames::nearestName(subject.text)));
    }

    int comparison(const FieldTable::Field &field)
    {
        const Token &op = take();
        const Token &value = peek();
        // The operators ending in `~` are `~` and `!~`, and only they take a regular expression.
        if (op.text.endsWith(u'~')) {
            if (field.kind != Kind::Code)
                return fail(op, QStringLiteral("%1 at %2 matches the code only, as in code ~ /^B/; %3 takes < <= > >= = !=.")
                                    .arg(shown(op)).arg(op.at + 1).arg(field.name));
            if (value.kind != TokenKind::Regex)
                return fail(op, QStringLiteral("%1 at %2 needs a regular expression in slashes after it, as in code ~ /^B/.")
                                    .arg(shown(op)).arg(op.at + 1));
            // matching is true for `~` and false for `!~`.
            return regex(take(), op.text == u"~");
        }
        if (value.kind != TokenKind::Word && value.kind != TokenKind::Quoted)
            return fail(op, QStringLiteral("%1 at %2 needs a value after it.").arg(shown(op)).arg(op.at + 1));
        take();
        // Starts as a Number test; the code and the truth-valued fields change it below.
        Test test = testOf(Test::Kind::Number, &field, opOf(op.text));
        if (field.kind == Kind::Code) {
            test.kind = Test::Kind::CodeText;
            // Lowered only to normalise the text, since the evaluation compares without regard to
            // case.
            test.text = withoutPadding(value.text).toLower();
            return this->test(test);
        }
        // Smoke compares its raw row value with 1 or 0, as number() returns it.
        if (field.kind == Kind::Flag || field.kind == Kind::Smoke) {
            const std::optional<double> truth = truthValue(value.text);
            if (!truth)
                return fail(value, QStringLiteral("%1 at %2 is no value of %3: give true or false (yes or no, 1 or 0).")
                                       .arg(shown(value)).arg(value.at + 1).arg(field.name));
            test.number = *truth;
            return this->test(test);
        }
        return numberComparison(test, value);
    }

    int numberComparison(Test test, const Token &value)
    {
        // An optional sign, digits with an optional fraction or a fraction starting with a dot,
        // and an optional exponent, followed by letters. "600kph" splits into "600" and "kph",
        // "1e3" has no unit, and "-.5" is accepted.
        static const QRegularExpression numberAndUnit(
            QStringLiteral("^([-+]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][-+]?[0-9]+)?)([A-Za-z]*)$"));
        const FieldTable::Field &field = *test.field;
        const QStringList units = QueryUnits::unitsOf(field);
        const QString example = units.isEmpty() ? QStringLiteral("a number") : QStringLiteral("a number, or one in %1")
                                                                                   .arg(units.join(QStringLiteral(" or ")));
        const QRegularExpressionMatch match = numberAndUnit.match(value.text);
        // DecimalNumber may still refuse the captured text, which counts as no number.
        const std::optional<double> number = match.hasMatch() ? Number::DecimalNumber(match.captured(1)) : std::nullopt;
        if (!number)
            return fail(value, QStringLiteral("%1 at %2 is not a number: %3 takes %4.")
                                   .arg(shown(value)).arg(value.at + 1).arg(field.name, example));
        Token unit = value;
        unit.text = match.captured(2).toLower();
        // The unit's place within the same token, for errors: for "600kpx" at 10, the unit is at
        // 13 with length 3.
        unit.at = value.at + int(match.capturedLength(1));
        unit.length = int(match.capturedLength(2));
        // A separate word is taken as the unit only if this field lists it, so a following "and"
        // or field name stays the next term.
        if (unit.text.isEmpty() && peek().kind == TokenKind::Word && units.contains(peek().text.toLower())) {
            unit = take(); // "600 kph"; a word that is no unit of the field is the next term
            unit.text = unit.text.toLower();
        }
        // A plain number compares with number() directly.
        if (unit.text.isEmpty()) {
            test.number = *number;
            return this->test(test);
        }
        if (units.isEmpty())
            return fail(unit, QStringLiteral("the unit `%1` at %2 does not belong to %3: it shows no unit, so give a plain number.")
                                  .arg(unit.text).arg(unit.at + 1).arg(field.name));
        if (!units.contains(unit.text)) {
            const QString what = QueryUnits::isUnit(unit.text) ? QStringLiteral("the unit `%1` at %2 does not belong to %3")
                                                               : QStringLiteral("unknown unit `%1` at %2 for %3");
            return fail(unit, QStringLiteral("%1: it takes %2.").arg(what.arg(unit.text).arg(unit.at + 1).arg(field.name), example));
        }
        // A unit value becomes a range of stored values, tested as StoredRange.
        return this->test(storedRange(field, test.op, QueryUnits::bounds(field, unit.text, *number)));
    }

    int regex(const Token &token, bool matching)
    {
        QRegularExpression::PatternOptions options;
        // Each option letter after the closing slash is checked, and only `i` is accepted.
        for (const QChar option : token.options) {
            if (option != u'i')
                return fail(token, QStringLiteral("the regular expression at %1 takes only the option i (any case), not %2.")
                                       .arg(token.at + 1).arg(option));
            options |= QRegularExpression::CaseInsensitiveOption;
        }
        // The code field is looked up by name for the test.
        Test test = testOf(Test::Kind::CodeRegex, FieldTable::find(u"code"));
        test.regex = QRegularExpression(token.text, options);
        test.inside = matching; // false for !~: the codes it does not match
        if (!test.regex.isValid()) {
            // Past the opening slash; the pattern's own offset counts from there.
            Token at = token;
            // The pattern's error offset counts from the start of the pattern, so 1 is added for
            // the slash. For example, a pattern starting at token position 5 with an error at
            // offset 2 points at 8.
            at.at = token.at + 1 + int(test.regex.patternErrorOffset());
            at.length = 1;
            return fail(at, QStringLiteral("the regular expression at %1 is invalid at %2: %3.")
                                .arg(token.at + 1).arg(at.at + 1).arg(test.regex.errorString()));
        }
        // The pattern is compiled now instead of on the first record matched.
        test.regex.optimize();
        return this->test(test);
    }

    const QString &m_text;
    const QList<Token> &m_tokens;
    Query &m_query;
    int m_next = 0;
    int m_depth = 0; // factors being parsed, one inside the other
};

} // namespace

// A tokenizer error is copied into the query with the same place and length rules as a parse
// error.
Query parse(const QString &text)
{
    Query query;
    const QueryTokens::Tokens tokens = QueryTokens::tokenize(text);
    if (!tokens.error.isEmpty()) {
        query.error = tokens.error;
        query.errorAt = tokens.errorAt;
        query.errorLength = std::max(1, tokens.errorLength);
        return query;
    }
    Parser(text, tokens.list, query).run();
    if (!query.ok()) {
        // A failed query keeps only its error: the tests and nodes already made are dropped, and
        // root is reset.
        query.tests.clear();
        query.nodes.clear();
        query.root = -1;
    }
    return query;
}

} // namespace FleetQuery
