/*
 * Builds a script's bytes from its lines, judges whether a text can be a single file or folder
 * name, and gives a path inside a base folder, creating that folder when it is missing.
 */
#include "files/ScriptFile.h"

#include "files/ByteFile.h"
#include "record/CodePage.h"

#include <QFileInfo>

namespace ScriptFile {

std::optional<QByteArray> bytes(const QString &nameLine, const QString &slot, const QStringList &rowValues)
{
    QStringList lines{nameLine, slot};
    lines += rowValues;
    QByteArray script;
    // Every line, the last included, is encoded and ends in CR LF. The line count is not checked
    // here.
    for (const QString &line : lines) {
        const std::optional<QByteArray> encoded = CodePage::encode(line);
        // One line the code page cannot store rejects the whole script.
        if (!encoded)
            return std::nullopt;
        script += *encoded;
        script += "\r\n";
    }
    return script;
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("is empty");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" names no folder of its own").arg(name);
    for (QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("\"%1\" holds a slash; give one plain name").arg(name);
        // Characters below 0x20, tab and newline among them, are refused.
        if (c.unicode() < 0x20)
            return QStringLiteral("\"%1\" holds a control character").arg(name);
    }
    return {};
}

std::optional<QString> pathIn(const QDir &base, const QString &folder, const QString &fileName, QString *error)
{
    const QString folderPath = base.filePath(folder);
    // mkdir runs only when no folder is there, and makes a single level under base; a plain file
    // of that name makes it fail.
    if (!QFileInfo(folderPath).isDir() && !base.mkdir(folder)) {
        *error = QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(folderPath));
        return std::nullopt;
    }
    return QDir(folderPath).filePath(fileName);
}

} // namespace ScriptFile
