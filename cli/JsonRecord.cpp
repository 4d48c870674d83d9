#include "cli/JsonRecord.h"

#include "cli/FieldValues.h"
#include "cli/Io.h"
#include "record/CodePage.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <vector>

#include <cmath>

namespace Cli {
namespace {

using FieldTable::Kind;

QJsonValue fieldJson(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    if (field.kind == Kind::Flag)
        return FieldTable::isSet(field, rows);
    if (field.kind == Kind::Code)
        return FieldTable::decode(field, rows);
    return FieldTable::decodedNumber(field, rows);
}

// The field's bytes from its JSON value, through the field table's stored
// values; the flag byte keeps its other bits.
QString putField(const FieldTable::Field &field, const QJsonValue &value, QByteArray &bytes, FieldTable::RowValues &rows)
{
    FieldTable::Encoded encoded;
    if (field.kind == Kind::Flag) {
        if (!value.isBool())
            return QStringLiteral("%1 must be true or false").arg(field.name);
        encoded = FieldTable::encodeStored(field, value.toBool() ? QStringLiteral("true") : QStringLiteral("false"), rows);
    } else if (field.kind == Kind::Code) {
        if (!value.isString())
            return QStringLiteral("code must be four characters of the code page");
        encoded = FieldTable::encodeStored(field, value.toString(), rows);
    } else {
        if (!value.isDouble())
            return QStringLiteral("%1 must be a number").arg(field.name);
        encoded = FieldTable::encodeStoredNumber(field, value.toDouble());
    }
    if (!encoded.ok())
        return field.kind == Kind::Code ? QStringLiteral("code must be four characters of the code page")
                                        : QStringLiteral("%1: %2").arg(field.name, encoded.refusal);
    for (const FieldTable::RowWrite &write : encoded.writes) {
        bytes[write.row - 1] = char(write.text.toInt());
        rows[write.row - 1] = quint8(bytes[write.row - 1]);
    }
    return {};
}

// Every name a key may land on: the named fields, then rows 1..168.
const QList<const FieldTable::Field *> &slotFields()
{
    static const QList<const FieldTable::Field *> list = [] {
        QList<const FieldTable::Field *> all;
        for (const FieldTable::Field &field : FieldTable::fields())
            all.append(&field);
        for (int row = 1; row <= 168; ++row)
            all.append(FieldTable::find(QStringLiteral("row_%1").arg(row)));
        return all;
    }();
    return list;
}

int slotOf(const FieldTable::Field *field)
{
    static const QHash<const FieldTable::Field *, int> slotIndex = [] {
        QHash<const FieldTable::Field *, int> index;
        for (int k = 0; k < slotFields().size(); ++k)
            index.insert(slotFields()[k], k);
        return index;
    }();
    return slotIndex.value(field, -1);
}

// The object's values by field name, gun groups flattened to dotted names,
// rows taken as they are. Two keys that land on one name set the same bytes:
// the first such pair is the clash. Looked up by slot, not kept by name: a
// record has some 170 keys.
struct Flattened {
    struct Given {
        QJsonValue value;
        QString name;          // as the key wrote it, without "rows."
        bool fromRows = false; // the key was under "rows"
        bool present = false;
        QString key() const { return fromRows ? QStringLiteral("rows.") + name : name; }
    };
    std::vector<Given> byField = std::vector<Given>(slotFields().size());
    QMap<QString, Given> unknown; // names no field has
    QString clash;

    void put(const QString &name, bool fromRows, const QJsonValue &value)
    {
        const FieldTable::Field *field = FieldTable::find(name);
        const int slot = field ? slotOf(field) : -1;
        // The field's own name where there is one: a copy of the caller's
        // reused buffer would cost an allocation for every key.
        const Given now{value, field ? field->name : QString(name.constData(), name.size()), fromRows, true};
        const Given *before = nullptr;
        if (slot >= 0 && byField[slot].present)
            before = &byField[slot];
        else if (slot < 0 && unknown.contains(name))
            before = &unknown[name];
        if (before && clash.isEmpty())
            clash = QStringLiteral("\"%1\" and \"%2\" both set %3").arg(before->key(), now.key(), name);
        if (slot >= 0)
            byField[slot] = now;
        else
            unknown.insert(now.name, now);
    }
};

Flattened flattened(const QJsonObject &object)
{
    Flattened values;
    QString name;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key.startsWith(u"gun_") && it.value().isObject()) {
            const QJsonObject group = it.value().toObject();
            for (auto part = group.begin(); part != group.end(); ++part) {
                name.resize(0); // keeps its room: one allocation for every dotted name
                name.append(key).append(QLatin1Char('.')).append(part.key());
                values.put(name, false, part.value());
            }
        } else if (key == u"rows" && it.value().isObject()) {
            const QJsonObject rows = it.value().toObject();
            for (auto row = rows.begin(); row != rows.end(); ++row)
                values.put(row.key(), true, row.value());
        } else if (key != u"units") {
            values.put(key, false, it.value());
        }
    }
    return values;
}

} // namespace

QJsonObject recordJson(const QByteArray &record)
{
    // Each field's place: its group ("gun_1", empty for none) and its key there, split once.
    static const QList<std::pair<QString, QString>> places = [] {
        QList<std::pair<QString, QString>> split;
        for (const FieldTable::Field &field : FieldTable::fields()) {
            const qsizetype dot = field.name.indexOf(QLatin1Char('.'));
            split.append(dot < 0 ? std::pair{QString(), field.name}
                                 : std::pair{field.name.left(dot), field.name.mid(dot + 1)});
        }
        return split;
    }();
    const auto rowName = [](int row) -> const QString & { return slotFields()[FieldTable::fields().size() + row - 1]->name; };
    // Every key in its place once: an export only sets values, and a key
    // inserted into a QJsonObject costs allocations a value set does not.
    static const QJsonObject shape = [&] {
        QJsonObject made, others;
        QMap<QString, QJsonObject> groups;
        for (const auto &[group, key] : places)
            (group.isEmpty() ? made : groups[group]).insert(key, 0);
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            made.insert(it.key(), it.value());
        for (int row = 1; row <= 168; ++row)
            if (!coveredRows()[row - 1])
                others.insert(rowName(row), 0);
        made.insert(QStringLiteral("rows"), others);
        return made;
    }();

    const FieldTable::RowValues rows = FieldTable::rowValues(record);
    QJsonObject object = shape;
    std::vector<std::pair<QString, QJsonObject>> groups; // as filled, six at most
    for (qsizetype k = 0; k < FieldTable::fields().size(); ++k) {
        const FieldTable::Field &field = FieldTable::fields()[k];
        const QString &group = places[k].first, &key = places[k].second;
        if (group.isEmpty()) {
            object[key] = fieldJson(field, rows);
            continue;
        }
        auto known = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == group; });
        if (known == groups.end())
            known = groups.insert(groups.end(), {group, shape.value(group).toObject()});
        known->second[key] = fieldJson(field, rows);
    }
    for (const auto &[group, values] : groups)
        object[group] = values;
    QJsonObject others = shape.value(QLatin1String("rows")).toObject();
    for (int row = 1; row <= 168; ++row)
        if (!coveredRows()[row - 1])
            others[rowName(row)] = quint8(record[row - 1]);
    object[QLatin1String("rows")] = others;
    return object;
}

FromJson recordBytes(const QJsonObject &object)
{
    Flattened values = flattened(object);
    if (!values.clash.isEmpty())
        return {{}, Refused, values.clash + QStringLiteral("; give each field once. Nothing was written.")};
    QByteArray bytes(168, '\0');
    FieldTable::RowValues rows{}; // the bytes so far, as the field table reads them
    const auto take = [&](const FieldTable::Field &field) -> FromJson {
        Flattened::Given &value = values.byField[slotOf(&field)];
        if (!value.present)
            return {{}, Usage, QStringLiteral("\"%1\" is missing; every field and every row under \"rows\" "
                                              "must be given (start from `kestrix export`).").arg(field.name)};
        value.present = false;
        if (const QString wrong = putField(field, value.value, bytes, rows); !wrong.isEmpty())
            return {{}, Refused, wrong + QStringLiteral("; nothing was written.")};
        return {};
    };
    for (const FieldTable::Field &field : FieldTable::fields())
        if (const FromJson failed = take(field); failed.status != Ok)
            return failed;
    for (int row = 1; row <= 168; ++row)
        if (!coveredRows()[row - 1])
            if (const FromJson failed = take(*slotFields()[FieldTable::fields().size() + row - 1]); failed.status != Ok)
                return failed;
    // What no field took: a row a named field covers, or a name no field has;
    // the first by name is reported.
    QStringList left = values.unknown.keys();
    for (qsizetype k = 0; k < qsizetype(values.byField.size()); ++k)
        if (values.byField[k].present)
            left.append(slotFields()[k]->name);
    if (!left.isEmpty()) {
        const QString key = *std::min_element(left.cbegin(), left.cend());
        const FieldTable::Field *field = FieldTable::find(key);
        return {{}, Usage, field ? QStringLiteral("\"%1\" belongs to a named field; change that field instead.").arg(key)
                                 : QStringLiteral("There is no field \"%1\".").arg(key)};
    }
    return {bytes, Ok, {}};
}

} // namespace Cli
