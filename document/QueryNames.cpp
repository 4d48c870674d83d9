#include "document/QueryNames.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace QueryNames {
namespace {

// Insertions, deletions and substitutions that turn a into b (any case).
int editDistance(const QString &a, const QString &b)
{
    // Each character lowered once, and plain vectors: this runs for every
    // field name each time a word is no field.
    std::vector<char16_t> lowerB(b.size());
    for (qsizetype j = 0; j < b.size(); ++j)
        lowerB[j] = b[j].toLower().unicode();
    std::vector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        const char16_t lowerA = a[i - 1].toLower().unicode();
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            const bool same = lowerA == lowerB[j - 1];
            row[j] = std::min(std::min(row[j] + 1, row[j - 1] + 1), diagonal + (same ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

template <class Key>
QString nearest(const QString &text, Key key)
{
    QString best;
    int bestDistance = -1;
    for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst()) {
        const int distance = editDistance(text, key(*field));
        if (bestDistance < 0 || distance < bestDistance) {
            best = key(*field);
            bestDistance = distance;
        }
    }
    return best;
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
