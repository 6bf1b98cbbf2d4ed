// A user's sheet style laid out from its row alone: the label rectangles, the reasons a style
// cannot be, and the line work drawn from the geometry.

#include "render/sheetgeometry.h"
#include "documents.h"
#include "render/linework.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::OpsStarting;

namespace {

// Builds a row from positional integers whose order is not that of SheetStyle's members: here the
// label size and the grid come before the origin and pitch, there they come after. Two swapped
// arguments still compile, so compare both orders before changing one. Lengths are in twips, 567
// to the centimetre. Each style gets the same name, so a test that adds its style to the table
// sets its own.
SheetStyle Style(int paperW, int paperH, int labelW, int labelH, int cols, int rows, int count,
                 int left, int top, int pitchX, int pitchY, int radius = 0, bool preCut = true) {
    SheetStyle s{QStringLiteral("試験用"),
                 paperW,
                 paperH,
                 preCut,
                 left,
                 top,
                 pitchX,
                 pitchY,
                 cols,
                 rows,
                 count,
                 labelW,
                 labelH,
                 radius};
    return s;
}

struct RectCase {
    const char* layout;
    SheetStyle style;
    int label;
    LabelRect want;
};

QString Text(const LabelRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

// Keeps a style in the shared table for the life of the object. The destructor takes it out by
// name, also when an ASSERT leaves the test early, so that later tests do not find it there.
// Copying is off because a copy would remove the row a second time.
class AddedRow {
public:
    explicit AddedRow(const SheetStyle& s) : name_(s.name) { added_ = AddSheetStyle(s); }
    ~AddedRow() { RemoveSheetStyle(name_); }
    AddedRow(const AddedRow&) = delete;
    AddedRow& operator=(const AddedRow&) = delete;
    bool added() const { return added_; }

private:
    QString name_;
    bool added_ = false;
};

}  // namespace

TEST(UserSheetGeometry, LabelRectanglesComeFromTheRowsSizesOriginAndPitch) {
    // A4 21 labels (70 x 40 mm, 3 x 7, touching); a postcard of 3 labels on one column with gaps;
    // A4 18 labels on a 4 x 5 grid with gaps both ways.
    const SheetStyle a4x21 = Style(11907, 16840, 3969, 2268, 3, 7, 21, 0, 482, 3969, 2268);
    const SheetStyle card = Style(5670, 8392, 4536, 2268, 1, 3, 3, 567, 567, 0, 2500);
    const SheetStyle a4x18 = Style(11907, 16840, 2700, 3000, 4, 5, 18, 300, 400, 2850, 3200);
    // Labels count across, then down: label n is in column n % cols and row n / cols. Label 17 of
    // the 4-column sheet is in column 1, row 4, so its left is 300 + 2850 = 3150 and its top 400 +
    // 4 * 3200 = 13200; adding the label's 2700 x 3000 gives 5850 and 16200.
    const RectCase cases[] = {
        {"A4 21, first", a4x21, 0, {0, 482, 3969, 2750}},
        {"A4 21, column 2 row 1", a4x21, 5, {7938, 2750, 11907, 5018}},
        {"A4 21, last", a4x21, 20, {7938, 14090, 11907, 16358}},
        {"postcard, first", card, 0, {567, 567, 5103, 2835}},
        {"postcard, last", card, 2, {567, 5567, 5103, 7835}},
        {"A4 18, column 3 row 0", a4x18, 3, {8850, 400, 11550, 3400}},
        {"A4 18, last (column 1 row 4)", a4x18, 17, {3150, 13200, 5850, 16200}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(Text(LabelRectOf(c.style, c.label)), Text(c.want)) << c.layout;
        EXPECT_EQ(SheetStyleProblem(c.style), QString()) << c.layout;
    }
}

TEST(UserSheetGeometry, AStyleThatCannotBeSaysWhy) {
    // Fills the paper's width to the twip, 3 * 3969 = 11907, and ends at 482 + 7 * 2268 = 16358 of
    // 16840 downwards, so a small change is enough to break a rule.
    const SheetStyle good = Style(11907, 16840, 3969, 2268, 3, 7, 21, 0, 482, 3969, 2268);
    struct Case {
        const char* what;
        SheetStyle style;
        const char* reason;
    };
    auto with = [&](auto change) {
        SheetStyle s = good;
        change(s);
        return s;
    };
    // Several values sit just past a limit: a pitch of 3968 is one twip short of the label width,
    // an origin of 1 pushes the right edge to 11908, and 1135 is one more than half the label
    // height of 2268. The 31 labels also exceed their 3 * 8 = 24 places, yet it is the limit of 30
    // that has to be named.
    const Case cases[] = {
        {"no label width", with([](SheetStyle& s) { s.labelWidth = 0; }), "ラベルの幅と高さ"},
        {"no paper", with([](SheetStyle& s) { s.paperHeight = 0; }), "用紙の幅と高さ"},
        {"31 labels", with([](SheetStyle& s) { s.rows = 8, s.labelCount = 31; }), "30 面まで"},
        {"more labels than places", with([](SheetStyle& s) { s.labelCount = 22; }), "列数×行数"},
        {"columns overlap", with([](SheetStyle& s) { s.columnPitch = 3968; }), "重なって"},
        {"rows overlap", with([](SheetStyle& s) { s.rowPitch = 2000; }), "重なって"},
        {"past the right edge", with([](SheetStyle& s) { s.originX = 1; }), "はみ出して"},
        {"past the bottom", with([](SheetStyle& s) { s.originY = 1000; }), "はみ出して"},
        {"corner too large", with([](SheetStyle& s) { s.cornerRadius = 1135; }), "角の半径"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SheetStyleProblem(c.style).contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << SheetStyleProblem(c.style).toStdString();
    // One row of labels may take any row pitch: there is nothing below to overlap.
    EXPECT_EQ(SheetStyleProblem(Style(11907, 16840, 3969, 2268, 3, 1, 3, 0, 0, 3969, 0)),
              QString());
}

TEST(UserSheetGeometry, CuttingLinesOfAnAddedStyleFollowItsLabelsEdgesOnce) {
    // Two touching labels side by side (1000 x 500 twips at 100, 200), then a gap below.
    SheetStyle s = Style(5000, 5000, 1000, 500, 2, 2, 4, 100, 200, 1000, 600, 0, false);
    s.name = QStringLiteral("試験用 手で切る ４面");
    const AddedRow row(s);
    ASSERT_TRUE(row.added());
    App app = test::BlankDocument(0, 2);
    app.LabelStyle = s.name;
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.CuttingLine = 0;
    app.CuttingLineType = 2;
    RecordingSurface lines;
    DrawCuttingLines(SheetViewOf(app), lines, 1);
    const QStringList drawn = OpsStarting(lines.Ops(), QStringLiteral("line "));
    // Each row: two tops, two bottoms, three uprights (the shared one once).
    ASSERT_EQ(drawn.size(), 14);
    // The left upright of the second label would fall on x = 1100, where the first label's right
    // one already is, so it is left out.
    EXPECT_EQ(
        drawn.mid(0, 7),
        (QStringList{
            QStringLiteral("line 100 200 1100 200"), QStringLiteral("line 100 700 1100 700"),
            QStringLiteral("line 100 200 100 700"), QStringLiteral("line 1100 200 1100 700"),
            QStringLiteral("line 1100 200 2100 200"), QStringLiteral("line 1100 700 2100 700"),
            QStringLiteral("line 2100 200 2100 700")}));
    // Row 1 begins at 200 + 600 = 800 and ends at 1300; the 100 twips between the rows keep its
    // top edge apart from the bottom edge at 700.
    EXPECT_TRUE(drawn.contains(QStringLiteral("line 100 1300 1100 1300")));

    // Corner crosses: six corners a row, each of two strokes.
    app.CuttingLineType = 0;
    RecordingSurface marks;
    DrawCuttingLines(SheetViewOf(app), marks, 1);
    EXPECT_EQ(OpsStarting(marks.Ops(), QStringLiteral("line ")).size(), 2 * 12);
}

TEST(UserSheetGeometry, APreCutStylesOutlineTakesItsCornerRadius) {
    SheetStyle s = Style(5000, 5000, 1000, 500, 1, 1, 1, 100, 200, 0, 0, 150, true);
    s.name = QStringLiteral("試験用 型抜き 角丸");
    {
        // The inner scope takes this row out before the square style of the same name is added
        // below.
        const AddedRow row(s);
        ASSERT_TRUE(row.added());
        App app = test::BlankDocument(0, 2);
        app.LabelStyle = s.name;
        SetLabelCountFromStyle(app, app.LabelStyle);
        app.RuledLine = 0;
        RecordingSurface preview;
        DrawLabelOutlines(SheetViewOf(app), preview, 1);
        // The straight top edge is shortened by the radius at both ends, 100 + 150 = 250 to 1100 -
        // 150 = 950, and each corner is one arc.
        const QStringList ops = preview.Ops();
        EXPECT_TRUE(ops.contains(QStringLiteral("line 250 200 950 200")))
            << ops.join(u'\n').toStdString();
        EXPECT_EQ(OpsStarting(ops, QStringLiteral("arc ")).size(), 4);
    }
    s.cornerRadius = 0;
    const AddedRow square(s);
    ASSERT_TRUE(square.added());
    App app = test::BlankDocument(0, 2);
    app.LabelStyle = s.name;
    SetLabelCountFromStyle(app, app.LabelStyle);
    RecordingSurface preview;
    DrawLabelOutlines(SheetViewOf(app), preview, 1);
    EXPECT_EQ(OpsStarting(preview.Ops(), QStringLiteral("box ")),
              QStringList{QStringLiteral("box 100 200 1100 700")});
}
