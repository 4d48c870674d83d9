/*
 * Lists the plane files of a folder and finds one by name whatever its letter case. list refuses a
 * path that is no readable folder, keeps entries named PLANEnn.DAT in any case that are regular
 * files of at least SinglePlaneFile::kWrittenLength bytes, counts every other entry as ignored and
 * sorts the names. find looks a name up in such a listing.
 */
#include "files/PlaneFolder.h"

#include "files/ByteFile.h"
#include "files/SinglePlaneFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace PlaneFolder {

std::optional<int> numberOfName(const QString &name)
{
    // Exactly two digits and the whole name: PLANE7.DAT and PLANE007.DAT do not match, plane07.dat
    // gives 7.
    static const QRegularExpression pattern(QStringLiteral("^PLANE(\\d\\d)\\.DAT$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

std::optional<Listing> list(const QString &folder, QString *error)
{
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("\"%1\" is no folder.").arg(ByteFile::shown(folder));
        return std::nullopt;
    }
    if (!QFileInfo(folder).isReadable()) {
        *error = QStringLiteral("The folder \"%1\" cannot be read.").arg(ByteFile::shown(folder));
        return std::nullopt;
    }
    Listing listing;
    // Hidden and system entries are listed too, so they are either kept or counted in ignored.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A plane-named file shorter than kWrittenLength is counted as ignored, like any other entry.
    for (const QFileInfo &entry : entries) {
        // Links are followed; a pipe or a device of a plane file's name is passed over, not opened.
        if (numberOfName(entry.fileName()) && entry.isFile() && entry.size() >= SinglePlaneFile::kWrittenLength)
            listing.names.append(entry.fileName());
        else
            ++listing.ignored;
    }
    // PLANE07.DAT and plane07.dat sort as one name; the exact text breaks a tie.
    std::sort(listing.names.begin(), listing.names.end(), [](const QString &a, const QString &b) {
        // PLANE07.DAT and plane07.dat fold equal, then compare exactly, so the upper-case spelling
        // sorts first.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return listing;
}

QString find(const Listing &listing, const QString &name)
{
    // The exact spelling wins; otherwise the first case-insensitive match in sorted order is
    // returned.
    if (listing.names.contains(name))
        return name;
    for (const QString &candidate : listing.names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    return {};
}

} // namespace PlaneFolder
