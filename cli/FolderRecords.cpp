/*
 * Lets a folder of plane files stand in for a fleet, with each plane file one record, found by its
 * file name or by the code it holds. resolveFolderRecord lists the folder through PlaneFolder and
 * matches the selector as a file name first. Only if that fails does it read every file to compare
 * codes, and then it reads the chosen file's record. listFolder and diffFolders open whole folders
 * in a Document through openFolder, which reports its read error and returns false. Exit statuses
 * follow Io: Usage for unreadable input, Refused when diff finds a difference.
 */
#include "cli/FolderRecords.h"

#include "cli/CodeEscapes.h"
#include "cli/FieldValues.h"
#include "document/Document.h"
#include "document/FleetQuery.h"
#include "files/ByteFile.h"
#include "files/PlaneFolder.h"
#include "files/SinglePlaneFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {
namespace {

using ByteFile::shown;

QString codeOf(const FieldTable::RowValues &rows)
{
    return FieldTable::codeText(rows);
}

// The folder's passed-over entries, said on standard error as the window says them.
void tellIgnored(const Document &document, Io &io)
{
    // Nothing is said when no entry was passed over; the count picks the singular or plural
    // wording.
    if (document.ignoredFiles() > 0)
        io.err += QStringLiteral("%1: %2 other %3 no plane file (PLANEnn.DAT of 172 bytes or more) and %4 passed "
                                 "over.\n")
                      .arg(shown(document.file().path))
                      .arg(document.ignoredFiles())
                      .arg(document.ignoredFiles() == 1 ? QStringLiteral("entry is") : QStringLiteral("entries are"),
                           document.ignoredFiles() == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                      .toUtf8();
}

} // namespace

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

std::optional<RecordRef> resolveFolderRecord(const Address &address, const QString &argument, QString *error)
{
    const std::optional<PlaneFolder::Listing> listing = PlaneFolder::list(address.path, error);
    if (!listing)
        return std::nullopt;
    const QString folder = shown(address.path);
    // A bare folder path names no record, so the error counts the folder's plane files and points
    // to list.
    if (address.selector.isEmpty()) {
        *error = QStringLiteral("\"%1\" is a folder of %2 plane files; name one as %1:PLANE07.DAT or %1:CODE; "
                                "`kestrix list %1` shows them.").arg(folder).arg(listing->names.size());
        return std::nullopt;
    }
    QString name = PlaneFolder::find(*listing, address.selector);
    // An empty name means no file of that name exists, so the selector is tried as an escaped code
    // instead.
    if (name.isEmpty()) {
        // A selector that does not unescape to a code leaves code empty, so no file can match and
        // the selector is reported as neither a name nor a code.
        const std::optional<QString> code = unescapeCode(address.selector);
        QStringList holders;
        for (const QString &candidate : listing->names) {
            // Files that cannot be read are skipped here; their read errors are not passed on.
            QString ignored;
            const std::optional<QByteArray> record = SinglePlaneFile::readRecord(QDir(address.path).filePath(candidate), &ignored);
            if (code && record && codeOf(FieldTable::rowValues(*record)) == *code)
                holders.append(candidate);
        }
        // Both zero holders and several holders fail; only a code held by exactly one file selects
        // that file.
        if (holders.size() != 1) {
            *error = holders.isEmpty()
                         ? QStringLiteral("\"%1\" holds no plane file named %2 and none with that code; `kestrix "
                                          "list %1` shows them.").arg(folder, address.selector)
                         : QStringLiteral("Several plane files of \"%1\" have the code %2: %3; name one by its file "
                                          "name.").arg(folder, address.selector, holders.join(QStringLiteral(", ")));
            return std::nullopt;
        }
        name = holders.first();
    }
    const QString path = QDir(address.path).filePath(name);
    const std::optional<QByteArray> bytes = SinglePlaneFile::readRecord(path, error);
    if (!bytes)
        return std::nullopt;
    // A single-plane file holds its one record at the fixed position kRecordPosition.
    return RecordRef{path, SinglePlaneFile::kRecordPosition, argument, *bytes};
}

bool openFolder(const QString &path, Document &document, Io &io)
{
    // The kind is set as Folder before readFile, which reads the path given here.
    document.setFile(path, FileKind::Folder);
    QString error;
    if (!document.readFile(&error)) {
        io.fail(Usage, error);
        return false;
    }
    return true;
}

int listFolder(const QString &path, const Options &options, Io &io)
{
    // The query is parsed before the folder is opened, so a bad --where fails with Usage without
    // reading any file.
    const FleetQuery::Query query = FleetQuery::parse(options.where);
    if (!query.ok())
        return io.fail(Usage, QStringLiteral("--where: %1").arg(query.error));
    Document document;
    if (!openFolder(path, document, io))
        return Usage;
    for (int id = 0; id < document.recordCount(); ++id) {
        const FieldTable::RowValues rows = document.values(id);
        // An empty query lists every record of the folder.
        if (!query.isEmpty() && !FleetQuery::matches(query, rows))
            continue;
        io.print(QStringLiteral("%1\t%2\t%3")
                     .arg(document.nameOf(id), escapeCode(codeOf(rows)))
                     .arg(int(rows[Record::kPlaneNumberRow - 1])));
    }
    tellIgnored(document, io);
    return Ok;
}

int diffFolders(const QString &left, const QString &right, Io &io)
{
    Document a, b;
    if (!openFolder(left, a, io) || !openFolder(right, b, io))
        return Usage;
    // Every name of either folder, in file-name order; files of one name are paired.
    QStringList names;
    // Names are gathered case-insensitively, so PLANE07.DAT in one folder pairs with plane07.dat
    // in the other. The spelling seen first, from the left folder first, is the one printed.
    for (Document *folder : {&a, &b})
        for (int id = 0; id < folder->recordCount(); ++id)
            if (!names.contains(folder->nameOf(id), Qt::CaseInsensitive))
                names.append(folder->nameOf(id));
    std::sort(names.begin(), names.end(), [](const QString &x, const QString &y) {
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    // A linear search per name; -1 means the folder has no file of that name.
    const auto find = [](Document &folder, const QString &name) {
        for (int id = 0; id < folder.recordCount(); ++id)
            if (folder.nameOf(id).compare(name, Qt::CaseInsensitive) == 0)
                return id;
        return -1;
    };
    bool differ = false;
    for (const QString &name : std::as_const(names)) {
        const int x = find(a, name), y = find(b, name);
        // At most one side can be missing, since every name came from a or b; the holder is the
        // folder that has the file.
        if (x < 0 || y < 0) {
            Document &holder = x < 0 ? b : a;
            io.print(QStringLiteral("%1 %2: only in %3")
                         .arg(name, escapeCode(codeOf(holder.values(x < 0 ? y : x))), shown(holder.file().path)));
            differ = true;
            continue;
        }
        // Each line from differences is prefixed with the file name and the left file's escaped
        // code.
        const QByteArray before = a.storedBytes(x), after = b.storedBytes(y);
        for (const QString &line : differences(before, after))
            io.print(QStringLiteral("%1 %2 %3").arg(name, escapeCode(codeOf(a.values(x))), line));
        differ = differ || before != after;
    }
    // Refused signals that the folders differ, as diff does for records; identical folders give
    // Ok.
    return differ ? Refused : Ok;
}

} // namespace Cli
