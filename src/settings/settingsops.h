#pragma once

#include "document/app.h"
#include "document/itemfields.h"

#include <QRect>

namespace yorimaru {

class SettingsStore;
class BusyPointer;
class Messages;

// A value of the program's group Settings, and its saving.
QString GetSetting(SettingsStore& store, const QString& key);
void PutSetting(SettingsStore& store, const QString& key, const QString& value);

// Design sizes (twips) from which the built-in window places are centred on the screen.
inline constexpr double kMainDesignWidth = 6795, kMainDesignHeight = 5310;
inline constexpr double kTextEditDesignWidth = 6300, kTextEditDesignHeight = 5610;
inline constexpr double kItemSettingDesignWidth = 8145, kItemSettingDesignHeight = 7635;

// The screen the built-in window places are centred on, in twips.
struct ScreenTwips {
    double width = 0;
    double height = 0;
};

// The keys of the store, application "Yorimaru for Win", section "Settings".
namespace key {
inline const QString AboutAppVersion = QStringLiteral("AboutAppVersion");
inline const QString MainPos = QStringLiteral("MainPos");
inline const QString TextEditPos = QStringLiteral("TextEditPos");
inline const QString ItemSettingPos = QStringLiteral("ItemSettingPos");
inline const QString MainWindowState = QStringLiteral("MainWindowState");
inline const QString MainViewZoomType = QStringLiteral("MainViewZoomType");
inline const QString MainIniSetup = QStringLiteral("MainIniSetup");
inline const QString PosCorrect = QStringLiteral("PosCorrect");
inline const QString SetLabelStyle = QStringLiteral("SetLabelStyle");
inline const QString SetCuttingLine = QStringLiteral("SetCuttingLine");
inline const QString SetCuttingLineType = QStringLiteral("SetCuttingLineType");
inline const QString SetRuledLine = QStringLiteral("SetRuledLine");
inline const QString SetRuledLineLen = QStringLiteral("SetRuledLineLen");
// The print queue chosen in the printer set-up; written when one is chosen, not at the first run.
inline const QString PrinterName = QStringLiteral("PrinterName");
// "SetItem(" and the others: the prefixes of the per-label keys of the item fields, in the list's
// order (document/itemfields.h).
const std::array<QString, kItemFieldCount>& PerLabelPrefixes();
// prefix + label index + ")", for example "SetFontSize(12)".
QString PerLabel(const QString& prefix, int label);
}  // namespace key

// Every operation reads or writes the store under application "Yorimaru for Win", section
// "Settings".
void LoadMainPos(App& app, SettingsStore& store, const ScreenTwips& screen);
void SaveMainPos(const App& app, SettingsStore& store);
void LoadTextEditPos(App& app, SettingsStore& store, const ScreenTwips& screen);
void SaveTextEditPos(const App& app, SettingsStore& store);
void LoadItemSettingPos(App& app, SettingsStore& store, const ScreenTwips& screen);
void SaveItemSettingPos(const App& app, SettingsStore& store);
void LoadViewState(App& app, SettingsStore& store);
void SaveViewState(const App& app, SettingsStore& store);
// The sheet style, the line options and every item field of every label; a field whose key is
// absent, too short, or holds a value the field does not take has its built-in value there.
void LoadDefaultItemSettings(App& app, SettingsStore& store);
// The sheet style, the line options and the item fields of the older release's keys
// (ItemFieldKey::Original): the first run's and the INI import's keys.
void SaveDefaultItemSettings(const App& app, SettingsStore& store);
// The item fields added since (ItemFieldKey::Added, the writing direction): only the item
// settings dialog's default tick box writes them, so that the first run and the INI import write
// no more keys than they always did.
void SaveDefaultAddedItemSettings(const App& app, SettingsStore& store);
void LoadPosCorrect(App& app, SettingsStore& store);
void SavePosCorrect(const App& app, SettingsStore& store);
void LoadAppVersion(App& app, SettingsStore& store);
// The name of the print queue last chosen in the printer set-up; empty when none was.
QString LoadPrinterName(SettingsStore& store);
void SavePrinterName(SettingsStore& store, const QString& name);
void SaveAppVersion(const App& app, SettingsStore& store);

// First-run detection: an empty AboutAppVersion writes every built-in default; another version
// text is replaced by "Ver 2.01" and nothing else is written.
void CheckAppVersion(App& app, SettingsStore& store, BusyPointer& busy, const ScreenTwips& screen);
// Sets every stored value to its built-in default and writes all 223 keys.
void WriteFirstRunDefaults(App& app, SettingsStore& store, BusyPointer& busy,
                           const ScreenTwips& screen);
// Every stored value into memory, in the order of start-up: the window places, the view state,
// the default item settings, the position correction and the version.
void LoadAllSettings(App& app, SettingsStore& store, const ScreenTwips& screen);
// Every key from the values in memory, in the order of the first run: the window places, the
// view state, the default item settings, the position correction and the version.
void SaveAllSettings(const App& app, SettingsStore& store);
// The message for a store that could not be written; `failure` names the file and the reason
// (SettingsStore::FailureText).
QString SettingsWriteFailureText(const QString& failure);
// Makes the saved settings lasting (SettingsStore::Flush); true when they were written. When they
// could not be, the user is told with an exclamation box naming the file: once a session for the
// writes the program makes of itself (start-up, closing), every time when `asked` (the user asked
// for this write, as with "ﾃﾞｨﾌｫﾙﾄ値として登録する").
bool FlushSettings(SettingsStore& store, Messages& messages, bool asked = false);
// LabelStyle, all LabelSettings and the four line options at their built-in defaults.
void SetBuiltInItemDefaults(App& app);
// The built-in settings of one label.
LabelSetting BuiltInLabelSetting();
// The four MainPos values from the main window's normal (restored) geometry in pixels.
void RecordMainWindowPlace(App& app, const QRect& normalGeometryPx, double twipsPerPixelX,
                           double twipsPerPixelY);

// Built-in places (twips).
void SetBuiltInMainPos(App& app, const ScreenTwips& screen);
void SetBuiltInTextEditPos(App& app, const ScreenTwips& screen);
void SetBuiltInItemSettingPos(App& app, const ScreenTwips& screen);
// True while the item settings dialog's place is still the one SetBuiltInItemSettingPos gives
// for `screen` (exact comparison: the stored text of such a place reads back exactly).
bool IsBuiltInItemSettingPos(const App& app, const ScreenTwips& screen);

}  // namespace yorimaru
