#pragma once
// A plausible demo fleet: the bundled sample data of scripts/run and the
// tests' data source (tests change single bytes where they need edge values).
#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

namespace DemoFleet {

struct GunGroup {
    int number = 0;
    int position = 0;
    int type = 0;
    int ammunition = 0;
    int sound = 0;
    int smoke = 0;
};

struct Plane {
    QString code;                       // four characters
    std::array<int, 4> flags{};         // rows 5..8
    int year = 1940;
    int crew = 1;
    std::array<qint32, 15> performance{};
    std::array<int, 12> damage{};
    int gunGroupCount = 0;
    std::array<GunGroup, 6> guns{};
    std::array<int, 4> mb{};
    int planeNumber = 0;                // row 1
};

QList<Plane> planes();

// The 216 bytes of a record; the 48 unknown bytes carry a recognisable pattern.
QByteArray recordBytes(const Plane &plane);

// A fleet file: count in the header (-1: the number of records), bytes 2..3
// set to a marker, then the records.
QByteArray fleetBytes(const QList<QByteArray> &records, int count = -1);

// The demo fleet's file.
QByteArray demoFleet();

bool writeFile(const QString &path, const QByteArray &bytes);

// A single-plane file: the header 1, 0, 0, 0, then the record's 216 bytes.
QByteArray planeFileBytes(const QByteArray &record);

// The demo's folder of plane files: the first six demo planes as
// PLANE00.DAT .. PLANE05.DAT, each numbered as its name says.
bool writeFolder(const QString &folder);

} // namespace DemoFleet
