#include "lists/overflow.h"

#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "settings/settingsops.h"
#include "support/testservices.h"
#include "ui/lists/listprintdialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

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
// or a barcode is not measured as text (and this barcode's text begins with no postcode: no bars).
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

namespace {

// A drawn line or column of label 0 of the generic sheet (its corner at 100, 100 twips).
struct DrawnLine {
    double x = 0, y = 0;
    QString text;
};

// Label 0 drawn with `texts` as its items' texts.
std::vector<DrawnLine> DrawnLines(const LabelSettingArray& settings, const ItemRoles& roles,
                                  const QStringList& texts) {
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.LabelSettings = settings;
    app.LabelTexts = {};
    for (qsizetype i = 0; i < texts.size(); ++i) app.LabelTexts[0].ItemText[size_t(i)] = texts[i];
    app.Design.Roles = roles;
    app.Design.NameHonorific = Honorific::None;
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    static const QRegularExpression line(
        QStringLiteral(R"re(^v?text (\S+) (\S+) .* "([^"]+)"$)re"));
    std::vector<DrawnLine> out;
    for (const QString& op : s.Ops()) {
        const QRegularExpressionMatch m = line.match(op);
        if (m.hasMatch())
            out.push_back(
                DrawnLine{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

}  // namespace

TEST(Overflow, ALineBesideAnItemThatPassesTheBottomOrLeftEdgeStillDoesNotFit) {
    // A wrapped address: twenty ems of 12 points wrap at the right edge (4638 twips of room from
    // 2 mm in) into a second line one line height lower; a column of twelve ems wraps at the
    // bottom edge into a second column one line height to the left.
    // Joint names: given names (two ems) beside the 氏名 山田　太郎 (five ems), one line height
    // under it each (one column to its left each, for a vertical 氏名).
    TextMeter meter;
    const QString gothic = u"ＭＳ ゴシック"_qs;
    const double h = meter.LineHeight(gothic, 12, 0);
    const double labelHeight = kLabelHeight;
    struct Case {
        const char* what;
        bool vertical;
        float leftMm, topMm;
        int joint;      // joint names beside a 氏名 (item 1, the 連名 item 2); 0: an address
        double across;  // twips the last line passes the edge; 0: it fits
    };
    const float lowMm = float((labelHeight - 1.5 * h) / kTwipsPerMm);
    // Three lines (the 氏名 and two joint names) fit under it, a fourth does not; one column to
    // the left of it fits, a second does not.
    const float jointLowMm = float((labelHeight - 3.5 * h) / kTwipsPerMm);
    const float narrowMm = float(1.5 * h / kTwipsPerMm);
    const Case cases[] = {
        {"the second line within the label", false, 2, 2, 0, 0},
        {"the second line past the bottom", false, 2, lowMm, 0,
         double(lowMm) * kTwipsPerMm + 2 * h - labelHeight},
        {"the second column within the label", true, 40, 2, 0, 0},
        {"the second column past the left edge", true, 2, 2, 0, h - 2 * kTwipsPerMm},
        {"two joint names within the label", false, 2, jointLowMm, 2, 0},
        {"a third joint name past the bottom", false, 2, jointLowMm, 3,
         double(jointLowMm) * kTwipsPerMm + 4 * h - labelHeight},
        {"a joint name's column within the label", true, narrowMm, 2, 1, 0},
        {"a second joint name's column past the left edge", true, narrowMm, 2, 2,
         2 * h - double(narrowMm) * kTwipsPerMm},
    };
    const QString name = u"山田　太郎"_qs;
    const QStringList given = {u"花子"_qs, u"次郎"_qs, u"三郎"_qs};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString joint = given.mid(0, c.joint).join(u'、');
        const QString text = c.joint ? name : QString(c.vertical ? 12 : 20, u'住');
        const QString csv =
            (c.joint ? u"氏名,連名\n"_qs + name + u","_qs + joint : u"住所\n"_qs + text) + u"\n"_qs;
        ListReadResult r = ReadAddressList(csv.toUtf8(), {});
        ASSERT_TRUE(r.ok());
        LabelSettingArray settings;
        settings.fill(BuiltInLabelSetting());
        for (LabelSetting& s : settings) {
            s.FontName.fill(gothic);
            s.FontSize.fill(12);
            s.FitMode[0] = c.joint ? kFitNone : kFitWrap;
            s.LeftLineStartPoi[0] = c.leftMm;
            s.UpperLineStartPoi[0] = c.topMm;
            s.WritingDirection[0] = c.vertical ? kVertical : 0;
            s.LeftLineStartPoi[1] = 0;  // the 連名 item's own place is not where it is drawn
            s.UpperLineStartPoi[1] = 0;
        }
        ItemRoles roles{};
        if (c.joint) {
            roles[0] = ItemRole::Name;
            roles[1] = ItemRole::JointName;
        } else {
            roles[0] = ItemRole::Address1;
        }
        const ItemMapping m = DefaultMapping(c.joint ? 2 : 1);
        const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
        const std::vector<TextOverflow> found =
            FindOverflows(r.list, plan, m, Rules(roles, Honorific::None), settings, meter);
        if (c.across == 0) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].item, c.joint ? 1 : 0);
            EXPECT_EQ(found[0].text, c.joint ? joint : text);
            EXPECT_EQ(found[0].vertical, c.vertical);
            EXPECT_NEAR(found[0].across, c.across, 1e-3);
            EXPECT_LE(found[0].textWidth, found[0].room);  // each line fits along
        }
        // Drawn as before either way: each line one line height on from the one before; a joint
        // name of a given name only starts where the 氏名's given name does.
        const std::vector<DrawnLine> drawn = DrawnLines(settings, roles, {text, joint});
        const double x = 100 + double(c.leftMm) * kTwipsPerMm;
        const double y = 100 + double(c.topMm) * kTwipsPerMm;
        if (c.joint) {
            ASSERT_EQ(drawn.size(), size_t(1 + c.joint));
            const double along = c.vertical
                                     ? meter.ColumnLength(u"山田　"_qs, gothic, 12, 0, kVertical)
                                     : meter.Width(u"山田　"_qs, gothic, 12, 0);
            EXPECT_EQ(drawn[0].text, name);
            for (int j = 1; j <= c.joint; ++j) {
                EXPECT_EQ(drawn[size_t(j)].text, given[j - 1]);
                EXPECT_NEAR(drawn[size_t(j)].x, c.vertical ? x - j * h : x + along, 0.01);
                EXPECT_NEAR(drawn[size_t(j)].y, c.vertical ? y + along : y + j * h, 0.01);
            }
        } else {
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(drawn[0].text + drawn[1].text, text);
            EXPECT_NEAR(drawn[1].x, c.vertical ? x - h : x, 0.01);
            EXPECT_NEAR(drawn[1].y, c.vertical ? y : y + h, 0.01);
        }
        EXPECT_NEAR(drawn[0].x, x, 0.01);
        EXPECT_NEAR(drawn[0].y, y, 0.01);
    }
}

TEST(Overflow, TheListDialogNamesTheBottomEdgeThatAJointNamePasses) {
    // Two joint names under a 氏名 two and a half line heights above the bottom edge: the
    // second one's line ends half a line height past it.
    test::FakeServices fake;
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.Roles[1] = ItemRole::JointName;
    app.Design.NameHonorific = Honorific::None;
    TextMeter meter;
    const QString gothic = u"ＭＳ ゴシック"_qs;
    const double h = meter.LineHeight(gothic, 12, 0);
    const float topMm = float((kLabelHeight - 2.5 * h) / kTwipsPerMm);
    for (LabelSetting& s : app.LabelSettings) {
        s.FontName.fill(gothic);
        s.FontSize.fill(12);
        s.FitMode[0] = kFitNone;
        s.WritingDirection[0] = 0;
        s.LeftLineStartPoi[0] = 2;
        s.UpperLineStartPoi[0] = topMm;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"joint.csv"_qs);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"氏名,連名\n山田　太郎,花子、次郎\n"_qs.toUtf8());
    }
    ListPrintDialog d(app, fake.services);
    d.Open();
    fake.dialogs.made.at(0)->script.push_back(test::ScriptedCommonDialog::ChooseFile(path));
    QPushButton* choose = d.findChild<QPushButton*>(u"cmdListFile"_qs);
    ASSERT_TRUE(choose);
    QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
    QListWidget* list = d.findChild<QListWidget*>(u"lstOverflow"_qs);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    const double past = double(topMm) * kTwipsPerMm + 3 * h - kLabelHeight;
    EXPECT_EQ(list->item(0)->text(),
              u"レコード 1 (2 行目) 項目２: %1 ㎜ はみ出します 「花子、次郎」"_qs.arg(
                  std::ceil(past / kTwipsPerMm * 10) / 10, 0, 'f', 1));
    const QString heading = d.findChild<QLabel*>(u"lblOverflow"_qs)->text();
    EXPECT_TRUE(heading.startsWith(u"ラベルの下端からはみ出す文字が 1 件"_qs))
        << heading.toStdString();
}

TEST(TextMeter, AWidthWithinARoomTellsWhetherTheTextFitsAsItsShapedWidthDoes) {
    // In a font this system does not have (a design made where HG丸ｺﾞｼｯｸM-PRO is), the text
    // engine takes a font for each script: a digit or a blank is shaped in the font of the
    // script around it (half-width among katakana), alone in a Latin font, so that a sum of each
    // character alone would be off.
    const QStringList texts = {
        u"グリーンヒル 230号室"_qs,
        u"サンライズ 509号室"_qs,
        u"東京都西原村星野7丁目6番14号"_qs,
        u"469-4689 〒"_qs,
        u"\"コーポ若葉\"\"新館\"\"\""_qs,
        u"Marunouchi 1-1-1, Chiyoda-ku"_qs,
        u"AVATAR Wave To"_qs,
        u"山田 浩　様"_qs,
        u"ｱｲｳｴｵ ABC 123"_qs,
        u"é́ combining"_qs,
        u"tab\there"_qs,
        u"𠮷野家 1-2"_qs,
    };
    for (const QString& font : {u"ＭＳ Ｐゴシック"_qs, u"HG丸ｺﾞｼｯｸM-PRO"_qs})
        for (int style : {0, 1}) {
            SCOPED_TRACE(font.toStdString() + (style ? " italic" : ""));
            TextMeter meter;
            TextMeter shaped;
            for (int pass = 0; pass < 3; ++pass)  // the first texts of a font are checked
                for (const QString& t : texts) {
                    SCOPED_TRACE(t.toStdString());
                    const double w = shaped.Width(t, font, 12, style);
                    for (double room : {w - 0.5, w, w + 0.5, w + 60, w + 200, w + 2000}) {
                        const double within = meter.WidthWithin(t, font, 12, style, room);
                        EXPECT_EQ(within <= room, w <= room) << room;
                        if (within > room || room < w + 120) {
                            EXPECT_EQ(within, w) << room;
                        }
                    }
                }
            // Among Japanese letters (neither font kerns them) the sum is the shaped width: a
            // meter past its first texts sums a text it has not measured.
            TextMeter summed;
            for (int n = 1; n <= 16; ++n)
                summed.WidthWithin(QString(n, u'住'), font, 12, style, 1e6);
            for (const QString& t : texts.mid(0, 5))
                EXPECT_EQ(summed.WidthWithin(t, font, 12, style, 1e6),
                          shaped.Width(t, font, 12, style))
                    << t.toStdString();
        }
}

namespace {

// The text ops ("text X Y SIZE ... "TEXT"", with " stretch N" when condensed) of label 0 of a
// design on `styleName` whose item 0 is the 氏名 and item 1 the 連名.
QStringList JointNameOps(const QString& styleName, const LabelSetting& setting, const QString& name,
                         const QString& joint) {
    App app;
    SetBuiltInItemDefaults(app);
    app.LabelStyle = styleName;
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.LabelSettings.fill(setting);
    app.LabelTexts = {};
    app.LabelTexts[0].ItemText[0] = name;
    app.LabelTexts[0].ItemText[1] = joint;
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.Roles[1] = ItemRole::JointName;
    app.Design.NameHonorific = Honorific::None;
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    QStringList out;
    for (const QString& op : s.Ops())
        if (op.startsWith(u"text "_qs) || op.startsWith(u"vtext "_qs)) out << op;
    return out;
}

}  // namespace

TEST(Overflow, JointNamesHaveTheRoomOfTheDesignsLabelNotOfTheGenericOne) {
    // The 氏名 山田　太郎 and the joint name 山田　三郎　様 (seven ems) of 12 points under (to the
    // left of) it. On the postcard (100 x 148 mm) the joint name (1680 twips, 29.6 mm) fits from
    // 60 mm in and down a column from 30 mm; on the generic label (83.8 x 42.3 mm) it would fit
    // neither (23.8 and 12.3 mm). Listed only where it runs past the card itself.
    TextMeter meter;
    const QString gothic = u"ＭＳ ゴシック"_qs;
    const double h = meter.LineHeight(gothic, 12, 0);
    const QString name = u"山田　太郎"_qs;
    const QString joint = u"山田　三郎　様"_qs;
    const SheetStyle* card = FindSheetStyle(u"通常はがき"_qs);
    ASSERT_TRUE(card);
    struct Case {
        const char* what;
        bool vertical;
        float leftMm, topMm;
        int mode;
        bool listed;  // past the card's edge
    };
    const Case cases[] = {
        {"a line condensed with the name", false, 60, 20, kFitCondense, false},
        {"a line as it is", false, 60, 20, kFitNone, false},
        {"a column condensed with the name", true, 60, 30, kFitCondense, false},
        {"a column as it is", true, 60, 30, kFitNone, false},
        {"a line past the card's edge", false, 75, 20, kFitNone, true},
        {"a column past the card's edge", true, 60, 125, kFitNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelSetting s = BuiltInLabelSetting();
        s.FontName.fill(gothic);
        s.FontSize.fill(12);
        s.FontStyle.fill(0);
        s.Item.fill(0);
        s.Item[0] = s.Item[1] = 1;
        s.FitMode[0] = int16_t(c.mode);
        s.WritingDirection[0] = c.vertical ? kVertical : 0;
        s.LeftLineStartPoi[0] = c.leftMm;
        s.UpperLineStartPoi[0] = c.topMm;
        const QStringList ops = JointNameOps(card->name, s, name, joint);
        ASSERT_EQ(ops.size(), 2);
        // The card's corner is the page's: the item's place is its position on the card.
        const double x = double(c.leftMm) * kTwipsPerMm;
        const double y = double(c.topMm) * kTwipsPerMm;
        auto n = [](double v) {
            return QString::number(v, 'f', 3).remove(QRegularExpression(u"\\.?0+$"_qs));
        };
        if (!c.listed) {
            // Drawn whole, at its size, not condensed.
            const QString want =
                c.vertical
                    ? u"vtext %1 %2 12 0 0 0 \"%3\" 1 \"%4\""_qs.arg(n(x - h), n(y), gothic, joint)
                    : u"text %1 %2 12 0 0 0 \"%3\" \"%4\""_qs.arg(n(x), n(y + h), gothic, joint);
            EXPECT_EQ(ops[1].toStdString(), want.toStdString());
        }

        const QByteArray csv = (u"氏名,連名\n"_qs + name + u","_qs + joint + u"\n"_qs).toUtf8();
        ListReadResult r = ReadAddressList(csv, {});
        ASSERT_TRUE(r.ok());
        LabelSettingArray settings;
        settings.fill(s);
        ItemRoles roles{};
        roles[0] = ItemRole::Name;
        roles[1] = ItemRole::JointName;
        const ItemMapping m = DefaultMapping(2);
        const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 1);
        const std::vector<TextOverflow> found = FindOverflows(
            r.list, plan, m, Rules(roles, Honorific::None), settings, meter, -1, nullptr, card);
        if (!c.listed) {
            EXPECT_TRUE(found.empty()) << found.front().textWidth - found.front().room;
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].item, 1);
        EXPECT_EQ(found[0].text, joint);
        EXPECT_NEAR(found[0].room, c.vertical ? card->labelHeight - y : card->labelWidth - x, 1e-3);
        EXPECT_GT(found[0].textWidth, found[0].room);
    }
}

TEST(Overflow, ABarcodePastItsLabelsRightOrBottomEdgeIsListed) {
    // The customer barcode is 67 bars at 0.12 mm a point of its size (8 to 11.5 pt) with 2 mm
    // clear on every side: at 10 pt 83.8 mm wide and 7.6 mm high with the zone. The generic
    // label is 4751 x 2398 twips. Item 1 is the 郵便番号, item 2 the 住所1, item 3 the barcode:
    // its own column (the postcode and address in one field) or, without one, the record's
    // postcode and address. The bars are measured in true millimetres (1440 / 25.4 twips),
    // the item's place in the program's 56.7 twips.
    constexpr double kTrueTwipsPerMm = 1440 / 25.4;
    const QString address = u"東京都千代田区霞が関1-3-2"_qs;
    const QByteArray csv =
        (u"〒,住所,バーコード\n1000013,"_qs + address + u",1000013 "_qs + address + u"\n,,\n"_qs)
            .toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    ItemRoles roles{};
    roles[0] = ItemRole::Postcode;
    roles[1] = ItemRole::Address1;
    struct Case {
        const char* what;
        float leftMm, topMm, points;
        bool ownColumn;
        double widthMm, heightMm;  // the barcode with its clear zone
        bool listed;
    };
    const Case cases[] = {
        {"within the label", 2, 2, 8, true, 66 * 0.96 + 0.48 + 4, 3 * 0.96 + 4, false},
        {"past the right edge", 6, 2, 10, true, 66 * 1.2 + 0.6 + 4, 3 * 1.2 + 4, true},
        {"past it at the largest size", 2, 2, 16, true, 66 * 1.38 + 0.69 + 4, 3 * 1.38 + 4, true},
        {"past the bottom edge", 2, 36, 9, true, 66 * 1.08 + 0.54 + 4, 3 * 1.08 + 4, true},
        {"the record's address past the right edge", 6, 2, 10, false, 66 * 1.2 + 0.6 + 4,
         3 * 1.2 + 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelSettingArray settings;
        settings.fill(BuiltInLabelSetting());
        for (LabelSetting& s : settings) {
            s.Item.fill(0);
            s.Item[0] = s.Item[1] = s.Item[2] = 1;
            s.ItemDraw[2] = kDrawCustomerBarcode;
            s.FontSize[2] = c.points;
            s.LeftLineStartPoi[2] = c.leftMm;
            s.UpperLineStartPoi[2] = c.topMm;
        }
        ItemMapping m = DefaultMapping(c.ownColumn ? 3 : 2);
        const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 12);
        TextMeter meter;
        const std::vector<TextOverflow> found =
            FindOverflows(r.list, plan, m, Rules(roles), settings, meter);
        if (!c.listed) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        // The records without a postcode (none, or no digits at the start) make no bars and are
        // not listed.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].record, 0);
        EXPECT_EQ(found[0].item, 2);
        // The postcode column takes the form of the 郵便番号 item.
        EXPECT_EQ(found[0].text, (c.ownColumn ? u"1000013 "_qs : u"100-0013 "_qs) + address);
        EXPECT_FALSE(found[0].vertical);
        EXPECT_NEAR(found[0].textWidth, c.widthMm * kTrueTwipsPerMm, 1e-3);
        EXPECT_NEAR(found[0].room, kLabelWidth - double(c.leftMm) * kTwipsPerMm, 1e-3);
        const double bottom = double(c.topMm) * kTwipsPerMm + c.heightMm * kTrueTwipsPerMm;
        EXPECT_NEAR(found[0].across, std::max(0.0, bottom - kLabelHeight), 1e-3);
        EXPECT_EQ(found[0].textWidth > found[0].room, c.topMm < 30);
    }
}

namespace {

// Item 1 (住所1) wraps its 30 ems; item 2 (住所2) holds 郵便ビル503号. As on the sample postcard:
// vertical, 住所1 of 14 pt at 84 mm from the left and 25 mm down, its second column one line
// height to the left; or horizontal on the generic label from 2 mm, its second line one line
// height lower.
struct WrapCase {
    const char* what;
    bool vertical;
    float left2Mm, top2Mm;  // the place of item 2
    int16_t fit = kFitWrap;
    int16_t printed2 = 1;
    bool text2 = true;
    int overlaps = -1;  // the item the second line is drawn over, -1: not listed
};

LabelSettingArray WrapSettings(const WrapCase& c) {
    LabelSettingArray settings;
    settings.fill(BuiltInLabelSetting());
    for (LabelSetting& s : settings) {
        s.Item.fill(0);
        s.FontName.fill(u"ＭＳ ゴシック"_qs);
        s.FontStyle.fill(0);
        s.Item[0] = 1;
        s.Item[1] = c.printed2;
        s.FontSize[0] = c.vertical ? 14 : 12;
        s.FontSize[1] = 12;
        s.WritingDirection[0] = s.WritingDirection[1] = c.vertical ? kVertical : 0;
        s.FitMode[0] = c.fit;
        s.LeftLineStartPoi[0] = c.vertical ? 84 : 2;
        s.UpperLineStartPoi[0] = c.vertical ? 25 : 2;
        s.LeftLineStartPoi[1] = c.left2Mm;
        s.UpperLineStartPoi[1] = c.top2Mm;
    }
    return settings;
}

}  // namespace

TEST(Overflow, AWrappedLineDrawnOverAnotherItemIsListedWithThatItem) {
    TextMeter meter;
    const QString gothic = u"ＭＳ ゴシック"_qs;
    const double h = meter.LineHeight(gothic, 12, 0);
    const float nextLineMm = float(2 + h / kTwipsPerMm);       // where the second line is
    const float belowItMm = float(2 + 2.2 * h / kTwipsPerMm);  // under the second line
    const WrapCase cases[] = {
        {"a column over 住所2 (the sample postcard)", true, 76, 45, kFitWrap, 1, true, 1},
        {"a column beside 住所2", true, 60, 45},
        {"a column over 住所2 without text", true, 76, 45, kFitWrap, 1, false},
        {"a column over 住所2 that is not printed", true, 76, 45, kFitWrap, 0},
        {"a line over 住所2", false, 2, nextLineMm, kFitWrap, 1, true, 1},
        {"a line above 住所2", false, 2, belowItMm},
        {"a line left of 住所2", false, 55, nextLineMm},
    };
    const QString address = QString(30, u'住');
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString second = c.text2 ? u"郵便ビル503号"_qs : QString();
        const QByteArray csv =
            (u"住所1,住所2\n"_qs + address + u","_qs + second + u"\n"_qs).toUtf8();
        ListReadResult r = ReadAddressList(csv, {});
        ASSERT_TRUE(r.ok());
        const LabelSettingArray settings = WrapSettings(c);
        ItemRoles roles{};
        roles[0] = ItemRole::Address1;
        roles[1] = ItemRole::Address2;
        const ItemMapping m = DefaultMapping(2);
        const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 1);
        const SheetStyle* style = c.vertical ? FindSheetStyle(u"通常はがき"_qs) : nullptr;
        const std::vector<TextOverflow> found =
            FindOverflows(r.list, plan, m, Rules(roles), settings, meter, -1, nullptr, style);
        if (c.overlaps < 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].item, 0);
        EXPECT_EQ(found[0].overlaps, c.overlaps);
        EXPECT_EQ(found[0].text, address);
        // Within the edges: listed for the overlap alone.
        EXPECT_LE(found[0].textWidth, found[0].room);
        EXPECT_EQ(found[0].across, 0);
    }
    // Not wrapped, the text runs past the edge and is listed for that alone.
    const QByteArray csv = (u"住所1,住所2\n"_qs + address + u",郵便ビル503号\n"_qs).toUtf8();
    ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    ItemRoles roles{};
    roles[0] = ItemRole::Address1;
    const ItemMapping m = DefaultMapping(2);
    const MergePlan plan = PlanMerge(r.list, MergeOptions{m, 1, 1, 0, kNoColumn, {}, {}}, 1);
    const std::vector<TextOverflow> found =
        FindOverflows(r.list, plan, m, Rules(roles),
                      WrapSettings({"not wrapped", false, 2, nextLineMm, kFitNone}), meter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].overlaps, -1);
    EXPECT_GT(found[0].textWidth, found[0].room);
}

TEST(Overflow, TheListDialogSaysWhichItemAWrappedLineIsDrawnOver) {
    // 住所1 wraps at the right edge; its second line, one line height lower, lands on 住所2.
    test::FakeServices fake;
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.Design.Roles[0] = ItemRole::Address1;
    app.Design.Roles[1] = ItemRole::Address2;
    TextMeter meter;
    const double h = meter.LineHeight(u"ＭＳ ゴシック"_qs, 12, 0);
    const WrapCase c{"a line over 住所2", false, 2, float(2 + h / kTwipsPerMm)};
    app.LabelSettings = WrapSettings(c);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wrap.csv"_qs);
    const QString address = QString(30, u'住');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((u"住所1,住所2\n"_qs + address + u",郵便ビル503号\n"_qs).toUtf8());
    }
    ListPrintDialog d(app, fake.services);
    d.Open();
    fake.dialogs.made.at(0)->script.push_back(test::ScriptedCommonDialog::ChooseFile(path));
    QPushButton* choose = d.findChild<QPushButton*>(u"cmdListFile"_qs);
    ASSERT_TRUE(choose);
    QTest::mouseClick(choose, Qt::LeftButton, {}, choose->rect().center());
    QListWidget* list = d.findChild<QListWidget*>(u"lstOverflow"_qs);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(
        list->item(0)->text().toStdString(),
        (u"レコード 1 (2 行目) 項目１: 折り返した行が項目２に重なります 「"_qs + address + u"」"_qs)
            .toStdString());
    EXPECT_EQ(d.findChild<QLabel*>(u"lblOverflow"_qs)->text().toStdString(),
              u"折り返した行がほかの項目に重なる文字が 1 件あります.\n"
              u"短くするか、項目の設定で文字の大きさを小さくしてください.\n"
              u"行をダブルクリックすると、そのラベルを用紙に表示します:"_qs.toStdString());
}
