// Reading a single-plane file from arbitrary bytes, in memory, loading it
// into a document and collecting the bytes a save would write: they are the
// bytes read, but for the flag pairs the load keeps to one bit.
#include "document/Document.h"
#include "files/SinglePlaneFile.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <cstdint>
#include <cstdlib>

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
    static Document document; // loaded anew for every input
    document.load(0, SinglePlaneFile::kRecordPosition, *record);
    const RecordBytes saved = document.bytesToSave(0);
    if (!saved.ok() || saved.offset != SinglePlaneFile::kRecordPosition || saved.bytes.size() != Record::kKnownLength)
        std::abort();
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row) {
        quint8 expected = data[4 + row - 1];
        if (row >= Record::kFlagRow1 && row < Record::kFlagRow1 + Record::kFlagRowCount)
            expected = FieldTable::normalisedFlags(row - Record::kFlagRow1, expected);
        if (quint8(saved.bytes.at(row - 1)) != expected)
            std::abort();
    }
    return 0;
}
