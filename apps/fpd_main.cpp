// KestrixFPD: edits the aircraft of planes.dat in the current folder, or in
// the folder (or the fleet file) named on the command line.
#include "apps/CommandLine.h"
#include "apps/KestrixWindow.h"
#include "apps/ScreenFit.h"
#include "Version.h"

#include <csignal>
#include <QApplication>

int main(int argc, char *argv[])
{
    // Past a file-size limit a write then fails and is reported, instead of
    // ending the program with the edits.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLine::Program program{
        QStringLiteral("KestrixFPD"), QStringLiteral("Edits the aircraft of a fleet file planes.dat."),
        QStringLiteral("FOLDER|FLEET_FILE"),
        QStringLiteral("The folder whose planes.dat to edit, or the fleet file itself (default: the current folder)."),
        true};
    if (CommandLine::asksOnlyForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLine::parse(app, program, QStringLiteral(KESTRIX_VERSION));
        return 0;
    }
    QApplication app(argc, argv);
    const std::optional<QString> path = CommandLine::parse(app, program, QStringLiteral(KESTRIX_VERSION));
    if (!path)
        return 2;
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrix.KestrixFPD"));
    KestrixWindow window(WindowConfig::fleet());
    if (!window.startUp(*path))
        return 2; // the user has been told why: no fleet file there, or not opened

    ScreenFit::fitToScreen(&window);
    window.show();
    return app.exec();
}
