// Reading a single-plane file from arbitrary bytes, in memory, and saving
// the grid it fills: the bytes collected for saving are exactly the bytes read.
#include "document/GridBytes.h"
#include "document/RecordGridModel.h"
#include "record/RecordLayout.h"
#include "files/SinglePlaneFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<QByteArray> record
        = SinglePlaneFile::parseRecord(QByteArrayView(data, qsizetype(size)), &error);
    if (bool(record) != (size >= size_t(SinglePlaneFile::kWrittenLength)))
        std::abort();
    if (!record) {
        if (error.isEmpty()) // a refusal always says why
            std::abort();
        return 0;
    }
    static RecordGridModel grid; // refilled whole for every input
    grid.fillRecord(*record, SinglePlaneFile::kRecordPosition);
    const GridBytes saved = collectGridBytes(grid, Record::kFirstRow, Record::kLastRow);
    if (!saved.ok() || saved.offset != SinglePlaneFile::kRecordPosition || saved.bytes != *record
        || std::memcmp(saved.bytes.constData(), data + 4, Record::kKnownLength) != 0)
        std::abort();
    return 0;
}
