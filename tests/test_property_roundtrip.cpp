// Property: for fleets of random record bytes, choosing each record and
// saving with no edit leaves the file byte for byte as it was, except that a
// flag byte with both bits of its exclusive pair set loses the higher bit.
#include "WindowHarness.h"

#include <QRandomGenerator>

namespace {

// Flag rows and the higher bit of each row's exclusive pair.
constexpr int kPairs[4][2] = {{4, 5}, {5, 6}, {6, 7}, {4, 5}};

quint8 normalisedFlag(int flagIndex, quint8 byte)
{
    const int low = 1 << kPairs[flagIndex][0];
    const int high = 1 << kPairs[flagIndex][1];
    return (byte & low) && (byte & high) ? quint8(byte & ~high) : byte;
}

QByteArray expectedAfterSave(const QByteArray &before, int record)
{
    QByteArray after = before;
    const int start = 4 + 216 * record;
    for (int i = 0; i < 4; ++i) {
        const int offset = start + Record::kFlagRow1 - 1 + i;
        after[offset] = char(normalisedFlag(i, quint8(before.at(offset))));
    }
    return after;
}

} // namespace

class PropertyRoundTripTest : public QObject
{
    Q_OBJECT
private slots:
    void savingWithoutEditsKeepsEveryByte()
    {
        QRandomGenerator random(20261207);
        constexpr int kFleets = 200;
        constexpr int kRecordsPerFleet = 3;
        for (int fleet = 0; fleet < kFleets; ++fleet) {
            QList<QByteArray> records;
            for (int r = 0; r < kRecordsPerFleet; ++r) {
                QByteArray record(Record::kRecordLength, '\0');
                for (char &byte : record)
                    byte = char(random.bounded(256));
                records.append(record);
            }
            QByteArray file = DemoFleet::fleetBytes(records);
            // A few trailing bytes past the last record must stay too.
            file += QByteArray(random.bounded(5), char(0x7E));
            WindowHarness h(file);
            QVERIFY(h.startedUp);
            for (int r = 0; r < kRecordsPerFleet; ++r) {
                const QByteArray before = h.fileBytes();
                h.chooseRecord(r);
                QVERIFY2(!h.dirty(), qPrintable(QString("fleet %1 record %2 loads dirty").arg(fleet).arg(r)));
                h.click("Command3");
                const QByteArray after = h.fileBytes();
                const QByteArray expected = expectedAfterSave(before, r);
                if (after != expected) {
                    int offset = 0;
                    while (offset < after.size() && after.at(offset) == expected.at(offset))
                        ++offset;
                    QFAIL(qPrintable(QString("fleet %1 record %2: offset %3 (row %4) is %5, expected %6")
                                         .arg(fleet)
                                         .arg(r)
                                         .arg(offset)
                                         .arg((offset - 4) % 216 + 1)
                                         .arg(quint8(after.at(offset)))
                                         .arg(quint8(expected.at(offset)))));
                }
                QVERIFY(!h.dirty());
            }
            QVERIFY2(h.dialogs.unexpected.isEmpty(), qPrintable(h.dialogs.unexpected.value(0).text));
        }
    }
};

QTEST_MAIN(PropertyRoundTripTest)
#include "test_property_roundtrip.moc"
