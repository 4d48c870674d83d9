// KestrixFPD: edits the aircraft of planes.dat in the current folder.
#include "apps/KestrixWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KestrixWindow window(WindowConfig::fleet());
    if (!window.startUp())
        return 1;
    window.show();
    return app.exec();
}
