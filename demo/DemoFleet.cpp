/*
 * Builds demo files. A table of aircraft becomes Plane values, recordBytes lays each Plane into a
 * record at the rows RecordLayout names, and fleetBytes prepends a count header to make a fleet
 * file. writeFolder instead writes the first six planes as separate single-plane files. Values the
 * table lacks, such as most performance entries, the damage entries and gun groups after the
 * first, are filled in by fixed rules in planes().
 */
#include "demo/DemoFleet.h"

#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFile>

namespace DemoFleet {
namespace {

// guns is the number of gun groups; gunType, gunCount, ammo and position describe only the first
// group, and planes() derives the others.
struct Row {
    const char *code;
    int year, crew, flags1, flags2, flags3, flags4;
    int stallMph, cruiseMph, cornerMph, maxMph; // in mph, stored in hundredths
    int weightLb, fuelBurn, fuelLb, rangeMiles;
    int guns, gunType, gunCount, ammo, position;
};

// Flags: row 5 Fighter 1, Bomber 2, Flyable 4, Twin 16, Four 32, German 128;
// row 6 British 1, American 2, Inline 4, Gear Inwards 32, Nose wheel 128.
constexpr Row kRows[] = {
    {"SP1A", 1938, 1, 5, 37, 64, 4, 82, 270, 280, 362, 5280, 40, 510, 395, 1, 2, 8, 300, 1},
    {"HURI", 1937, 1, 5, 37, 64, 5, 80, 245, 260, 328, 6600, 42, 580, 460, 1, 2, 8, 334, 1},
    {"109E", 1939, 1, 133, 4, 128, 4, 75, 255, 270, 348, 5875, 38, 530, 410, 2, 12, 2, 60, 1},
    {"F190", 1941, 1, 133, 32, 128, 92, 105, 280, 300, 408, 8770, 55, 760, 500, 2, 12, 4, 250, 1},
    {"P51D", 1944, 1, 5, 38, 128, 212, 100, 362, 330, 437, 9200, 60, 1620, 1650, 1, 4, 6, 400, 1},
    {"P47D", 1943, 1, 5, 34, 128, 216, 104, 350, 310, 426, 10000, 80, 1830, 800, 1, 4, 8, 425, 1},
    {"P38L", 1944, 1, 21, 162, 129, 212, 105, 290, 300, 414, 12800, 90, 2460, 1300, 1, 4, 4, 500, 2},
    {"A6M2", 1940, 1, 5, 32, 64, 4, 70, 207, 240, 331, 3700, 30, 1100, 1900, 2, 12, 2, 60, 1},
    {"KI84", 1944, 1, 5, 32, 64, 4, 90, 277, 300, 392, 5860, 45, 1130, 1050, 2, 12, 2, 150, 1},
    {"YAK9", 1942, 1, 5, 36, 64, 12, 90, 250, 280, 373, 5100, 40, 600, 560, 1, 12, 1, 120, 2},
    {"LA5F", 1943, 1, 5, 32, 64, 12, 95, 260, 290, 403, 6000, 45, 650, 475, 1, 12, 2, 170, 2},
    {"IL2M", 1942, 2, 4, 36, 32, 27, 100, 200, 210, 257, 9500, 70, 1000, 370, 1, 24, 2, 150, 1},
    {"JU88", 1939, 4, 150, 4, 16, 3, 110, 230, 220, 292, 20000, 150, 4200, 1500, 1, 2, 3, 1000, 5},
    {"H111", 1937, 5, 150, 4, 0, 3, 105, 190, 190, 252, 19000, 140, 5000, 1400, 1, 2, 5, 1000, 8},
    {"MOSQ", 1942, 2, 21, 37, 64, 6, 105, 315, 300, 415, 14300, 120, 3000, 1300, 1, 12, 4, 150, 2},
    {"B25J", 1943, 6, 18, 162, 0, 3, 110, 230, 220, 272, 19500, 160, 5000, 1350, 2, 4, 12, 400, 4},
    {"B17G", 1943, 10, 34, 2, 16, 19, 115, 182, 180, 287, 36135, 300, 14000, 2000, 3, 4, 13, 500, 9},
    {"LANC", 1942, 7, 34, 5, 0, 19, 110, 210, 200, 282, 36900, 320, 15000, 2530, 3, 2, 10, 2000, 4},
    {"TYPH", 1942, 1, 5, 37, 0, 20, 105, 310, 300, 412, 8800, 70, 1150, 510, 1, 12, 4, 140, 1},
    {"M262", 1944, 1, 141, 132, 128, 4, 120, 460, 400, 540, 9740, 200, 3100, 650, 1, 24, 4, 100, 2},
    {"Fw  ", 1936, 1, 5, 4, 0, 4, 70, 200, 220, 280, 4000, 35, 400, 400, 1, 2, 2, 500, 2},
};

} // namespace

QList<Plane> planes()
{
    QList<Plane> list;
    for (const Row &row : kRows) {
        Plane plane;
        // fromLatin1 keeps the code's four characters as written, trailing spaces included.
        plane.code = QString::fromLatin1(row.code);
        plane.flags = {row.flags1, row.flags2, row.flags3, row.flags4};
        plane.year = row.year;
        plane.crew = row.crew;
        // Speeds are scaled by 100 and range by a fixed factor. The other entries are the same for
        // every plane except the last, which grows by 21 per crew member: 630 for a crew of 10.
        plane.performance = {
            row.stallMph * 100, row.cruiseMph * 100, row.cornerMph * 100, row.maxMph * 100,
            row.weightLb, row.fuelBurn, row.fuelLb, row.rangeMiles * 132000,
            2100, 21000, 105000, 210000, 420000, 630, 420 + 21 * row.crew,
        };
        // Entries 0 to 7 run 40, 45, ..., 75. Of entries 8 to 11, four are 60 when flags1 has bit
        // 32, two when it has bit 16, else one, and the rest are 0. Example: flags1 150
        // (128+16+4+2) gives 60, 60, 0, 0, while flags1 34 gives four 60s.
        for (int i = 0; i < 12; ++i)
            plane.damage[i] = i < 8 ? 40 + 5 * i : (i - 8 < (row.flags1 & 32 ? 4 : row.flags1 & 16 ? 2 : 1) ? 60 : 0);
        plane.gunGroupCount = row.guns;
        // The fifth value follows the gun type: 2 gives 0, 4 gives 1, 12 gives 2, and any other
        // type gives 3.
        plane.guns[0] = {row.gunCount, row.position, row.gunType, row.ammo, row.gunType == 2 ? 0 : row.gunType == 4 ? 1 : row.gunType == 12 ? 2 : 3, 0};
        // A second group's type is 12, unless the first group's is 12, in which case it is 2.
        if (row.guns > 1)
            plane.guns[1] = {2, 2, row.gunType == 12 ? 2 : 12, 1000, row.gunType == 12 ? 0 : 2, 1};
        if (row.guns > 2)
            plane.guns[2] = {2, 4, 4, 600, 1, 0};
        plane.mb = {1, 0, 2, 0};
        list.append(plane);
    }
    return list;
}

QByteArray recordBytes(const Plane &plane)
{
    // Starts all zero at the full record length; rows 1..168 are set below, then the tail.
    QByteArray record(Record::kRecordLength, '\0');
    // Rows are 1-based, so row r is byte r - 1; values are cut to their low 8 bits.
    auto put = [&record](int row, int value) { record[row - 1] = char(quint8(value)); };
    // Two-byte values go low byte first: 1938 (0x0792) puts 0x92 at row and 0x07 at row + 1.
    auto putWord = [&](int row, int value) {
        put(row, value & 0xFF);
        put(row + 1, (value >> 8) & 0xFF);
    };
    put(Record::kPlaneNumberRow, plane.planeNumber);
    for (int i = 0; i < 4; ++i)
        put(Record::kFlagRow1 + i, plane.flags[i]);
    putWord(Record::kYearRow, plane.year);
    putWord(Record::kCrewRow, plane.crew);
    for (int i = 0; i < Record::kPerformanceCount; ++i) {
        // Each performance value takes four bytes from Number::Int32Bytes, starting at its
        // performanceRow.
        const std::array<quint8, 4> bytes = Number::Int32Bytes(plane.performance[i]);
        for (int k = 0; k < 4; ++k)
            put(Record::performanceRow(i) + k, bytes[k]);
    }
    for (int i = 0; i < 12; ++i)
        put(Record::kDamageFirstRow + i, plane.damage[i]);
    put(Record::kGunGroupCountRow, plane.gunGroupCount);
    for (int g = 1; g <= Record::kGunGroupCount; ++g) {
        const GunGroup &gun = plane.guns[g - 1];
        const int base = Record::gunGroupBase(g);
        putWord(base + Record::Gun::kNumber, gun.number);
        putWord(base + Record::Gun::kPosition, gun.position);
        putWord(base + Record::Gun::kType, gun.type);
        putWord(base + Record::Gun::kAmmunition, gun.ammunition);
        putWord(base + Record::Gun::kSound, gun.sound);
        putWord(base + Record::Gun::kSmoke, gun.smoke);
    }
    for (int i = 0; i < 4; ++i)
        put(Record::kMbFirstRow + i, plane.mb[i]);
    const QByteArray code = CodePage::encode(plane.code).value_or(QByteArray("????"));
    for (int k = 0; k < Record::kCodeLength; ++k)
        put(Record::kCodeRow + k, quint8(code.at(k)));
    // Bytes past row 168 get a value that changes with each offset, rather than zeros.
    for (int offset = Record::kKnownLength; offset < Record::kRecordLength; ++offset)
        record[offset] = char(0xA5 ^ offset); // the part no editor touches
    return record;
}

QByteArray fleetBytes(const QList<QByteArray> &records, int count)
{
    // A negative count means the number of records; any other count lets the header disagree with
    // the records held. The header holds n's low byte, then its high byte, so 21 records give
    // 0x15, 0x00.
    const int n = count < 0 ? int(records.size()) : count;
    QByteArray file;
    file.append(char(n & 0xFF));
    file.append(char((n >> 8) & 0xFF));
    file.append(char(0x5A)); // bytes 2..3: nobody reads them, every save keeps them
    file.append(char(0xC3));
    for (const QByteArray &record : records)
        file += record;
    return file;
}

QByteArray demoFleet()
{
    QList<QByteArray> records;
    for (const Plane &plane : planes())
        records.append(recordBytes(plane));
    return fleetBytes(records);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncates an existing file; returns false when opening fails or fewer bytes were written
    // than given.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace DemoFleet

namespace DemoFleet {

QByteArray planeFileBytes(const QByteArray &record)
{
    // The record follows a fixed four-byte header.
    return QByteArray("\x01\x00\x00\x00", 4) + record;
}

bool writeFolder(const QString &folder)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    const QList<Plane> all = planes();
    // Writes at most six files, each plane numbered by its position. The first failed write ends
    // the function, and files already written stay.
    for (int n = 0; n < 6 && n < all.size(); ++n) {
        Plane plane = all[n];
        plane.planeNumber = n;
        // The argument pads n to two digits, so 3 gives PLANE03.DAT.
        const QString name = QStringLiteral("PLANE%1.DAT").arg(n, 2, 10, QLatin1Char('0'));
        if (!writeFile(QDir(folder).filePath(name), planeFileBytes(recordBytes(plane))))
            return false;
    }
    return true;
}

} // namespace DemoFleet
