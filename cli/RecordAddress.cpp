#include "cli/RecordAddress.h"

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
        const QString name = QStringLiteral("%1:%2").arg(shown(path)).arg(i);
        if (index->codes[i] == code)
            exact << name;
        else if (index->codes[i].trimmed().remove(QChar(0)).compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            alike << QStringLiteral("%1 (%2)").arg(name, index->codes[i]);
    }
    if (exact.size() == 1)
        return int(exact.first().section(QLatin1Char(':'), -1).toInt());
    constexpr int kShown = 12; // a line, not a screenful
    if (exact.size() > kShown)
        exact = exact.first(kShown) << QStringLiteral("and %1 more").arg(exact.size() - kShown);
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

} // namespace

FleetShape fleetShape(int promised, qint64 size)
{
    FleetShape shape{promised, 0, size, false};
    const qint64 firstEnd = FleetFile::recordPosition(0) + Record::kKnownLength;
    const qint64 whole = size < firstEnd ? 0 : (size - firstEnd) / FleetFile::kRecordLength + 1;
    shape.listed = int(std::min<qint64>(promised, whole));
    shape.agrees = promised == 0 ? size >= FleetFile::kHeaderLength && size < FleetFile::recordPosition(1)
                                 : size > FleetFile::recordPosition(promised - 1) && size < FleetFile::recordPosition(promised + 1);
    return shape;
}

std::optional<FleetShape> readShape(const QString &path, QString *error)
{
    if (const QString refused = ByteFile::notRegularFile(path); !refused.isEmpty()) {
        *error = refused + QStringLiteral(" Check the path.");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be read: %2.").arg(shown(path), ByteFile::reason(file));
        return std::nullopt;
    }
    const QByteArray header = file.read(2);
    const int promised = header.size() == 2 ? quint8(header[0]) + 256 * quint8(header[1]) : 0;
    return fleetShape(promised, file.size());
}

Address splitAddress(const QString &argument)
{
    const qsizetype colon = argument.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || QFileInfo::exists(argument))
        return {argument, {}};
    return {argument.left(colon), argument.mid(colon + 1)};
}

std::optional<RecordRef> resolveRecord(const QString &argument, QString *error)
{
    const Address address = splitAddress(argument);
    const std::optional<FleetShape> shape = readShape(address.path, error);
    if (!shape)
        return std::nullopt;
    const QString file = shown(address.path);
    RecordRef ref{address.path, SinglePlaneFile::kRecordPosition, argument, {}};
    if (!address.selector.isEmpty()) {
        if (!shape->agrees) {
            *error = QStringLiteral("\"%1\" is not a fleet file: its header promises %2 aircraft, which %3 bytes "
                                    "do not hold; name a single-plane file without \":%4\".")
                         .arg(file).arg(shape->promised).arg(shape->size).arg(address.selector);
            return std::nullopt;
        }
        std::optional<int> index = indexFrom(address.selector);
        if (index && *index >= shape->listed) {
            *error = QStringLiteral("\"%1\" lists %2 aircraft (0 to %3), so it has no record %4; "
                                    "`kestrix list %1` shows them.")
                         .arg(file).arg(shape->listed).arg(shape->listed - 1).arg(*index);
            return std::nullopt;
        }
        if (!index)
            index = indexOfCode(address.path, address.selector, error);
        if (!index)
            return std::nullopt;
        ref.offset = FleetFile::recordPosition(*index);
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
    const std::optional<QByteArray> bytes = ByteFile::read(ref.path, ref.offset, Record::kKnownLength, error);
    if (!bytes)
        return std::nullopt;
    ref.bytes = *bytes;
    return ref;
}

} // namespace Cli
