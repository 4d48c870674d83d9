#pragma once
// The fleet table's large selections on a 32767-record fleet with every
// column shown: copy, compare and set-selected on the whole fleet, and the
// filter typed as a three-term `or`, each against a floor from this run.
#include "bench/Measure.h"

#include <QString>

namespace Bench {

// The query of the filter rows (it is also kestrix list --where's).
extern const QString kOrQuery;

struct SelectionTimings {
    Timing keystroke;           // each keystroke typing kOrQuery into the filter
    std::vector<double> decode; // floor: every field of every record decoded once
    Timing copy;                // Ctrl+A then Ctrl+C, every column
    Timing compare;             // Ctrl+A then Ctrl+D (refused: more than eight aircraft)
    std::vector<double> encode; // floor: the column's +=1 converted, without the document
    Timing relative;            // Ctrl+A on one column, then Ctrl+Enter "+=1"
    qsizetype copiedBytes = 0;
};

// Runs in the current folder, whose planes.dat should be large.
SelectionTimings selectionTimings(int repetitions);

} // namespace Bench
