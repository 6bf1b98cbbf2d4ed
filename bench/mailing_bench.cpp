// The mailing: an address list of made-up records printed over as many sheets as it needs.
//   BM_MergeProcess/N     the whole `yorimaru-render merge` process for N records on the generic A4
//                         style into a PDF: wall time, and the process's own peak resident set
//                         (peak_MiB, through yorimaru-peak-of); ms_per_sheet shows whether the
//                         time per sheet stays flat from 1,000 to 100,000 (12 records, one sheet,
//                         is the cost of the process itself).
//   BM_MergeFirstSheetProcess/N  the same with `--to 12`: the whole list read and planned, one
//                         sheet printed, so that peak_MiB is what the list itself costs.
//   BM_HostileListProcess/K  lists no spreadsheet writes, merged whole: 0 is 100 MB of NUL bytes
//                         read with --no-headings (one field), 1 one field of 50 MB, 2 one field
//                         of 4 MB.
//   BM_MergeFitProcess/0|1  the whole merge process for 10,000 records with two joint-name
//                         columns (連名1, 連名2): 0 the plain design, the columns given (the joint
//                         names joined into one item), 1 the design with roles (郵便番号, 住所1,
//                         住所2, 氏名, 連名), 縮める on every item of every label, the honorifics
//                         of the list's 敬称 column and the joint names beside the name.
//   BM_ReadAddressList/N  reading the list's bytes (encoding check, libcsv) in the process.
//   BM_FindOverflows/N    measuring every mapped text of N records against its label's edge
//                         again, as a change of the start does (the first pass, which measures
//                         every text once, takes some 0.4 s for 10,000 records).
//   BM_RunTexts/0|1       the texts of every sheet of a 10,000-record run, without and with roles,
//                         honorifics and two joint names.
//   BM_ListPreviewRedraw  the list dialog's preview of one sheet of a 10,000-record run at 100 %.
#include "addresslistgen.h"
#include "document/fitmode.h"
#include "document/itemdraw.h"
#include "files/labelfile.h"
#include "lists/addresslist.h"
#include "lists/listsettings.h"
#include "lists/mergerender.h"
#include "lists/overflow.h"
#include "postcode/postcodefiles.h"
#include "postcode/postcodetable.h"
#include "services.h"
#include "settings/settingsops.h"
#include "ui/lists/listprintdialog.h"

#include <benchmark/benchmark.h>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

using namespace yorimaru;

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The generic A4 sheet with the built-in settings of a first start, as a label file.
QByteArray GenericDesign() {
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    return WriteLabelFile(app).bytes;
}

// Runs a program to its end through yorimaru-peak-of; the program's own peak resident set in
// KiB, or -1 when it failed.
long RunChild(const std::vector<QByteArray>& args) {
    std::vector<char*> argv{const_cast<char*>(YORIMARU_PEAK_OF)};
    for (const QByteArray& a : args) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    QByteArray printed;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, n);
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    bool ok = false;
    const long kib = printed.trimmed().split('\n').last().toLong(&ok);
    return ok ? kib : -1;
}

// Runs `yorimaru-render merge` over a design and a list `iterations` times: wall time per
// iteration, peak_MiB the largest peak of the process.
void MergeOnce(benchmark::State& state, const QByteArray& listBytes, int sheets,
               const std::vector<QByteArray>& options,
               const QByteArray& designBytes = GenericDesign()) {
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("design.dat"));
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    if (!WriteFile(design, designBytes) || !WriteFile(list, listBytes)) {
        state.SkipWithError("cannot write the input files");
        return;
    }
    std::vector<QByteArray> args{QByteArrayLiteral(YORIMARU_RENDER_TOOL),
                                 QByteArrayLiteral("merge"), QFile::encodeName(design),
                                 QFile::encodeName(list), QFile::encodeName(pdf)};
    args.insert(args.end(), options.begin(), options.end());
    long peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const long kib = RunChild(args);
        const auto end = std::chrono::steady_clock::now();
        if (kib < 0) {
            state.SkipWithError("yorimaru-render merge failed");
            return;
        }
        peak = std::max(peak, kib);
        const double s = std::chrono::duration<double>(end - start).count();
        seconds += s;
        state.SetIterationTime(s);
    }
    state.counters["sheets"] = sheets;
    state.counters["peak_MiB"] = double(peak) / 1024;
    state.counters["ms_per_sheet"] = seconds * 1e3 / double(state.iterations()) / sheets;
    state.counters["list_MiB"] = double(listBytes.size()) / (1024 * 1024);
    state.SetLabel(QStringLiteral("PDF %1 KiB").arg(QFile(pdf).size() / 1024).toStdString());
}

void BM_MergeProcess(benchmark::State& state) {
    const int records = int(state.range(0));
    MergeOnce(state, bench::MakeAddressList(records), (records + 11) / 12, {});
}
// 12 records (one sheet) show the cost of the process itself: starting, fonts, the design.
BENCHMARK(BM_MergeProcess)
    ->Arg(12)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_MergeProcess)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The made-up list with two more columns, 連名1 and 連名2, a joint name in each.
QByteArray ListWithJointNames(int records) {
    QList<QByteArray> lines = bench::MakeAddressList(records).split('\n');
    QByteArray out;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        out += line +
               (n == 0 ? QStringLiteral(",連名1,連名2") : QStringLiteral(",花子,一郎")).toUtf8() +
               "\r\n";
    }
    return out;
}

// The generic design with roles and every item of every label condensed to fit.
QByteArray DesignWithRolesAndFitting() {
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2, ItemRole::Name,
                        ItemRole::JointName};
    for (LabelSetting& s : app.LabelSettings) s.FitMode.fill(kFitCondense);
    return WriteLabelFile(app).bytes;
}

void BM_MergeFitProcess(benchmark::State& state) {
    constexpr int kRecords = 10000;
    const QByteArray list = ListWithJointNames(kRecords);
    if (state.range(0) == 0)
        MergeOnce(state, list, (kRecords + 11) / 12,
                  {QByteArrayLiteral("--columns"), QByteArrayLiteral("1,2+3,4,6+7")});
    else
        MergeOnce(state, list, (kRecords + 11) / 12, {}, DesignWithRolesAndFitting());
}
BENCHMARK(BM_MergeFitProcess)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_MergeFirstSheetProcess(benchmark::State& state) {
    MergeOnce(state, bench::MakeAddressList(int(state.range(0))), 1,
              {QByteArrayLiteral("--to"), QByteArrayLiteral("12")});
}
BENCHMARK(BM_MergeFirstSheetProcess)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_HostileListProcess(benchmark::State& state) {
    switch (state.range(0)) {
        case 0:
            MergeOnce(state, QByteArray(100 * 1000 * 1000, '\0'), 1,
                      {QByteArrayLiteral("--no-headings")});
            break;
        case 1:
            MergeOnce(state, "name\n" + QByteArray(50 * 1000 * 1000, 'x') + "\n", 1, {});
            break;
        default:
            MergeOnce(state, "name\n\"" + QString(1400000, u'山').toUtf8() + "\"\n", 1, {});
            break;
    }
}
BENCHMARK(BM_HostileListProcess)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadAddressList(benchmark::State& state) {
    const QByteArray bytes = bench::MakeAddressList(int(state.range(0)));
    for (auto _ : state) {
        const ListReadResult r = ReadAddressList(bytes, {});
        if (!r.ok()) {
            state.SkipWithError("the list was refused");
            return;
        }
        benchmark::DoNotOptimize(r.list.rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadAddressList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The dialog's check of every record's texts against the right edge of its label, run again on
// every change of the mapping, the start or the range.
void BM_FindOverflows(benchmark::State& state) {
    const ListReadResult r = ReadAddressList(bench::MakeAddressList(int(state.range(0))), {});
    App app;
    SetBuiltInItemDefaults(app);
    MergeOptions o;
    o.mapping = DefaultMapping(r.list.columnCount);
    const MergePlan plan = PlanMerge(r.list, o, 12);
    TextMeter meter;
    size_t found = 0;
    for (auto _ : state) {
        found = FindOverflows(r.list, plan, o.mapping, {}, app.LabelSettings, meter).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(QStringLiteral("%1 texts past their label").arg(found).toStdString());
}
BENCHMARK(BM_FindOverflows)->Arg(10000)->Unit(benchmark::kMillisecond);

// The texts of every sheet of a 10,000-record run: 0 the columns as they are, 1 with roles, the
// honorifics (the list's 敬称 column), two joint names and the postcode form.
void BM_RunTexts(benchmark::State& state) {
    const ListReadResult r = ReadAddressList(bench::MakeAddressList(10000), {});
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    MergeOptions o;
    o.mapping = DefaultMapping(r.list.columnCount);
    if (state.range(0) == 1) {
        app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2,
                            ItemRole::Name, ItemRole::JointName};
        o.mapping.columns[4] = {3, 3};
        o.honorificColumn = 4;
    }
    const MergeRun run = MakeMergeRun(app, r.list, o);
    size_t chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (int sheet = 0; sheet < run.SheetCount(); ++sheet)
            for (const LabelText& label : MergedSheetLabels(run, sheet))
                for (const QString& t : label.ItemText) chars += size_t(t.size());
        benchmark::DoNotOptimize(chars);
    }
    state.SetLabel(QStringLiteral("%1 characters").arg(chars).toStdString());
}
BENCHMARK(BM_RunTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ListPreviewRedraw(benchmark::State& state) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.csv"));
    if (!WriteFile(list, bench::MakeAddressList(10000))) {
        state.SkipWithError("cannot write the list");
        return;
    }
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.MainViewZoomType = 2;
    SetViewZoom(app);
    bench::QuietServices quiet;
    ListSettings remembered;
    remembered.listPath = list;
    SaveListSettings(remembered, quiet.store);
    ListPrintDialog dialog(app, quiet.services);
    dialog.Open();
    dialog.findChild<QComboBox*>(QStringLiteral("cmbZoom"))->setCurrentIndex(2);  // 100 %
    QPushButton* next = dialog.findChild<QPushButton*>(QStringLiteral("cmdNextSheet"));
    for (int k = 0; k < 400; ++k) next->click();  // a sheet in the middle of the run
    if (dialog.ShownSheet() != 400 || dialog.Run().SheetCount() != 834) {
        state.SkipWithError("the run is not the expected one");
        return;
    }
    for (auto _ : state) {
        dialog.DrawPreview();
        benchmark::DoNotOptimize(dialog.PreviewImage().constBits());
    }
    state.SetLabel(QStringLiteral("%1 x %2 px")
                       .arg(dialog.PreviewImage().width())
                       .arg(dialog.PreviewImage().height())
                       .toStdString());
}
BENCHMARK(BM_ListPreviewRedraw)->Unit(benchmark::kMillisecond);

// The customer barcode and the postcode check in a mailing.
//   BM_MergeBarcodeProcess/0|1  the whole merge process for 10,000 records whose postcodes and
//                         towns are real ones of the skkdic-extra table (a block number made up
//                         after the town): 0 the design with roles (郵便番号, 住所1, 住所2, 氏名),
//                         1 the same with a customer barcode item on every label, read from the
//                         postcode and address items, and --check-postcodes. The table's compact
//                         copy is made before the timing, as by the program's first start.

// Up to `count` towns of the table, each of another postcode (no catch-all code, no business),
// found by trying postcodes of a fixed sequence: the same towns on every run.
std::vector<bench::RealTown> RealTowns(const PostcodeTable& table, size_t count) {
    std::vector<bench::RealTown> towns;
    bench::Random next(7);
    for (int tries = 0; tries < 5000000 && towns.size() < count; ++tries) {
        const QString code = QStringLiteral("%1").arg(next(10000000), 7, 10, QLatin1Char('0'));
        const std::vector<PostcodeCandidate> found = table.Find(code);
        if (found.empty() || found.front().catchAll || found.front().IsOffice()) continue;
        towns.push_back({code, found.front().address});
    }
    return towns;
}

// The generic design with roles; with `barcode`, item 6 of every label drawn as the customer
// barcode (8 pt, 24 mm from the label's top), its text left empty.
QByteArray DesignWithRoles(bool barcode) {
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2, ItemRole::Name};
    if (barcode)
        for (LabelSetting& s : app.LabelSettings) {
            s.ItemDraw[5] = kDrawCustomerBarcode;
            s.FontSize[5] = 8;
            s.UpperLineStartPoi[5] = 24;
        }
    return WriteLabelFile(app).bytes;
}

void BM_MergeBarcodeProcess(benchmark::State& state) {
    constexpr int kRecords = 10000;
    PostcodeLocations where = DefaultPostcodeLocations();
    if (!QFile::exists(where.skkTowns)) return state.SkipWithError("skkdic-extra is not installed");
    // The tool's data folder is the benchmark's own; its copy of the table is made here.
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const bool hadData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    if (RunChild({QByteArrayLiteral(YORIMARU_RENDER_TOOL), QByteArrayLiteral("postcode"),
                  QByteArrayLiteral("1000001")}) < 0) {
        state.SkipWithError("yorimaru-render postcode failed");
    } else {
        where.dataFolder = data.filePath(QStringLiteral("bench"));
        const PostcodeData table = OpenPostcodeTable(where);
        const std::vector<bench::RealTown> towns = RealTowns(*table.table, 2000);
        if (towns.empty()) {
            state.SkipWithError("no town in the postcode table");
        } else {
            const QByteArray list = bench::MakeAddressListOfTowns(kRecords, towns);
            const bool barcode = state.range(0) == 1;
            MergeOnce(state, list, (kRecords + 11) / 12,
                      barcode ? std::vector<QByteArray>{QByteArrayLiteral("--check-postcodes")}
                              : std::vector<QByteArray>{},
                      DesignWithRoles(barcode));
            state.counters["towns"] = double(towns.size());
        }
    }
    if (hadData)
        qputenv("XDG_DATA_HOME", oldData);
    else
        qunsetenv("XDG_DATA_HOME");
}
BENCHMARK(BM_MergeBarcodeProcess)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
