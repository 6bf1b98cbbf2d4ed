// The four-state bars as a PDF gets them: glyphs of the program's bars font, in the places and
// sizes of the boxes the preview fills.
#include "render/barfont.h"
#include "render/paintersurface.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

using namespace yorimaru;

namespace {

// Every glyph of one to four bars: each bar half a pitch wide, a pitch apart, covering the bands
// of its kind (top band 3-2 pitches above the baseline, middle 2-1, bottom 1-0), nothing between.
TEST(BarFont, EachGlyphIsItsBars) {
    constexpr double kPitch = 1000;  // pixels
    const QRawFont font = BarFont(kPitch);
    ASSERT_TRUE(font.isValid()) << "the bars font did not load";
    std::vector<std::vector<Bar>> rows;
    for (int n = 1; n <= int(kMaxBarsAGlyph); ++n)
        for (int v = 0; v < (1 << (2 * n)); ++v) {
            std::vector<Bar> row;
            for (int k = n - 1; k >= 0; --k) row.push_back(Bar((v >> (2 * k)) & 3));
            rows.push_back(row);
        }
    std::vector<uint32_t> seen;
    for (const std::vector<Bar>& row : rows) {
        const uint32_t glyph = BarGlyph(row);
        ASSERT_NE(glyph, 0u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), glyph), 0) << "glyph " << glyph << " twice";
        seen.push_back(glyph);
        const QPainterPath path = font.pathForGlyph(glyph);
        const QList<QPointF> advance = font.advancesForGlyphIndexes({glyph});
        ASSERT_EQ(advance.size(), 1);
        EXPECT_NEAR(advance[0].x(), double(row.size()) * kPitch, 1e-6);
        for (size_t i = 0; i < row.size(); ++i) {
            const double x = double(i) * kPitch;
            const bool bands[3] = {ReachesTop(row[i]), true, ReachesBottom(row[i])};
            for (int b = 0; b < 3; ++b) {
                const double y = -(3 - b) * kPitch + kPitch / 2;  // the band's middle
                EXPECT_EQ(path.contains(QPointF(x + kPitch / 4, y)), bands[b])
                    << "glyph " << glyph << " bar " << i << " band " << b;
                EXPECT_FALSE(path.contains(QPointF(x + kPitch * 3 / 4, y)));  // between bars
            }
        }
        const QRectF box = path.boundingRect();
        EXPECT_NEAR(box.left(), 0, 1e-6);
        EXPECT_NEAR(box.right(), double(row.size() - 1) * kPitch + kPitch / 2, 1e-6);
    }
    EXPECT_EQ(BarGlyph({}), 0u);
    const Bar five[5] = {Bar::Long, Bar::Long, Bar::Long, Bar::Long, Bar::Long};
    EXPECT_EQ(BarGlyph(five), 0u);
    EXPECT_EQ(seen.size(), 340u);
}

// Bars of every kind, two glyphs' worth and two left over.
const Bar kRow[] = {Bar::Long,  Bar::Lower, Bar::Upper,  Bar::Timing, Bar::Long,
                    Bar::Upper, Bar::Lower, Bar::Timing, Bar::Timing, Bar::Lower};
// 10 pt customer barcode bars: a pitch of 1.2 mm, bars 0.6 mm wide.
constexpr double kPitchTwips = 1.2 * 1440 / 25.4;
const Surface::BarRow kAt{1000.3, 700.7, kPitchTwips, kPitchTwips / 2, kPitchTwips};

// A PDF page with the row drawn, as pdftoppm shows it at 600 dpi (an empty image when poppler
// cannot be run).
QImage PdfOfTheRow(QByteArray* bytes) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bars.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PainterSurface page(writer);
        page.SetForeColor(0);
        page.Bars(kAt, kRow);
        EXPECT_TRUE(page.End());
    }
    QFile file(pdf);
    if (file.open(QIODevice::ReadOnly)) *bytes = file.readAll();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-W"), QStringLiteral("800"),
             QStringLiteral("-H"), QStringLiteral("500"), QStringLiteral("-singlefile"), pdf,
             dir.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(dir.filePath(QStringLiteral("page.pgm"))).convertToFormat(QImage::Format_RGB32);
}

TEST(BarFont, APdfGetsTheBarsAsGlyphsWhereThePreviewFillsThem) {
    QByteArray bytes;
    const QImage paper = PdfOfTheRow(&bytes);
    EXPECT_TRUE(bytes.contains("YorimaruBars-Regular")) << "the bars are not the font's glyphs";
    ASSERT_FALSE(paper.isNull()) << "pdftoppm (poppler-utils, scripts/setup) is needed";

    // The same row as the preview draws it, at the same resolution.
    QImage preview(paper.size(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        PainterSurface s(preview, 2.4, 2.4);
        s.SetForeColor(0);
        s.Bars(kAt, kRow);
        s.End();
    }
    const auto dark = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    int ink = 0, differ = 0;
    for (int y = 1; y + 1 < paper.height(); ++y)
        for (int x = 1; x + 1 < paper.width(); ++x) {
            ink += dark(preview, x, y);
            if (dark(paper, x, y) == dark(preview, x, y)) continue;
            ++differ;
            // Only where the preview's own pixels change: an edge a pixel off by rounding.
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || dark(preview, x + dx, y + dy) != dark(preview, x, y);
            EXPECT_TRUE(edge) << "pixel " << x << "," << y;
            if (!edge) return;
        }
    // 10 bars of 14 x 28-85 pixels.
    EXPECT_GT(ink, 10 * 14 * 28);
    EXPECT_LT(differ, ink / 4);
}

}  // namespace
