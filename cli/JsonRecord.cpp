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

// Whole-number range of a field's value by the rows it spans.
std::pair<double, double> rangeOf(const FieldTable::Field &field)
{
    if (field.kind == Kind::Int32)
        return {-2147483648.0, 2147483647.0};
    return {0, field.length == 2 ? 65535 : 255};
}

QJsonValue fieldJson(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    const QString text = FieldTable::decode(field, rows);
    if (field.kind == Kind::Flag)
        return text == u"true";
    if (field.kind == Kind::Code)
        return text;
    return text.toDouble();
}

// The field's bytes from its JSON value; the flag byte keeps its other bits.
QString putField(const FieldTable::Field &field, const QJsonValue &value, QByteArray &bytes)
{
    char *at = bytes.data() + field.row - 1;
    if (field.kind == Kind::Flag) {
        if (!value.isBool())
            return QStringLiteral("%1 must be true or false").arg(field.name);
        *at = char(value.toBool() ? (*at | (1 << field.bit)) : (*at & ~(1 << field.bit)));
        return {};
    }
    if (field.kind == Kind::Code) {
        const std::optional<QByteArray> code = CodePage::encode(value.toString());
        if (!value.isString() || !code || code->size() != field.length)
            return QStringLiteral("code must be four characters of the code page");
        std::copy(code->begin(), code->end(), at);
        return {};
    }
    const auto [low, high] = rangeOf(field);
    const double number = value.toDouble(NAN);
    if (!value.isDouble() || number != std::floor(number) || number < low || number > high)
        return QStringLiteral("%1 must be a whole number from %2 to %3").arg(field.name).arg(qint64(low)).arg(qint64(high));
    std::array<quint8, 4> four = Number::Int32Bytes(qint32(qint64(number)));
    std::copy(four.begin(), four.begin() + field.length, at);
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
