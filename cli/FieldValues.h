#pragma once
// Field values of a record's 168 bytes as the window shows them, and the
// fields in which two records differ.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace FieldTable {
struct Field;
}

namespace Cli {

// Rows that no named field covers (row_2, the spare rows of the gun groups...).
const std::array<bool, 168> &coveredRows();

// "max_speed 42000 (675.91 kph)": name, value as stored, the unit text where the window shows one.
QStringList showLines(const QByteArray &record);

// "max_speed: 43700 -> 42000" for every field, and every row no field
// covers, whose value differs. Equal records cost one comparison.
QStringList differences(const QByteArray &before, const QByteArray &after);

} // namespace Cli
