#include "documents.h"
#include "files/labelfile.h"

#include <benchmark/benchmark.h>

using namespace yorimaru;

namespace {

// A full document: 30 labels of 10 items of 60 Japanese characters.
void BM_WriteLabelFile(benchmark::State& state) {
    const App app = bench::FullDocument(kItemTextLength, 2);
    for (auto _ : state) {
        LabelFileBytes out = WriteLabelFile(app);
        benchmark::DoNotOptimize(out.bytes.data());
    }
}
BENCHMARK(BM_WriteLabelFile)->Unit(benchmark::kMicrosecond);

void BM_ReadLabelFile(benchmark::State& state) {
    const QByteArray bytes = WriteLabelFile(bench::FullDocument(kItemTextLength, 2)).bytes;
    for (auto _ : state) {
        App app;
        LabelFileRead r = ReadLabelFile(app, bytes);
        benchmark::DoNotOptimize(r.version);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadLabelFile)->Unit(benchmark::kMicrosecond);

// Reading a file and writing it back, as opening and saving do.
void BM_ReadAndWriteLabelFile(benchmark::State& state) {
    const QByteArray bytes = WriteLabelFile(bench::FullDocument(kItemTextLength, 2)).bytes;
    for (auto _ : state) {
        App app;
        ReadLabelFile(app, bytes);
        LabelFileBytes out = WriteLabelFile(app);
        benchmark::DoNotOptimize(out.bytes.data());
    }
}
BENCHMARK(BM_ReadAndWriteLabelFile)->Unit(benchmark::kMicrosecond);

}  // namespace
