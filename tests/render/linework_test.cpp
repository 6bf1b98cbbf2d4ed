/*
 * Checks the label geometry and the cutting marks, ruled frames and label outlines drawn from it,
 * without rendering a pixel. A blank document is drawn onto a recording surface, which gives back
 * a list of text operations, and the tests compare that list whole, by index or by prefix. Order
 * therefore counts: a change in the sequence of pen settings and shapes fails tests even if the
 * picture stays the same. Coordinates are in twips and grow with the scale argument, while pen
 * widths follow the zoom index and the kind of frame.
 */
#include "render/linework.h"
#include "documents.h"
#include "render/recordingsurface.h"
#include "render/sheetgeometry.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using yorimaru::test::BlankDocument;

namespace {

// The corners of the generic label block: three columns of points on seven rows.
const double kGridX[] = {100, 4851, 9602};
// Points lie 4751 twips apart across and 2398 down, bounding 2 by 6 labels. Label k sits in column
// k % 2, row k / 2, so label 11 starts at 4851, 12090.
const double kGridY[] = {100, 2498, 4896, 7294, 9692, 12090, 14488};

// Zoom index and scale are independent here: zoom goes into the document, scale straight to the
// drawing call. A test of a scaled sheet has to pass both.
QStringList Cutting(int kind, int zoom = 2, double scale = 1) {
    App app = BlankDocument(0, zoom);
    app.CuttingLineType = int16_t(kind);
    RecordingSurface s;
    DrawCuttingLines(SheetViewOf(app), s, scale);
    return s.Ops();
}

// The scale stays 1, so coordinates are the same at every zoom and only the pen width can differ.
QStringList Frames(int kind, int zoom, int style = 0) {
    App app = BlankDocument(style, zoom);
    app.RuledLineLen = int16_t(kind);
    RecordingSurface s;
    DrawRuledFrames(SheetViewOf(app), s, 1);
    return s.Ops();
}

QString N(double v) { return FormatTwips(v); }

}  // namespace

TEST(SheetGeometry, LabelRectanglesOfEveryStyle) {
    struct Case {
        int style;
        int k;
        double left, top, right, bottom;
    };
    // Style 0 labels touch: label 1 starts at 4851, where label 0 ends. Style 1 leaves a gap of
    // 215 between columns (5902 to 6117). In style 3 label 1 lies below label 0, not beside it.
    const Case cases[] = {
        {0, 0, 100, 100, 4851, 2498},      {0, 1, 4851, 100, 9602, 2498},
        {0, 11, 4851, 12090, 9602, 14488}, {1, 0, 1151, 1151, 5902, 3549},
        {1, 1, 6117, 1151, 10868, 3549},   {2, 11, 6117, 13141, 10868, 15539},
        {3, 0, 431, 1803, 5182, 4201},     {3, 1, 431, 4201, 5182, 6599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " label " << c.k);
        const SheetStyle* g = FindSheetStyle(SheetStyles()[c.style].name);
        ASSERT_TRUE(g);
        const LabelRect r = LabelRectOf(*g, c.k);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
    }
    // An unknown name gives null instead of a default style, so callers have to check before using
    // the result.
    EXPECT_EQ(FindSheetStyle(QStringLiteral("汎用 Ａ４-全面タック用 宛名ラベル")), nullptr);
}

TEST(CuttingLines, PlusMarksAtThe21CornersRowByRow) {
    QStringList expected{QStringLiteral("style 0")};
    for (double y : kGridY)
        for (double x : kGridX) {
            expected << QStringLiteral("line %1 %2 %1 %3").arg(N(x), N(y - 100), N(y + 100));
            expected << QStringLiteral("line %1 %2 %3 %2").arg(N(x - 100), N(y), N(x + 100));
        }
    // Drawing ends by putting the pen style back to 0, so that what is drawn next does not inherit
    // it.
    expected << QStringLiteral("style 0");
    const QStringList ops = Cutting(0);
    EXPECT_EQ(ops, expected);
    // The mark at the block's top-left corner sticks out to x = 0.
    EXPECT_EQ(ops[2], QStringLiteral("line 0 100 200 100"));
}

TEST(CuttingLines, DotMarksAreFiveTwipSquaresAtTheCorners) {
    QStringList expected{QStringLiteral("style 0")};
    for (double y : kGridY)
        for (double x : kGridX)
            expected << QStringLiteral("fill %1 %2 %3 %4").arg(N(x), N(y), N(x + 5), N(y + 5));
    expected << QStringLiteral("style 0");
    EXPECT_EQ(Cutting(1), expected);
    // At 50 % a dot is 2.5 twips across and still drawn.
    const QStringList half = Cutting(1, 0, 0.5);
    // 21 dots between the opening and the closing style.
    EXPECT_EQ(half.size(), 23);
    EXPECT_EQ(half[1], QStringLiteral("fill 50 50 52.5 52.5"));
    // Index 0 is the style, so the last dot is at 21: 9602 and 14488 halved, plus 2.5.
    EXPECT_EQ(half[21], QStringLiteral("fill 4801 7244 4803.5 7246.5"));
}

TEST(CuttingLines, LineGridInTheKindsPenStyle) {
    for (int kind = 2; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        // Kinds 2 to 6 map to pen styles 0 to 4.
        QStringList expected{QStringLiteral("style %1").arg(kind - 2)};
        for (double y : kGridY) expected << QStringLiteral("line 100 %1 9602 %1").arg(N(y));
        for (double x : kGridX) expected << QStringLiteral("line %1 100 %1 14488").arg(N(x));
        expected << QStringLiteral("style 0");
        EXPECT_EQ(Cutting(kind), expected);
    }
    EXPECT_EQ(Cutting(5, 3, 2)[1], QStringLiteral("line 200 200 19204 200"));
}

TEST(CuttingLines, AnUnknownKindDrawsNothing) {
    // The one entry left is the closing reset; no style is set at the start for a kind that is not
    // known.
    EXPECT_EQ(Cutting(7), QStringList{QStringLiteral("style 0")});
    EXPECT_EQ(Cutting(-1), QStringList{QStringLiteral("style 0")});
}

TEST(RuledFrames, ThinSquareFrameInsetBy50) {
    const QStringList ops = Frames(0, 2);
    // Style, width and box for each of 12 labels, then the two closing resets.
    ASSERT_EQ(ops.size(), 12 * 3 + 2);
    EXPECT_EQ(ops.mid(0, 3), (QStringList{QStringLiteral("style 0"), QStringLiteral("width 1"),
                                          QStringLiteral("box 150 150 4801 2448")}));
    // Label 11 has its box at 3 * 11 + 2, after its own style and width. The inset moves each side
    // inwards: 4851 + 50 = 4901 and 9602 - 50 = 9552.
    EXPECT_EQ(ops[3 * 11 + 2], QStringLiteral("box 4901 12140 9552 14438"));
    EXPECT_EQ(ops.mid(36), (QStringList{QStringLiteral("width 1"), QStringLiteral("style 0")}));
}

TEST(RuledFrames, RoundedFrameSegmentsEndWhereTheArcsBegin) {
    const QStringList ops = Frames(3, 2);
    ASSERT_EQ(ops.size(), 12 * 10 + 2);
    const QStringList first{
        QStringLiteral("style 0"),
        QStringLiteral("width 1"),
        QStringLiteral("line 350 150 4601 150"),       // top, from left + 250
        QStringLiteral("line 350 2448 4601 2448"),     // bottom
        QStringLiteral("line 150 350 150 2248"),       // left
        QStringLiteral("line 4801 350 4801 2248"),     // right
        QStringLiteral("arc 350 350 200 1.57 3.14"),   // top-left, centred at left + 250, top + 250
        QStringLiteral("arc 4601 350 200 0 1.57"),     // top-right
        QStringLiteral("arc 350 2248 200 3.14 4.71"),  // bottom-left
        QStringLiteral("arc 4601 2248 200 4.71 6.28"),  // bottom-right
    };
    EXPECT_EQ(ops.mid(0, 10), first);
    // Label 3: column 1, row 1; the thick rounded kind is inset by 100.
    EXPECT_EQ(Frames(5, 2)[30 + 2], QStringLiteral("line 5151 2598 9302 2598"));
}

TEST(RuledFrames, PenWidthFollowsThePreviewZoom) {
    struct Case {
        int kind;
        int zoom;
        QString width;
    };
    // In these cases the step comes between zoom index 1 and 2: kinds 2 and 5 go from 2 to 4,
    // kinds 1 and 4 from 1 to 2, while kinds 0 and 3 stay at 1.
    const Case cases[] = {
        {2, 0, QStringLiteral("width 2")}, {2, 1, QStringLiteral("width 2")},
        {2, 2, QStringLiteral("width 4")}, {2, 3, QStringLiteral("width 4")},
        {5, 0, QStringLiteral("width 2")}, {5, 3, QStringLiteral("width 4")},
        {1, 0, QStringLiteral("width 1")}, {1, 3, QStringLiteral("width 2")},
        {4, 1, QStringLiteral("width 1")}, {4, 2, QStringLiteral("width 2")},
        {0, 3, QStringLiteral("width 1")}, {3, 0, QStringLiteral("width 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " zoom " << c.zoom);
        const QStringList widths =
            test::OpsStarting(Frames(c.kind, c.zoom), QStringLiteral("width"));
        // One width for each label and the closing reset.
        ASSERT_EQ(widths.size(), 13);
        for (int k = 0; k < 12; ++k) EXPECT_EQ(widths[k], c.width);
        EXPECT_EQ(widths[12], QStringLiteral("width 1"));
    }
    // A zoom index outside 0..3 leaves the pen as it was: only the closing width 1.
    EXPECT_EQ(test::OpsStarting(Frames(2, 9), QStringLiteral("width")),
              QStringList{QStringLiteral("width 1")});
}

TEST(RuledFrames, AnUnknownKindDrawsNoFrame) {
    const QStringList ops = Frames(6, 2);
    EXPECT_TRUE(test::OpsStarting(ops, QStringLiteral("box")).isEmpty());
    EXPECT_TRUE(test::OpsStarting(ops, QStringLiteral("line")).isEmpty());
    // Only shapes are ruled out above; whether style and width are still set for each label is
    // left open.
    EXPECT_EQ(ops.last(), QStringLiteral("style 0"));
}

// The loop over the frame kinds shows that the outline ignores RuledLineLen: the expected
// operations are the same for all six.
TEST(LabelOutlines, ThinRoundedOutlineOnTheLabelEdgesOfEveryKind) {
    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        App app = BlankDocument(3, 3);
        app.RuledLineLen = int16_t(kind);
        RecordingSurface s;
        DrawLabelOutlines(SheetViewOf(app), s, 2);
        const QStringList ops = s.Ops();
        ASSERT_EQ(ops.size(), 2 * 10 + 2);
        // GB956 label 1 at 200 %: left 431, top 4201, right 5182, bottom 6599, doubled.
        EXPECT_EQ(ops[12], QStringLiteral("line 1262 8402 9964 8402"));
        // The radius scales with the sheet, 200 to 400, so the centre is at 2 * 431 + 400 = 1262
        // and 2 * 4201 + 400 = 8802.
        EXPECT_EQ(ops[16], QStringLiteral("arc 1262 8802 400 1.57 3.14"));
        EXPECT_EQ(test::OpsStarting(ops, QStringLiteral("width")).size(), 3);
        // At this zoom index a ruled frame of kind 1 or 4 would get width 2; the outline does not.
        EXPECT_FALSE(ops.join(u'|').contains(QStringLiteral("width 2")));
    }
}
