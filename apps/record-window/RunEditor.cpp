#include "apps/record-window/RunEditor.h"

#include "apps/record-window/KestrixWindow.h"
#include "apps/common/ScreenFit.h"
#include "Version.h"

#include <QApplication>

#include <csignal>

int runEditor(int argc, char *argv[], const CommandLine::Program &program, const WindowConfig &config,
              const QString &desktopFileName)
{
    // Past a file-size limit a write then fails and is reported, instead of
    // ending the program with the edits.
    std::signal(SIGXFSZ, SIG_IGN);
    const QString version = QStringLiteral(KESTRIX_VERSION);
    if (CommandLine::asksOnlyForInformation(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLine::parse(app, program, version);
        return 0;
    }
    QApplication app(argc, argv);
    const std::optional<QString> path = CommandLine::parse(app, program, version);
    if (!path)
        return 2;
    QGuiApplication::setDesktopFileName(desktopFileName);
    KestrixWindow window(config);
    if (!window.startUp(*path))
        return 2; // the user has been told why: no fleet file there, or not opened
    ScreenFit::fitToScreen(&window);
    window.show();
    return app.exec();
}
