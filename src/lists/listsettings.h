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
    int startPosition = 1;  // 1-based, of the last use; the dialog opens at 1 whatever it holds
    int previewZoom = 0;  // the preview's zoom index (kViewZooms): 0 50 %, 1 75 %, 2 100 %, 3 200 %
    int encoding = 0;     // the encoding chosen: 0 told from the bytes, 1 UTF-8, 2 CP932
};

namespace key {
inline const QString ListFilePath = QStringLiteral("ListFilePath");
// Ten parts, each 0 for none or column numbers joined by "+".
inline const QString ListColumns = QStringLiteral("ListColumns");
inline const QString ListHeadings = QStringLiteral("ListHeadings");  // -1 headings, 0 none
inline const QString ListStartPos = QStringLiteral("ListStartPos");
inline const QString ListZoom = QStringLiteral("ListZoom");          // 0..3
inline const QString ListEncoding = QStringLiteral("ListEncoding");  // 0..2
}  // namespace key

// Reads the six keys (application "Yorimaru for Win", section "Settings") leniently: an absent
// or empty key keeps the built-in value (no file, no mapping, headings, position 1, 50 %, told
// from the bytes); a mapping part that is no number joins no column to its item; a zoom or an
// encoding that is no number or none of the choices takes the built-in one.
ListSettings LoadListSettings(SettingsStore& store);
// Writes the six keys, in the order of the struct.
void SaveListSettings(const ListSettings& settings, SettingsStore& store);

}  // namespace yorimaru
