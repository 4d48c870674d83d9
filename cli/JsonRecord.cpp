#include "cli/JsonRecord.h"

#include "cli/FieldValues.h"
#include "cli/Io.h"
#include "record/CodePage.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QMap>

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
    return FieldTable::decode(field, rows).toDouble();
}

// The field's bytes from its JSON value, through the field table's stored
// values; the flag byte keeps its other bits.
QString putField(const FieldTable::Field &field, const QJsonValue &value, QByteArray &bytes, FieldTable::RowValues &rows)
{
    QString text;
    if (field.kind == Kind::Flag) {
        if (!value.isBool())
            return QStringLiteral("%1 must be true or false").arg(field.name);
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (field.kind == Kind::Code) {
        if (!value.isString())
            return QStringLiteral("code must be four characters of the code page");
        text = value.toString();
    } else {
        if (!value.isDouble())
            return QStringLiteral("%1 must be a number").arg(field.name);
        text = Number::NumberText(value.toDouble());
    }
    const FieldTable::Encoded encoded = FieldTable::encodeStored(field, text, rows);
    if (!encoded.ok())
        return field.kind == Kind::Code ? QStringLiteral("code must be four characters of the code page")
                                        : QStringLiteral("%1: %2").arg(field.name, encoded.refusal);
    for (const FieldTable::RowWrite &write : encoded.writes) {
        bytes[write.row - 1] = char(write.text.toInt());
        rows[write.row - 1] = quint8(bytes[write.row - 1]);
    }
    return {};
}

// The object's values by field name, gun groups flattened to dotted names,
// rows taken as they are. Two keys that land on one name set the same bytes:
// *clash names both.
QMap<QString, QJsonValue> flattened(const QJsonObject &object, QString *clash)
{
    QMap<QString, QJsonValue> values;
    QMap<QString, QString> givenAs; // the key as written, by name
    const auto put = [&](const QString &name, const QString &key, const QJsonValue &value) {
        if (givenAs.contains(name) && clash->isEmpty())
            *clash = QStringLiteral("\"%1\" and \"%2\" both set %3").arg(givenAs[name], key, name);
        givenAs.insert(name, key);
        values.insert(name, value);
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().startsWith(u"gun_") && it.value().isObject()) {
            const QJsonObject group = it.value().toObject();
            for (auto part = group.begin(); part != group.end(); ++part) {
                const QString name = it.key() + QLatin1Char('.') + part.key();
                put(name, name, part.value());
            }
        } else if (it.key() == u"rows" && it.value().isObject()) {
            const QJsonObject rows = it.value().toObject();
            for (auto row = rows.begin(); row != rows.end(); ++row)
                put(row.key(), QStringLiteral("rows.") + row.key(), row.value());
        } else if (it.key() != u"units") {
            put(it.key(), it.key(), it.value());
        }
    }
    return values;
}

} // namespace

QJsonObject recordJson(const QByteArray &record)
{
    const FieldTable::RowValues rows = FieldTable::rowValues(record);
    QJsonObject object;
    QMap<QString, QJsonObject> guns;
    for (const FieldTable::Field &field : FieldTable::fields()) {
        const qsizetype dot = field.name.indexOf(QLatin1Char('.'));
        if (dot < 0)
            object.insert(field.name, fieldJson(field, rows));
        else
            guns[field.name.left(dot)].insert(field.name.mid(dot + 1), fieldJson(field, rows));
    }
    for (auto it = guns.begin(); it != guns.end(); ++it)
        object.insert(it.key(), it.value());
    QJsonObject others;
    for (int row = 1; row <= 168; ++row)
        if (!coveredRows()[row - 1])
            others.insert(QStringLiteral("row_%1").arg(row), quint8(record[row - 1]));
    object.insert(QStringLiteral("rows"), others);
    return object;
}

FromJson recordBytes(const QJsonObject &object)
{
    QString clash;
    QMap<QString, QJsonValue> values = flattened(object, &clash);
    if (!clash.isEmpty())
        return {{}, Refused, clash + QStringLiteral("; give each field once. Nothing was written.")};
    QByteArray bytes(168, '\0');
    FieldTable::RowValues rows{}; // the bytes so far, as the field table reads them
    const auto take = [&](const FieldTable::Field &field) -> FromJson {
        if (!values.contains(field.name))
            return {{}, Usage, QStringLiteral("\"%1\" is missing; every field and every row under \"rows\" "
                                              "must be given (start from `kestrix export`).").arg(field.name)};
        if (const QString wrong = putField(field, values.take(field.name), bytes, rows); !wrong.isEmpty())
            return {{}, Refused, wrong + QStringLiteral("; nothing was written.")};
        return {};
    };
    for (const FieldTable::Field &field : FieldTable::fields())
        if (const FromJson failed = take(field); failed.status != Ok)
            return failed;
    for (int row = 1; row <= 168; ++row)
        if (!coveredRows()[row - 1])
            if (const FromJson failed = take(*FieldTable::find(QStringLiteral("row_%1").arg(row))); failed.status != Ok)
                return failed;
    if (!values.isEmpty()) {
        const QString key = values.firstKey();
        const FieldTable::Field *field = FieldTable::find(key);
        return {{}, Usage, field ? QStringLiteral("\"%1\" belongs to a named field; change that field instead.").arg(key)
                                 : QStringLiteral("There is no field \"%1\".").arg(key)};
    }
    return {bytes, Ok, {}};
}

} // namespace Cli
