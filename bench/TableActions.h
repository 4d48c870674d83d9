#pragma once
// The fleet table of KestrixFPD on a large fleet: opening it, sorting,
// filtering, scrolling and editing, each timed as a user meets it.
#include "bench/Measure.h"

namespace Bench {

struct TableActions {
    std::vector<double> open;  // View > Fleet Table until the table is painted
    Timing sort, keystroke, page, edit;
    long openedKb = 0, withoutKb = 0; // peak memory before and after the first opening
};

// Runs in the current folder, whose planes.dat should be large.
TableActions tableActions(int repetitions);

} // namespace Bench
