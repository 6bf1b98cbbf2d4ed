#include "render/verticaltext.h"
#include "documents.h"
#include "render/itemfit.h"
#include "render/paintersurface.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPdfWriter>
#include <QRawFont>

using namespace yorimaru;

namespace {

constexpr double kTpp = 15;  // twips per pixel at 96 dpi

QRawFont IpaGothic(double pixels) { return RawFontFor(QFont(QStringLiteral("IPAGothic")), pixels); }

QList<quint32> AllGlyphs(const VerticalColumn& c) {
    QList<quint32> ids;
    for (const VerticalGlyphRun& r : c.runs) ids += r.glyphs;
    return ids;
}

QList<QPointF> AllPositions(const VerticalColumn& c) {
    QList<QPointF> at;
    for (const VerticalGlyphRun& r : c.runs) at += r.positions;
    return at;
}

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The bounds of the pixels darker than mid grey, and their number.
QRect InkBounds(const QImage& img, int* count = nullptr) {
    QRect r;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                r |= QRect(x, y, 1, 1);
                ++n;
            }
    if (count) *count = n;
    return r;
}

}  // namespace

TEST(VerticalColumnText, FullWidthFormsAndKanjiNumerals) {
    struct Case {
        const char16_t* text;
        int direction;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"1-23", kVerticalKanjiDigits, u"一－二三"},
        {u"〒１００−０００１", kVerticalKanjiDigits, u"〒一〇〇－〇〇〇一"},
        {u"2丁目10‐5", kVerticalKanjiDigits, u"二丁目一〇－五"},
        // Only a sign between two digits is a hyphen of a number; others keep their own form.
        {u"−5 A-", kVerticalKanjiDigits, u"−五　Ａ－"},
        {u"1-23", kVertical, u"１－２３"},
        {u"Tokyo 3F!", kVertical, u"Ｔｏｋｙｏ　３Ｆ！"},
        {u"ｶﾞｲﾄﾞﾌﾞｯｸ｢ｰ｣", kVertical, u"ガイドブック「ー」"},
        {u"山田　太郎 様", kVertical, u"山田　太郎　様"},
        {u"1-23 ｶﾞ", kHorizontal, u"1-23 ｶﾞ"},
        {u"1-23", 7, u"1-23"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerticalColumnText(QString::fromUtf16(c.text), c.direction),
                  QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.text).toStdString() << " " << c.direction;
}

TEST(ShapeVertical, IpaGothicTakesItsVerticalFormsOneBelowTheOther) {
    const QRawFont font = IpaGothic(40);
    ASSERT_TRUE(font.isValid());
    ASSERT_EQ(font.familyName(), QStringLiteral("IPAGothic"));
    const QString text = QStringLiteral("ー「、山");
    const VerticalColumn column = ShapeVertical(font, text);
    const QList<quint32> vertical = AllGlyphs(column);
    const QList<quint32> horizontal = font.glyphIndexesForString(text);
    ASSERT_EQ(vertical.size(), 4);
    ASSERT_EQ(horizontal.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(vertical[i], 0u) << i;
        EXPECT_NE(vertical[i], horizontal[i]) << "no vertical form for character " << i;
    }
    EXPECT_EQ(vertical[3], horizontal[3]);  // a kanji stands as it is

    // The column is one em wide; each full-width glyph sits one em (its vertical advance) below
    // the one before, its cell's left edge on the column's left edge, the first cell at the top.
    EXPECT_DOUBLE_EQ(column.width, 40);
    EXPECT_DOUBLE_EQ(column.height, 4 * 40);
    const QList<QPointF> at = AllPositions(column);
    ASSERT_EQ(at.size(), 4);
    EXPECT_GT(at[0].y(), 40 * 0.7);  // the baseline of the first cell, below the column's top
    EXPECT_LT(at[0].y(), 40);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(at[i].x(), 0, 1e-9) << i;
        EXPECT_NEAR(at[i].y() - at[0].y(), 40.0 * i, 1e-6) << i;
    }
}

TEST(ShapeVertical, ADashTheFontHasNoVerticalFormForIsTurnedInItsCell) {
    // IPA Mincho has no vertical form of the full-width hyphen-minus; IPA P Gothic has one.
    const QRawFont mincho = RawFontFor(QFont(QStringLiteral("IPAMincho")), 40);
    ASSERT_EQ(mincho.familyName(), QStringLiteral("IPAMincho"));
    const VerticalColumn column = ShapeVertical(mincho, QStringLiteral("一－二ー"));
    ASSERT_EQ(column.runs.size(), 3);
    EXPECT_FALSE(column.runs[0].turned);
    EXPECT_TRUE(column.runs[1].turned);
    EXPECT_FALSE(column.runs[2].turned);  // the long vowel mark has its vertical form
    EXPECT_EQ(column.runs[1].glyphs, mincho.glyphIndexesForString(QStringLiteral("－")));
    EXPECT_EQ(column.runs[1].pivot, QPointF(20, 60));  // the middle of the second cell
    EXPECT_EQ(column.runs[2].glyphs.size(), 2);
    EXPECT_DOUBLE_EQ(column.height, 160);

    const QRawFont gothicP = RawFontFor(QFont(QStringLiteral("IPAPGothic")), 40);
    for (const VerticalGlyphRun& r : ShapeVertical(gothicP, QStringLiteral("一－二")).runs)
        EXPECT_FALSE(r.turned);
}

TEST(PainterSurface, AKanjiNumeralAddressShowsItsDashAlongTheColumn) {
    // "1-2" in ＭＳ 明朝 (IPA Mincho) with kanji numerals: 一, a dash turned upright, 二; cells of
    // 32 pixels from pixel row 10.
    QImage img = White(100, 200);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.SetFontName(QStringLiteral("ＭＳ 明朝"));
        s.SetFontSize(24);
        s.SetCurrentX(300);
        s.SetCurrentY(150);
        s.PrintVertical(QStringLiteral("1-2"), kVerticalKanjiDigits);
    }
    const QRect dash = InkBounds(img.copy(0, 10 + 32, 100, 32));
    ASSERT_FALSE(dash.isEmpty());
    EXPECT_GT(dash.height(), 3 * dash.width());
    EXPECT_NEAR(dash.center().x(), 20 + 16, 2);
    const QRect one = InkBounds(img.copy(0, 10, 100, 32));
    EXPECT_GT(one.width(), 3 * one.height());  // 一 lies across
}

TEST(ShapeVertical, CharactersTheFontLacksComeFromQtsFallbackFont) {
    const QRawFont latin(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 30);
    if (!latin.isValid()) GTEST_SKIP() << "DejaVu Sans is not installed";
    ASSERT_FALSE(latin.supportsCharacter(U'山'));
    const VerticalColumn column = ShapeVertical(latin, QStringLiteral("山ー"));
    ASSERT_EQ(column.runs.size(), 1);
    EXPECT_TRUE(column.runs[0].font.supportsCharacter(U'山'))
        << column.runs[0].font.familyName().toStdString();
    EXPECT_EQ(column.runs[0].glyphs.size(), 2);
    EXPECT_NE(column.runs[0].glyphs[0], 0u);
    EXPECT_DOUBLE_EQ(column.runs[0].font.pixelSize(), 30);
}

TEST(RecordingSurface, AVerticalColumnIsAnOpLineOfItsOwnAndTheNextColumnIsToTheLeft) {
    RecordingSurface s;
    s.SetFontName(QStringLiteral("ＭＳ 明朝"));
    s.SetFontSize(10.5);
    s.SetFontBold(true);
    s.SetForeColor(255);
    s.SetCurrentX(1234.5);
    s.SetCurrentY(567);
    s.PrintVertical(QStringLiteral("1-23 \"様\""), kVerticalKanjiDigits);
    EXPECT_EQ(s.Ops().last(),
              QStringLiteral("vtext 1234.5 567 10.5 1 0 255 \"ＭＳ 明朝\" 2 \"1-23 \\\"様\\\"\""));
    EXPECT_DOUBLE_EQ(s.CurrentX(), 1234.5 - 210);
    EXPECT_DOUBLE_EQ(s.CurrentY(), 567);
}

TEST(PainterSurface, AVerticalColumnRunsDownFromItsPlaceOneEmWide) {
    // 24 points at 96 dpi are 32 pixels; the column's corner at 300, 150 twips is pixel 20, 10.
    QImage img = White(200, 400);
    {
        PainterSurface s(img, kTpp, kTpp);
        s.SetFontName(QStringLiteral("ＭＳ ゴシック"));
        s.SetFontSize(24);
        s.SetCurrentX(300);
        s.SetCurrentY(150);
        s.PrintVertical(QStringLiteral("東京都（ー）"), kVertical);
        EXPECT_DOUBLE_EQ(s.CurrentX(), 300 - 480);
    }
    img.save(QDir::current().filePath(QStringLiteral("vertical_column.png")));
    const QRect ink = InkBounds(img);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 20 + 32);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.top(), 10 + 6);
    // Six cells of 32 pixels down; the closing bracket's vertical form ends in its cell's top half.
    EXPECT_GT(ink.bottom(), 10 + 5 * 32 + 4);
    EXPECT_LE(ink.bottom(), 10 + 6 * 32);
}

TEST(PainterSurface, OnAScreenOfTwoPixelsPerPixelTheColumnIsWhereItIsAt100Percent) {
    auto draw = [](qreal ratio) {
        QImage img = White(int(100 * ratio), int(250 * ratio));
        img.setDevicePixelRatio(ratio);
        {
            PainterSurface s(img, kTpp, kTpp);
            s.SetFontName(QStringLiteral("ＭＳ ゴシック"));
            s.SetFontSize(18);
            s.SetCurrentX(300);
            s.SetCurrentY(150);
            s.PrintVertical(QStringLiteral("東京「１－２」"), kVertical);
        }
        return InkBounds(img);
    };
    const QRect single = draw(1), twice = draw(2);
    ASSERT_FALSE(single.isEmpty());
    EXPECT_NEAR(twice.left(), 2 * single.left(), 2);
    EXPECT_NEAR(twice.top(), 2 * single.top(), 2);
    EXPECT_NEAR(twice.right(), 2 * single.right(), 3);
    EXPECT_NEAR(twice.bottom(), 2 * single.bottom(), 3);
}

TEST(PainterSurface, AVerticalColumnTakesTheColourBoldnessAndSlant) {
    auto draw = [](bool bold, int32_t colour, int* inkCount, bool italic = false) {
        QImage img = White(80, 200);
        {
            PainterSurface s(img, kTpp, kTpp);
            s.SetFontName(QStringLiteral("ＭＳ Ｐ明朝"));
            s.SetFontSize(18);
            s.SetFontBold(bold);
            s.SetFontItalic(italic);
            s.SetForeColor(colour);
            s.SetCurrentX(150);
            s.SetCurrentY(150);
            s.PrintVertical(QStringLiteral("山田様"), kVertical);
        }
        InkBounds(img, inkCount);
        return img;
    };
    int regular = 0, bold = 0, italic = 0;
    const QImage upright = draw(false, 0, &regular);
    const QImage red = draw(true, 0x0000C0, &bold);
    EXPECT_GT(bold, regular * 11 / 10);
    const QImage slanted = draw(false, 0, &italic, true);
    EXPECT_NE(slanted, upright);
    EXPECT_NEAR(italic, regular, regular / 5);  // the same strokes, slanted
    int reddish = 0;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QColor c = red.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++reddish;
        }
    EXPECT_GT(reddish, 40);
}

TEST(PainterSurface, AVerticalColumnGoesIntoAPdfAsText) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(600);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        PainterSurface page(writer);
        page.SetFontName(QStringLiteral("ＭＳ ゴシック"));
        page.SetFontSize(12);
        page.SetCurrentX(1000);
        page.SetCurrentY(1000);
        page.PrintVertical(QStringLiteral("東京都千代田区１－２"), kVerticalKanjiDigits);
        EXPECT_TRUE(page.End());
    }
    const QByteArray bytes = pdf.data();
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "no embedded font";
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "drawn as a picture";
}

TEST(VerticalColumnText, TateChuYokoKeepsRunsOfTwoOrThreeHalfWidth) {
    struct Case {
        const char16_t* text;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"12", u"12"},
        {u"１２３", u"123"},     // full-width: set across in their half-width forms
        {u"1", u"１"},           // a single one stands as in 縦
        {u"1234", u"１２３４"},  // so does a longer run
        {u"Ａ棟101号", u"Ａ棟101号"},
        {u"2丁目10-5", u"２丁目10－５"},
        {u"AB12", u"ＡＢ１２"},
        {u"1F 12B", u"1F　12B"},
        {u"ﾊｲﾂ 3号", u"ハイツ　３号"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerticalColumnText(QString::fromUtf16(c.text), kVerticalTateChuYoko),
                  QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(ShapeVertical, TateChuYokoSetsTwoOrThreeAcrossInOneEmCellCondensedToFit) {
    const QRawFont font = IpaGothic(40);
    ASSERT_TRUE(font.isValid());
    struct Case {
        const char16_t* text;  // as VerticalColumnText gives it
        int cells;             // the column's length in ems
        int acrossGlyphs;      // glyphs set across (0: none)
        bool condensed;
    };
    const Case cases[] = {
        {u"棟12号", 3, 2, false},  // two half-width digits: one em, as they are
        {u"棟101号", 3, 3, true},  // three: one and a half ems condensed to one
        {u"棟１号", 3, 0, false},  // one: upright as in 縦
        {u"棟１２３４号", 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const VerticalColumn column = ShapeVertical(font, QString::fromUtf16(c.text), true);
        EXPECT_DOUBLE_EQ(column.height, 40.0 * c.cells);
        int across = 0;
        for (const VerticalGlyphRun& r : column.runs) {
            if (!r.across) continue;
            across += int(r.glyphs.size());
            // In the second cell, centred on it, never wider than the em.
            EXPECT_EQ(r.pivot, QPointF(20, 60));
            const double width = r.font.advancesForGlyphIndexes(r.glyphs).constLast().x() +
                                 r.positions.constLast().x() - r.positions.constFirst().x();
            EXPECT_LE(width * r.condense, 40 + 1e-6);
            EXPECT_NEAR(r.positions.constFirst().x(), -width / 2, 1e-6);
            EXPECT_EQ(r.condense < 1, c.condensed);
            EXPECT_EQ(r.texts.join(QString()), QString::fromUtf16(c.text).mid(1, across));
        }
        EXPECT_EQ(across, c.acrossGlyphs);
    }
}

TEST(ShapeVertical, TateChuYokoColumnsAreMeasuredInTwipsAsDrawn) {
    // 12 points: 240 twips an em. "12" takes one cell in 縦・縦中横 and two in 縦.
    TextMeter meter;
    const QString font = QStringLiteral("ＭＳ ゴシック");
    EXPECT_NEAR(meter.ColumnLength(QStringLiteral("東12京"), font, 12, 0, kVerticalTateChuYoko),
                720, 1e-3);
    EXPECT_NEAR(meter.ColumnLength(QStringLiteral("東12京"), font, 12, 0, kVertical), 960, 1e-3);
    EXPECT_NEAR(meter.ColumnLength(QStringLiteral("東1京"), font, 12, 0, kVerticalTateChuYoko), 720,
                1e-3);
    EXPECT_NEAR(meter.ColumnLength(QStringLiteral("東1234京"), font, 12, 0, kVerticalTateChuYoko),
                1440, 1e-3);
}

TEST(RawFontFor, AFontOfLessThanAPixelKeepsItsFaceAndItsSize) {
    // 0.02 points at 1440 dpi: 0.4 pixels, which Qt gives as a box engine without a face.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(56693);
    device.setDotsPerMeterY(56693);
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(0.02);
    const QRawFont raw = RawFontFor(font, 0.4, &device);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), u"IPAMincho"_qs);
    EXPECT_DOUBLE_EQ(raw.pixelSize(), 0.4);
    const VerticalColumn column = ShapeVertical(raw, QStringLiteral("東京都"));
    EXPECT_EQ(column.runs.size(), 1);
    EXPECT_NEAR(column.height, 3 * 0.4, 0.01);
}

TEST(VerticalText, ACondensedColumnAHairAboveTheBottomEdgeIsDrawnAtTheLeastSize) {
    // A vertical item 縮める that starts 0.03 mm above the label's bottom edge: its room of under
    // two twips takes the text down to the least size, which is measured and drawn like any other.
    App app = test::BlankDocument(0, 2);
    const QString text = QStringLiteral("東京都千代田区霞が関1-3-2");
    test::PutItem(app, 0, 0, text, float(kLabelHeight / kTwipsPerMm - 0.03), 20, 12, 0, 0,
                  QStringLiteral("ＭＳ 明朝"));
    app.LabelSettings[0].WritingDirection[0] = kVertical;
    app.LabelSettings[0].FitMode[0] = kFitCondense;
    RecordingSurface rec;
    DrawLabelItems(SheetViewOf(app), rec, 1);
    const QStringList drawn = test::OpsStarting(rec.Ops(), QStringLiteral("vtext "));
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_TRUE(
        drawn[0].contains(u" 0.01 0 0 0 \"ＭＳ 明朝\" 1 \"東京都千代田区霞が関1-3-2\" stretch "_qs))
        << drawn[0].toStdString();
    QImage preview(400, 300, QImage::Format_RGB32);
    preview.fill(Qt::white);
    PainterSurface painter(preview, 15, 15);
    DrawLabelItems(SheetViewOf(app), painter, 1);
    painter.End();
}
