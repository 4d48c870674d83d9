#pragma once
// A record as one JSON object: every named field by its name (gun groups
// nested as "gun_1": {"number": ...}), and under "rows" every row no field
// covers. Each of the 168 bytes comes from exactly one key, so the object
// determines the bytes and export then import changes nothing.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace Cli {

QJsonObject recordJson(const QByteArray &record);

struct FromJson {
    QByteArray bytes; // rows 1..168 when status is Ok
    int status = 0;   // Status: Usage for a missing or unknown key, Refused for a value that makes no bytes
    QString message;
};
// The bytes an object determines. Gun fields may also be given by their
// dotted names; a "units" object (show --json) is ignored.
FromJson recordBytes(const QJsonObject &object);

} // namespace Cli
