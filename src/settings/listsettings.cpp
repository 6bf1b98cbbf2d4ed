/*
 * Loads and saves the choices for a list file as texts in one section of the settings store.
 * Loading treats each value separately: a blank heading or start value leaves the default of
 * ListSettings, and blank columns leave the mapping unset.
 */
#include "settings/listsettings.h"

#include "document/app.h"
#include "document/textforms.h"
#include "settings/settingsstore.h"

#include <QStringList>

namespace yorimaru {

namespace {
QString Get(SettingsStore& store, const QString& k) {
    return store.Get(kAppName, kSettingsSection, k);
}
void Put(SettingsStore& store, const QString& k, const QString& v) {
    store.Save(kAppName, kSettingsSection, k, v);
}
}  // namespace

ListSettings LoadListSettings(SettingsStore& store) {
    ListSettings s;
    s.listPath = TrimBlanks(Get(store, key::ListFilePath));
    const QString columns = Get(store, key::ListColumns);
    if (!TrimBlanks(columns).isEmpty()) {
        ItemMapping m;
        m.column.fill(kNoColumn);
        const QStringList fields = SplitList(columns);
        for (int i = 0; i < kItemMax && i < fields.size(); ++i) {
            // Stored columns count from 1, those in memory from 0: "3,0,1" gives 2, kNoColumn and
            // 0. Items beyond the end of the list keep kNoColumn from the fill above.
            const int16_t n = LenientInt16(TrimBlanks(fields[i])).value_or(0);
            m.column[size_t(i)] = n >= 1 ? n - 1 : kNoColumn;
        }
        s.mapping = m;
    }
    const QString headings = Get(store, key::ListHeadings);
    if (!TrimBlanks(headings).isEmpty())
        s.firstRowHeadings = LenientInt16(headings).value_or(0) != 0;
    const QString start = Get(store, key::ListStartPos);
    // Positions count from 1, so "0", a negative number or an unreadable text gives 1.
    if (!TrimBlanks(start).isEmpty())
        s.startPosition = std::max<int>(1, LenientInt16(start).value_or(1));
    return s;
}

void SaveListSettings(const ListSettings& settings, SettingsStore& store) {
    Put(store, key::ListFilePath, TrimBlanks(settings.listPath));
    Put(store, key::ListColumns, MappingText(settings.mapping.value_or(DefaultMapping(kItemMax))));
    Put(store, key::ListHeadings,
        settings.firstRowHeadings ? QStringLiteral("-1") : QStringLiteral("0"));
    Put(store, key::ListStartPos, QString::number(settings.startPosition));
}

}  // namespace yorimaru
