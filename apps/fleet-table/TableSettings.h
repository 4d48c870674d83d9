#pragma once
// Where the fleet table remembers what the user chose (columns, data bars,
// filter history, the Problems panel): under the program's name, the
// organisation Kestrix when the program names none.
#include <QCoreApplication>
#include <QSettings>

inline QSettings tableSettings()
{
    const QString organisation = QCoreApplication::organizationName();
    return QSettings(organisation.isEmpty() ? QStringLiteral("Kestrix") : organisation,
                     QCoreApplication::applicationName());
}
