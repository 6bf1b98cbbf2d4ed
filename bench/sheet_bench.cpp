#include "documents.h"
#include "preview.h"
#include "render/recordingsurface.h"

#include <benchmark/benchmark.h>

using namespace yorimaru;

namespace {

// The whole preview of a full sheet (12 labels x 10 items of 20 Japanese characters, thick
// rounded frames, dash-dot cutting lines) into picPaper's image, at the zoom index given.
void BM_DrawSheetIntoThePreviewImage(benchmark::State& state) {
    const App app = bench::FullDocument(20, int16_t(state.range(0)));
    QImage image = bench::PreviewImage(app);
    for (auto _ : state) {
        bench::DrawPreviewFrame(app, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(
        QStringLiteral("%1 x %2 px").arg(image.width()).arg(image.height()).toStdString());
}
BENCHMARK(BM_DrawSheetIntoThePreviewImage)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// A full sheet at 50 % as on the first drawing of a run: every iteration moves the font sizes by
// a hair, so that the font system meets them for the first time. Argument 0: every item at 0.5
// points (a quarter point on the preview, under a pixel); 1: every item at 10.5 points.
void BM_DrawSheetAtNewFontSizes(benchmark::State& state) {
    App app = bench::FullDocument(20, 0);
    const float size = state.range(0) == 0 ? 0.5f : 10.5f;
    QImage image = bench::PreviewImage(app);
    int run = 0;
    for (auto _ : state) {
        ++run;
        for (LabelSetting& s : app.LabelSettings) s.FontSize.fill(size + float(run) * 1e-4f);
        bench::DrawPreviewFrame(app, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(state.range(0) == 0 ? "0.5 pt" : "10.5 pt");
}
BENCHMARK(BM_DrawSheetAtNewFontSizes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same sheet's drawing calls alone, without pixels.
void BM_DrawSheetRecorded(benchmark::State& state) {
    const App app = bench::FullDocument(20, 3);
    for (auto _ : state) {
        RecordingSurface s;
        DrawSheet(SheetViewOf(app), s);
        benchmark::DoNotOptimize(s.Ops().size());
    }
}
BENCHMARK(BM_DrawSheetRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace
