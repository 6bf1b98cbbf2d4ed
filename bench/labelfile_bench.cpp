#include "documents.h"
#include "files/labelfile.h"

#include <QList>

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

// A hostile file: a settings line of 16 MB of commas, of which a reader needs 70 fields.
void BM_ReadLabelFileOfCommas(benchmark::State& state) {
    QList<QByteArray> lines =
        WriteLabelFile(bench::FullDocument(kItemTextLength, 2)).bytes.split('\n');
    lines[31] = QByteArray(16 * 1024 * 1024, ',') + '\r';  // line 32
    const QByteArray bytes = lines.join('\n');
    for (auto _ : state) {
        App app;
        LabelFileRead r = ReadLabelFile(app, bytes);
        benchmark::DoNotOptimize(r.version);
    }
}
BENCHMARK(BM_ReadLabelFileOfCommas)->Unit(benchmark::kMillisecond);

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
