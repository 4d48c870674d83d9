#pragma once
// The patch file: JSON in UTF-8, written for people and for diff tools.
//   {
//       "kestrix-patch": 1,
//       "records": [
//           {
//               "code": "109E",
//               "index": 2,
//               "fields": {
//                   "max_speed": {"from": 34800, "to": 36540},
//                   "gun_1.type": {"from": 12, "to": 24}
//               }
//           }
//       ]
//   }
// One record a block and one field a line, keys always in this order,
// fields in record order. Values are stored values as `kestrix export`
// gives them: numbers, true/false for flags, the code as text; a row no
// field covers is row_N with a number from 0 to 255.
#include "patch/Patch.h"

#include <QByteArrayView>

namespace Patch {

QByteArray toJson(const Records &records);

struct Parsed {
    Records records;
    QString error; // what is wrong with the text, naming the record and field; empty when it is a patch
    bool ok() const { return error.isEmpty(); }
};

// Reads a patch strictly: text that is not JSON, not a patch, a format
// number this code does not know, an unknown key or field, a value that
// does not fit its field, a record or a key given twice are refused.
Parsed parse(QByteArrayView text);

} // namespace Patch
