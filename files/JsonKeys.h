#pragma once
// QJsonDocument keeps one value of a key written twice in an object and
// says nothing, so a format that must refuse such text reads the text itself.
#include <QByteArrayView>
#include <QString>

namespace JsonKeys {

// The first key that stands twice in one object of a JSON text, as a path
// of keys and array positions ("records[3].fields.max_speed"); empty when
// none does. Meant for text QJsonDocument has already accepted.
QString repeatedKey(QByteArrayView json);

} // namespace JsonKeys
