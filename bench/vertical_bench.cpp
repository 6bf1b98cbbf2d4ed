#include "documents.h"
#include "preview.h"

#include <benchmark/benchmark.h>

using namespace yorimaru;

namespace {

// A full generic sheet written vertically: on each of the 12 labels ten columns of ten
// characters side by side from the right edge, every other one with its digits as kanji
// numerals, with the frames and cutting lines of the other sheet benchmark.
App VerticalSheet(int16_t zoomType) {
    App app = bench::FullDocument(8, zoomType);
    for (int k = 0; k < kLabelMax; ++k) {
        LabelSetting& s = app.LabelSettings[k];
        for (int i = 0; i < kItemMax; ++i) {
            app.LabelTexts[k].ItemText[i] =
                PadItemText(bench::JapaneseText(k, i, 8) + QString::number(10 + i));
            s.FontSize[i] = 10.5f;
            s.UpperLineStartPoi[i] = 2;
            s.LeftLineStartPoi[i] = float(76 - 8 * i);
            s.WritingDirection[i] = i % 2 ? kVerticalKanjiDigits : kVertical;
        }
    }
    return app;
}

// One frame of the preview at 200 %: the whole sheet into picPaper's image.
void BM_DrawVerticalSheetIntoThePreviewImage(benchmark::State& state) {
    const App app = VerticalSheet(3);
    QImage image = bench::PreviewImage(app);
    for (auto _ : state) {
        bench::DrawPreviewFrame(app, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(
        QStringLiteral("%1 x %2 px").arg(image.width()).arg(image.height()).toStdString());
}
BENCHMARK(BM_DrawVerticalSheetIntoThePreviewImage)->Unit(benchmark::kMillisecond);

}  // namespace
