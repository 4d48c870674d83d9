#pragma once
// FIELD=VALUE edits applied as the window applies values pasted whole: the
// record as its load leaves it, then each value through the document's one
// call, which refuses a value whose rows would not make bytes.
#include <QString>
#include <QStringList>

class Document;

namespace Cli {

struct Edited {
    int status = 0;    // Status: Ok, Refused (a value), Usage (a field name or a missing '=')
    QString message;   // why not, naming the field and the value
};

// Applies the assignments to record id, which is open in the document.
Edited applyEdits(Document &document, int id, const QStringList &assignments);

// Record id's rows 1..168 replaced by bytes, exactly as given: no cascade.
void replaceBytes(Document &document, int id, const QByteArray &bytes);

} // namespace Cli
