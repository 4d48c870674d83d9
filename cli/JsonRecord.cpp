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
    const QString text = FieldTable::decode(field, rows);
    if (field.kind == Kind::Flag)
        return text == u"true";
    if (field.kind == Kind::Code)
        return text;
    return text.toDouble();
}

// The field's bytes from its JSON value, through the field table's stored
// values; the flag byte keeps its other bits.
QString putField(const FieldTable::Field &field, const QJsonValue &value, QByteArray &bytes)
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
    const FieldTable::Encoded encoded = FieldTable::encodeStored(field, text, FieldTable::rowValues(bytes));
    if (!encoded.ok())
        return field.kind == Kind::Code ? QStringLiteral("code must be four characters of the code page")
                                        : QStringLiteral("%1: %2").arg(field.name, encoded.refusal);
    for (const FieldTable::RowWrite &write : encoded.writes)
        bytes[write.row - 1] = char(write.text.toInt());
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
    const auto take = [&](const FieldTable::Field &field) -> FromJson {
        if (!values.contains(field.name))
            return {{}, Usage, QStringLiteral("\"%1\" is missing; every field and every row under \"rows\" "
                                              "must be given (start from `kestrix export`).").arg(field.name)};
        if (const QString wrong = putField(field, values.take(field.name), bytes); !wrong.isEmpty())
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

QString repeatedKey(QByteArrayView json)
{
    // QJsonDocument keeps one value of a repeated key and says nothing, so
    // the text itself is read: strings, and the objects and arrays they stand in.
    struct Level {
        bool object;
        QString path;
        QSet<QString> keys;
    };
    QList<Level> levels;
    QString lastKey;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < json.size() && json[i] != '"'; ++i)
                if (json[i] == '\\')
                    ++i;
            const QByteArray quoted = QByteArray("[") + json.sliced(start, i + 1 - start).toByteArray() + "]";
            const QString text = QJsonDocument::fromJson(quoted).array().at(0).toString();
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json[next])))
                ++next;
            if (next < json.size() && json[next] == ':' && !levels.isEmpty() && levels.last().object) {
                Level &level = levels.last();
                const QString path = level.path.isEmpty() ? text : level.path + QLatin1Char('.') + text;
                if (level.keys.contains(text))
                    return path;
                level.keys.insert(text);
                lastKey = path;
            }
        } else if (c == '{' || c == '[') {
            levels.append({c == '{', lastKey, {}});
            lastKey.clear();
        } else if ((c == '}' || c == ']') && !levels.isEmpty()) {
            levels.removeLast();
        } else if (c == ',') {
            lastKey.clear();
        }
    }
    return {};
}

} // namespace Cli
