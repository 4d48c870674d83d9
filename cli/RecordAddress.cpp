/*
 * Turns a command-line argument into one record's place and bytes. splitAddress separates the path
 * from the selector, and readShape classifies the file by its header and length. indexOf maps the
 * selector to a record index, reading the file's codes through FleetFile::readIndex when the
 * selector is, or may be, a code. resolveRecord hands folders to resolveFolderRecord, checks that
 * the file can take the selector given (or none), and reads Record::kKnownLength bytes at the
 * record's position. Every refusal puts one message in *error and returns nullopt.
 */
#include "cli/RecordAddress.h"

#include "cli/CodeEscapes.h"
#include "cli/FolderRecords.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"
#include "files/SinglePlaneFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace Cli {
namespace {

using ByteFile::shown;

// Yields a number only when every character is a digit, so signs and spaces are refused and a
// negative index never comes back. Digits too many for an int fail toInt, so "99999999999" counts
// as no index and callers treat it as a code.
std::optional<int> indexFrom(const QString &selector)
{
    for (QChar c : selector)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const int n = selector.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The index of the one record with the code; otherwise why not, naming the candidates.
std::optional<int> indexOfCode(const QString &path, const QString &code, QString *error)
{
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(path, error);
    if (!index)
        return std::nullopt;
    QStringList exact;
    QStringList alike; // same code but for letter case and padding, offered when none is exact
    for (int i = 0; i < index->codes.size(); ++i) {
        // Each candidate is named FILE:i, so a single match's index is read back from the text
        // after the last ':', even when the shown path holds colons.
        const QString name = QStringLiteral("%1:%2").arg(shown(path)).arg(i);
        // The near match drops NUL characters and surrounding spaces from the stored code, trims
        // the input and ignores case, so a stored "AB" followed by two NULs is offered for "ab".
        if (index->codes[i] == code)
            exact << name;
        else if (index->codes[i].trimmed().remove(QChar(0)).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            alike << QStringLiteral("%1 (%2)").arg(name, index->codes[i]);
    }
    if (exact.size() == 1)
        return int(exact.first().section(QLatin1Char(':'), -1).toInt());
    constexpr int kShown = 12; // a line, not a screenful
    // With 15 exact matches the list keeps 12 names plus "and 3 more"; it then has 13 entries, so
    // the several-records message still applies.
    if (exact.size() > kShown)
        exact = exact.first(kShown) << QStringLiteral("and %1 more").arg(exact.size() - kShown);
    // Several exact matches outrank near matches, which are offered only when none is exact.
    if (exact.size() > 1)
        *error = QStringLiteral("Several records of \"%1\" have the code %2; name one by its index: %3.")
                     .arg(shown(path), code, exact.join(QStringLiteral(", ")));
    else if (!alike.isEmpty())
        *error = QStringLiteral("No record of \"%1\" has the code %2; did you mean %3?")
                     .arg(shown(path), code, alike.join(QStringLiteral(", ")));
    else
        *error = QStringLiteral("No record of \"%1\" has the code %2; `kestrix list %1` shows the codes.")
                     .arg(shown(path), code);
    return std::nullopt;
}

QString outOfRange(const QString &path, const FleetFile::Shape &shape, int index)
{
    return QStringLiteral("\"%1\" lists %2 aircraft (0 to %3), so it has no record %4; `kestrix list %1` shows them.")
        .arg(shown(path)).arg(shape.listed).arg(shape.listed - 1).arg(index);
}

// The index a selector names: #N always the index; digits the index unless
// they are also another record's code (then refused, naming both); else
// the code, with its escapes.
std::optional<int> indexOf(const QString &path, const FleetFile::Shape &shape, const QString &selector, QString *error)
{
    if (selector.startsWith(QLatin1Char('#'))) {
        const std::optional<int> index = indexFrom(selector.mid(1));
        if (!index || selector.size() == 1) {
            *error = QStringLiteral("\"%1\" is no index: #N takes a record's index as `kestrix list %2` numbers it.")
                         .arg(selector, shown(path));
            return std::nullopt;
        }
        if (*index >= shape.listed) {
            *error = outOfRange(path, shape, *index);
            return std::nullopt;
        }
        return index;
    }
    // Every selector without '#' goes through the escape check first, so a stray backslash is
    // refused before the file's codes are read.
    const std::optional<QString> code = unescapeCode(selector);
    if (!code) {
        *error = QStringLiteral("\"%1\" holds a backslash that starts no escape; write \\\\, \\t, \\n, \\0 or "
                                "\\xNN, as `kestrix list` prints codes.").arg(selector);
        return std::nullopt;
    }
    const std::optional<int> index = indexFrom(selector);
    if (!index)
        return indexOfCode(path, *code, error);
    const std::optional<FleetFile::Index> fleet = FleetFile::readIndex(path, error);
    if (!fleet)
        return std::nullopt;
    const qsizetype coded = fleet->codes.indexOf(*code);
    const bool inRange = *index < shape.listed;
    // Example: in a fleet of 20, "12" is record 12 and also the code of record 5, so it is refused
    // and the user writes FILE:#12 or FILE:#5. When the code belongs to record 12 itself, both
    // readings agree and the index is returned.
    if (coded >= 0 && inRange && coded != *index) {
        *error = QStringLiteral("\"%1:%2\" could mean record %3 (%4) or record %5, whose code is %2; name the first "
                                "as %1:#%3 and the second as %1:#%5.")
                     .arg(shown(path), selector).arg(*index).arg(escapeCode(fleet->codes[*index])).arg(coded);
        return std::nullopt;
    }
    if (inRange)
        return index;
    // Out of range but a code: "1944" in a fleet of 20 is resolved as a code, which also reports
    // duplicates.
    if (coded >= 0)
        return indexOfCode(path, *code, error); // one record or several: the code's own answer
    *error = outOfRange(path, shape, *index);
    return std::nullopt;
}

} // namespace

std::optional<FleetFile::Shape> readShape(const QString &path, QString *error)
{
    const std::optional<FleetFile::Shape> shape = FleetFile::readShape(path, error);
    // The hint is added only when the message is exactly the one ByteFile::notRegularFile gives
    // for this path.
    if (!shape && ByteFile::notRegularFile(path) == *error)
        *error += QStringLiteral(" Check the path.");
    return shape;
}

Address splitAddress(const QString &argument)
{
    // QFileInfo::exists is also true for folders, so a folder path with a selector splits the same
    // way.
    if (QFileInfo::exists(argument) || !argument.contains(QLatin1Char(':')))
        return {argument, {}};
    // Colons are tried from last to first, never one at position 0, which would leave an empty
    // path. Example: with only "fleet.dat" on disk, "fleet.dat:A:B" gives path "fleet.dat" and
    // selector "A:B".
    for (qsizetype colon = argument.lastIndexOf(QLatin1Char(':')); colon > 0;
         colon = argument.lastIndexOf(QLatin1Char(':'), colon - 1))
        if (QFileInfo::exists(argument.left(colon)))
            return {argument.left(colon), argument.mid(colon + 1)};
    const qsizetype last = argument.lastIndexOf(QLatin1Char(':'));
    return {argument.left(last), argument.mid(last + 1)};
}

std::optional<RecordRef> resolveRecord(const QString &argument, QString *error)
{
    const Address address = splitAddress(argument);
    if (isFolder(address.path))
        return resolveFolderRecord(address, argument, error);
    const std::optional<FleetFile::Shape> shape = readShape(address.path, error);
    if (!shape)
        return std::nullopt;
    const QString file = shown(address.path);
    // The offset starts at the single-plane position; only a selector moves it to a fleet record.
    RecordRef ref{address.path, SinglePlaneFile::kRecordPosition, argument, {}};
    // Without a selector, an agreeing header that promises 0 aircraft or several is refused, as is
    // any file shorter than kWrittenLength. A file that agrees on one aircraft, or disagrees and
    // is long enough, is read as a single-plane file.
    if (!address.selector.isEmpty()) {
        // Any record `list` lists can be named, in a short fleet too.
        if (!shape->agrees && !shape->looksLikeFleet()) {
            *error = QStringLiteral("\"%1\" is not a fleet file: its header promises %2 aircraft, which %3 bytes "
                                    "do not hold; name a single-plane file without \":%4\".")
                         .arg(file).arg(shape->promised).arg(shape->size).arg(address.selector);
            return std::nullopt;
        }
        if (shape->listed == 0) {
            *error = QStringLiteral("\"%1\" lists no aircraft (its header promises %2), so it has no record %3.")
                         .arg(file).arg(shape->promised).arg(address.selector);
            return std::nullopt;
        }
        const std::optional<int> index = indexOf(address.path, *shape, address.selector, error);
        if (!index)
            return std::nullopt;
        ref.offset = FleetFile::recordPosition(*index);
    } else if (shape->agrees && shape->promised == 0) {
        *error = QStringLiteral("\"%1\" is a fleet file with no aircraft (its header's count is 0).").arg(file);
        return std::nullopt;
    } else if (shape->agrees && shape->promised > 1) {
        *error = QStringLiteral("\"%1\" is a fleet file of %2 aircraft; name one record as %1:N (0 to %3) or "
                                "%1:CODE; `kestrix list %1` shows them.")
                     .arg(file).arg(shape->listed).arg(shape->listed - 1);
        return std::nullopt;
    } else if (shape->size < SinglePlaneFile::kWrittenLength) {
        // A fleet of one and a single-plane file hold their record at the same place.
        *error = QStringLiteral("\"%1\" is %2 bytes long; a single-plane file needs at least %3.")
                     .arg(file).arg(shape->size).arg(SinglePlaneFile::kWrittenLength);
        return std::nullopt;
    }
    // Reads rows 1..168 only, whatever the record's full length.
    const std::optional<QByteArray> bytes = ByteFile::read(ref.path, ref.offset, Record::kKnownLength, error);
    if (!bytes)
        return std::nullopt;
    ref.bytes = *bytes;
    return ref;
}

} // namespace Cli
