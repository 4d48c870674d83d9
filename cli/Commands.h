#pragma once
// The commands of the kestrix tool. Each takes its positional arguments and
// options (already parsed by Cli::run) and returns the exit status.
#include "cli/Io.h"

#include <QStringList>

namespace Cli {

struct Options {
    bool json = false;
    bool dryRun = false;
    bool replaceBackup = false;
    bool skipBackup = false;
    QString where;       // list: the fleet query the records must pass
    QString planeNumber; // copy: the plane number of a new plane file; empty when not given
    bool csv = false;    // export, import: the whole fleet as CSV
    bool patch = false;  // diff: the differences as a patch file
    bool reverse = false; // apply: take the patch back out
    QStringList rules;   // check: only these rules (--rule)
    QStringList ignored; // check: every rule but these (--ignore)
};

int listFleet(const QStringList &arguments, const Options &options, Io &io);
int showRecord(const QStringList &arguments, const Options &options, Io &io);
int diffRecords(const QStringList &arguments, const Options &options, Io &io);
int setFields(const QStringList &arguments, const Options &options, Io &io);
int exportRecord(const QStringList &arguments, const Options &options, Io &io);
int importRecord(const QStringList &arguments, const Options &options, Io &io);
int exportFleetCsv(const QStringList &arguments, const Options &options, Io &io);
int importFleetCsv(const QStringList &arguments, const Options &options, Io &io);
int copyRecord(const QStringList &arguments, const Options &options, Io &io);
int applyPatch(const QStringList &arguments, const Options &options, Io &io);
int textconv(const QStringList &arguments, const Options &options, Io &io);
int checkFile(const QStringList &arguments, const Options &options, Io &io);
// The rule table under `kestrix check --help`.
QString checkRulesHelp();

} // namespace Cli
