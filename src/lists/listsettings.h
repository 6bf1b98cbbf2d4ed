#pragma once

#include "lists/mergeplan.h"

#include <QString>

namespace yorimaru {

class SettingsStore;

// What the command that prints an address list remembers from one use to the next. The keys
// are written by that command only, so a first run writes none of them.
struct ListSettings {
    QString listPath;                    // the last list file; empty before the first use
    std::optional<ItemMapping> mapping;  // the last mapping; none before the first use
    bool firstRowHeadings = true;
    int startPosition = 1;  // 1-based
};

namespace key {
inline const QString ListFilePath = QStringLiteral("ListFilePath");
inline const QString ListColumns = QStringLiteral("ListColumns");    // ten integers, 0 for none
inline const QString ListHeadings = QStringLiteral("ListHeadings");  // -1 headings, 0 none
inline const QString ListStartPos = QStringLiteral("ListStartPos");
}  // namespace key

// Reads the four keys (application "Yorimaru for Win", section "Settings") leniently: an absent
// or empty key keeps the built-in value (no file, no mapping, headings, position 1); a mapping
// value that is no number takes none for its item.
ListSettings LoadListSettings(SettingsStore& store);
// Writes the four keys, in the order of the struct.
void SaveListSettings(const ListSettings& settings, SettingsStore& store);

}  // namespace yorimaru
