#pragma once
// How both programs start: the command line (answered without a display
// for --help and --version), the window on the path given, fitted to its
// screen, and the event loop. Returns the exit status.
#include "apps/record-window/CommandLine.h"
#include "apps/common/WindowConfig.h"

int runEditor(int argc, char *argv[], const CommandLine::Program &program, const WindowConfig &config,
              const QString &desktopFileName);
