#pragma once
// A folder of single-plane files, PLANEnn.DAT in any letter case: the
// files that hold a record (172 bytes or more), in file-name order, and
// how many other entries were passed over.
#include <QString>
#include <QStringList>

#include <optional>

namespace PlaneFolder {

struct Listing {
    QStringList names; // file names, PLANE00.DAT before PLANE01.DAT
    int ignored = 0;   // entries that are no plane file: other names, shorter files, folders, pipes
};

// The plane files of a folder; nothing (and why) when it cannot be read.
std::optional<Listing> list(const QString &folder, QString *error);

// nn of a name PLANEnn.DAT (any letter case); nothing for another name.
std::optional<int> numberOfName(const QString &name);

// The name of the folder's listing that is name, or else equals it but for
// letter case; empty when none does.
QString find(const Listing &listing, const QString &name);

} // namespace PlaneFolder
