#include "bench/CheckBench.h"

#include "check/FileCheck.h"
#include "demo/DemoFleet.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

namespace Bench {
namespace {

constexpr int kFleetSize = 32767;

// Exit 1 is a check that found problems: still a run to time.
std::vector<double> runs(const QString &program, const QStringList &arguments, int repetitions, int *lines)
{
    return processTimes(program, arguments, repetitions, [](int exit) { return exit <= 1; }, lines);
}

} // namespace

QString writeCheckFleet(const QString &folder)
{
    QRandomGenerator random(32767);
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    QList<QByteArray> records;
    records.reserve(kFleetSize);
    for (int i = 0; i < kFleetSize; ++i) {
        DemoFleet::Plane plane = planes[random.bounded(int(planes.size()))];
        plane.code = QString::number(i, 36).toUpper().rightJustified(4, u'0');
        for (int box = 0; box < 8; ++box) // the figures, a few percent either way
            plane.performance[box] = qint32(qint64(plane.performance[box]) * (95 + random.bounded(11)) / 100);
        plane.performance[1] = std::min(plane.performance[1], plane.performance[3]);
        plane.performance[2] = std::min(plane.performance[2], plane.performance[3]);
        if (i % 50 == 0) {
            switch (random.bounded(4)) {
            case 0: plane.flags[0] |= 16 | 32; break;       // twin and four engined
            case 1: plane.gunGroupCount = 7; break;
            case 2: plane.performance[0] = plane.performance[3]; break;
            default: plane.crew = 3; plane.flags[3] &= ~2; break;
            }
        }
        records.append(DemoFleet::recordBytes(plane));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("planes.dat"));
    DemoFleet::writeFile(path, DemoFleet::fleetBytes(records));
    return path;
}

CheckTimings checkTimings(const QString &kestrix, const QString &fleet, int repetitions)
{
    CheckTimings t;
    t.check = runs(kestrix, {QStringLiteral("check"), fleet}, repetitions, &t.problems);
    t.list = runs(kestrix, {QStringLiteral("list"), fleet}, repetitions, nullptr);

    QFile file(fleet);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    // The rows as the window's model gives them: read where they lie, edits included.
    Check::FleetCheck check;
    const auto values = [&bytes](int record) { return Check::rowsAt(bytes, FleetFile::recordPosition(record)); };
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        check.reset(kFleetSize, values, kFleetSize);
        t.fullCheck.push_back(msSince(timer));
    }
    // Edits as the window makes them: the rows change, then the record is re-checked.
    QRandomGenerator random(5);
    for (int i = 0; i < repetitions * 4; ++i) {
        const int record = random.bounded(check.recordCount());
        char *row = bytes.data() + FleetFile::recordPosition(record);
        row[Record::kFlagRow1 - 1] = char(row[Record::kFlagRow1 - 1] ^ 16); // twin engined on or off
        QElapsedTimer timer;
        timer.start();
        check.update(record);
        t.edit.push_back(msSince(timer));
        // The code of record 0 again and again: the group that shares it grows.
        const int renamed = random.bounded(check.recordCount());
        std::copy_n(bytes.constData() + FleetFile::recordPosition(0) + Record::kCodeOffset, Record::kCodeLength,
                    bytes.data() + FleetFile::recordPosition(renamed) + Record::kCodeOffset);
        timer.start();
        check.update(renamed);
        t.codeEdit.push_back(msSince(timer));
    }
    return t;
}

} // namespace Bench
