#pragma once
// The kestrix tool: the command named by the first argument, its options
// and --help; the exit status comes back, the output is left in io.
#include "cli/Io.h"

#include <QStringList>

namespace Cli {

// arguments without the program name.
int run(const QStringList &arguments, Io &io);

} // namespace Cli
