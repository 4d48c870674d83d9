#include "document/QueryNames.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace QueryNames {
namespace {

using Lowered = std::vector<char16_t>;

Lowered lowered(const QString &text)
{
    Lowered chars(text.size());
    for (qsizetype k = 0; k < text.size(); ++k)
        chars[k] = text[k].toLower().unicode();
    return chars;
}

// A name ready to be compared with any word: for each character, the
// positions where the name holds it, one bit each (names are short).
struct Pattern {
    Lowered chars;
    std::array<quint64, 128> ascii{};                   // by character below 128
    std::vector<std::pair<char16_t, quint64>> others; // the rest, few or none

    explicit Pattern(const QString &name)
        : chars(lowered(name))
    {
        for (size_t k = 0; k < chars.size() && k < 64; ++k) {
            const char16_t c = chars[k];
            if (c < 128) {
                ascii[c] |= quint64(1) << k;
                continue;
            }
            const auto known = std::find_if(others.begin(), others.end(), [c](const auto &o) { return o.first == c; });
            if (known != others.end())
                known->second |= quint64(1) << k;
            else
                others.emplace_back(c, quint64(1) << k);
        }
    }

    quint64 positions(char16_t c) const
    {
        if (c < 128)
            return ascii[c];
        for (const auto &[other, bits] : others)
            if (other == c)
                return bits;
        return 0;
    }
};

// Insertions, deletions and substitutions that turn a into b, a row at a time.
int editDistanceByRows(const Lowered &a, const Lowered &b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min(std::min(row[j] + 1, row[j - 1] + 1), diagonal + (a[i - 1] == b[j - 1] ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The same distance, the name's column of the table kept as bits (Myers'
// bit-vector algorithm as Hyyroe gives it for the whole of both texts):
// one step per character of the word, whatever the name's length. This runs
// for every name each time a word is no field.
int editDistance(const Lowered &word, const Pattern &name)
{
    const size_t m = name.chars.size();
    if (m == 0)
        return int(word.size());
    if (m > 64)
        return editDistanceByRows(word, name.chars);
    const quint64 last = quint64(1) << (m - 1);
    quint64 plus = ~quint64(0), minus = 0; // vertical differences +1 and -1
    int score = int(m);
    for (const char16_t c : word) {
        const quint64 equal = name.positions(c);
        const quint64 x = equal | minus;
        const quint64 xh = (((equal & plus) + plus) ^ plus) | equal;
        quint64 hPlus = minus | ~(xh | plus);
        quint64 hMinus = plus & xh;
        if (hPlus & last)
            ++score;
        else if (hMinus & last)
            --score;
        hPlus = (hPlus << 1) | 1; // the top row grows by one each column
        hMinus <<= 1;
        plus = hMinus | ~(x | hPlus);
        minus = hPlus & x;
    }
    return score;
}

// The first name (in the table's order, code first) nearest to text.
template <class Key>
QString nearest(const QString &text, Key key)
{
    static const std::vector<Pattern> names = [&] {
        std::vector<Pattern> all;
        for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst())
            all.emplace_back(key(*field));
        return all;
    }();
    const Lowered wanted = lowered(text);
    const QList<const FieldTable::Field *> &fields = FieldTable::fieldsCodeFirst();
    qsizetype best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        // No fewer edits than the lengths differ by.
        if (std::abs(int(wanted.size()) - int(names[size_t(k)].chars.size())) >= bestDistance)
            continue;
        const int distance = editDistance(wanted, names[size_t(k)]);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best < 0 ? QString() : key(*fields[best]);
}

} // namespace

const FieldTable::Field *byName(const QString &name)
{
    return FieldTable::find(name.toLower());
}

const FieldTable::Field *byLabel(const QString &label)
{
    const QString wanted = label.trimmed();
    for (const FieldTable::Field &field : FieldTable::fields())
        if (field.label.compare(wanted, Qt::CaseInsensitive) == 0)
            return &field;
    return byName(wanted);
}

QString nearestName(const QString &text)
{
    return nearest(text, [](const FieldTable::Field &field) { return field.name; });
}

QString nearestLabel(const QString &text)
{
    return nearest(text, [](const FieldTable::Field &field) { return field.label; });
}

} // namespace QueryNames
