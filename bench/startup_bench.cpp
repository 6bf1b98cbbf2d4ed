#include "services.h"
#include "ui/main/mainwindow.h"
#include "ui/widgets/paperwidget.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace yorimaru;

namespace {

// Start-up to the first drawn preview: frmMain built offscreen on an empty settings store (a
// first start, which writes the built-in settings), through the end of its load sequence, which
// lays out and draws the empty sheet at 75 %. Taking the window down is not measured.
void BM_StartUpToTheFirstPreview(benchmark::State& state) {
    for (auto _ : state) {
        App app;
        bench::QuietServices quiet;
        auto w = std::make_unique<MainWindow>(app, quiet.services);
        const bool loaded = w->Load();
        benchmark::DoNotOptimize(w->paper()->Image().constBits());
        state.PauseTiming();
        if (!loaded) state.SkipWithError("the load sequence refused to start");
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstPreview)->Unit(benchmark::kMillisecond);

}  // namespace
