#pragma once
// Every record of a large fleet changed at once in KestrixFPD, as a
// whole-column CSV import changes them: the import, its undo and redo, and
// the one save that writes them all, against a whole copy of the file
// written and synced (the floor: the least a save of every record costs).
#include "bench/Measure.h"

namespace Bench {

struct ManyRecords {
    std::vector<double> import, undo, redo, save, floor;
    int records = 0;
};

// Runs in the current folder, whose planes.dat should be large.
ManyRecords manyRecords(int repetitions);

} // namespace Bench
