// The preview on a screen of two device pixels per pixel, as on a 200 % desktop.
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "render/sheetview.h"
#include "support/testservices.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>

#include <cmath>

using namespace yorimaru;

namespace {

// Before main() makes the application: every screen of this program has two device pixels per
// pixel.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

bool Dark(QRgb p) { return qGray(p) < 128; }
}  // namespace

TEST(HiDpiPreview, ThePaperHasTheScreensPixelsAndItsLinesStayWhereTheyWere) {
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    App app;
    test::FakeServices fake;
    MainWindow w(app, fake.services);
    ASSERT_TRUE(w.Load());  // a first start: the empty A4 sheet at 75 %, frames and cutting lines
    const double tpp = TwipsPerPixelX(&w);
    EXPECT_EQ(tpp, 15);  // the twips of a pixel stay those of the logical screen
    const QSize logical = w.paper()->size();
    EXPECT_EQ(logical,
              QSize(int(std::lround(11907 * 0.75 / tpp)), int(std::lround(16840 * 0.75 / tpp))));

    const QImage& paper = w.paper()->Image();
    ASSERT_EQ(paper.size(), logical * 2);
    EXPECT_EQ(paper.devicePixelRatio(), 2.0);

    // The same sheet on a screen of one device pixel per pixel.
    QImage once(logical, QImage::Format_RGB32);
    once.fill(Qt::white);
    {
        PainterSurface s(once, tpp, tpp);
        DrawSheet(SheetViewOf(app), s);
    }
    // Every line pixel is two by two device pixels, in the same place.
    int ink = 0, wrong = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x) {
            const bool dark = Dark(once.pixel(x / 2, y / 2));
            ink += dark;
            wrong += Dark(paper.pixel(x, y)) != dark;
        }
    EXPECT_GT(ink, 4 * 1000);
    EXPECT_EQ(wrong, 0);
}
