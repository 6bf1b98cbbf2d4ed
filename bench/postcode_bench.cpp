// The postcode table over Debian's skkdic-extra data: the first lookup after start (the table
// read from its compact copy, or made from the dictionaries when there is none), later lookups in
// both directions, and the customer barcode of an address.
#include "postcode/customerbarcode.h"
#include "postcode/postcodefiles.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace yorimaru;

bool HaveSkk() { return QFile::exists(DefaultPostcodeLocations().skkTowns); }

PostcodeLocations In(const QTemporaryDir& dir) {
    PostcodeLocations where = DefaultPostcodeLocations();
    where.dataFolder = dir.path();
    return where;
}

// Start-up with the copy in place: read it, check it, answer one postcode.
void BM_PostcodeFirstLookupFromCopy(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    QTemporaryDir dir;
    const PostcodeLocations where = In(dir);
    OpenPostcodeTable(where);  // makes the copy
    for (auto _ : state) {
        const PostcodeData data = OpenPostcodeTable(where);
        benchmark::DoNotOptimize(data.table->Find(u"1000001"));
    }
}
BENCHMARK(BM_PostcodeFirstLookupFromCopy)->Unit(benchmark::kMillisecond);

// The very first start: the dictionaries read and the copy written before the answer.
void BM_PostcodeFirstLookupWithoutCopy(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    QTemporaryDir dir;
    const PostcodeLocations where = In(dir);
    for (auto _ : state) {
        QFile::remove(QDir(where.dataFolder).filePath(SkkCacheName()));
        const PostcodeData data = OpenPostcodeTable(where);
        benchmark::DoNotOptimize(data.table->Find(u"1000001"));
    }
}
BENCHMARK(BM_PostcodeFirstLookupWithoutCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same as the program's window makes it: the copy written after the answer (not timed).
void BM_PostcodeFirstLookupWithoutCopyWrittenAfter(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    QTemporaryDir dir;
    const PostcodeLocations where = In(dir);
    for (auto _ : state) {
        const PostcodeData data = OpenPostcodeTable(where, CopyWriting::InBackground);
        benchmark::DoNotOptimize(data.table->Find(u"1000001"));
        state.PauseTiming();
        WaitForPostcodeCopies();
        QFile::remove(QDir(where.dataFolder).filePath(SkkCacheName()));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PostcodeFirstLookupWithoutCopyWrittenAfter)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

struct Loaded {
    QTemporaryDir dir;
    PostcodeData data;
    Loaded() { data = OpenPostcodeTable(In(dir)); }
};
const PostcodeTable& Table() {
    static Loaded loaded;
    return *loaded.data.table;
}

void BM_PostcodeFind(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    const PostcodeTable& table = Table();
    state.counters["table_MiB"] = double(table.MemoryBytes()) / (1 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(table.Find(u"9218046"));
}
BENCHMARK(BM_PostcodeFind)->Unit(benchmark::kMicrosecond);

void BM_PostcodeFindByAddress(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    const PostcodeTable& table = Table();
    const QString address = QStringLiteral("北海道札幌市東区北六条東4丁目 郵便センター6号館");
    for (auto _ : state) benchmark::DoNotOptimize(table.FindByAddress(address));
}
BENCHMARK(BM_PostcodeFindByAddress)->Unit(benchmark::kMicrosecond);

void BM_CustomerBarcode(benchmark::State& state) {
    if (!HaveSkk()) return state.SkipWithError("skkdic-extra is not installed");
    const PostcodeTable& table = Table();
    const QString address =
        QStringLiteral("千葉県鎌ヶ谷市右京塚　東3丁目-20-5　郵便・A&bコーポB604号");
    for (auto _ : state) benchmark::DoNotOptimize(MakeCustomerBarcode(table, u"2730102", address));
}
BENCHMARK(BM_CustomerBarcode)->Unit(benchmark::kMicrosecond);

}  // namespace
