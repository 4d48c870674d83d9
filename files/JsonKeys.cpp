#include "files/JsonKeys.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <vector>

namespace JsonKeys {
namespace {

// One open object or array: how it was reached, and the keys seen in it (an
// object) or the position of its current element (an array). Keys are the
// text's own UTF-8 bytes, not copies, unless escapes had to be undone.
struct Level {
    bool object = false;
    QByteArray key;  // the key that opened it, in its parent object
    int element = 0; // in an array: the current element's position
    std::vector<QByteArray> keys; // most objects hold a few keys: searched in order
    QSet<QByteArray> many;        // from kMany keys on, a set

    // False when the key was seen already in this object.
    bool add(const QByteArray &name)
    {
        constexpr size_t kMany = 16;
        if (keys.size() < kMany) {
            if (std::find(keys.cbegin(), keys.cend(), name) != keys.cend())
                return false;
            keys.push_back(name);
            if (keys.size() == kMany)
                many = QSet<QByteArray>(keys.cbegin(), keys.cend());
            return true;
        }
        if (many.contains(name))
            return false;
        many.insert(name);
        return true;
    }
};

// "records[3].fields.max_speed": the path through the open levels to key.
QString pathOf(const std::vector<Level> &levels, const QByteArray &key)
{
    QString path;
    for (size_t k = 1; k < levels.size(); ++k) {
        if (levels[k - 1].object)
            path += (path.isEmpty() ? QString() : QStringLiteral(".")) + QString::fromUtf8(levels[k].key);
        else
            path += QStringLiteral("[%1]").arg(levels[k - 1].element);
    }
    return (path.isEmpty() ? QString() : path + QLatin1Char('.')) + QString::fromUtf8(key);
}

} // namespace

QString repeatedKey(QByteArrayView json)
{
    std::vector<Level> levels;
    QByteArray lastKey; // the key of the value that starts next, in an object
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            const qsizetype start = i;
            bool escaped = false;
            for (++i; i < json.size() && json[i] != '"'; ++i)
                if (json[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json[next])))
                ++next;
            if (next < json.size() && json[next] == ':' && !levels.empty() && levels.back().object) {
                // The key as QJsonDocument reads it: escapes undone where there are any.
                const QByteArrayView quoted = json.sliced(start, std::min(i + 1, json.size()) - start);
                const QByteArray key = escaped
                    ? QJsonDocument::fromJson("[" + quoted.toByteArray() + "]").array().at(0).toString().toUtf8()
                    : QByteArray::fromRawData(quoted.data() + 1, quoted.size() - 2);
                if (!levels.back().add(key))
                    return pathOf(levels, key);
                lastKey = key;
            }
        } else if (c == '{' || c == '[') {
            Level level;
            level.object = c == '{';
            if (!levels.empty() && levels.back().object)
                level.key = lastKey;
            levels.push_back(std::move(level));
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && !levels.back().object) {
            ++levels.back().element;
        }
    }
    return {};
}

} // namespace JsonKeys
