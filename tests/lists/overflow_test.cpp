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
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, {}, settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_EQ(found[0].item, 1);
    EXPECT_EQ(found[0].position, 1);
    EXPECT_NEAR(found[0].room, 4751 - 2 * 56.7, 1e-6);
    EXPECT_GT(found[0].textWidth, found[0].room);

    // Starting at position 2, record b falls on position 3 with its small font, record c on the
    // unprinted position 4 and record d on position 5.
    const MergePlan shifted = PlanMerge(r.list, MergeOptions{m, 2, 1, 0, kNoColumn, {}, {}}, 12);
    const std::vector<TextOverflow> later = FindOverflows(r.list, shifted, m, {}, settings, meter);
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
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 1);
    TextMeter meter;
    const SheetStyle* card = FindSheetStyle(u"通常はがき"_qs);
    ASSERT_TRUE(card);
    const std::vector<TextOverflow> found =
        FindOverflows(r.list, plan, m, {}, settings, meter, -1, nullptr, card);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].item, 2);
    EXPECT_TRUE(found[0].vertical);
    EXPECT_NEAR(found[0].room, 8392 - 30 * 56.7, 1e-6);
    // On a label sheet the 20 ems are past the edge too.
    EXPECT_EQ(FindOverflows(r.list, plan, m, {}, settings, meter).size(), 2u);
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
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, {}, settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_TRUE(found[0].cut);
}

}  // namespace

namespace {

LabelRules Rules(const ItemRoles& roles, Honorific honorific = Honorific::Sama) {
    LabelRules rules;
    rules.roles = roles;
    rules.honorific = honorific;
    return rules;
}

// A name of 18 ems fits the 4638 twips from 2 mm in (4320 twips at 12 points); with its
// honorific (a full-width blank and 様: 20 ems, 4800 twips) it does not. The joint names are
// measured as printed, each with its honorific, each on a line of its own under the name: two
// names of 10 ems fit.
TEST(Overflow, NamesAreMeasuredWithTheirHonorificsAndTheJointNames) {
    const QString name = QString(18, u'名');
    const QByteArray csv = (u"氏名,連名1,連名2\n"_qs + name + u","_qs + QString(8, u'花') +
                            u","_qs + QString(8, u'一') + u"\n"_qs)
                               .toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) s.FontName.fill(u"ＭＳ ゴシック"_qs);
    ItemMapping m;
    m.columns[0] = {0};
    m.columns[1] = {1, 2};
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    // Without roles, neither the name nor the two names joined (16 ems) run over.
    EXPECT_TRUE(FindOverflows(r.list, plan, m, {}, settings, meter).empty());
    LabelRules rules;
    rules.roles[0] = ItemRole::Name;
    rules.roles[1] = ItemRole::JointName;
    const std::vector<TextOverflow> found = FindOverflows(r.list, plan, m, rules, settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].item, 0);
    EXPECT_EQ(found[0].text, name + u"　様"_qs);
    // The design asks for none: the name fits again.
    rules.honorific = Honorific::None;
    EXPECT_TRUE(FindOverflows(r.list, plan, m, rules, settings, meter).empty());
}

}  // namespace

TEST(Overflow, AFittedItemIsListedOnlyWhenItStillDoesNotFit) {
    // 20 ems of 12 points from 2 mm in: past the edge as they are, within it condensed or
    // wrapped. A text that starts past the edge fits by no means.
    const QString runsOver = QString(20, u'住');
    const QByteArray csv =
        (u"住所\n"_qs + runsOver + u"\n"_qs + runsOver + u"\n"_qs + runsOver + u"\n"_qs).toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) s.FontName.fill(u"ＭＳ ゴシック"_qs);
    settings[0].FitMode[0] = kFitCondense;
    settings[1].FitMode[0] = kFitWrap;
    settings[2].FitMode[0] = kFitCondense;
    settings[2].LeftLineStartPoi[0] = 90;  // past the label's 83.8 mm
    const ItemMapping m = DefaultMapping(1);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    auto positions = [&](const std::array<ItemRole, kItemMax>& roles) {
        std::vector<int> out;
        for (const TextOverflow& o :
             FindOverflows(r.list, plan, m, Rules(roles), settings, meter)) {
            out.push_back(o.position);
            EXPECT_GT(o.textWidth, o.room);
        }
        return out;
    };
    // Without roles 折り返す is 何もしない; with item 1 an address it wraps and fits.
    EXPECT_EQ(positions({}), (std::vector<int>{1, 2}));
    std::array<ItemRole, kItemMax> roles{};
    roles[0] = ItemRole::Address1;
    EXPECT_EQ(positions(roles), (std::vector<int>{2}));
}

TEST(Overflow, JointNamesAreMeasuredWhereTheyArePrintedBesideTheName) {
    // The 氏名 at 60 mm (1349 twips of room, five and a half ems of 12 points). A given name
    // starts three ems in: "花子" fits there, a four-em given name does not; a full name of
    // five ems starts at the 氏名 and fits.
    const QByteArray csv = (u"氏名,連名\n"_qs + u"山田　太郎,花子、山田　次郎\n"_qs +
                            u"山田　太郎,花子、一二三四\n"_qs + u"山田　太郎,\n"_qs)
                               .toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) {
        s.FontName.fill(u"ＭＳ ゴシック"_qs);
        s.FontSize.fill(12);
        s.LeftLineStartPoi[0] = 60;
        s.LeftLineStartPoi[1] = 0;  // its own place would fit anything
    }
    std::array<ItemRole, kItemMax> roles{};
    roles[0] = ItemRole::Name;
    roles[1] = ItemRole::JointName;
    const ItemMapping m = DefaultMapping(2);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
    TextMeter meter;
    std::vector<TextOverflow> found =
        FindOverflows(r.list, plan, m, Rules(roles, Honorific::None), settings, meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].record, 1);
    EXPECT_EQ(found[0].item, 1);
    EXPECT_NEAR(found[0].textWidth, 720 + 960, 1e-3);
    EXPECT_NEAR(found[0].room, 4751 - 60 * 56.7, 1e-3);
    // Condensed with the 氏名, they fit.
    for (LabelSetting& s : settings) s.FitMode[0] = kFitCondense;
    EXPECT_TRUE(
        FindOverflows(r.list, plan, m, Rules(roles, Honorific::None), settings, meter).empty());
    // Without roles the 連名 item is measured at its own place.
    EXPECT_TRUE(FindOverflows(r.list, plan, m, {}, settings, meter).empty());
}
