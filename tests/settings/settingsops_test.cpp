/*
 * Checks how default label settings and window places travel between an App and a key-value store
 * held in memory. Tests that need the store fill it through the functions under test or by hand,
 * then load it, often into a second App, so that a value can only have come from the store or from
 * the built-in defaults. The raw stored text is compared where the written form itself matters.
 * Labels and items count from 0, and a list key such as SetItem(3) holds one comma-separated value
 * for each item of that label.
 */
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

// 1920 by 1080 pixels at 15 twips a pixel, so 28800 by 16200. The places expected of the first run
// depend on it: (28800 - 6795) / 2 gives the 11002.5 that starts MainPos.
const ScreenTwips kScreen{1920 * 15.0, 1080 * 15.0};

// A key that was not written reads as an empty string, which the save test relies on.
QString Stored(MemorySettingsStore& s, const QString& k) {
    return s.Get(kAppName, kSettingsSection, k);
}
void Store(MemorySettingsStore& s, const QString& k, const QString& v) {
    s.Save(kAppName, kSettingsSection, k, v);
}

// Holds for a label loaded from first-run defaults and for one whose keys are absent. The upper
// start positions step by 4, so item 0 expects 2 and item 9 expects 38, while the left ones all
// stay at 2.
void ExpectBuiltInLabel(const LabelSetting& s) {
    for (int i = 0; i < kItemMax; ++i) {
        EXPECT_EQ(s.Item[i], 1);
        EXPECT_EQ(s.FontName[i], QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(s.FontSize[i], 12.f);
        EXPECT_EQ(s.FontStyle[i], 1);
        EXPECT_EQ(s.FontColor[i], 0);
        EXPECT_EQ(s.UpperLineStartPoi[i], float(2 + 4 * i));
        EXPECT_EQ(s.LeftLineStartPoi[i], 2.f);
        EXPECT_EQ(s.WritingDirection[i], kHorizontal);
    }
}

}  // namespace

// With nothing stored, CheckAppVersion writes the whole set of defaults. A store that already
// holds a version is treated differently, as the next test shows.
TEST(FirstRun, EmptyStoreGetsAll223KeysAtTheirDefaults) {
    App app;
    MemorySettingsStore store;
    test::CountingBusyPointer busy;
    CheckAppVersion(app, store, busy, kScreen);
    const auto keys = store.Section(kAppName, kSettingsSection);
    // Eight more than the 215 keys that SaveDefaultItemSettings leaves on its own in the save test
    // below.
    EXPECT_EQ(keys.size(), 223);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(keys.value(QStringLiteral("AboutAppVersion")), QStringLiteral("Ver 2.01"));
    // Centred at the design size 6795 x 5310, then 6000 high and 7000 wide.
    EXPECT_EQ(keys.value(QStringLiteral("MainPos")), QStringLiteral("11002.5,5445,6000,7000"));
    EXPECT_EQ(keys.value(QStringLiteral("TextEditPos")), QStringLiteral("11250,5295"));
    EXPECT_EQ(keys.value(QStringLiteral("ItemSettingPos")), QStringLiteral("10327.5,4282.5"));
    EXPECT_EQ(keys.value(QStringLiteral("MainWindowState")), QStringLiteral("0"));
    EXPECT_EQ(keys.value(QStringLiteral("MainViewZoomType")), QStringLiteral("1"));
    EXPECT_EQ(keys.value(QStringLiteral("MainIniSetup")), QStringLiteral("-1"));
    EXPECT_EQ(keys.value(QStringLiteral("PosCorrect")), QStringLiteral("0,0"));
    EXPECT_EQ(keys.value(QStringLiteral("SetLabelStyle")),
              QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"));
    EXPECT_EQ(keys.value(QStringLiteral("SetItem(29)")), QStringLiteral("1,1,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(keys.value(QStringLiteral("SetFontName(0)")),
              QStringList(10, QStringLiteral("ＭＳ Ｐゴシック")).join(u','));
    EXPECT_EQ(keys.value(QStringLiteral("SetFontStyle(7)")), QStringLiteral("1,1,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(keys.value(QStringLiteral("SetUpperLineStartPoi(3)")),
              QStringLiteral("2,6,10,14,18,22,26,30,34,38"));
    EXPECT_EQ(keys.value(QStringLiteral("SetCuttingLineType")), QStringLiteral("1"));

    // What was written reads back as the built-in document.
    App again;
    LoadDefaultItemSettings(again, store);
    LoadViewState(again, store);
    // The writing direction is checked here too, although the first run stores no key for it: a
    // loaded label without one reads as horizontal.
    for (const LabelSetting& s : again.LabelSettings) ExpectBuiltInLabel(s);
    EXPECT_EQ(again.LabelStyle, GenericStyleName());
    EXPECT_EQ(again.CuttingLineType, 1);
    EXPECT_EQ(again.MainIniSetup, -1);
    EXPECT_EQ(again.MainViewZoomType, 1);
}

// A stored version, even a different one, means the defaults are not written again, so a user's
// own values survive the change of version.
TEST(FirstRun, AnotherVersionRewritesThatKeyOnly) {
    MemorySettingsStore store;
    Store(store, key::AboutAppVersion, QStringLiteral("Ver 1.02"));
    Store(store, key::MainViewZoomType, QStringLiteral("3"));
    App app;
    test::CountingBusyPointer busy;
    CheckAppVersion(app, store, busy, kScreen);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 2);
    EXPECT_EQ(Stored(store, key::AboutAppVersion), QStringLiteral("Ver 2.01"));
    EXPECT_EQ(Stored(store, key::MainViewZoomType), QStringLiteral("3"));
    // Two saves are the test's own and the third rewrites the version. Saving the zoom type again
    // with the same 3 would pass the checks above but show up in this count.
    EXPECT_EQ(store.SaveCount(), 3);
}

TEST(DefaultItemSettings, StoredListOfOneLabelReachesThatLabelOnly) {
    MemorySettingsStore store;
    App app;
    test::CountingBusyPointer busy;
    WriteFirstRunDefaults(app, store, busy, kScreen);
    // Only the third value is 0, so it must land in Item[2] of label 3. Item[1] beside it and
    // label 2 before it keep their 1, which would catch an index that is off by one.
    Store(store, QStringLiteral("SetItem(3)"), QStringLiteral("1,1,0,1,1,1,1,1,1,1"));
    App fresh;
    LoadDefaultItemSettings(fresh, store);
    EXPECT_EQ(fresh.LabelSettings[3].Item[2], 0);
    EXPECT_EQ(fresh.LabelSettings[3].Item[1], 1);
    EXPECT_EQ(fresh.LabelSettings[2].Item[2], 1);
}

// The fractions used, 10.5 and 0.5, are exact in binary floating point, so the loaded values can
// be compared for equality without a tolerance.
TEST(DefaultItemSettings, RoundTripOfOddValues) {
    App app;
    SetBuiltInItemDefaults(app);
    app.LabelStyle = SheetStyles()[3].name;
    app.LabelSettings[5].FontSize[9] = 10.5f;
    app.LabelSettings[5].UpperLineStartPoi[0] = 0.5f;
    app.LabelSettings[5].LeftLineStartPoi[0] = -0.5f;
    app.LabelSettings[5].FontColor[4] = 255;
    app.LabelSettings[5].FontName[1] = QStringLiteral("ＭＳ 明朝");
    app.RuledLine = 1;
    app.RuledLineLen = 5;
    MemorySettingsStore store;
    SaveDefaultItemSettings(app, store);
    // Fractions are stored without the zero before the point: 0.5 becomes .5 and -0.5 becomes -.5.
    // Loading must accept that form, which the comparison of the labels below confirms.
    EXPECT_EQ(Stored(store, QStringLiteral("SetUpperLineStartPoi(5)")),
              QStringLiteral(".5,6,10,14,18,22,26,30,34,38"));
    EXPECT_EQ(Stored(store, QStringLiteral("SetLeftLineStartPoi(5)")),
              QStringLiteral("-.5,2,2,2,2,2,2,2,2,2"));
    App back;
    LoadDefaultItemSettings(back, store);
    EXPECT_EQ(back.LabelSettings, app.LabelSettings);
    EXPECT_EQ(back.LabelStyle, app.LabelStyle);
    EXPECT_EQ(back.RuledLine, 1);
    EXPECT_EQ(back.RuledLineLen, 5);
}

// Damage is contained at the smallest level: a bad or missing value costs only itself, and the
// other values of the same list are still used.
TEST(DefaultItemSettings, DamagedStoreFallsBackPerKeyAndPerValue) {
    MemorySettingsStore store;
    Store(store, key::AboutAppVersion, kAppVersion);
    Store(store, QStringLiteral("SetFontSize(0)"), QStringLiteral("9,9"));  // too few values
    Store(store, QStringLiteral("SetItem(1)"), QStringLiteral("0,99999,x,1,1,1,1,1,1,1"));
    Store(store, QStringLiteral("SetFontName(2)"), QStringLiteral(" ＭＳ 明朝 ,a"));
    App app;
    LoadDefaultItemSettings(app, store);
    EXPECT_EQ(app.LabelSettings[0].FontSize[0], 9.f);
    EXPECT_EQ(app.LabelSettings[0].FontSize[2], 12.f);  // built-in for the missing values
    EXPECT_EQ(app.LabelSettings[1].Item[0], 0);
    EXPECT_EQ(app.LabelSettings[1].Item[1], 1);  // outside 16 bits counts as absent
    EXPECT_EQ(app.LabelSettings[1].Item[2], 0);  // no number reads as 0
    EXPECT_EQ(app.LabelSettings[2].FontName[0], QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(app.LabelSettings[2].FontName[2], QStringLiteral("ＭＳ Ｐゴシック"));
    ExpectBuiltInLabel(app.LabelSettings[29]);  // absent key
    EXPECT_TRUE(app.LabelStyle.isEmpty());
    // Unlike the label lists, this option does not fall back to its first-run value, which is 1.
    EXPECT_EQ(app.CuttingLineType, 0);  // absent line option reads 0
}

// An absent key and a short list are different cases: the first leaves the App untouched, while
// the second fills the missing numbers from the built-in place.
TEST(Places, AbsentKeysKeepMemoryShortOnesGiveBuiltIn) {
    MemorySettingsStore store;
    App app;
    app.MainPosLeft = 1;
    app.PosCorrectX = 7;
    LoadMainPos(app, store, kScreen);
    LoadPosCorrect(app, store);
    EXPECT_EQ(app.MainPosLeft, 1.f);
    EXPECT_EQ(app.PosCorrectX, 7);
    // Only two of the four numbers are given, so the width comes out as the built-in 7000.
    Store(store, key::MainPos, QStringLiteral("100,200"));
    Store(store, key::PosCorrect, QStringLiteral("-3, 45"));
    LoadMainPos(app, store, kScreen);
    LoadPosCorrect(app, store);
    EXPECT_EQ(app.MainPosWidth, 7000.f);
    EXPECT_EQ(app.PosCorrectX, -3);
    EXPECT_EQ(app.PosCorrectY, 45);
    // The stored order is left, top, height, width, so 3000 is the height. Swapping the last two
    // would turn the window's shape around. Spaces around a number are ignored.
    Store(store, key::MainPos, QStringLiteral("1.5, 2 ,3000,4000"));
    LoadMainPos(app, store, kScreen);
    EXPECT_EQ(app.MainPosLeft, 1.5f);
    EXPECT_EQ(app.MainPosTop, 2.f);
    EXPECT_EQ(app.MainPosHeight, 3000.f);
    EXPECT_EQ(app.MainPosWidth, 4000.f);
}

// Each pixel measure is multiplied by 15: the width 640 becomes 9600 and the height 480 becomes
// 7200.
TEST(Places, RecordMainWindowPlaceInTwips) {
    App app;
    RecordMainWindowPlace(app, QRect(10, 20, 640, 480), 15, 15);
    EXPECT_EQ(app.MainPosLeft, 150.f);
    EXPECT_EQ(app.MainPosTop, 300.f);
    EXPECT_EQ(app.MainPosHeight, 7200.f);
    EXPECT_EQ(app.MainPosWidth, 9600.f);
}

TEST(DefaultWritingDirections, TheFirstRunWritesNoneAndEveryItemIsAcross) {
    App app;
    MemorySettingsStore store;
    test::CountingBusyPointer busy;
    CheckAppVersion(app, store, busy, kScreen);
    const auto keys = store.Section(kAppName, kSettingsSection);
    EXPECT_EQ(keys.size(), 223);
    for (const QString& k : keys.keys())
        EXPECT_FALSE(k.startsWith(u"SetWritingDirection")) << k.toStdString();

    // Starts with a vertical item, so the test fails if loading merely skips the absent key.
    // Loading has to reset the direction, or the previous document's would leak into the defaults.
    App loaded;
    loaded.LabelSettings[4].WritingDirection[7] = kVertical;  // what the last document had
    LoadDefaultItemSettings(loaded, store);
    for (const LabelSetting& s : loaded.LabelSettings)
        EXPECT_EQ(s.WritingDirection, (std::array<int16_t, kItemMax>{}));
}

// Uses the first and the last of the 30 labels, so a loop that misses either end is caught.
TEST(DefaultWritingDirections, SavedPerLabelAndReadBack) {
    App app;
    SetBuiltInItemDefaults(app);
    app.LabelSettings[0].WritingDirection = {0, 1, 2, 0, 0, 0, 0, 0, 0, 1};
    app.LabelSettings[29].WritingDirection[0] = kVerticalKanjiDigits;
    MemorySettingsStore store;
    SaveDefaultItemSettings(app, store);
    // SaveDefaultItemSettings leaves the writing direction out, so it must be saved by the
    // separate call that follows. Saving only the first part would lose the direction on the next
    // load.
    EXPECT_TRUE(Stored(store, QStringLiteral("SetWritingDirection(0)")).isEmpty());
    SaveDefaultAddedItemSettings(app, store);
    // The added fields' keys, one a label: the writing direction, the fit mode, the drawing and
    // the box scale.
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 215 + 4 * 30);
    EXPECT_EQ(Stored(store, QStringLiteral("SetFitMode(0)")),
              QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(Stored(store, QStringLiteral("SetItemDraw(0)")),
              QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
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

// Worked through in order: 2 and 1 are taken despite the spaces, 4 and -1 are out of range and
// give 0, x gives 0, 1.6 rounds to 2, and the last 2 is taken. The three items with no value give
// 0.
TEST(DefaultWritingDirections, AHandEditedKeyReadsWhatItCanAndTheRestAsAcross) {
    MemorySettingsStore store;
    Store(store, QStringLiteral("SetWritingDirection(3)"), QStringLiteral(" 2 , 1,4,-1,x,1.6,2"));
    App app;
    LoadDefaultItemSettings(app, store);
    EXPECT_EQ(app.LabelSettings[3].WritingDirection,
              (std::array<int16_t, kItemMax>{2, 1, 0, 0, 0, 2, 2, 0, 0, 0}));
}
