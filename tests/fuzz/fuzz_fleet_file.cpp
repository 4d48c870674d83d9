// Reading a fleet file from arbitrary bytes: header, counts, truncation.
#include "FuzzFile.h"
#include "fleet/ByteFile.h"
#include "fleet/FleetFile.h"
#include "record/RecordLayout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFile(data, size, QStringLiteral("planes.dat"));
    QString error;
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(path, &error);
    if (!index)
        std::abort(); // an existing file is always readable here
    const int promised = size >= 2 ? data[0] + 256 * data[1] : 0;
    if (index->promised != promised || index->codes.size() > promised)
        std::abort();
    for (qsizetype i = 0; i < index->codes.size(); ++i) {
        if (index->codes.at(i).size() != Record::kCodeLength)
            std::abort();
        // Every listed record opens, and holds what the file holds.
        const qint64 position = FleetFile::recordPosition(i);
        const std::optional<QByteArray> record = ByteFile::read(path, position, Record::kKnownLength, &error);
        if (!record || record->size() != Record::kKnownLength
            || std::memcmp(record->constData(), data + position, Record::kKnownLength) != 0)
            std::abort();
    }
    // The first record not listed lies at least partly outside the file.
    if (index->codes.size() < promised
        && FleetFile::recordPosition(index->codes.size()) + Record::kKnownLength <= qint64(size))
        std::abort();
    return 0;
}
