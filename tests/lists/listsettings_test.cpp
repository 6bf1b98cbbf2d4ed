/*
 * Checks the exact text SaveListSettings writes under each key and what LoadListSettings makes of
 * stored text. Each test fills a memory store of its own, by saving settings, by writing raw text
 * or not at all, and then loads from it. The helpers use one application name and section, which
 * must be those the settings code uses, or the tests would look at other keys.
 */
#include "lists/listsettings.h"

#include "document/app.h"
#include "settings/settingsstore.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

QString Stored(MemorySettingsStore& store, const QString& k) {
    return store.Get(kAppName, kSettingsSection, k);
}
void Store(MemorySettingsStore& store, const QString& k, const QString& v) {
    store.Save(kAppName, kSettingsSection, k, v);
}

TEST(ListSettings, WrittenFormsAndRoundTrip) {
    MemorySettingsStore store;
    ListSettings s;
    s.listPath = u"/home/user/年賀状 2027.csv"_qs;
    ItemMapping m = DefaultMapping(0);
    // Columns count from 0 in memory and from 1 in the store, where 0 means no column: {2} is
    // written as 3 and {11} as 12.
    m.columns[0] = {2};
    m.columns[9] = {11};
    s.mapping = m;
    // These values differ from the built-in ones (true, 1, 0, 0), so a field lost on the way would
    // show after loading.
    s.firstRowHeadings = false;
    s.startPosition = 7;
    s.previewZoom = 3;
    s.encoding = 2;
    SaveListSettings(s, store);
    EXPECT_EQ(Stored(store, u"ListFilePath"_qs), u"/home/user/年賀状 2027.csv"_qs);
    EXPECT_EQ(Stored(store, u"ListColumns"_qs), u"3,0,0,0,0,0,0,0,0,12"_qs);
    EXPECT_EQ(Stored(store, u"ListHeadings"_qs), u"0"_qs);
    EXPECT_EQ(Stored(store, u"ListStartPos"_qs), u"7"_qs);
    EXPECT_EQ(Stored(store, u"ListZoom"_qs), u"3"_qs);
    EXPECT_EQ(Stored(store, u"ListEncoding"_qs), u"2"_qs);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 6);

    const ListSettings back = LoadListSettings(store);
    EXPECT_EQ(back.listPath, s.listPath);
    EXPECT_EQ(back.mapping, s.mapping);
    EXPECT_FALSE(back.firstRowHeadings);
    EXPECT_EQ(back.startPosition, 7);
    EXPECT_EQ(back.previewZoom, 3);
    EXPECT_EQ(back.encoding, 2);
}

// An item that prints nothing (the dialog's 空欄) is remembered as "-" and read back as one.
TEST(ListSettings, ABlankItemIsRememberedAsADash) {
    MemorySettingsStore store;
    ListSettings s;
    ItemMapping m = DefaultMapping(2);
    m.blank[4] = true;
    s.mapping = m;
    SaveListSettings(s, store);
    EXPECT_EQ(Stored(store, u"ListColumns"_qs), u"1,2,0,0,-,0,0,0,0,0"_qs);
    EXPECT_EQ(LoadListSettings(store).mapping, m);
}

TEST(ListSettings, AbsentKeysGiveTheBuiltInChoices) {
    MemorySettingsStore store;
    const ListSettings s = LoadListSettings(store);
    EXPECT_TRUE(s.listPath.isEmpty());
    // No stored mapping is distinct from a stored one that gives no item a column, as
    // DefaultMapping(0) does.
    EXPECT_FALSE(s.mapping);
    EXPECT_TRUE(s.firstRowHeadings);
    EXPECT_EQ(s.startPosition, 1);
    EXPECT_EQ(s.previewZoom, 0);
    EXPECT_EQ(s.encoding, 0);
    // Loading must not write the built-in choices back.
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST(ListSettings, HandEditedValuesReadLeniently) {
    MemorySettingsStore store;
    // Each part is read alone: " 2 " gives index 1, "x" and "-3" give no column, and "4abc" gives
    // index 3 from its leading 4. Items past the fourth get no column.
    Store(store, u"ListColumns"_qs, u" 2 ,x,-3,4abc"_qs);
    Store(store, u"ListHeadings"_qs, u"-1"_qs);
    Store(store, u"ListStartPos"_qs, u"-4"_qs);
    const ListSettings s = LoadListSettings(store);
    ItemMapping m = DefaultMapping(0);
    m.columns[0] = {1};
    m.columns[3] = {3};
    EXPECT_EQ(s.mapping, m);
    EXPECT_TRUE(s.firstRowHeadings);
    EXPECT_EQ(s.startPosition, 1);
}

// The zoom and the encoding are indexes of their choices; a hand-edited value is read as the
// other numbers of the store are, and one that names no choice gives the built-in choice.
TEST(ListSettings, HandEditedZoomAndEncodingReadLeniently) {
    struct Case {
        const char16_t* text;
        int zoom;
        int encoding;
    };
    // Zoom accepts 0 to 3 but encoding only 0 to 2, so "3" is kept for one and gives 0 for the
    // other. Numbers out of range give 0, not the nearest choice; "1.6" is rounded to 2.
    const Case cases[] = {
        {u"1", 1, 1},   {u" 2 ", 2, 2}, {u"2abc", 2, 2},     {u"3", 3, 0},
        {u"4", 0, 0},   {u"-1", 0, 0},  {u"x", 0, 0},        {u"", 0, 0},
        {u"1.6", 2, 2}, {u"１", 0, 0},  {u"99999999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        MemorySettingsStore store;
        Store(store, u"ListZoom"_qs, QString::fromUtf16(c.text));
        Store(store, u"ListEncoding"_qs, QString::fromUtf16(c.text));
        const ListSettings s = LoadListSettings(store);
        EXPECT_EQ(s.previewZoom, c.zoom);
        EXPECT_EQ(s.encoding, c.encoding);
    }
}

}  // namespace
