#pragma once
// The plane record as the simulator stores it: 216 bytes, of which the
// editors know the first 168. Row r of the record grid is record offset r - 1.
#include <QString>

namespace Record {

constexpr int kRecordLength = 216;  // bytes per aircraft in the fleet file
constexpr int kKnownLength = 168;   // rows 1..168; offsets 168..215 are never touched
constexpr int kFirstRow = 1;
constexpr int kLastRow = kKnownLength;

// First row of each field (1-based grid rows).
constexpr int kPlaneNumberRow = 1;
constexpr int kFlagRow1 = 5;        // Check1 .. Check4 own rows 5..8
constexpr int kFlagRowCount = 4;
constexpr int kYearRow = 9;         // 16-bit, rows 9..10
constexpr int kCrewRow = 11;        // rows 11..12
constexpr int kPerformanceRow = 13; // fifteen 32-bit values, rows 13..72
constexpr int kPerformanceCount = 15;
constexpr int kDamageFirstRow = 73; // twelve damage bytes, rows 73..84
constexpr int kDamageLastRow = 84;
constexpr int kGunGroupCountRow = 85;
constexpr int kGunGroupBaseRow = 89; // group g starts at 89 + 12 (g - 1)
constexpr int kGunGroupStride = 12;
constexpr int kGunGroupCount = 6;
constexpr int kMbFirstRow = 161;    // "MB 1" .. "MB 4"
constexpr int kMbLastRow = 164;
constexpr int kCodeRow = 165;       // four code characters, rows 165..168
constexpr int kCodeLength = 4;

// Offsets of a gun group's fields from its base row.
namespace Gun {
constexpr int kNumber = 0;
constexpr int kPosition = 2;
constexpr int kType = 4;       // 16-bit damage value, low byte first
constexpr int kAmmunition = 6; // 16-bit
constexpr int kSound = 8;
constexpr int kSmoke = 10;
}

constexpr int performanceRow(int box) { return kPerformanceRow + 4 * box; }
constexpr int gunGroupBase(int group) { return kGunGroupBaseRow + kGunGroupStride * (group - 1); }

// Record offset of the plane code inside a record (rows 165..168).
constexpr int kCodeOffset = kCodeRow - 1;

// The fixed label of a grid row (column 3); empty for unlabelled rows.
QString rowLabel(int row);
// The label of the field a row belongs to: its own label, else the
// nearest labelled row above it. Used to name a row in messages.
QString fieldLabel(int row);

} // namespace Record
