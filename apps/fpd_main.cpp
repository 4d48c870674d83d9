// KestrixFPD: edits the aircraft of planes.dat in the current folder, or in
// the folder (or the fleet file) named on the command line.
#include "apps/record-window/RunEditor.h"

int main(int argc, char *argv[])
{
    return runEditor(argc, argv,
                     {QStringLiteral("KestrixFPD"), QStringLiteral("Edits the aircraft of a fleet file planes.dat."),
                      QStringLiteral("FOLDER|FLEET_FILE"),
                      QStringLiteral("The folder whose planes.dat to edit, or the fleet file itself (default: the "
                                     "current folder)."),
                      true},
                     WindowConfig::fleet(), QStringLiteral("io.github.kestrix.KestrixFPD"));
}
