// The field table without any window, over the full range of each field:
// what a value typed into an editor writes, and what the editor shows back.
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QTest>

#include <limits>

using namespace FieldTable;

namespace {

// The record after the writes, as the save would convert it.
RowValues applied(RowValues rows, const Encoded &encoded)
{
    // Each write's text becomes a byte through Number::ByteValue; text that makes no byte leaves
    // -1 in its row, so a test sees what a save would refuse. Rows count from 1, hence write.row -
    // 1.
    for (const RowWrite &write : encoded.writes) {
        const std::optional<quint8> byte = Number::ByteValue(write.text);
        rows[write.row - 1] = byte ? *byte : -1;
    }
    return rows;
}

const Field &field(const char *name)
{
    const Field *found = find(QString::fromLatin1(name));
    Q_ASSERT(found);
    return *found;
}

} // namespace

class FieldTableTest : public QObject
{
    Q_OBJECT
private slots:
    void everyByteOfEveryByteField()
    {
        // Each row has a raw field named row_N; every value 0 to 255 must write that byte and read
        // back as the same text, while out-of-range, fractional, non-numeric and empty text is
        // refused.
        for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row) {
            const Field &raw = *find(QStringLiteral("row_%1").arg(row));
            for (int v = 0; v <= 255; ++v) {
                const RowValues rows = applied({}, encode(raw, QString::number(v), {}));
                QCOMPARE(rows[row - 1], double(v));
                QCOMPARE(decode(raw, rows), QString::number(v));
            }
            for (const char *bad : {"256", "-1", "1.5", "x", ""})
                QVERIFY(!encode(raw, QString::fromLatin1(bad), {}).ok());
        }
        // Names outside the rows, with a leading zero, or unknown find nothing.
        QVERIFY(!find(u"row_0") && !find(u"row_169") && !find(u"row_07") && !find(u"nose_art"));
    }

    void int32FieldsAtTheirEdges()
    {
        constexpr qint32 kMin = std::numeric_limits<qint32>::min();
        constexpr qint32 kMax = std::numeric_limits<qint32>::max();
        for (int box = 0; box < Record::kPerformanceCount; ++box) {
            const Field &speed = performanceBox(box);
            // The edges of a signed 32-bit value and of one and two bytes round-trip; one past
            // either end of the 32-bit range is refused.
            for (qint32 v : {kMin, kMin + 1, -256, -1, 0, 1, 255, 256, 65535, 65536, kMax - 1, kMax}) {
                const RowValues rows = applied({}, encode(speed, QString::number(v), {}));
                QCOMPARE(decode(speed, rows), QString::number(v));
            }
            QVERIFY(!encode(speed, QStringLiteral("2147483648"), {}).ok());
            QVERIFY(!encode(speed, QStringLiteral("-2147483649"), {}).ok());
            QVERIFY(!encode(speed, QStringLiteral("fast"), {}).ok());
        }
    }

    // Every flag byte, every bit set and cleared: a pair never ends with both set.
    void everyFlagOfEveryByte()
    {
        for (int array = 0; array < 4; ++array)
            for (int byte = 0; byte <= 255; ++byte) {
                const quint8 normal = normalisedFlags(array, quint8(byte));
                // Normalising only clears bits (normal is a subset of byte), and the cleared bits
                // add up to at most 128; for 0x30 below the 0x20 bit goes, as 48 - 16 = 32.
                QVERIFY((normal & byte) == normal && byte - normal <= 128);
                for (int bit = 0; bit < 8; ++bit) {
                    const Field &f = flag(array, bit);
                    RowValues rows{};
                    rows[f.row - 1] = byte;
                    for (bool on : {true, false}) {
                        const RowValues after = applied(rows, encode(f, on ? "true" : "false", rows));
                        QCOMPARE(decode(f, after), on ? QStringLiteral("true") : QStringLiteral("false"));
                        // XOR leaves the changed bits: only the bit written may change, plus its
                        // partner when set; when a bit with a partner is set, the partner ends
                        // clear. partnerBit below 0 means none.
                        const int changed = int(after[f.row - 1]) ^ byte;
                        const int partner = f.partnerBit >= 0 ? 1 << f.partnerBit : 0;
                        QCOMPARE(changed & ~((1 << bit) | (on ? partner : 0)), 0);
                        if (on && partner)
                            QCOMPARE(int(after[f.row - 1]) & partner, 0);
                    }
                }
            }
        QCOMPARE(normalisedFlags(0, 0x30), quint8(0x10)); // Twin and Four engined: Four goes
    }

    void everyWordOfYearAndCrew()
    {
        const Field &year = field("year");
        const Field &crew = field("crew");
        for (int v = 0; v <= 65535; ++v) {
            QCOMPARE(decode(year, applied({}, encode(year, QString::number(v), {}))), QString::number(v));
            RowValues rows{};
            // Index kCrewRow is row kCrewRow + 1, the crew's second byte, as 300 writes 44 and 1
            // (1 × 256 + 44); each value must still read back exactly, so the encode overwrites
            // that 7.
            rows[Record::kCrewRow] = 7; // a high byte the box shows
            const RowValues after = applied(rows, encode(crew, QString::number(v), rows));
            QCOMPARE(decode(crew, after), QString::number(v));
        }
        // The year takes any leading number; what makes no byte pair shows at save.
        QCOMPARE(decode(year, applied({}, encode(year, "1944abc", {}))), QStringLiteral("1944"));
        // 70000 exceeds 65535, so the year's second row, index kYearRow, makes no byte and holds
        // -1.
        QCOMPARE(applied({}, encode(year, "70000", {}))[Record::kYearRow], -1.0);
    }

    void everyCodeCharacter()
    {
        const Field &code = field("code");
        for (int byte = 0; byte <= 255; ++byte) {
            RowValues rows{};
            // Four bytes spread by 61 cover many mixes; for byte 200 they are 200, 5, 66 and 127.
            // Whatever text they decode to must encode back to the same four rows.
            for (int k = 0; k < 4; ++k)
                rows[Record::kCodeRow - 1 + k] = (byte + k * 61) % 256;
            const QString text = decode(code, rows);
            QCOMPARE(applied({}, encode(code, text, {})), rows);
        }
        // Exactly four characters are taken, and a character past Latin-1 (U+0100) is refused.
        QVERIFY(!encode(code, QStringLiteral("P51"), {}).ok());
        QVERIFY(!encode(code, QStringLiteral("P51DX"), {}).ok());
        QVERIFY(!encode(code, QStringLiteral("P5\u01001"), {}).ok());
    }

    // A gun type's code splits into the damage rows and presets the sound.
    void gunTypesPresetTheirSound()
    {
        const Field &type = field("gun_3.type");
        const int base = Record::gunGroupBase(3);
        RowValues rows{};
        rows[base + Record::Gun::kSound - 1] = 5;
        // Each case is typed value, low type row, high type row, sound. The sound starts at 5:
        // types 2, 4, 12 and 24 set it to 0, 1, 2 and 3, the others leave it; 300 splits as 1 ×
        // 256 + 44.
        const QList<std::array<int, 4>> cases{{0, 0, 0, 5}, {2, 2, 0, 0}, {4, 4, 0, 1}, {12, 12, 0, 2},
                                              {24, 24, 0, 3}, {13, 13, 0, 5}, {300, 44, 1, 5}};
        for (const auto &[typed, low, high, sound] : cases) {
            const RowValues after = applied(rows, encode(type, QString::number(typed), rows));
            QCOMPARE(after[base + Record::Gun::kType - 1], double(low));
            QCOMPARE(after[base + Record::Gun::kType], double(high));
            QCOMPARE(after[base + Record::Gun::kSound - 1], double(sound));
        }
        QVERIFY(!encode(field("gun_3.position"), "14", {}).ok());
        QVERIFY(!encode(field("gun_3.smoke"), "2", {}).ok());
    }
};

QTEST_GUILESS_MAIN(FieldTableTest)
#include "test_field_table.moc"
