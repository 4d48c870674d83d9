/*
 * Writes patches as JSON text with a fixed layout and reads them back, checking every key, type
 * and value. toJson assembles the text by hand so records and fields keep their order and
 * indentation. parse checks the format number, repeated keys and the allowed keys, then each
 * record through readRecord, readField and valueText. valueText proves that each value fits by
 * encoding it for its field. The first problem ends the parse with an empty record list and its
 * reason.
 */
#include "patch/PatchJson.h"

#include "files/JsonKeys.h"
#include "patch/PatchMake.h"
#include "record/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Patch {
namespace {

using FieldTable::Kind;

// A value as JSON text: a string quoted and escaped, a number or a truth as it is.
QByteArray jsonText(const QJsonValue &value)
{
    // The value goes into a one-element array, compact, and then the brackets are cut off: a
    // string ab"c becomes ["ab\"c"], then "ab\"c".
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
}

QJsonValue valueJson(const FieldTable::Field &field, const QString &text)
{
    // Only the exact text "true" becomes true. A number field whose text does not parse becomes 0.
    if (field.kind == Kind::Flag)
        return text == u"true";
    if (field.kind == Kind::Code)
        return text;
    return text.toDouble();
}

// A JSON value as the stored-value text of the field; nothing and why when
// it has the wrong type or does not fit the field's bytes.
std::optional<QString> valueText(const FieldTable::Field &field, const QJsonValue &value, QString *why)
{
    QString text;
    if (field.kind == Kind::Flag) {
        if (!value.isBool()) {
            *why = QStringLiteral("%1 is not true or false").arg(QString::fromUtf8(jsonText(value)));
            return std::nullopt;
        }
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (field.kind == Kind::Code) {
        if (!value.isString()) {
            *why = QStringLiteral("%1 is not a text of four characters").arg(QString::fromUtf8(jsonText(value)));
            return std::nullopt;
        }
        text = value.toString();
    } else {
        if (!value.isDouble()) {
            *why = QStringLiteral("%1 is not a number").arg(QString::fromUtf8(jsonText(value)));
            return std::nullopt;
        }
        // Whole numbers (all a field stores) without the general number text's cost.
        const double number = value.toDouble();
        // A whole number below 1e15 in size is written through qint64, so 34800.0 gives "34800";
        // the bound keeps the cast in range. 1.5 goes to NumberText.
        text = number == std::floor(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                        : Number::NumberText(number);
    }
    // The value is encoded only to learn whether it fits; the bytes are thrown away and the text
    // is kept. Empty row values are passed, as no other rows are known here.
    const FieldTable::Encoded encoded = FieldTable::encodeStored(field, text, FieldTable::RowValues{});
    if (!encoded.ok()) {
        *why = encoded.refusal;
        return std::nullopt;
    }
    return text;
}

QString recordName(const QJsonObject &record, int position)
{
    const QString code = record.value(u"code").toString();
    // Positions count from 1 in messages: position 0 is "record 1 of the patch".
    return code.isEmpty() ? QStringLiteral("record %1 of the patch").arg(position + 1)
                          : QStringLiteral("record %1 (%2) of the patch").arg(position + 1).arg(code);
}

// One field's change; an empty text when it is good.
QString readField(const QString &name, const QJsonValue &value, FieldChange *change)
{
    const FieldTable::Field *field = FieldTable::find(name);
    if (!field)
        return QStringLiteral("there is no field \"%1\" (`kestrix --fields` lists them)").arg(name);
    // A row_N name is refused for a row a named field covers, so that row has one name only.
    if (name.startsWith(u"row_") && coveredRow(field->row))
        return QStringLiteral("%1 belongs to a named field; give that field instead").arg(name);
    const QJsonObject values = value.toObject();
    // toObject gives an empty object for a non-object, hence the isObject test. Exactly the two
    // keys from and to are allowed.
    if (!value.isObject() || values.size() != 2 || !values.contains(u"from") || !values.contains(u"to"))
        return QStringLiteral("%1 must be an object with \"from\" and \"to\", such as {\"from\": 34800, \"to\": 36540}")
            .arg(name);
    change->field = field;
    // "from" is checked before "to", and the first bad one is reported with its key.
    for (const auto &[key, target] : {std::pair{QStringLiteral("from"), &change->from},
                                      std::pair{QStringLiteral("to"), &change->to}}) {
        QString why;
        const std::optional<QString> text = valueText(*field, values.value(key), &why);
        if (!text)
            return QStringLiteral("%1 \"%2\": %3").arg(name, key, why);
        *target = *text;
    }
    return {};
}

QString readRecord(const QJsonObject &object, RecordPatch *record)
{
    // Unknown keys are refused before any value is looked at.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key() != u"code" && it.key() != u"index" && it.key() != u"fields")
            return QStringLiteral("\"%1\" is no key of a record (code, index and fields are)").arg(it.key());
    const QJsonValue code = object.value(u"code");
    QString why;
    // The code must be a string that the Code field's own check accepts.
    if (!code.isString() || !valueText(*FieldTable::find(u"code"), code, &why))
        return QStringLiteral("\"code\" must be the record's plane code, four characters of the code page");
    record->code = code.toString();
    if (object.contains(u"index")) {
        const double index = object.value(u"index").toDouble(-1);
        if (!object.value(u"index").isDouble() || index < 0 || index != std::floor(index) || index > 65535)
            return QStringLiteral("\"index\" must be a whole number from 0 to 65535");
        record->index = int(index);
    }
    if (!object.value(u"fields").isObject())
        return QStringLiteral("\"fields\" must be an object of the fields the patch changes");
    const QJsonObject fields = object.value(u"fields").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        FieldChange change;
        if (const QString wrong = readField(it.key(), it.value(), &change); !wrong.isEmpty())
            return wrong;
        record->fields.append(change);
    }
    // QJsonObject keeps its keys sorted; the fields go back into record order.
    std::sort(record->fields.begin(), record->fields.end(), inRecordOrder);
    // A change to the code field must start from the code the record is named by.
    for (const FieldChange &change : std::as_const(record->fields))
        if (change.field->kind == Kind::Code && change.from != record->code)
            return QStringLiteral("its code changes from %1, but it is named %2: a record is named by its code "
                                  "before the patch").arg(change.from, record->code);
    return {};
}

// "records[3].fields.max_speed" as the record's name and the key.
QString repeatedKeyText(const QString &path, const QJsonObject &root)
{
    // The pattern is built once. "records[3].fields.max_speed" gives position 3 and
    // "fields.max_speed", cut to "max_speed"; "records[3].code" keeps "code".
    static const QRegularExpression inRecord(QStringLiteral("^records\\[(\\d+)\\]\\.(.*)$"));
    const QRegularExpressionMatch match = inRecord.match(path);
    if (!match.hasMatch())
        return QStringLiteral("\"%1\" is given twice; give each key once").arg(path);
    const int position = match.captured(1).toInt();
    // A position past the list's end yields an empty object, so the message falls back to naming
    // the record by position only.
    return QStringLiteral("%1: \"%2\" is given twice; give each key once")
        .arg(recordName(root.value(u"records").toArray().at(position).toObject(), position),
             match.captured(2).section(QLatin1Char('.'), match.captured(2).startsWith(u"fields.") ? 1 : 0));
}

Parsed refused(const QString &why)
{
    // An empty record list together with the reason.
    return {{}, why};
}

} // namespace

QByteArray toJson(const Records &records)
{
    // The layout is fixed: four spaces per level and one line per field change.
    QByteArray text = "{\n    \"kestrix-patch\": " + QByteArray::number(kFormat) + ",\n    \"records\": [";
    for (qsizetype r = 0; r < records.size(); ++r) {
        const RecordPatch &record = records[r];
        text += r == 0 ? "\n" : ",\n";
        text += "        {\n            \"code\": " + jsonText(record.code) + ",\n";
        // The index is written only when one is known (0 or more).
        if (record.index >= 0)
            text += "            \"index\": " + QByteArray::number(record.index) + ",\n";
        text += "            \"fields\": {";
        for (qsizetype f = 0; f < record.fields.size(); ++f) {
            const FieldChange &change = record.fields[f];
            text += f == 0 ? "\n" : ",\n";
            text += "                " + jsonText(change.field->name) + ": {\"from\": "
                    + jsonText(valueJson(*change.field, change.from)) + ", \"to\": "
                    + jsonText(valueJson(*change.field, change.to)) + "}";
        }
        // A record with no field changes closes on the same line as "fields": {}.
        text += record.fields.isEmpty() ? "}\n        }" : "\n            }\n        }";
    }
    // No records give "records": [] on one line.
    text += records.isEmpty() ? "]\n}\n" : "\n    ]\n}\n";
    return text;
}

Parsed parse(QByteArrayView text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return refused(QStringLiteral("it is not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    const QJsonObject root = document.object();
    // object() of a non-object document is empty, so isObject is tested too.
    if (!document.isObject() || !root.contains(u"kestrix-patch"))
        return refused(QStringLiteral("it is JSON but no Kestrix patch: a patch is an object that starts with "
                                      "\"kestrix-patch\": %1 (`kestrix diff A B --patch` writes one)").arg(kFormat));
    const QJsonValue format = root.value(u"kestrix-patch");
    if (format.toDouble() != kFormat)
        return refused(QStringLiteral("it is a Kestrix patch of format %1, and this kestrix reads format %2 only; "
                                      "a newer kestrix may read it")
                           .arg(QString::fromUtf8(jsonText(format))).arg(kFormat));
    // A parsed object keeps each key only once, so repeats are looked for in the raw text.
    if (const QString path = JsonKeys::repeatedKey(text); !path.isEmpty())
        return refused(repeatedKeyText(path, root));
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != u"kestrix-patch" && it.key() != u"records")
            return refused(QStringLiteral("\"%1\" is no key of a patch (kestrix-patch and records are)").arg(it.key()));
    if (!root.value(u"records").isArray())
        return refused(QStringLiteral("\"records\" must be a list of records"));
    const QJsonArray list = root.value(u"records").toArray();
    Parsed parsed;
    // Records are told apart by code and index together: ("109E", -1) and ("109E", 5) differ,
    // while the same code twice without an index is a repeat.
    QSet<QPair<QString, int>> named;
    for (int position = 0; position < list.size(); ++position) {
        const QJsonObject object = list.at(position).toObject();
        // The object is taken before the test; a non-object gives an empty one that is never used.
        if (!list.at(position).isObject())
            return refused(QStringLiteral("record %1 of the patch is not an object").arg(position + 1));
        RecordPatch record;
        if (const QString wrong = readRecord(object, &record); !wrong.isEmpty())
            return refused(QStringLiteral("%1: %2").arg(recordName(object, position), wrong));
        if (named.contains({record.code, record.index}))
            return refused(QStringLiteral("%1 names the same record as an earlier one (code %2%3); give each record once")
                               .arg(recordName(object, position), record.code,
                                    record.index >= 0 ? QStringLiteral(", index %1").arg(record.index) : QString()));
        named.insert({record.code, record.index});
        parsed.records.append(record);
    }
    return parsed;
}

} // namespace Patch
