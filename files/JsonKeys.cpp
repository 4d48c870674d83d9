#include "files/JsonKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>
#include <QStringList>

namespace JsonKeys {

QString repeatedKey(QByteArrayView json)
{
    // One level per open object or array: its path, and the keys seen in
    // it (an object) or the position of its current element (an array).
    struct Level {
        bool object;
        QString path;
        QStringList keys; // most objects hold a few keys: a list, searched
        QSet<QString> many; // from kMany keys on, a set
        int element = 0;
        // False when the key was seen already in this object.
        bool add(const QString &key)
        {
            constexpr qsizetype kMany = 16;
            if (keys.size() < kMany) {
                if (keys.contains(key))
                    return false;
                keys.append(key);
                if (keys.size() == kMany)
                    many = QSet<QString>(keys.begin(), keys.end());
                return true;
            }
            if (many.contains(key))
                return false;
            many.insert(key);
            return true;
        }
    };
    QList<Level> levels;
    QString lastKey; // the key of the value that starts next, in an object
    const auto childPath = [&](const QString &key) {
        return levels.last().path.isEmpty() ? key : levels.last().path + QLatin1Char('.') + key;
    };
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
            if (next < json.size() && json[next] == ':' && !levels.isEmpty() && levels.last().object) {
                // The key as QJsonDocument reads it: escapes undone where there are any.
                const QByteArrayView quoted = json.sliced(start, i + 1 - start);
                const QString key = escaped ? QJsonDocument::fromJson("[" + quoted.toByteArray() + "]").array().at(0).toString()
                                            : QString::fromUtf8(quoted.sliced(1, quoted.size() - 2));
                if (!levels.last().add(key))
                    return childPath(key);
                lastKey = key;
            }
        } else if (c == '{' || c == '[') {
            QString path;
            if (!levels.isEmpty())
                path = levels.last().object ? childPath(lastKey)
                                            : QStringLiteral("%1[%2]").arg(levels.last().path).arg(levels.last().element);
            levels.append({c == '{', path, {}, {}});
        } else if ((c == '}' || c == ']') && !levels.isEmpty()) {
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty() && !levels.last().object) {
            ++levels.last().element;
        }
    }
    return {};
}

} // namespace JsonKeys
