// Every key of the settings store holding arbitrary text, as a person editing the file by hand
// might leave it, read by every load operation. The first byte chooses the key; the rest is the
// value. A damaged store must give a document the program can show: known counts, finite sizes.
#include "document/app.h"
#include "platform/busypointer.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

namespace {
// The seeds (fuzz/seeds/settings_fuzz) name their key by its place in this list.
QStringList AllKeys() {
    QStringList keys{
        key::AboutAppVersion, key::MainPos,          key::TextEditPos,        key::ItemSettingPos,
        key::MainWindowState, key::MainViewZoomType, key::MainIniSetup,       key::PosCorrect,
        key::SetLabelStyle,   key::SetCuttingLine,   key::SetCuttingLineType, key::SetRuledLine,
        key::SetRuledLineLen};
    for (const QString& p : key::PerLabelPrefixes())
        keys << key::PerLabel(p, 0) << key::PerLabel(p, 29);
    return keys;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QStringList keys = AllKeys();
    if (size < 1) return 0;
    const QString& k = keys[data[0] % keys.size()];
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    MemorySettingsStore store;
    store.Save(kAppName, kSettingsSection, key::AboutAppVersion, kAppVersion);
    store.Save(kAppName, kSettingsSection, k, value);
    App app;
    NoBusyPointer busy;
    const ScreenTwips screen{28800, 16200};
    CheckAppVersion(app, store, busy, screen);
    LoadAllSettings(app, store, screen);
    SetLabelCountFromStyle(app, app.LabelStyle);
    SetViewZoom(app);
    if (app.LabelCount != 0 && app.LabelCount != 2 && app.LabelCount != 12) std::abort();
    for (const LabelSetting& s : app.LabelSettings)
        for (int i = 0; i < kItemMax; ++i)
            if (!std::isfinite(s.FontSize[i]) || !std::isfinite(s.UpperLineStartPoi[i]))
                std::abort();
    if (!std::isfinite(app.MainPosLeft) || !std::isfinite(app.MainPosWidth)) std::abort();
    return 0;
}
