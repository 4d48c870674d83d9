// Reading a fleet file from arbitrary bytes, in memory: header, counts, truncation.
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const FleetFile::Index index = FleetFile::readIndex(buffer);
    const int promised = size >= 2 ? data[0] + 256 * data[1] : 0;
    if (index.promised != promised || index.codes.size() > promised)
        std::abort();
    for (qsizetype i = 0; i < index.codes.size(); ++i) {
        // Every listed record lies whole inside the data.
        if (index.codes.at(i).size() != Record::kCodeLength
            || FleetFile::recordPosition(i) + Record::kKnownLength > qint64(size))
            std::abort();
    }
    // The first record not listed lies at least partly outside the data.
    if (index.codes.size() < promised
        && FleetFile::recordPosition(index.codes.size()) + Record::kKnownLength <= qint64(size))
        std::abort();
    return 0;
}
