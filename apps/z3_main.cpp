// Kestrix 2010Z3: edits single-plane files PLANEnn.DAT; opens the file named
// on the command line at start.
#include "apps/record-window/RunEditor.h"

int main(int argc, char *argv[])
{
    return runEditor(argc, argv,
                     {QStringLiteral("Kestrix2010Z3"), QStringLiteral("Edits single-aircraft files PLANEnn.DAT."),
                      QStringLiteral("FILE"), QStringLiteral("The single-aircraft file to open at start."), false},
                     WindowConfig::singlePlane(), QStringLiteral("io.github.kestrix.Kestrix2010Z3"));
}
