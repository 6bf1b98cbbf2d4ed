/*
 * Reads the list command's choices from the settings store into a ListSettings, and writes them
 * back as text. For the mapping, headings and start position, loading keeps the struct's built-in
 * value unless the key holds more than blanks. The mapping goes out through MappingText, and its
 * three forms, column numbers, "-" and "0", come back as columns, a blank item and an unmapped
 * item.
 */
#include "lists/listsettings.h"

#include "document/app.h"
#include "document/textforms.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <QStringList>

namespace yorimaru {

ListSettings LoadListSettings(SettingsStore& store) {
    ListSettings s;
    s.listPath = TrimBlanks(GetSetting(store, key::ListFilePath));
    const QString columns = GetSetting(store, key::ListColumns);
    if (!TrimBlanks(columns).isEmpty()) {
        ItemMapping m;
        const QStringList fields = SplitList(columns);
        for (int i = 0; i < kItemMax && i < fields.size(); ++i) {
            // "-": the item prints nothing.
            if (TrimBlanks(fields[i]) == u"-") {
                m.blank[size_t(i)] = true;
                continue;
            }
            // Columns joined with "+"; a part that is no number joins nothing.
            const QStringList joined = fields[i].split(u'+');
            // The limit counts parts, not columns found, so a part that is no number still uses up
            // a place. "3+5" gives columns 2 and 4: the key counts from 1, the mapping from 0.
            for (int k = 0; k < joined.size() && k < kMaxJoinedColumns; ++k) {
                const int16_t n = LenientInt16(TrimBlanks(joined[k])).value_or(0);
                if (n >= 1) m.columns[size_t(i)].push_back(n - 1);
            }
        }
        s.mapping = m;
    }
    const QString headings = GetSetting(store, key::ListHeadings);
    // A number other than 0 means headings; text that is no number counts as 0.
    if (!TrimBlanks(headings).isEmpty())
        s.firstRowHeadings = LenientInt16(headings).value_or(0) != 0;
    const QString start = GetSetting(store, key::ListStartPos);
    if (!TrimBlanks(start).isEmpty())
        s.startPosition = std::max<int>(1, LenientInt16(start).value_or(1));
    // A choice by its index, read as the other numbers are; the built-in one (0) for a number
    // that is none of the choices.
    const auto choice = [&store](const QString& k, int count) {
        const int n = LenientInt16(GetSetting(store, k)).value_or(0);
        return n >= 0 && n < count ? n : 0;
    };
    s.previewZoom = choice(key::ListZoom, int(kViewZooms.size()));
    s.encoding = choice(key::ListEncoding, 3);
    return s;
}

void SaveListSettings(const ListSettings& settings, SettingsStore& store) {
    PutSetting(store, key::ListFilePath, TrimBlanks(settings.listPath));
    // Without a mapping this writes "1,2,3" and so on up to kItemMax, so the next load does find
    // one.
    PutSetting(store, key::ListColumns,
               MappingText(settings.mapping.value_or(DefaultMapping(kItemMax))));
    PutSetting(store, key::ListHeadings,
               settings.firstRowHeadings ? QStringLiteral("-1") : QStringLiteral("0"));
    PutSetting(store, key::ListStartPos, QString::number(settings.startPosition));
    PutSetting(store, key::ListZoom, QString::number(settings.previewZoom));
    PutSetting(store, key::ListEncoding, QString::number(settings.encoding));
}

}  // namespace yorimaru
