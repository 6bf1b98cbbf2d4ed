/*
 * Moves the program's settings between the App object in memory and a SettingsStore that holds
 * them as strings under one application and section. Loading splits comma lists and parses them
 * leniently; text that does not fit gives a built-in value, a zero or no change, depending on the
 * setting. Saving formats the App values back in the same field order. CheckAppVersion tells a
 * first run by an empty stored version and then fills App with defaults and saves them. The save
 * functions only hand values to the store; FlushSettings asks it to make them lasting and tells
 * the user when that fails.
 */
#include "settings/settingsops.h"

#include "document/textforms.h"
#include "platform/busypointer.h"
#include "platform/messages.h"
#include "settings/settingsstore.h"

#include <QStringList>

#include <tuple>
#include <utility>

namespace yorimaru {

QString GetSetting(SettingsStore& store, const QString& key) {
    return store.Get(kAppName, kSettingsSection, key);
}

void PutSetting(SettingsStore& store, const QString& key, const QString& value) {
    store.Save(kAppName, kSettingsSection, key, value);
}

namespace key {
// Built once, at the first call, and shared afterwards. Each prefix sits at its field's own index,
// so callers look it up with f.index and need not know the order of the list.
const std::array<QString, kItemFieldCount>& PerLabelPrefixes() {
    static const std::array<QString, kItemFieldCount> p = [] {
        std::array<QString, kItemFieldCount> out;
        ForEachItemField([&out](const auto& f) {
            out[f.index] = QString::fromUtf16(f.storeKey) + QLatin1Char('(');
        });
        return out;
    }();
    return p;
}
QString PerLabel(const QString& prefix, int label) {
    return prefix + QString::number(label) + QLatin1Char(')');
}
}  // namespace key

namespace {

QString Real(double v) { return FormatReal(v, false); }

// The position in the container becomes the position in the stored list, and the load functions
// find values by that position alone.
template <typename T, typename F>
QString JoinList(const T& values, F form) {
    QStringList parts;
    for (const auto& v : values) parts << form(v);
    return parts.join(QLatin1Char(','));
}

// The first `count` fields of a stored list (fewer where it has fewer), with their blanks
// removed; empty when the key is absent. What lies after them is never split: a hand-made value
// of millions of commas costs no more than one of ten.
QStringList ReadList(SettingsStore& store, const QString& k, int count) {
    const QString text = GetSetting(store, k);
    if (text.isEmpty()) return {};
    QStringList fields;
    qsizetype from = 0;
    while (fields.size() < count) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        // A length of -1 takes the rest of the text. With count 2, "10, 20,30" gives "10" and
        // "20", and "5," gives "5" and an empty field.
        fields << TrimBlanks(text.mid(from, comma < 0 ? -1 : comma - from));
        if (comma < 0) break;
        from = comma + 1;
    }
    return fields;
}

// A list of n reals, or nothing when the key is absent, too short, or a value does not fit.
std::optional<std::vector<float>> ReadReals(SettingsStore& store, const QString& k, int n) {
    const QStringList f = ReadList(store, k, n);
    // All or nothing: one missing or unfit value rejects the whole list, while values beyond the
    // first n are ignored.
    if (f.size() < n) return std::nullopt;
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        auto v = LenientFloat(f[i]);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// Text that does not fit becomes 0. There is no test for an absent key, so callers always
// overwrite the value in memory.
int16_t ReadInt16(SettingsStore& store, const QString& k) {
    return LenientInt16(GetSetting(store, k)).value_or(0);
}

}  // namespace

// The place is worked out from the design size, not from the height and width set below. A screen
// of 15360 by 11520 twips gives left 7680 - 3397.5 = 4282.5 and top 5760 - 2655 = 3105.
void SetBuiltInMainPos(App& app, const ScreenTwips& screen) {
    app.MainPosLeft = float(screen.width / 2 - kMainDesignWidth / 2);
    app.MainPosTop = float(screen.height / 2 - kMainDesignHeight / 2);
    app.MainPosHeight = 6000;
    app.MainPosWidth = 7000;
}

void SetBuiltInTextEditPos(App& app, const ScreenTwips& screen) {
    app.TextEditPosLeft = float((screen.width - kTextEditDesignWidth) / 2);
    app.TextEditPosTop = float((screen.height - kTextEditDesignHeight) / 2);
}

namespace {
// The design size centred on the screen.
std::pair<float, float> BuiltInItemSettingPos(const ScreenTwips& screen) {
    return {float((screen.width - kItemSettingDesignWidth) / 2),
            float((screen.height - kItemSettingDesignHeight) / 2)};
}
}  // namespace

void SetBuiltInItemSettingPos(App& app, const ScreenTwips& screen) {
    std::tie(app.ItemSettingPosLeft, app.ItemSettingPosTop) = BuiltInItemSettingPos(screen);
}

// Both the setter and this test take the place from the same helper, with the same rounding to
// float, so exact equality works. A different screen size gives a different place, and the answer
// changes with it.
bool IsBuiltInItemSettingPos(const App& app, const ScreenTwips& screen) {
    return std::pair(app.ItemSettingPosLeft, app.ItemSettingPosTop) ==
           BuiltInItemSettingPos(screen);
}

// An absent key keeps the values in memory; one that holds too few values, or values that do not
// fit, gives the built-in place, so that the window never opens at a size of nothing.
void LoadMainPos(App& app, SettingsStore& store, const ScreenTwips& screen) {
    // ReadReals returns nothing for an absent key as well as for a bad list, so absence has to be
    // told apart here first.
    if (GetSetting(store, key::MainPos).isEmpty()) return;
    if (auto v = ReadReals(store, key::MainPos, 4)) {
        // The stored order is left, top, height, width, with height before width; SaveMainPos must
        // keep to the same order.
        app.MainPosLeft = (*v)[0];
        app.MainPosTop = (*v)[1];
        app.MainPosHeight = (*v)[2];
        app.MainPosWidth = (*v)[3];
    } else {
        // All four values are replaced, even when only one was bad: "100,200,x,7000" does not keep
        // its 100 and 200.
        SetBuiltInMainPos(app, screen);
    }
}

void SaveMainPos(const App& app, SettingsStore& store) {
    PutSetting(store, key::MainPos,
               JoinList(std::array<double, 4>{app.MainPosLeft, app.MainPosTop, app.MainPosHeight,
                                              app.MainPosWidth},
                        Real));
}

// Follows the rules of LoadMainPos, but only a left and a top are stored for this window, no size.
void LoadTextEditPos(App& app, SettingsStore& store, const ScreenTwips& screen) {
    if (GetSetting(store, key::TextEditPos).isEmpty()) return;
    if (auto v = ReadReals(store, key::TextEditPos, 2)) {
        app.TextEditPosLeft = (*v)[0];
        app.TextEditPosTop = (*v)[1];
    } else {
        SetBuiltInTextEditPos(app, screen);
    }
}

void SaveTextEditPos(const App& app, SettingsStore& store) {
    PutSetting(store, key::TextEditPos,
               JoinList(std::array<double, 2>{app.TextEditPosLeft, app.TextEditPosTop}, Real));
}

void LoadItemSettingPos(App& app, SettingsStore& store, const ScreenTwips& screen) {
    if (GetSetting(store, key::ItemSettingPos).isEmpty()) return;
    if (auto v = ReadReals(store, key::ItemSettingPos, 2)) {
        app.ItemSettingPosLeft = (*v)[0];
        app.ItemSettingPosTop = (*v)[1];
    } else {
        // After this fallback IsBuiltInItemSettingPos is true for the same screen.
        SetBuiltInItemSettingPos(app, screen);
    }
}

void SaveItemSettingPos(const App& app, SettingsStore& store) {
    PutSetting(
        store, key::ItemSettingPos,
        JoinList(std::array<double, 2>{app.ItemSettingPosLeft, app.ItemSettingPosTop}, Real));
}

void LoadViewState(App& app, SettingsStore& store) {
    app.MainWindowState = ReadInt16(store, key::MainWindowState);
    app.MainViewZoomType = ReadInt16(store, key::MainViewZoomType);
    app.MainIniSetup = ReadInt16(store, key::MainIniSetup);
}

void SaveViewState(const App& app, SettingsStore& store) {
    PutSetting(store, key::MainWindowState, QString::number(app.MainWindowState));
    PutSetting(store, key::MainViewZoomType, QString::number(app.MainViewZoomType));
    PutSetting(store, key::MainIniSetup, QString::number(app.MainIniSetup));
}

// Serves both as the default for new settings and as the fallback of LoadDefaultItemSettings, so a
// change here also changes what missing or unfit stored values read as.
LabelSetting BuiltInLabelSetting() {
    LabelSetting s;
    ItemSetting item;
    item.Item = 1;
    item.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    item.FontSize = 12;
    item.FontStyle = 1;  // Italic
    item.FontColor = 0;  // black
    item.LeftLineStartPoi = 2;
    item.WritingDirection = kHorizontal;
    // One ItemSetting is reused for all items and only its top position changes: 2, 6, 10 mm and
    // so on.
    for (int i = 0; i < kItemMax; ++i) {
        item.UpperLineStartPoi = float(2 + 4 * i);  // item i 2 + 4 x i mm from the top
        SetItemSetting(s, i, item);
    }
    return s;
}

void SetBuiltInItemDefaults(App& app) {
    app.LabelStyle = GenericStyleName();
    app.LabelSettings.fill(BuiltInLabelSetting());
    app.CuttingLine = 0;
    app.CuttingLineType = 1;
    app.RuledLine = 0;
    app.RuledLineLen = 0;
}

namespace {

// One field of a per-label key: each value as it is read, or the built-in value where the key is
// absent, too short, or the value does not fit.
template <typename T, typename Read>
void LoadField(SettingsStore& store, const QString& k, std::array<T, kItemMax>& field,
               const std::array<T, kItemMax>& builtIn, Read read) {
    const QStringList f = ReadList(store, k, kItemMax);
    for (int i = 0; i < kItemMax; ++i) {
        std::optional<T> v;
        // The fallback works value by value, unlike ReadReals: a list of three good values fills
        // items 0 to 2 and the rest get their built-in values. An absent key gives an empty list,
        // so every item is built-in.
        if (i < f.size()) v = read(f[i]);
        field[i] = v ? *v : builtIn[i];
    }
}

}  // namespace

void LoadDefaultItemSettings(App& app, SettingsStore& store) {
    app.LabelStyle = GetSetting(store, key::SetLabelStyle);
    const LabelSetting builtIn = BuiltInLabelSetting();
    const auto& p = key::PerLabelPrefixes();
    for (int n = 0; n < kLabelMax; ++n) {
        LabelSetting& s = app.LabelSettings[n];
        // The lambda is generic because the fields differ in type. f.member is a pointer to
        // member, applied alike to the label being filled and to the built-in one, so the two
        // arrays passed on always belong to the same field.
        ForEachItemField([&](const auto& f) {
            LoadField(store, key::PerLabel(p[f.index], n), s.*f.member, builtIn.*f.member,
                      [&f](const QString& t) { return LenientFieldValue(f, t); });
        });
    }
    // Unlike the item fields, these four go through ReadInt16, so text that does not fit gives 0
    // and not the value of SetBuiltInItemDefaults.
    app.CuttingLine = ReadInt16(store, key::SetCuttingLine);
    app.CuttingLineType = ReadInt16(store, key::SetCuttingLineType);
    app.RuledLine = ReadInt16(store, key::SetRuledLine);
    app.RuledLineLen = ReadInt16(store, key::SetRuledLineLen);
}

namespace {

// The per-label keys of the item fields with the given key kind.
void SaveItemFields(const App& app, SettingsStore& store, ItemFieldKey which) {
    const auto& p = key::PerLabelPrefixes();
    auto integer = [](auto v) { return QString::number(v); };
    for (int n = 0; n < kLabelMax; ++n) {
        const LabelSetting& s = app.LabelSettings[n];
        ForEachItemField([&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            // The key kind is tested at run time, whereas the field kind below is settled at
            // compile time, so that only the formatter suited to the member's type is compiled for
            // it.
            if (f.key != which) return;
            const QString k = key::PerLabel(p[f.index], n);
            if constexpr (F::kind == ItemFieldKind::Name)
                PutSetting(store, k, JoinList(s.*f.member, TrimBlanks));
            else if constexpr (F::kind == ItemFieldKind::Real)
                PutSetting(store, k, JoinList(s.*f.member, Real));
            else
                PutSetting(store, k, JoinList(s.*f.member, integer));
        });
    }
}

}  // namespace

// Fields of the Added kind are left out, so until SaveDefaultAddedItemSettings has written them
// they load as their built-in values.
void SaveDefaultItemSettings(const App& app, SettingsStore& store) {
    PutSetting(store, key::SetLabelStyle, TrimBlanks(app.LabelStyle));
    SaveItemFields(app, store, ItemFieldKey::Original);
    PutSetting(store, key::SetCuttingLine, QString::number(app.CuttingLine));
    PutSetting(store, key::SetCuttingLineType, QString::number(app.CuttingLineType));
    PutSetting(store, key::SetRuledLine, QString::number(app.RuledLine));
    PutSetting(store, key::SetRuledLineLen, QString::number(app.RuledLineLen));
}

void SaveDefaultAddedItemSettings(const App& app, SettingsStore& store) {
    SaveItemFields(app, store, ItemFieldKey::Added);
}

void LoadPosCorrect(App& app, SettingsStore& store) {
    const QStringList f = ReadList(store, key::PosCorrect, 2);
    if (f.size() < 2) return;
    const auto x = LenientInt16(f[0]);
    const auto y = LenientInt16(f[1]);
    // Both values are taken or neither: "5,x" leaves the correction in memory as it was, and so
    // does an absent key, which fails the size test above.
    if (!x || !y) return;
    app.PosCorrectX = *x;
    app.PosCorrectY = *y;
}

// A name made only of white space reads as empty, the same as no chosen printer. LoadAllSettings
// does not include this value, so it has to be asked for separately.
QString LoadPrinterName(SettingsStore& store) {
    return GetSetting(store, key::PrinterName).trimmed();
}

void SavePrinterName(SettingsStore& store, const QString& name) {
    PutSetting(store, key::PrinterName, name);
}

void SavePosCorrect(const App& app, SettingsStore& store) {
    PutSetting(
        store, key::PosCorrect,
        QString::number(app.PosCorrectX) + QLatin1Char(',') + QString::number(app.PosCorrectY));
}

void LoadAppVersion(App& app, SettingsStore& store) {
    app.AboutAppVersion = TrimBlanks(GetSetting(store, key::AboutAppVersion));
}

void SaveAppVersion(const App& app, SettingsStore& store) {
    PutSetting(store, key::AboutAppVersion, TrimBlanks(app.AboutAppVersion));
}

// Apart from the version, nothing is loaded here: when the stored text equals kAppVersion, app
// stays untouched. The comparison is made on the untrimmed text, so a version with blanks around
// it is written anew.
void CheckAppVersion(App& app, SettingsStore& store, BusyPointer& busy, const ScreenTwips& screen) {
    BusyScope scope(busy);
    const QString stored = GetSetting(store, key::AboutAppVersion);
    if (stored.isEmpty()) {
        WriteFirstRunDefaults(app, store, busy, screen);
    } else if (stored != kAppVersion) {
        app.AboutAppVersion = kAppVersion;
        SaveAppVersion(app, store);
    }
}

void WriteFirstRunDefaults(App& app, SettingsStore& store, BusyPointer& busy,
                           const ScreenTwips& screen) {
    BusyScope scope(busy);
    SetBuiltInMainPos(app, screen);
    SetBuiltInTextEditPos(app, screen);
    SetBuiltInItemSettingPos(app, screen);
    app.MainWindowState = 0;
    app.MainViewZoomType = 1;
    app.MainIniSetup = -1;
    SetBuiltInItemDefaults(app);
    app.PosCorrectX = 0;
    app.PosCorrectY = 0;
    app.AboutAppVersion = kAppVersion;
    // SaveAllSettings writes what app holds, so every default above must be set before this call.
    SaveAllSettings(app, store);
}

// The window places and the position correction keep their values in app when their keys are
// absent, so app should hold usable ones before this is called.
void LoadAllSettings(App& app, SettingsStore& store, const ScreenTwips& screen) {
    LoadMainPos(app, store, screen);
    LoadTextEditPos(app, store, screen);
    LoadItemSettingPos(app, store, screen);
    LoadViewState(app, store);
    LoadDefaultItemSettings(app, store);
    LoadPosCorrect(app, store);
    LoadAppVersion(app, store);
}

// Writes neither the printer name nor the Added item fields, and does not flush.
void SaveAllSettings(const App& app, SettingsStore& store) {
    SaveMainPos(app, store);
    SaveTextEditPos(app, store);
    SaveItemSettingPos(app, store);
    SaveViewState(app, store);
    SaveDefaultItemSettings(app, store);
    SavePosCorrect(app, store);
    SaveAppVersion(app, store);
}

// The closing sentence tells the user that the file is unchanged, which relies on a failed flush
// leaving the old file whole.
QString SettingsWriteFailureText(const QString& failure) {
    return QStringLiteral("設定ファイルに書き込むことができませんでした.\n\n") + failure +
           QStringLiteral("\n\n変更した設定は保存されていません. 設定ファイルは元のままです.");
}

bool FlushSettings(SettingsStore& store, Messages& messages, bool asked) {
    if (store.Flush()) return true;
    // A first failure of the program's own writes shows the box and later ones only return false;
    // with `asked` the box appears each time. A failure shown for an asked write also sets the
    // flag, and so silences later unasked ones.
    if (asked || !store.FailureReported()) {
        store.SetFailureReported();
        ShowMessage(messages, SettingsWriteFailureText(store.FailureText()), MsgButtons::Ok,
                    MsgIcon::Exclamation);
    }
    return false;
}

// Changes memory only; SaveMainPos stores it. At 15 twips per pixel, a window at (100, 50) of 800
// by 600 pixels gives left 1500, top 750, height 9000 and width 12000.
void RecordMainWindowPlace(App& app, const QRect& g, double tppX, double tppY) {
    app.MainPosLeft = float(g.left() * tppX);
    app.MainPosTop = float(g.top() * tppY);
    app.MainPosHeight = float(g.height() * tppY);
    app.MainPosWidth = float(g.width() * tppX);
}

}  // namespace yorimaru
