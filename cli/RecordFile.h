#pragma once
// A whole file's records, as a fleet file or a single-plane file: the
// file's bytes as read, and where each record's 168 bytes stand in them.
#include <QByteArray>
#include <QString>

#include <optional>

namespace Cli {

struct RecordFile {
    QString path;
    QByteArray bytes;   // the whole file as read
    int count = 0;      // records: those the window lists, or the one of a single-plane file
    bool fleet = false; // a fleet file of none or several records
    // Rows 1..168 of record i, without a copy: valid while bytes is.
    QByteArray record(int i) const;
};

// A bare FILE as `kestrix list` and `kestrix show` see it: a fleet file when
// its header's count matches its length (a fleet of one holds its record
// where a single-plane file does), else a single-plane file of 172 bytes
// or more. Nothing and why (naming the file) otherwise.
std::optional<RecordFile> readRecordFile(const QString &path, QString *error);

} // namespace Cli
