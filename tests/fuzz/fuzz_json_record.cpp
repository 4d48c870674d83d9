// A record as JSON from arbitrary text, as `kestrix import --json` reads it:
// - bytes imported (recordBytes), exported (recordJson) as JSON text and
//   imported again are the same bytes; bytes that are no JSON object give
//   their first 168 as a record to export and import;
// - the reader of repeated keys finds none in text QJsonDocument writes (the
//   export, or the document written again).
#include "FuzzFleet.h"

#include "cli/Io.h"
#include "cli/JsonRecord.h"
#include "files/JsonKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdint>

namespace {

// A record exported as JSON text, as `kestrix export --json` writes it, reads back as its bytes;
// the text, written by QJsonDocument, repeats no key.
void checkExportImport(const QByteArray &bytes)
{
    const QByteArray text = QJsonDocument(Cli::recordJson(bytes)).toJson();
    FUZZ_CHECK(JsonKeys::repeatedKey(text).isEmpty());
    const Cli::FromJson again = Cli::recordBytes(QJsonDocument::fromJson(text).object());
    FUZZ_CHECK(again.status == Cli::Ok && again.bytes == bytes);
}

// What QJsonDocument writes of any document repeats no key.
void checkWrittenHasNoRepeatedKey(const QJsonDocument &document)
{
    FUZZ_CHECK(JsonKeys::repeatedKey(document.toJson(QJsonDocument::Compact)).isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(data, qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
    if (error.error != QJsonParseError::NoError) {
        // Bytes plainly not meant as JSON are a record; a JSON text the
        // fuzzer broke (blanks before its brace included) is not worth a
        // round trip of its first bytes.
        if (text.size() >= Record::kKnownLength && !text.trimmed().startsWith('{'))
            checkExportImport(text.first(Record::kKnownLength).toByteArray());
        return 0;
    }
    // The reader takes any text QJsonDocument accepted. What QJsonDocument
    // writes is checked once: as the export of a record that imports, else
    // as the document written again.
    JsonKeys::repeatedKey(text);
    if (!document.isObject()) {
        checkWrittenHasNoRepeatedKey(document);
        return 0;
    }
    const Cli::FromJson imported = Cli::recordBytes(document.object());
    if (imported.status != Cli::Ok) {
        FUZZ_CHECK(!imported.message.isEmpty());
        checkWrittenHasNoRepeatedKey(document);
        return 0;
    }
    FUZZ_CHECK(imported.bytes.size() == Record::kKnownLength);
    checkExportImport(imported.bytes);
    return 0;
}
