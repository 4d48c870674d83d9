#pragma once
// The small fleet the fuzz targets read, plan and match against, made once
// per process: four demo aircraft (one with a padded code) and a record of
// edge bytes that shares its code with another (flag pairs with both bits
// set, a negative performance value, a gun type no button has).
#include "demo/DemoFleet.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

// A property that does not hold stops the run, says which, and the fuzzer
// saves the input.
#define FUZZ_CHECK(condition) FuzzFleet::checked((condition), #condition, __FILE__, __LINE__)

namespace FuzzFleet {

inline void checked(bool holds, const char *condition, const char *file, int line)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%d: the property does not hold: %s\n", file, line, condition);
    std::abort();
}

// Rows 1..168 of every record.
inline const QList<QByteArray> &records()
{
    static const QList<QByteArray> fleet = [] {
        const QList<DemoFleet::Plane> planes = DemoFleet::planes();
        QList<QByteArray> list;
        for (const char *code : {"SP1A", "109E", "B17G", "Fw  "})
            for (const DemoFleet::Plane &plane : planes)
                if (plane.code == QLatin1String(code))
                    list.append(DemoFleet::recordBytes(plane).first(Record::kKnownLength));
        QByteArray edge = list.at(1);
        for (int row = Record::kFlagRow1; row < Record::kFlagRow1 + Record::kFlagRowCount; ++row)
            edge[row - 1] = char(0xFF);
        for (int k = 0; k < 4; ++k)
            edge[Record::performanceRow(3) + k - 1] = char(0xFF);
        edge[Record::gunGroupBase(1) + Record::Gun::kType - 1] = char(7);
        edge[2 - 1] = char(0xFF);
        list.append(edge);
        return list;
    }();
    return fleet;
}

inline int count()
{
    return int(records().size());
}

// The same records as the field table reads them.
inline const QList<FieldTable::RowValues> &rows()
{
    static const QList<FieldTable::RowValues> values = [] {
        QList<FieldTable::RowValues> list;
        for (const QByteArray &record : records())
            list.append(FieldTable::rowValues(record));
        return list;
    }();
    return values;
}

// The fleet file of these records.
inline QByteArray fileBytes()
{
    QList<QByteArray> whole;
    for (const QByteArray &record : records())
        whole.append(record + QByteArray(Record::kRecordLength - Record::kKnownLength, '\0'));
    return DemoFleet::fleetBytes(whole);
}

} // namespace FuzzFleet
