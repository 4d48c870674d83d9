/*
 * Names the rows of the record grid. A fixed table labels the single-purpose rows, and gun-group
 * rows get labels worked out from the group base row, the stride and each field's offset.
 * fieldLabel builds on rowLabel to name any row, including the unlabelled inner bytes of a
 * multi-row field.
 */
#include "record/RecordLayout.h"

#include <array>

namespace Record {
namespace {

// In kGunLabels, row holds an offset inside a group, not a grid row.
struct FixedLabel {
    int row;
    const char *text;
};

// Labels of rows 1..85, 161..164; gun-group rows are built below.
constexpr std::array<FixedLabel, 36> kFixedLabels{{
    {1, "Pln No"},          {5, "Pln chr"},        {9, "Year"},
    {11, "Crew"},           {13, "Stall speed"},   {17, "Cruise speed"},
    {21, "Corner speed"},   {25, "Max speed"},     {29, "Weight"},
    {33, "Fuel burn"},      {37, "Fuel Wt"},       {41, "Range"},
    {45, "Close View"},     {49, "Med View"},      {53, "Far View"},
    {57, "Line View"},      {61, "Max View"},      {65, "Default ext view"},
    {69, "Collision Radius"}, {73, "Hydraulics"},  {74, "Pilot"},
    {75, "Fuselage"},       {76, "Tail"},          {77, "R Wing"},
    {78, "R ailerons"},     {79, "L Wing"},        {80, "L Ailerons"},
    {81, "Engine 1"},       {82, "Engine 2"},      {83, "Engine 3"},
    {84, "Engine 4"},       {85, "Gun Groups"},    {161, "MB 1"},
    {162, "MB 2"},          {163, "MB 3"},         {164, "MB 4"},
}};

constexpr std::array<FixedLabel, 6> kGunLabels{{
    {Gun::kNumber, " Number"},         {Gun::kPosition, " Position"},
    {Gun::kType, " Type"},             {Gun::kAmmunition, " Ammunition"},
    {Gun::kSound, " Sound"},           {Gun::kSmoke, " Smoke"},
}};

} // namespace

// Row 103 lies in group (103 - 89) / 12 + 1 = 2 at offset 2, giving " 2 Position". Rows at odd
// offsets, such as 90, get an empty label.
QString rowLabel(int row)
{
    for (const FixedLabel &label : kFixedLabels)
        if (label.row == row)
            return QString::fromLatin1(label.text);
    if (row >= kGunGroupBaseRow && row < kGunGroupBaseRow + kGunGroupCount * kGunGroupStride) {
        const int group = (row - kGunGroupBaseRow) / kGunGroupStride + 1;
        const int offset = (row - kGunGroupBaseRow) % kGunGroupStride;
        for (const FixedLabel &label : kGunLabels)
            if (label.row == offset)
                return QStringLiteral(" %1").arg(group) + QString::fromLatin1(label.text);
    }
    return {};
}

// Every row from 165 up is "Code". Row 14 walks up to 13 and gives "Stall speed", and row 3 gives
// "Pln No". A row below 1 gives an empty label.
QString fieldLabel(int row)
{
    if (row >= kCodeRow)
        return QStringLiteral("Code");
    for (int r = row; r >= kFirstRow; --r) {
        const QString label = rowLabel(r);
        if (!label.isEmpty())
            return label;
    }
    return {};
}

} // namespace Record
