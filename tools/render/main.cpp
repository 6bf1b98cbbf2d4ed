// yorimaru-render: turns a label file into the printed page (PDF), the preview picture (PNG),
// the drawing calls of either (ops), or a label file as the program writes it (resave). It
// needs no display, shows no message boxes, writes its errors to stderr and exits 1 on any
// failure, 2 on a wrong command line.
#include "document/app.h"
#include "files/labelfile.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "lists/mergerender.h"
#include "platform/busypointer.h"
#include "platform/cp932.h"
#include "platform/filesizesignal.h"
#include "render/calibration.h"
#include "render/fonts.h"
#include "render/pagedprinter.h"
#include "render/paintersurface.h"
#include "render/printsheet.h"
#include "render/recordingprinter.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace yorimaru;

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;
constexpr double kPngTwipsPerPixel = 15;  // 96 dots per inch
constexpr int kPdfResolution = 600;       // dots per inch of the page, as a printer's

const char kUsageText[] =
    "usage: yorimaru-render pdf IN.dat OUT.pdf [--zoom 50|75|100|200] [--calibration]\n"
    "       yorimaru-render png IN.dat OUT.png [--zoom 50|75|100|200]\n"
    "       yorimaru-render ops IN.dat [--print] [--zoom 50|75|100|200] [--calibration]\n"
    "                              [--list LIST.csv LIST OPTIONS]\n"
    "       yorimaru-render resave IN.dat OUT.dat\n"
    "       yorimaru-render merge DESIGN.dat LIST.csv OUT.pdf [LIST OPTIONS] [--zoom "
    "50|75|100|200]\n"
    "\n"
    "  pdf     the printed page, at true size on paper of the sheet's size\n"
    "  png     the preview picture at 96 dpi\n"
    "  ops     the drawing calls of the preview (with --print: of the printed page), in twips;\n"
    "          with --list, those of every sheet of the address list, each followed by \"page\"\n"
    "  resave  reads the file (version 1, 2 or 3) and writes it as version 2, or as version 3\n"
    "          when an item is written vertically\n"
    "  merge   every record of an address list (CSV or tab-separated, UTF-8 or CP932) on the\n"
    "          labels of the design, one printed page per sheet, as one PDF\n"
    "  --zoom  the preview's zoom in per cent (default 100); it also chooses the pen widths of\n"
    "          printed frames\n"
    "  --calibration  the calibration sheet of the position correction for the file's sheet\n"
    "          style and correction, in place of the sheet (ops: its printed page)\n"
    "\n"
    "list options:\n"
    "  --columns C1,C2,...  the list column (1-based) each item 1 to 10 takes, 0 for the text of\n"
    "                       the design's label (default 1,2,...,10)\n"
    "  --start N            the position on the first sheet for the first record (default 1)\n"
    "  --from A, --to B     the first and last record printed (default all)\n"
    "  --no-headings        the first row is a record, not the headings of the columns\n"
    "  --encoding E         auto (default), utf-8 or cp932\n";

// The text with its control characters (C0 but the line feeds that `keep` allows, DEL, C1)
// written as \x1b, so that a style name or an item text cannot drive the terminal.
QString Printable(const QString& text, bool keepLineFeeds) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && !(keepLineFeeds && u == u'\n')) || (u >= 0x7f && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void Err(const QString& text) {
    std::fputs((QStringLiteral("yorimaru-render: ") + Printable(text, false) + u'\n')
                   .toLocal8Bit()
                   .constData(),
               stderr);
}

int Usage(const QString& why) {
    if (!why.isEmpty()) Err(why);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// A message as one line: the line breaks of a message box become ": " after a heading such as
// a file name, and a blank after a part that ends its sentence.
QString OneLine(const QString& text) {
    QString line;
    for (const QString& part : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty()) continue;
        if (!line.isEmpty()) {
            const QChar last = line.back();
            const bool sentenceEnds = QStringView(u".。?？!！").contains(last);
            line += sentenceEnds ? QStringLiteral(" ") : QStringLiteral(": ");
        }
        line += p;
    }
    return line;
}

struct Command {
    QString verb;
    QStringList files;
    int16_t zoomType = 2;  // 100 %
    bool print = false;
    // The address list of merge and of ops --list.
    QString list;
    std::optional<ItemMapping> columns;
    int start = 1, from = 1, to = 0;
    bool headings = true;
    ListEncoding encoding = ListEncoding::Auto;
    bool listOptions = false;  // any list option given
    bool calibration = false;
};

// A whole number of at least 1, or nothing.
std::optional<int> PositiveNumber(const QString& text) {
    bool ok = !text.isEmpty();
    for (QChar c : text) ok = ok && c >= u'0' && c <= u'9';
    const int n = ok ? text.toInt(&ok) : 0;
    if (!ok || n < 1) return std::nullopt;
    return n;
}

// One option of an address list at args[i] (its value after it); false with `why` set when it
// is one but wrong, nullopt when it is no list option.
std::optional<bool> ParseListOption(const QStringList& args, int& i, Command& c, QString& why) {
    const QString& a = args[i];
    static const QStringList withValue{QStringLiteral("--list"),  QStringLiteral("--columns"),
                                       QStringLiteral("--start"), QStringLiteral("--from"),
                                       QStringLiteral("--to"),    QStringLiteral("--encoding")};
    if (a == QLatin1String("--no-headings")) {
        if (!c.headings) {
            why = QStringLiteral("--no-headings given twice");
            return false;
        }
        c.headings = false;
        c.listOptions = true;
        return true;
    }
    if (!withValue.contains(a)) return std::nullopt;
    if (i + 1 >= args.size()) {
        why = QStringLiteral("%1 needs a value").arg(a);
        return false;
    }
    const QString v = args[++i];
    if (a == QLatin1String("--list")) {
        if (c.verb != QLatin1String("ops") || !c.list.isEmpty()) {
            why = c.list.isEmpty() ? QStringLiteral("--list is for ops")
                                   : QStringLiteral("--list given twice");
            return false;
        }
        c.list = v;
        return true;
    }
    c.listOptions = true;
    if (a == QLatin1String("--columns")) {
        c.columns = ParseMapping(v);
        if (!c.columns)
            why = QStringLiteral(
                      "--columns takes up to ten column numbers (0 for none) joined by commas, not "
                      "\"%1\"")
                      .arg(v);
        return c.columns.has_value();
    }
    if (a == QLatin1String("--encoding")) {
        if (v == QLatin1String("auto"))
            c.encoding = ListEncoding::Auto;
        else if (v.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
            c.encoding = ListEncoding::Utf8;
        else if (v.compare(QLatin1String("cp932"), Qt::CaseInsensitive) == 0)
            c.encoding = ListEncoding::Cp932;
        else {
            why = QStringLiteral("--encoding takes auto, utf-8 or cp932, not \"%1\"").arg(v);
            return false;
        }
        return true;
    }
    const std::optional<int> n = PositiveNumber(v);
    if (!n) {
        why = QStringLiteral("%1 takes a whole number of 1 or more, not \"%2\"").arg(a, v);
        return false;
    }
    if (a == QLatin1String("--start"))
        c.start = *n;
    else if (a == QLatin1String("--from"))
        c.from = *n;
    else
        c.to = *n;
    return true;
}

std::optional<Command> Parse(const QStringList& args, QString& why) {
    if (args.isEmpty()) return std::nullopt;
    Command c;
    c.verb = args[0];
    int wanted = 0;
    if (c.verb == QLatin1String("pdf") || c.verb == QLatin1String("png") ||
        c.verb == QLatin1String("resave"))
        wanted = 2;
    else if (c.verb == QLatin1String("ops"))
        wanted = 1;
    else if (c.verb == QLatin1String("merge"))
        wanted = 3;
    else {
        why = QStringLiteral("unknown command \"%1\"").arg(c.verb);
        return std::nullopt;
    }
    bool zoomGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--zoom") && c.verb != QLatin1String("resave")) {
            if (i + 1 >= args.size()) {
                why = QStringLiteral("--zoom needs 50, 75, 100 or 200");
                return std::nullopt;
            }
            const QString z = args[++i];
            static const char* zooms[] = {"50", "75", "100", "200"};
            int type = -1;
            for (int t = 0; t < 4; ++t)
                if (z == QLatin1String(zooms[t])) type = t;
            if (type < 0 || zoomGiven) {
                why = zoomGiven
                          ? QStringLiteral("--zoom given twice")
                          : QStringLiteral("--zoom takes 50, 75, 100 or 200, not \"%1\"").arg(z);
                return std::nullopt;
            }
            zoomGiven = true;
            c.zoomType = int16_t(type);
        } else if (a == QLatin1String("--print") && c.verb == QLatin1String("ops") && !c.print) {
            c.print = true;
        } else if (a == QLatin1String("--calibration") && !c.calibration &&
                   (c.verb == QLatin1String("pdf") || c.verb == QLatin1String("ops"))) {
            c.calibration = true;
        } else if (c.verb == QLatin1String("merge") || c.verb == QLatin1String("ops")) {
            if (const std::optional<bool> listed = ParseListOption(args, i, c, why)) {
                if (!*listed) return std::nullopt;
                continue;
            }
            if (a.startsWith(u'-') && a.size() > 1) {
                why = QStringLiteral("unknown option \"%1\" for %2").arg(a, c.verb);
                return std::nullopt;
            }
            c.files << a;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            why = QStringLiteral("unknown option \"%1\" for %2").arg(a, c.verb);
            return std::nullopt;
        } else {
            c.files << a;
        }
    }
    if (c.verb == QLatin1String("ops") && c.listOptions && c.list.isEmpty()) {
        why = QStringLiteral("the list options of ops need --list");
        return std::nullopt;
    }
    if (c.calibration && !c.list.isEmpty()) {
        why = QStringLiteral("--calibration and --list do not go together");
        return std::nullopt;
    }
    if (c.to > 0 && c.from > c.to) {
        why = QStringLiteral("--from %1 lies after --to %2").arg(c.from).arg(c.to);
        return std::nullopt;
    }
    if (c.files.size() != wanted) {
        why = QStringLiteral("%1 takes %2 file name%3")
                  .arg(c.verb)
                  .arg(wanted)
                  .arg(wanted == 1 ? QString() : QStringLiteral("s"));
        return std::nullopt;
    }
    return c;
}

// A new document with the built-in defaults, as on a first start, then the label file.
bool LoadDocument(App& app, const Command& c) {
    MemorySettingsStore store;
    NoBusyPointer busy;
    ResetDocument(app);
    CheckAppVersion(app, store, busy, ScreenTwips{});
    LoadDefaultItemSettings(app, store);
    LoadPosCorrect(app, store);
    app.MainViewZoomType = c.zoomType;
    SetViewZoom(app);
    const QString& path = c.files[0];
    const LabelFileRead r = ReadLabelFileFrom(app, path);
    if (!r.ok()) {
        if (r.error.kind == LabelFileError::Kind::NotALabelFile)
            Err(QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                OneLine(LabelFileErrorText(r.error)));
        else
            Err(OneLine(LabelFileErrorText(r.error)));
        return false;
    }
    if (!r.damagedLines.empty()) {
        QStringList lines;
        for (int n : r.damagedLines) lines << QString::number(n);
        Err(QStringLiteral("%1: damaged lines read as far as they go: %2")
                .arg(QDir::toNativeSeparators(path), lines.join(QStringLiteral(", "))));
    }
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.DataChanged = 0;
    return true;
}

bool WriteOut(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) is seen, with the system's words, at the
    // write itself and not lost in the flush of commit().
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 written = 0; ok && written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        ok = n > 0;
        written += n;
    }
    if (!ok || !file.commit()) {
        Err(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

const SheetStyle* KnownStyle(const App& app) {
    const SheetStyle* s = FindSheetStyle(app.LabelStyle);
    if (!s)
        Err(QStringLiteral("the sheet style \"%1\" is none of the four: nothing to draw")
                .arg(app.LabelStyle));
    return s;
}

// Drawing calls on stdout, their control characters escaped as in every other output.
bool WriteStdout(const QString& text) {
    const QByteArray bytes = Printable(text, true).toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

// The PDF's page: the sheet's paper (A4, or 100 x 148 mm for GB956) at the printer's resolution,
// no margins, titled by the output file's name.
void SetUpPdfWriter(QPdfWriter& writer, const SheetStyle& style, const QString& out) {
    writer.setCreator(kAppName);
    writer.setTitle(QFileInfo(out).completeBaseName());
    writer.setResolution(kPdfResolution);
    writer.setPageSize(style.kind == SheetKind::GB956
                           ? QPageSize(QSizeF(100, 148), QPageSize::Millimeter)
                           : QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

int Pdf(const App& app, const QString& out, bool calibration) {
    const SheetStyle* style = KnownStyle(app);
    if (!style) return kFailed;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        QPdfWriter writer(&buffer);
        SetUpPdfWriter(writer, *style, out);
        PagedPrinter printer(writer);
        printed = calibration ? PrintCalibrationSheet(SheetViewOf(app), &printer)
                              : PrintSheet(SheetViewOf(app), &printer);
    }
    if (!printed) {
        Err(QStringLiteral("プリンタに問題があります."));
        return kFailed;
    }
    return WriteOut(out, buffer.data()) ? kOk : kFailed;
}

int Png(const App& app, const QString& out) {
    const SheetStyle* style = KnownStyle(app);
    if (!style) return kFailed;
    const QSize size(int(std::lround(style->paperWidth * app.ViewZoom / kPngTwipsPerPixel)),
                     int(std::lround(style->paperHeight * app.ViewZoom / kPngTwipsPerPixel)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        PainterSurface paper(image, kPngTwipsPerPixel, kPngTwipsPerPixel);
        DrawSheet(SheetViewOf(app), paper);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        Err(QStringLiteral("the picture could not be made"));
        return kFailed;
    }
    return WriteOut(out, bytes) ? kOk : kFailed;
}

int Ops(const App& app, bool print, bool calibration) {
    QString text;
    if (calibration) {
        RecordingPrinter printer;
        PrintCalibrationSheet(SheetViewOf(app), &printer);
        text = printer.Recording().Text();
    } else if (print) {
        RecordingPrinter printer;
        PrintSheet(SheetViewOf(app), &printer);
        text = printer.Recording().Text();
    } else {
        RecordingSurface paper;
        DrawSheet(SheetViewOf(app), paper);
        text = paper.Text();
    }
    if (!WriteStdout(text) || std::fflush(stdout) != 0) {
        Err(QStringLiteral("cannot write the drawing calls"));
        return kFailed;
    }
    return kOk;
}

// The address list of a command and the run on the design's sheet; kOk, or the exit code with
// the reason written.
int LoadRun(const App& app, const Command& c, const QString& path, AddressList& list,
            MergeRun& run) {
    if (!KnownStyle(app)) return kFailed;
    ListReadOptions o;
    o.encoding = c.encoding;
    o.firstRowHeadings = c.headings;
    ListReadResult r = ReadAddressListFile(path, o);
    if (!r.ok()) {
        if (r.error.line > 0) {
            ListError place = r.error;
            place.path.clear();
            Err(QStringLiteral("%1:%2:%3: ")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(r.error.line)
                    .arg(r.error.column) +
                OneLine(ListErrorText(place)));
        } else {
            Err(OneLine(ListErrorText(r.error)));
        }
        return kFailed;
    }
    list = std::move(r.list);
    for (int row : list.irregularRows)
        Err(QStringLiteral("%1:%2: ")
                .arg(QDir::toNativeSeparators(path))
                .arg(list.rows[size_t(row)].line) +
            IrregularQuotingNote());
    MergeOptions options;
    options.mapping = c.columns.value_or(DefaultMapping(list.columnCount));
    for (int i = 0; i < kItemMax; ++i) {
        const int column = options.mapping.column[size_t(i)];
        if (column >= list.columnCount) {
            return Usage(
                QStringLiteral("--columns: item %1 takes column %2, but %3 has %4 column%5")
                    .arg(i + 1)
                    .arg(column + 1)
                    .arg(QDir::toNativeSeparators(path))
                    .arg(list.columnCount)
                    .arg(list.columnCount == 1 ? QString() : QStringLiteral("s")));
        }
    }
    if (c.start > app.LabelCount)
        return Usage(
            QStringLiteral("--start %1: the sheet has %2 labels").arg(c.start).arg(app.LabelCount));
    options.startPosition = c.start;
    options.from = c.from;
    options.to = c.to;
    run = MakeMergeRun(app, list, options);
    if (run.SheetCount() == 0) {
        Err(QStringLiteral("%1: no record to print (%2 records, none of them in the range with a "
                           "value in a mapped column)")
                .arg(QDir::toNativeSeparators(path))
                .arg(list.RecordCount()));
        return kFailed;
    }
    return kOk;
}

// The PDF is written as it is drawn, one page at a time, so that its pages are not all kept in
// memory; a run that fails leaves no file.
int Merge(const App& app, const Command& c) {
    AddressList list;
    MergeRun run;
    if (const int code = LoadRun(app, c, c.files[1], list, run); code != kOk) return code;
    const QString& out = c.files[2];
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        Err(QDir::toNativeSeparators(out) + QStringLiteral(": ") + file.errorString());
        return kFailed;
    }
    RunOutcome outcome;
    {
        QPdfWriter writer(&file);
        SetUpPdfWriter(writer, *FindSheetStyle(app.LabelStyle), out);
        PagedPrinter printer(writer);
        outcome =
            PrintMergedSheets(run, &printer, 0, run.SheetCount() - 1, StopAtWriteFailure(file));
    }
    if (outcome != RunOutcome::Printed && file.error() != QFileDevice::NoError) {
        // The run stopped at a failed write. Cancelled, the commit leaves no file; its last
        // flush fails on the full disk again and says why ("File too large", "No space left").
        file.cancelWriting();
        file.commit();
        Err(QDir::toNativeSeparators(out) + QStringLiteral(": ") + file.errorString());
        return kFailed;
    }
    if (outcome != RunOutcome::Printed) {
        file.cancelWriting();
        Err(QDir::toNativeSeparators(out) + QStringLiteral(": the PDF could not be made"));
        return kFailed;
    }
    if (!file.commit()) {
        Err(QDir::toNativeSeparators(out) + QStringLiteral(": ") + file.errorString());
        return kFailed;
    }
    return kOk;
}

// The drawing calls of every sheet of a list: with print, of the one print job (each page ends
// with "page", the job with "end"); else of the preview of each sheet, each followed by "page".
int OpsOfList(const App& app, const Command& c) {
    AddressList list;
    MergeRun run;
    if (const int code = LoadRun(app, c, c.list, list, run); code != kOk) return code;
    bool written = true;
    if (c.print) {
        RecordingPrinter printer;
        PrintMergedSheets(run, &printer, 0, run.SheetCount() - 1, {});
        written = WriteStdout(printer.Recording().Text());
    } else {
        for (int k = 0; k < run.SheetCount() && written; ++k) {
            RecordingSurface paper;
            DrawMergedSheet(run, k, paper);
            paper.Record(QStringLiteral("page"));
            written = WriteStdout(paper.Text());
        }
    }
    if (!written || std::fflush(stdout) != 0) {
        Err(QStringLiteral("cannot write the drawing calls"));
        return kFailed;
    }
    return kOk;
}

int Resave(const App& app, const QString& out) {
    const LabelFileError e = WriteLabelFileTo(app, out);
    if (e) {
        Err(OneLine(LabelFileErrorText(e)));
        return kFailed;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    if (args.size() == 1 &&
        (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help"))) {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    QString why;
    const std::optional<Command> command = Parse(args, why);
    if (!command) return Usage(why);

    if (!Cp932Available()) {
        Err(QStringLiteral("the codec windows-31j (CP932) is missing"));
        return kFailed;
    }
    RegisterFontSubstitutions();
    if (!JapaneseFontAvailable()) Err(OneLine(MissingJapaneseFontText()));
    App app;
    if (!LoadDocument(app, *command)) return kFailed;
    const QString& verb = command->verb;
    if (verb == QLatin1String("pdf")) return Pdf(app, command->files[1], command->calibration);
    if (verb == QLatin1String("png")) return Png(app, command->files[1]);
    if (verb == QLatin1String("ops"))
        return command->list.isEmpty() ? Ops(app, command->print, command->calibration)
                                       : OpsOfList(app, *command);
    if (verb == QLatin1String("merge")) return Merge(app, *command);
    return Resave(app, command->files[1]);
}
