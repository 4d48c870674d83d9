#pragma once
// What differs between the two programs built from the one window.
#include <QString>

struct WindowConfig {
    enum class Program { Fleet, SinglePlane };

    Program program = Program::Fleet;
    QString caption;     // the window's caption
    QString box13Label;  // the caption of performance box 13
    int soundOptions = 4;

    static WindowConfig fleet()
    {
        return {Program::Fleet,
                QStringLiteral("Kestrix (Full planes.dat)") + QString(112, u' ')
                    + QStringLiteral("Build:   12th May 2010"),
                QStringLiteral("Nation value"), 4};
    }

    static WindowConfig singlePlane()
    {
        return {Program::SinglePlane,
                QStringLiteral("Kestrix 2010:    Single  Plane Editor") + QString(111, u' ')
                    + QStringLiteral("Build:   4th Febuary 2010"),
                QStringLiteral("External default"), 6};
    }
};
