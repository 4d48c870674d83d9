#pragma once
// Random queries of the fleet query language over random fleets, each with
// what it means written out plainly over a CSV row of `kestrix export`:
// the tests compare every way a query selects records with this meaning.
#include "demo/DemoFleet.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>

namespace RandomQueries {

using Row = QHash<QString, QString>; // a CSV row by column name
using Selection = QList<int>;

// A random query as a tree: its text pieces and what it means for a CSV row.
struct Expr {
    enum Kind { Leaf, Or, And, Not }; // in rising precedence
    Kind kind = Leaf;
    QList<Expr> children;
    QStringList pieces; // Leaf: its tokens
    std::function<bool(const Row &)> holds;
};

// The number a unit text shows for a stored value, written out plainly.
inline double shownIn(const QString &unit, double v)
{
    if (unit == u"kph") return std::floor(v * 1.6093) / 100;
    if (unit == u"kg") return std::floor(v * 0.4536);
    if (unit == u"miles") return std::floor(v / 132000.0);
    if (unit == u"km") return std::floor(v / 132000.0 * 1.6093);
    if (unit == u"ft") return v / 21.0;
    return std::floor(v / 21.0 * 3.048) / 10; // m
}

inline bool compareBy(const QString &op, double a, double b)
{
    return op == u"<" ? a < b : op == u"<=" ? a <= b : op == u">" ? a > b : op == u">=" ? a >= b : op == u"=" ? a == b : a != b;
}

inline QString anyOf(QRandomGenerator &random, const QStringList &choices)
{
    return choices[random.bounded(int(choices.size()))];
}

inline QString randomCase(QRandomGenerator &random, const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += random.bounded(2) ? c.toUpper() : c.toLower();
    return out;
}

// The field by name, or "by its label" in quotes.
inline QString subject(QRandomGenerator &random, const FieldTable::Field &field)
{
    return random.bounded(3) ? field.name : u'"' + randomCase(random, field.label) + u'"';
}

// A random field of a kind: the 32 flags or the 15 performance boxes.
const FieldTable::Field &fieldOf(QRandomGenerator &random, FieldTable::Kind kind)
{
    const FieldTable::Field *field = nullptr;
    do
        field = &FieldTable::fields()[random.bounded(int(FieldTable::fields().size()))];
    while (field->kind != kind);
    return *field;
}

inline Expr leaf(QRandomGenerator &random, const QList<Row> &fleet)
{
    const Row &some = fleet[random.bounded(int(fleet.size()))];
    const QString code = some[QStringLiteral("code")];
    const QString op = anyOf(random, {"<", "<=", ">", ">=", "=", "!="});
    Expr e;
    switch (random.bounded(7)) {
    case 0:
    case 1: { // a flag by its name or label, alone or compared with a truth word
        const FieldTable::Field &flag = fieldOf(random, FieldTable::Kind::Flag);
        const int word = random.bounded(6);
        const bool alone = random.bounded(2), on = word % 2 == 0, equal = random.bounded(2);
        e.pieces = {subject(random, flag)};
        if (!alone)
            e.pieces << (equal ? "=" : "!=") << QStringList{"yes", "no", "true", "false", "1", "0"}[word];
        e.holds = [name = flag.name, want = alone || on == equal](const Row &r) { return (r[name] == u"true") == want; };
        return e;
    }
    case 2: { // a piece of a code, as a bare word
        const QString piece = code.mid(random.bounded(std::max<int>(1, int(code.size()))), 1 + random.bounded(2)).trimmed();
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
        const QString lower = piece.toLower();
        if (!plain.match(piece).hasMatch() || FieldTable::find(lower) || QStringList{"and", "or", "not", "m", "ft", "kg", "km"}.contains(lower))
            return leaf(random, fleet);
        e.pieces = {randomCase(random, piece)};
        e.holds = [lower](const Row &r) { return r[QStringLiteral("code")].toLower().contains(lower); };
        return e;
    }
    case 3: { // the code compared as text
        const QString value = randomCase(random, code);
        const QString shown = value.contains(u' ') || value.isEmpty() || random.bounded(4) == 0 ? u'"' + value + u'"' : value;
        e.pieces = {QStringLiteral("code"), op, shown};
        e.holds = [op, lower = value.toLower()](const Row &r) {
            const QString own = r[QStringLiteral("code")].toLower();
            return compareBy(op, own.compare(lower), 0);
        };
        return e;
    }
    case 4: { // the code against a regular expression
        const QString c = QRegularExpression::escape(code.left(1 + random.bounded(2)));
        const bool anyCase = random.bounded(2);
        const QString pattern = random.bounded(2) ? u'^' + c : c + u'$';
        const bool matching = random.bounded(4);
        e.pieces = {QStringLiteral("code"), matching ? QStringLiteral("~") : QStringLiteral("!~"),
                    u'/' + pattern + u'/' + (anyCase ? QStringLiteral("i") : QString())};
        const QRegularExpression regex(pattern, anyCase ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
        e.holds = [regex, matching](const Row &r) { return regex.match(r[QStringLiteral("code")]).hasMatch() == matching; };
        return e;
    }
    case 5: { // a field's stored value
        static const QStringList names{"year", "crew", "plane_number", "max_speed", "empty_weight", "fuel_burn_rate",
                                       "gun_1.ammunition", "gun_group_count", "gun_2.type"};
        const FieldTable::Field &field = *FieldTable::find(anyOf(random, names));
        const double value = some[field.name].toDouble() + random.bounded(-2, 3);
        e.pieces = {subject(random, field), op, QString::number(value, 'f', 0)};
        e.holds = [op, name = field.name, value](const Row &r) { return compareBy(op, r[name].toDouble(), value); };
        return e;
    }
    default: { // a value in the unit the table shows
        const FieldTable::Field &field = fieldOf(random, FieldTable::Kind::Int32);
        const int box = field.box;
        if (box == 5)
            return leaf(random, fleet);
        const QString unit = box <= 3 ? QStringLiteral("kph") : box == 4 || box == 6 ? QStringLiteral("kg")
                             : box == 7 ? anyOf(random, {"miles", "km"}) : anyOf(random, {"ft", "m"});
        const bool hundredths = unit == u"kph", tenths = unit == u"m";
        double value = shownIn(unit, some[field.name].toDouble());
        if (unit == u"ft")
            value = std::floor(value);
        value += random.bounded(-1, 2) * (hundredths ? 0.01 : tenths ? 0.1 : 1);
        const QString number = QString::number(value, 'f', hundredths ? 2 : tenths ? 1 : 0);
        e.pieces = {subject(random, field), op};
        e.pieces += random.bounded(2) ? QStringList{number + randomCase(random, unit)} : QStringList{number, unit};
        e.holds = [op, name = field.name, unit, x = number.toDouble()](const Row &r) {
            return compareBy(op, shownIn(unit, r[name].toDouble()), x);
        };
        return e;
    }
    }
}

inline Expr randomExpr(QRandomGenerator &random, const QList<Row> &fleet, int depth)
{
    const int kind = depth > 2 ? 0 : random.bounded(depth == 0 ? 1 : 0, 4);
    if (kind == 0)
        return leaf(random, fleet);
    Expr e;
    e.kind = Expr::Kind(kind);
    const int count = e.kind == Expr::Not ? 1 : 2 + random.bounded(2);
    for (int k = 0; k < count; ++k)
        e.children.append(randomExpr(random, fleet, depth + 1));
    return e;
}

inline bool holds(const Expr &e, const Row &row)
{
    switch (e.kind) {
    case Expr::Leaf: return e.holds(row);
    case Expr::Not: return !holds(e.children[0], row);
    case Expr::And: return std::all_of(e.children.begin(), e.children.end(), [&](const Expr &c) { return holds(c, row); });
    case Expr::Or: return std::any_of(e.children.begin(), e.children.end(), [&](const Expr &c) { return holds(c, row); });
    }
    return false;
}

// The tokens, with parentheses where precedence needs them and now and then where it does not.
inline QStringList tokens(QRandomGenerator &random, const Expr &e, int outer)
{
    QStringList out;
    if (e.kind == Expr::Leaf) {
        out = e.pieces;
    } else if (e.kind == Expr::Not) {
        out = QStringList{anyOf(random, {"not", "NOT", "!"})} + tokens(random, e.children[0], Expr::Not);
    } else {
        for (const Expr &child : e.children) {
            if (!out.isEmpty()) {
                const QString joint = e.kind == Expr::Or ? anyOf(random, {"or", "Or", "||"}) : anyOf(random, {"and", "&&", ""});
                if (!joint.isEmpty())
                    out.append(joint);
            }
            out += tokens(random, child, e.kind);
        }
    }
    if (e.kind != Expr::Leaf && (e.kind < outer || random.bounded(6) == 0) && e.kind != Expr::Not)
        out = QStringList{"("} + out + QStringList{")"};
    return out;
}

// Tokens joined with blanks where two words would run together, and at random elsewhere.
inline QString text(QRandomGenerator &random, const QStringList &tokens)
{
    static const QRegularExpression wordEnd(QStringLiteral("[\\w\"/]$")), wordStart(QStringLiteral("^[\\w\"+-]"));
    QString out;
    for (const QString &token : tokens) {
        const bool needed = wordEnd.match(out).hasMatch() && wordStart.match(token).hasMatch();
        out += (needed || random.bounded(2) ? QStringLiteral(" ").repeated(1 + random.bounded(2)) : QString()) + token;
    }
    return out.trimmed();
}

// Demo planes with random flags, numbers (now and then at the ends of their range) and codes.
inline QByteArray randomFleet(QRandomGenerator &random, int count)
{
    const QList<DemoFleet::Plane> demo = DemoFleet::planes();
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        DemoFleet::Plane plane = demo[random.bounded(int(demo.size()))];
        for (int &flags : plane.flags)
            flags = random.bounded(256);
        plane.year = random.bounded(1930, 1950);
        plane.crew = random.bounded(1, 12);
        for (qint32 &value : plane.performance) {
            const int pick = random.bounded(12);
            value = pick == 0 ? qint32(random.generate()) : pick == 1 ? std::numeric_limits<qint32>::min()
                  : pick == 2 ? std::numeric_limits<qint32>::max() : qint32(value * (0.5 + random.bounded(1.0)));
        }
        QByteArray bytes = DemoFleet::recordBytes(plane);
        static const QByteArray letters("ABCDEFGHJKLMPSTXYZabcx0123456789");
        const int used = random.bounded(2, 5); // the rest is padding: blanks or NULs
        const char pad = random.bounded(2) ? ' ' : '\0';
        if (random.bounded(3))
            for (int k = 0; k < Record::kCodeLength; ++k)
                bytes[Record::kCodeOffset + k] = k < used ? letters[random.bounded(int(letters.size()))] : pad;
        records.append(bytes);
    }
    return DemoFleet::fleetBytes(records);
}

} // namespace RandomQueries
