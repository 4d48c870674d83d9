// Kestrix 2010Z3: edits single-plane files PLANEnn.DAT; opens the file named
// on the command line at start.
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
        QStringLiteral("Kestrix2010Z3"), QStringLiteral("Edits single-aircraft files PLANEnn.DAT."),
        QStringLiteral("FILE"), QStringLiteral("The single-aircraft file to open at start."), false};
    if (CommandLine::asksOnlyForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLine::parse(app, program, QStringLiteral(KESTRIX_VERSION));
        return 0;
    }
    QApplication app(argc, argv);
    const std::optional<QString> path = CommandLine::parse(app, program, QStringLiteral(KESTRIX_VERSION));
    if (!path)
        return 2;
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrix.Kestrix2010Z3"));
    KestrixWindow window(WindowConfig::singlePlane());
    window.startUp(*path);
    ScreenFit::fitToScreen(&window);
    window.show();
    return app.exec();
}
