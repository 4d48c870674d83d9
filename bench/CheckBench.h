#pragma once
// kestrix check and the live re-check on a 32767-record fleet: the command
// as a user runs it, against kestrix list of the same file, and one edit
// re-checked in process, against a check of the whole fleet.
#include "bench/Measure.h"

#include <QString>

namespace Bench {

struct CheckTimings {
    std::vector<double> check;     // kestrix check FLEET, process wall time
    std::vector<double> list;      // kestrix list FLEET (floor: the same file read and listed)
    std::vector<double> edit;      // one record re-checked after an edit that changes no code
    std::vector<double> codeEdit;  // one record re-checked after its code changed into a shared one
    std::vector<double> fullCheck; // the whole fleet checked in process (reference)
    int problems = 0;              // lines kestrix check printed
};

// A fleet of 32767 aircraft in folder/planes.dat: demo planes with their
// figures varied, each with its own code, and one in fifty broken.
QString writeCheckFleet(const QString &folder);

CheckTimings checkTimings(const QString &kestrix, const QString &fleet, int repetitions);

} // namespace Bench
