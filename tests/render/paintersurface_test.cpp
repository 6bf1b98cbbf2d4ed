#include "render/paintersurface.h"
#include "documents.h"
#include "render/sheet.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFontInfo>
#include <QImage>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::PutItem;

namespace {

constexpr double kTpp = 15;  // twips per pixel at 96 dpi

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool Dark(QRgb p) { return qGray(p) < 128; }

// The dark pixels of the image inside `r` (or everywhere), and their bounds.
struct Ink {
    int count = 0;
    QRect bounds;
};
Ink InkIn(const QImage& img, QRect r = {}) {
    if (r.isNull()) r = img.rect();
    r = r.intersected(img.rect());
    Ink ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Dark(img.pixel(x, y))) {
                ++ink.count;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

}  // namespace

TEST(PreviewPicture, JapaneseTextInkOnlyWhereTheDocumentPutsIt) {
    // The Windows font names of documents show through the installed Japanese fonts.
    const QString family = QFontInfo(QFont(QStringLiteral("ＭＳ Ｐゴシック"))).family();
    EXPECT_TRUE(family.contains(QLatin1String("IPA")) || family.contains(QLatin1String("Noto")))
        << family.toStdString();

    App app = BlankDocument(0, 2);
    PutItem(app, 0, 0, QStringLiteral("山田太郎 様"), 2, 2, 12, 2, 0,
            QStringLiteral("ＭＳ Ｐゴシック"));
    PutItem(app, 3, 1, QStringLiteral("〒１００－０００１　東京都"), 10, 5, 10.5f, 0, 0x800000,
            QStringLiteral("ＭＳ 明朝"));
    QImage img = White(qRound(11907 / kTpp), qRound(16840 / kTpp));
    {
        PainterSurface paper(img, kTpp, kTpp);
        DrawSheet(SheetViewOf(app), paper);
    }
    img.save(QDir::current().filePath(QStringLiteral("preview_japanese.png")));

    // Label 0, item 0 at 213.4, 213.4 twips; 12 points are 16 pixels.
    const QRect name(14, 14, 100, 22);
    // Label 3 (column 1, row 1), item 1 at 100 + 4751 + 5 mm, 100 + 2398 + 10 mm, in dark blue.
    const QRect address(qFloor((4851 + 283.5) / kTpp), qFloor((2498 + 567) / kTpp), 200, 20);
    const Ink a = InkIn(img, name), b = InkIn(img, address);
    EXPECT_GT(a.count, 60);
    EXPECT_GT(b.count, 60);
    // The text hangs from its place: the tops of the glyphs are just under it.
    EXPECT_GE(a.bounds.top(), 14);
    EXPECT_LE(a.bounds.top(), 14 + 5);
    EXPECT_GE(a.bounds.left(), 14);
    EXPECT_LE(a.bounds.left(), 14 + 3);
    EXPECT_EQ(InkIn(img).count, a.count + b.count);  // nothing anywhere else on the paper
    // In its own colour: FontColor &H800000& is dark blue.
    int blue = 0;
    for (int y = b.bounds.top(); y <= b.bounds.bottom(); ++y)
        for (int x = b.bounds.left(); x <= b.bounds.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            blue += Dark(p) && qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 40;
        }
    EXPECT_GT(blue, b.count / 2);
}

TEST(PreviewPicture, ASheetWithFramesAndMarks) {
    App app = BlankDocument(0, 2);
    app.RuledLine = 0;
    app.RuledLineLen = 5;
    app.CuttingLine = 0;
    app.CuttingLineType = 0;
    for (int k = 0; k < 12; ++k)
        PutItem(app, k, 0, QStringLiteral("№%1 宛名ラベル").arg(k + 1), 3, 4);
    QImage img = White(qRound(11907 / kTpp), qRound(16840 / kTpp));
    {
        PainterSurface paper(img, kTpp, kTpp);
        DrawSheet(SheetViewOf(app), paper);
    }
    img.save(QDir::current().filePath(QStringLiteral("preview_sheet.png")));
    // The thick frame of label 0: its top side at 200 twips (pixel 13), 4 pixels wide.
    int rows = 0;
    for (int y = 8; y < 20; ++y) rows += Dark(img.pixel(100, y));
    EXPECT_EQ(rows, 4);
    // The plus mark at the column boundary of the top row: 4851, 100.
    EXPECT_EQ(InkIn(img, QRect(qRound(4851 / kTpp) - 1, qRound(150 / kTpp), 3, 1)).count, 1);
    EXPECT_EQ(InkIn(img, QRect(qRound(4920 / kTpp), qRound(100 / kTpp) - 1, 1, 3)).count, 1);
    // Below the label block (14488 twips) the paper is blank except for the marks' arms.
    EXPECT_EQ(InkIn(img, QRect(0, qRound(14600 / kTpp), img.width(), img.height())).count, 0);
}

TEST(PainterSurface, PenWidthsAreDevicePixels) {
    for (int width : {1, 2, 4}) {
        QImage img = White(100, 100);
        {
            PainterSurface s(img, kTpp, kTpp);
            s.SetDrawWidth(width);
            s.Line(150, 750, 1350, 750);
        }
        int rows = 0;
        for (int y = 0; y < 100; ++y) rows += Dark(img.pixel(50, y));
        EXPECT_EQ(rows, width);
    }
}

TEST(PainterSurface, ArcsRunCounterClockwiseFromThreeOClock) {
    QImage img = White(200, 200);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.Arc(1500, 1500, 900, 0, 1.57);  // centre 100, 100 pixels, radius 60
        EXPECT_EQ(s.CurrentX(), 1500);
    }
    const Ink all = InkIn(img);
    EXPECT_GT(all.count, 60);
    EXPECT_EQ(InkIn(img, QRect(100, 30, 70, 71)).count, all.count);  // only the top-right quarter
    QImage wrap = White(200, 200);
    {
        PainterSurface s(wrap, kTpp, kTpp);
        s.Arc(1500, 1500, 900, 4.71, 1.57);  // through 3 o'clock: the right half
    }
    EXPECT_EQ(InkIn(wrap, QRect(0, 0, 99, 200)).count, 0);
    EXPECT_GT(InkIn(wrap, QRect(100, 0, 100, 200)).count, 120);
}

TEST(PainterSurface, ATinyFilledBoxIsOnePixel) {
    QImage img = White(50, 50);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.FilledBox(300, 300, 305, 305);
    }
    const Ink ink = InkIn(img);
    EXPECT_EQ(ink.count, 1);
    EXPECT_EQ(ink.bounds.topLeft(), QPoint(20, 20));
}

// Many boxes at once (a barcode's bars) cover the pixels that one box at a time covers, in the
// colour; the pen of the next line is as it was.
TEST(PainterSurface, ManyFilledBoxesAtOnceAreThoseBoxesOneByOne) {
    const std::vector<Surface::Corners> boxes{{300, 300, 305, 305},       // under a pixel
                                              {450, 150, 480, 900},       // a bar
                                              {620, 135, 605, 777},       // corners swapped
                                              {1e12, 0, 1e12 + 15, 15}};  // far off: nothing
    const auto draw = [&boxes](bool atOnce) {
        QImage img = White(80, 80);
        PainterSurface s(img, kTpp, kTpp);
        s.SetForeColor(0x0000FF);
        if (atOnce) {
            s.FilledBoxes(boxes);
        } else {
            for (const Surface::Corners& b : boxes) s.FilledBox(b.x1, b.y1, b.x2, b.y2);
        }
        EXPECT_EQ(s.CurrentX(), 1e12 + 15);
        s.SetDrawStyle(Surface::Dot);
        s.Line(0, 1050, 1200, 1050);
        s.End();
        return img;
    };
    const QImage atOnce = draw(true);
    EXPECT_EQ(atOnce, draw(false));
    EXPECT_EQ(atOnce.pixel(31, 30), qRgb(255, 0, 0));
    EXPECT_EQ(atOnce.pixel(20, 20), qRgb(255, 0, 0));
    int dark = 0;
    for (int x = 0; x < 80; ++x) dark += Dark(atOnce.pixel(x, 70));
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, 70);  // dotted
}

TEST(PainterSurface, PenStylesOnAHorizontalLine) {
    auto gaps = [](int style) {
        QImage img = White(300, 20);
        {
            PainterSurface s(img, kTpp, kTpp);
            s.SetDrawStyle(style);
            s.Line(0, 150, 4500, 150);
        }
        int dark = 0;
        for (int x = 0; x < 300; ++x) dark += Dark(img.pixel(x, 10));
        return 300 - dark;
    };
    EXPECT_EQ(gaps(0), 0);
    for (int style = 1; style <= 4; ++style) EXPECT_GT(gaps(style), 20) << style;
}

TEST(PainterSurface, FontsAtTheirPointSizeOnTheDevice) {
    auto height = [](double tpp) {
        QImage img = White(800, 400);
        {
            PainterSurface s(img, tpp, tpp);
            s.SetFontName(QStringLiteral("ＭＳ ゴシック"));
            s.SetFontSize(36);
            s.SetCurrentX(300);
            s.SetCurrentY(300);
            s.Print(QStringLiteral("■"));
            // The next line starts at the left edge, one line of about 36 points lower.
            EXPECT_EQ(s.CurrentX(), 0);
            EXPECT_GT(s.CurrentY(), 300 + 36 * 20 * 0.95);
            EXPECT_LT(s.CurrentY(), 300 + 36 * 20 * 1.6);
        }
        return InkIn(img).bounds.height();
    };
    const int at96 = height(15), at192 = height(7.5);
    EXPECT_NEAR(at96, 48 * 0.8, 12);  // 36 points are 48 pixels at 96 dpi
    EXPECT_NEAR(at192, 2 * at96, 3);
}

TEST(PainterSurface, TextUnderHalfAPixelLeavesNoMarkAndMovesDownByItsLine) {
    QImage img = White(200, 100);
    PainterSurface s(img, kTpp, kTpp);
    for (const double points : {0.3, 0.3, 0.1}) {  // 0.4 and 0.13 pixels at 96 dpi
        SCOPED_TRACE(points);
        s.SetFontName(QStringLiteral("ＭＳ Ｐゴシック"));
        s.SetFontSize(points);
        s.SetCurrentY(300);
        s.Print(QStringLiteral("東京都新宿区"));
        EXPECT_GT(s.CurrentY(), 300 + points * 20 * 0.95);
        EXPECT_LT(s.CurrentY(), 300 + points * 20 * 1.6);
    }
    s.End();
    EXPECT_EQ(InkIn(img).count, 0);
}

TEST(PainterSurface, TextHasATransparentBackground) {
    QImage img = White(200, 60);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.SetForeColor(0x0000FF);  // red
        s.FilledBox(0, 0, 3000, 900);
        s.SetForeColor(0xFFFFFF);
        s.SetCurrentX(150);
        s.SetCurrentY(75);
        s.SetFontSize(24);
        s.Print(QStringLiteral("一"));
    }
    int white = 0, red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = img.pixel(x, y);
            white += p == qRgb(255, 255, 255);
            red += p == qRgb(255, 0, 0);
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(red, 200 * 60 - 400);
}

TEST(PainterSurface, ClearFillsTheBackgroundAndGoesHome) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    PainterSurface s(img, kTpp, kTpp);
    s.SetCurrentX(99);
    s.SetCurrentY(99);
    s.Clear();
    s.End();
    EXPECT_EQ(InkIn(img).count, 0);
    EXPECT_EQ(s.CurrentX(), 0);
    EXPECT_EQ(s.CurrentY(), 0);
}

TEST(PainterSurface, FarAwayAndRefusedSizesDrawNothing) {
    QImage img = White(100, 100);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.SetFontSize(0);
        s.Print(QStringLiteral("x"));
        s.SetFontSize(-5);
        s.Print(QStringLiteral("x"));
        s.SetFontSize(12);
        s.SetCurrentX(1e30);
        s.Print(QStringLiteral("x"));
        s.SetFontSize(1e12);
        s.SetCurrentX(0);
        s.Print(QStringLiteral("x"));
        s.Line(0, 0, 1e300, 1e300);
    }
    EXPECT_EQ(InkIn(img).count, 0);
}

TEST(PreviewPicture, EveryDotMarkIsOnePixelAtTheSmallerZooms) {
    // A dot mark is 5 x 5 twips, a third of a pixel at 100 %: each of the 21 shows as one pixel,
    // wherever its corner falls within a pixel.
    for (int zoom : {0, 1, 2}) {
        SCOPED_TRACE(zoom);
        App app = BlankDocument(0, zoom);
        app.CuttingLine = 0;
        app.CuttingLineType = 1;
        QImage img =
            White(qRound(11907 * app.ViewZoom / kTpp), qRound(16840 * app.ViewZoom / kTpp));
        {
            PainterSurface paper(img, kTpp, kTpp);
            DrawSheet(SheetViewOf(app), paper);
        }
        EXPECT_EQ(InkIn(img).count, 21);
        // The mark at the column boundary of the second row: 4851, 2498 twips.
        const QPoint at(qRound(4851 * app.ViewZoom / kTpp), qRound(2498 * app.ViewZoom / kTpp));
        EXPECT_EQ(InkIn(img, QRect(at - QPoint(1, 1), QSize(3, 3))).bounds, QRect(at, QSize(1, 1)));
    }
}
