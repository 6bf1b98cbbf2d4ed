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
    m.column[0] = 2;
    m.column[9] = 11;
    s.mapping = m;
    s.firstRowHeadings = false;
    s.startPosition = 7;
    SaveListSettings(s, store);
    EXPECT_EQ(Stored(store, u"ListFilePath"_qs), u"/home/user/年賀状 2027.csv"_qs);
    EXPECT_EQ(Stored(store, u"ListColumns"_qs), u"3,0,0,0,0,0,0,0,0,12"_qs);
    EXPECT_EQ(Stored(store, u"ListHeadings"_qs), u"0"_qs);
    EXPECT_EQ(Stored(store, u"ListStartPos"_qs), u"7"_qs);
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 4);

    const ListSettings back = LoadListSettings(store);
    EXPECT_EQ(back.listPath, s.listPath);
    EXPECT_EQ(back.mapping, s.mapping);
    EXPECT_FALSE(back.firstRowHeadings);
    EXPECT_EQ(back.startPosition, 7);
}

TEST(ListSettings, AbsentKeysGiveTheBuiltInChoices) {
    MemorySettingsStore store;
    const ListSettings s = LoadListSettings(store);
    EXPECT_TRUE(s.listPath.isEmpty());
    EXPECT_FALSE(s.mapping);
    EXPECT_TRUE(s.firstRowHeadings);
    EXPECT_EQ(s.startPosition, 1);
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST(ListSettings, HandEditedValuesReadLeniently) {
    MemorySettingsStore store;
    Store(store, u"ListColumns"_qs, u" 2 ,x,-3,4abc"_qs);
    Store(store, u"ListHeadings"_qs, u"-1"_qs);
    Store(store, u"ListStartPos"_qs, u"-4"_qs);
    const ListSettings s = LoadListSettings(store);
    ItemMapping m = DefaultMapping(0);
    m.column[0] = 1;
    m.column[3] = 3;
    EXPECT_EQ(s.mapping, m);
    EXPECT_TRUE(s.firstRowHeadings);
    EXPECT_EQ(s.startPosition, 1);
}

}  // namespace
