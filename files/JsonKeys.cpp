#include "files/JsonKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

namespace JsonKeys {

QString repeatedKey(QByteArrayView json)
{
    // One level per open object or array: its path, and the keys seen in
    // it (an object) or the position of the next element (an array).
    struct Level {
        bool object;
        QString path;
        QSet<QString> keys;
        int element = 0;
    };
    QList<Level> levels;
    QString lastKey; // the path of the value that starts next
    const auto valuePath = [&]() {
        if (!levels.isEmpty() && !levels.last().object)
            return QStringLiteral("%1[%2]").arg(levels.last().path).arg(levels.last().element);
        return lastKey;
    };
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < json.size() && json[i] != '"'; ++i)
                if (json[i] == '\\')
                    ++i;
            qsizetype next = i + 1;
            while (next < json.size() && QChar::isSpace(uchar(json[next])))
                ++next;
            if (next < json.size() && json[next] == ':' && !levels.isEmpty() && levels.last().object) {
                // The key with its escapes undone, as QJsonDocument reads it.
                const QByteArray quoted = QByteArray("[") + json.sliced(start, i + 1 - start).toByteArray() + "]";
                const QString key = QJsonDocument::fromJson(quoted).array().at(0).toString();
                Level &level = levels.last();
                const QString path = level.path.isEmpty() ? key : level.path + QLatin1Char('.') + key;
                if (level.keys.contains(key))
                    return path;
                level.keys.insert(key);
                lastKey = path;
            }
        } else if (c == '{' || c == '[') {
            levels.append({c == '{', valuePath(), {}});
            lastKey.clear();
        } else if ((c == '}' || c == ']') && !levels.isEmpty()) {
            levels.removeLast();
        } else if (c == ',') {
            lastKey.clear();
            if (!levels.isEmpty() && !levels.last().object)
                ++levels.last().element;
        }
    }
    return {};
}

} // namespace JsonKeys
