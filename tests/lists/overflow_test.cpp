#include "lists/overflow.h"

#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "settings/settingsops.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

TEST(TextMeter, FullWidthCharactersAreOneEmAtTwentyTwipsAPoint) {
    TextMeter meter;
    // Twelve points are 240 twips; ten full-width characters of a Japanese font are ten ems.
    const double w = meter.Width(QString(10, u'東'), u"ＭＳ ゴシック"_qs, 12, 0);
    EXPECT_NEAR(w, 2400, 60);
    EXPECT_NEAR(meter.Width(QString(10, u'東'), u"ＭＳ ゴシック"_qs, 6, 0), w / 2, 30);
    EXPECT_EQ(meter.Width(QString(), u"ＭＳ ゴシック"_qs, 12, 0), 0);
    EXPECT_EQ(meter.Width(u"x"_qs, u"ＭＳ ゴシック"_qs, 0, 0), 0);
}

TEST(TextMeter, AHugeFieldIsMeasuredWhole) {
    // A field of 200,000 full-width characters is 48 million twips at 12 points: more than
    // the text engine's fixed-point widths hold in one piece.
    TextMeter meter;
    const double one = meter.Width(u"東"_qs, u"ＭＳ ゴシック"_qs, 12, 0);
    const double huge = meter.Width(QString(200000, u'東'), u"ＭＳ ゴシック"_qs, 12, 0);
    EXPECT_NEAR(huge, 200000 * one, 200000 * one * 0.01);
}

TEST(Overflow, LongTextsPastTheRightEdgeWithTheFontOfTheirPosition) {
    // 20 ems of 12 points (4800 twips) from 2 mm in do not fit the 4751 twips of a label;
    // 15 do (3600 + 113).
    const QString fits = QString(15, u'住');
    const QString runsOver = QString(20, u'住');
    const QByteArray csv = (u"氏名,住所\n"_qs + u"a,"_qs + fits + u"\nb,"_qs + runsOver +
                            u"\nc,"_qs + runsOver + u"\nd,"_qs + runsOver + u"\n"_qs)
                               .toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) s.FontName.fill(u"ＭＳ ゴシック"_qs);
    settings[2].FontSize[1] = 9;  // position 3 prints the address smaller: it fits there
    settings[3].Item[1] = 0;      // position 4 does not print the address at all

    const ItemMapping m = DefaultMapping(2);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0}, 12);
    TextMeter meter;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_EQ(found[0].item, 1);
    EXPECT_EQ(found[0].position, 1);
    EXPECT_NEAR(found[0].room, 4751 - 2 * 56.7, 1e-6);
    EXPECT_GT(found[0].textWidth, found[0].room);

    // Starting at position 2, record b falls on position 3 with its small font, record c on the
    // unprinted position 4 and record d on position 5.
    const MergePlan shifted = PlanMerge(r.list, MergeOptions{m, 2, 1, 0}, 12);
    const std::vector<TextOverflow> later = FindOverflows(r.list, shifted, m, settings, meter);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].record, 3);
    EXPECT_EQ(later[0].position, 4);
}

// On a postcard the label is the card: 20 ems of 12 points fit its 5670 twips; a column of 30 ems
// (7200 twips) from 30 mm down does not fit its 8392 - 1701 twips. An item drawn as postcode boxes
// or a barcode is not measured.
TEST(Overflow, APostcardsLabelIsTheCardAndBoxesAndBarcodesAreNotMeasured) {
    const QByteArray csv = (u"a,"_qs + QString(20, u'住') + u","_qs + QString(30, u'住') + u","_qs +
                            QString(40, u'住') + u"\n"_qs)
                               .toUtf8();
    ListReadOptions o;
    o.firstRowHeadings = false;
    ListReadResult r = ReadAddressList(csv, o);
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) s.FontName.fill(u"ＭＳ ゴシック"_qs);
    settings[0].UpperLineStartPoi[2] = 30;
    settings[0].WritingDirection[2] = kVertical;
    settings[0].ItemDraw[3] = kDrawCustomerBarcode;
    const ItemMapping m = DefaultMapping(4);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0}, 1);
    TextMeter meter;
    const SheetStyle* card = FindSheetStyle(u"通常はがき"_qs);
    ASSERT_TRUE(card);
    const std::vector<TextOverflow> found =
        FindOverflows(r.list, plan, m, settings, meter, -1, card);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].item, 2);
    EXPECT_TRUE(found[0].vertical);
    EXPECT_NEAR(found[0].room, 8392 - 30 * 56.7, 1e-6);
    // On a label sheet the 20 ems are past the edge too.
    EXPECT_EQ(FindOverflows(r.list, plan, m, settings, meter).size(), 2u);
}

// A field longer than a label shows runs past it whatever the font: it is listed, measured by the
// beginning that is printed.
TEST(Overflow, AFieldLongerThanALabelShowsIsListed) {
    const QByteArray csv = (u"a\n"_qs + QString(5000, u'i') + u"\nb\n"_qs).toUtf8();
    ListReadOptions o;
    o.firstRowHeadings = false;
    const ListReadResult r = ReadAddressList(csv, o);
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) s.FontSize[0] = 0.1f;
    const ItemMapping m = DefaultMapping(1);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0}, 12);
    TextMeter meter;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_TRUE(found[0].cut);
}

}  // namespace
