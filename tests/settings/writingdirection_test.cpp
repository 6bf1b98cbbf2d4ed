/*
 * Checks that each label's writing directions are kept under a key of their own, apart from the
 * other default item settings. The tests save or hand-write those keys in a memory store, load
 * them into a fresh App and compare the arrays. Saving takes two calls, one for the ordinary
 * settings and one for the directions, while a single load reads both.
 */
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

const ScreenTwips kScreen{1920 * 15.0, 1080 * 15.0};

QString Stored(MemorySettingsStore& s, const QString& k) {
    return s.Get(kAppName, kSettingsSection, k);
}
void Store(MemorySettingsStore& s, const QString& k, const QString& v) {
    s.Save(kAppName, kSettingsSection, k, v);
}

}  // namespace

TEST(DefaultWritingDirections, TheFirstRunWritesNoneAndEveryItemIsAcross) {
    App app;
    MemorySettingsStore store;
    test::CountingBusyPointer busy;
    CheckAppVersion(app, store, busy, kScreen);
    const auto keys = store.Section(kAppName, kSettingsSection);
    EXPECT_EQ(keys.size(), 223);
    for (const QString& k : keys.keys())
        EXPECT_FALSE(k.startsWith(u"SetWritingDirection")) << k.toStdString();

    // The vertical item is there to be overwritten: with no key stored, loading must set it back
    // to 0 instead of keeping it.
    App loaded;
    loaded.LabelSettings[4].WritingDirection[7] = kVertical;  // what the last document had
    LoadDefaultItemSettings(loaded, store);
    for (const LabelSetting& s : loaded.LabelSettings)
        EXPECT_EQ(s.WritingDirection, (std::array<int16_t, kItemMax>{}));
}

TEST(DefaultWritingDirections, SavedPerLabelAndReadBack) {
    App app;
    SetBuiltInItemDefaults(app);
    app.LabelSettings[0].WritingDirection = {0, 1, 2, 0, 0, 0, 0, 0, 0, 1};
    app.LabelSettings[29].WritingDirection[0] = kVerticalKanjiDigits;
    MemorySettingsStore store;
    SaveDefaultItemSettings(app, store);
    EXPECT_TRUE(Stored(store, QStringLiteral("SetWritingDirection(0)")).isEmpty());
    // Adds one key for each of the 30 labels, those left at their defaults included, which takes
    // the store from 215 keys to 245.
    SaveDefaultWritingDirections(app, store);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 215 + 30);
    EXPECT_EQ(Stored(store, QStringLiteral("SetWritingDirection(0)")),
              QStringLiteral("0,1,2,0,0,0,0,0,0,1"));
    EXPECT_EQ(Stored(store, QStringLiteral("SetWritingDirection(1)")),
              QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(Stored(store, QStringLiteral("SetWritingDirection(29)")),
              QStringLiteral("2,0,0,0,0,0,0,0,0,0"));
    App back;
    LoadDefaultItemSettings(back, store);
    EXPECT_EQ(back.LabelSettings, app.LabelSettings);
}

TEST(DefaultWritingDirections, AHandEditedKeyReadsWhatItCanAndTheRestAsAcross) {
    MemorySettingsStore store;
    Store(store, QStringLiteral("SetWritingDirection(3)"), QStringLiteral(" 2 , 1,3,-1,x,1.6,2"));
    App app;
    LoadDefaultItemSettings(app, store);
    EXPECT_EQ(app.LabelSettings[3].WritingDirection,
              (std::array<int16_t, kItemMax>{2, 1, 0, 0, 0, 2, 2, 0, 0, 0}));
}
