#pragma once
// The fleet table's live check on a 32767-record fleet: one cell edit with
// the Problems panel open (the edit, the re-check of its records and the
// panel's rows changed in place), against the same edits with the check
// disconnected from the document (the floor: the table alone).
#include "bench/Measure.h"

namespace Bench {

struct ProblemsTimings {
    std::vector<double> open;     // View > Fleet Table with the check and the panel, painted
    Timing edit;                  // a stall speed set above max speed or back: a row comes or goes
    Timing codeEdit;              // a code set to one that a growing group shares
    Timing floor;                 // the same stall-speed edits, check disconnected
    Timing wholeColumn;           // every record's stall speed set in one step, then undone
    Timing wholeColumnFloor;      // the same, check disconnected
    int wholeColumnRows = 0;      // rows of the panel after that step
    int problems = 0;             // rows of the panel when it opened
};

// Runs in the current folder, whose planes.dat should be the check fleet (writeCheckFleet).
ProblemsTimings problemsTimings(int repetitions);

} // namespace Bench
