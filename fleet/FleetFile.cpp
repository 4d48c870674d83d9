#include "fleet/FleetFile.h"

#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QFile>

namespace FleetFile {

QString findIn(const QDir &folder)
{
    const QString wanted = QStringLiteral("planes.dat");
    // An exact match first, so a folder holding several spellings is read
    // and written through one and the same file.
    for (const QString &name : {QStringLiteral("PLANES.DAT"), wanted})
        if (QFileInfo(folder.filePath(name)).isFile())
            return folder.filePath(name);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

std::optional<Index> readIndex(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be read: %2.")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    Index index;
    index.codes.reserve(data.size() / 216 + 1);
    if (data.size() >= 2)
        index.promised = quint8(data.at(0)) + 256 * quint8(data.at(1));
    // A record is listed only when its 168 known bytes lie inside the file.
    for (qint64 i = 0; i < index.promised; ++i) {
        const qint64 start = recordPosition(i);
        if (start + Record::kKnownLength > data.size())
            break;
        index.codes.append(CodePage::decode(QByteArrayView(data).sliced(start + Record::kCodeOffset, Record::kCodeLength)));
    }
    return index;
}

} // namespace FleetFile
