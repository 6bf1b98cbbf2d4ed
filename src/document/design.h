#pragma once

#include "document/addressroles.h"
#include "document/limits.h"
#include "document/sheetstyle.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace yorimaru {

// A setting of a label file that this program does not know (written by a later version): kept
// as it was read and written back unchanged.
struct NamedEntry {
    QString name;
    QStringList values;
    bool operator==(const NamedEntry&) const = default;
};

// What a design says beyond its labels' texts and print settings: what each item holds, the
// honorific of the name, the columns a list gives the items. A label file keeps these as named
// entries (version 4), and only when one of them is set.
struct DesignSettings {
    // The role of item n, the same on every label.
    std::array<ItemRole, kItemMax> Roles{};
    // The honorific printed after the 氏名 item (and each joint name).
    Honorific NameHonorific = Honorific::Sama;
    // The columns of an address list each item takes, in the written form of a mapping
    // ("1,2+3,0"); empty when none was kept with the design.
    QString ListColumns;
    // The geometry of the document's sheet style when that is not a built-in one, so that the
    // file opens where the style is unknown. Set as the file is written, read as it is opened.
    std::optional<SheetStyle> StyleGeometry;
    std::vector<NamedEntry> OtherEntries;

    // Whether a design has roles: only then do honorifics apply.
    bool HasRoles() const;
    // Nothing set: a label file needs none of version 4's entries.
    bool IsDefault() const { return *this == DesignSettings{}; }
    bool operator==(const DesignSettings&) const = default;
};

}  // namespace yorimaru
