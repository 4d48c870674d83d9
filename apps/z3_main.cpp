// Kestrix 2010Z3: edits single-plane files PLANEnn.DAT.
#include "apps/KestrixWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    KestrixWindow window(WindowConfig::singlePlane());
    window.startUp();
    window.show();
    return app.exec();
}
