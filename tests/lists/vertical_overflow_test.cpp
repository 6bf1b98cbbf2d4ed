#include "lists/overflow.h"

#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "settings/settingsops.h"

#include <gtest/gtest.h>

using namespace yorimaru;

TEST(TextMeter, AVerticalColumnIsOneEmACharacterDown) {
    TextMeter meter;
    // Ten full-width characters, or ten half-width digits standing as full-width ones, of
    // 12 points: 2400 twips down.
    EXPECT_NEAR(meter.ColumnLength(QString(10, u'東'), u"ＭＳ ゴシック"_qs, 12, 0, kVertical), 2400,
                1);
    EXPECT_NEAR(meter.ColumnLength(u"1234567890"_qs, u"ＭＳ ゴシック"_qs, 12, 0, kVertical), 2400,
                1);
    EXPECT_NEAR(meter.ColumnLength(u"1-2"_qs, u"ＭＳ 明朝"_qs, 6, 2, kVerticalKanjiDigits), 360, 1);
    EXPECT_EQ(meter.ColumnLength(QString(), u"ＭＳ ゴシック"_qs, 12, 0, kVertical), 0);
}

TEST(Overflow, AVerticalItemRunsPastTheBottomEdgeNotTheRightOne) {
    // At 12 points from 2 mm down, a column has 2398 - 113.4 twips: nine characters (2160) fit,
    // ten (2400) do not; twenty half-width digits fit across (about 2400 of 4638) but not down.
    const QByteArray csv = (u"住所\n"_qs + QString(9, u'東') + u"\n"_qs + QString(10, u'東') +
                            u"\n12345678901234567890\n"_qs)
                               .toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) {
        s.FontName.fill(u"ＭＳ ゴシック"_qs);
        s.WritingDirection[0] = kVertical;
    }
    const ItemMapping m = DefaultMapping(1);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, {}, settings, meter);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_EQ(found[1].record, 2);
    for (const TextOverflow& o : found) {
        EXPECT_TRUE(o.vertical);
        EXPECT_NEAR(o.room, 2398 - 2 * 56.7, 1e-6);
    }
    EXPECT_NEAR(found[0].textWidth, 2400, 1);
    EXPECT_NEAR(found[1].textWidth, 4800, 1);

    // Written across, none of them reaches the right edge.
    for (LabelSetting& s : settings) s.WritingDirection[0] = kHorizontal;
    EXPECT_TRUE(FindOverflows(r.list, plan, m, {}, settings, meter).empty());
}
