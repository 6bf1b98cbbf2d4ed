#include "commands.h"

#include "report.h"

#include "document/app.h"
#include "files/designentries.h"
#include "files/labelfile.h"
#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "lists/mergerender.h"
#include "lists/postcodeproblems.h"
#include "platform/busypointer.h"
#include "postcode/barcodeitem.h"
#include "postcode/postcodefiles.h"
#include "render/calibration.h"
#include "render/pagedprinter.h"
#include "render/paintersurface.h"
#include "render/printsheet.h"
#include "render/recordingprinter.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"
#include "settings/labelcatalogue.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "settings/userstyles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace yorimaru::tool {

namespace {

constexpr double kPngTwipsPerPixel = 15;  // 96 dots per inch
constexpr int kPdfResolution = 600;       // dots per inch of the page, as a printer's

// The postcode table of the user's data, opened once for the whole command; without data it is
// empty, and stderr says why (once).
std::shared_ptr<const PostcodeTable> Postcodes() {
    static const std::shared_ptr<const PostcodeTable> table = [] {
        QCoreApplication::setApplicationName(kAppName);
        PostcodeData data = OpenPostcodeTable(DefaultPostcodeLocations());
        if (!data.message.isEmpty()) Err(data.message);
        return std::move(data.table);
    }();
    return table;
}

// The document's view; with a barcode item, one that draws it from the postcode table (without
// data the item draws nothing, and stderr says why).
SheetView ViewOf(const App& app) {
    SheetView view = SheetViewOf(app);
    if (!HasBarcodeItem(app)) return view;
    view.drawBarcode = BarcodeDrawer(Postcodes());
    return view;
}

// The records of the run whose postcode does not fit, one a line on stderr with the list's line
// ("list.csv:5: record 4 "100-001": why"), then how many; or why nothing was checked.
void ReportPostcodeProblems(const AddressList& list, const MergeRun& run, const QString& path) {
    // The table is read only for a run with postcodes to check.
    const std::shared_ptr<const PostcodeTable> table =
        ChecksPostcodes(run.mapping, run.rules.roles) ? Postcodes() : nullptr;
    const PostcodeProblems found =
        FindPostcodeProblems(list, run.plan, run.mapping, run.rules.roles, table.get());
    const QString where = QDir::toNativeSeparators(path);
    switch (found.state) {
        case PostcodeProblems::State::NoData:
            Err(where + QStringLiteral(": postcodes not checked: there is no postcode data"));
            return;
        case PostcodeProblems::State::NoPostcode:
            Err(where + QStringLiteral(": postcodes not checked: no item with the role 郵便番号 "
                                       "takes a column"));
            return;
        case PostcodeProblems::State::Checked:
            break;
    }
    const std::span<const ListRow> rows = list.Records();
    // One arg() for all the parts: a file name or a value with "%2" in it stays as it is.
    for (const PostcodeProblem& p : found.listed)
        Err(QStringLiteral("%1:%2: record %3 \"%4\": %5")
                .arg(where, QString::number(rows[size_t(p.record)].line),
                     QString::number(p.record + 1), p.postcode, p.check.why));
    if (found.found > 0)
        Err(QStringLiteral("%1: %2 record%3 whose postcode does not fit")
                .arg(where, QString::number(found.found),
                     found.found == 1 ? QString() : QStringLiteral("s")));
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
    // A style this computer does not know, drawn from the geometry the file carries.
    AddFileStyle(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    if (!c.style.isEmpty()) {
        const SheetStyle* other = FindSheetStyle(c.style);
        if (!other) {
            Err(QStringLiteral("--style: there is no sheet style \"%1\" (see yorimaru-render "
                               "styles)")
                    .arg(c.style));
            return false;
        }
        if (app.LabelCount > other->labelCount)
            Err(QStringLiteral("--style: \"%1\" has %2 labels; labels %3 to %4 of the design are "
                               "dropped")
                    .arg(c.style)
                    .arg(other->labelCount)
                    .arg(other->labelCount + 1)
                    .arg(app.LabelCount));
        app.LabelStyle = c.style;
        SetLabelCountFromStyle(app, app.LabelStyle);
    }
    app.DataChanged = 0;
    app.FilePath = path;
    return true;
}

// The user's styles, as the program reads them at start; a damaged entry is a warning.
void LoadUserStylesQuietly() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const UserStylesRead read = LoadUserStyles(UserStylesPath(kAppName));
    for (const QString& d : AddUserStyles(read))
        Err(QStringLiteral("the user's sheet styles: %1").arg(OneLine(d)));
}

QString Mm(int twips) { return QString::number(twips / kTwipsPerMm, 'f', 1); }

QString GeometryText(const SheetStyle& s) {
    return QStringLiteral(
               "paper %1x%2 mm\tlabel %3x%4 mm r %5\t%6x%7 = %8\ttop %9 left %10\t"
               "pitch %11 %12\t%13")
        .arg(Mm(s.paperWidth), Mm(s.paperHeight), Mm(s.labelWidth), Mm(s.labelHeight),
             Mm(s.cornerRadius))
        .arg(s.columns)
        .arg(s.rows)
        .arg(s.labelCount)
        .arg(Mm(s.originY), Mm(s.originX), Mm(s.columnPitch), Mm(s.rowPitch),
             s.preCut ? QStringLiteral("pre-cut") : QStringLiteral("cut by hand"));
}

int ListStyles(const Command& c) {
    QString out;
    for (const SheetStyle& s : SheetStyles())
        out += s.name +
               (IsBuiltInStyle(s) ? QStringLiteral("\tbuilt-in\t") : QStringLiteral("\tuser\t")) +
               GeometryText(s) + u'\n';
    if (c.catalogue) {
        const QStringList folders = SystemCatalogueFolders();
        if (folders.isEmpty())
            Err(QStringLiteral("--catalogue: no label templates on this system (glabels-data)"));
        for (const QString& folder : folders) {
            for (const CatalogueEntry& e : ReadCatalogueFolder(folder)) {
                const QString name = (e.brand + u' ' + e.part).trimmed();
                out += name + QStringLiteral("\tcatalogue\t") +
                       (e.style ? GeometryText(*e.style)
                                : QStringLiteral("cannot be used: ") + e.refusal) +
                       u'\n';
            }
        }
    }
    std::fputs(out.toUtf8().constData(), stdout);
    return kOk;
}

const SheetStyle* KnownStyle(const App& app) {
    const SheetStyle* s = FindSheetStyle(app.LabelStyle);
    if (!s)
        Err(QStringLiteral("the sheet style \"%1\" is not one the program knows: nothing to draw")
                .arg(app.LabelStyle));
    return s;
}

bool FlushStdout() { return std::fflush(stdout) == 0; }

int DrawingCallsWritten(bool written) {
    if (!written || !FlushStdout()) {
        Err(QStringLiteral("cannot write the drawing calls"));
        return kFailed;
    }
    return kOk;
}

// The PDF's page: the sheet's paper (from the sheet-style table) at the printer's resolution,
// no margins, titled by the name of the file it shows (the label file, or the address list).
void SetUpPdfWriter(QPdfWriter& writer, const SheetStyle& style, const QString& shown) {
    writer.setCreator(kAppName + u' ' + kAppVersion);
    writer.setTitle(QFileInfo(shown).completeBaseName());
    writer.setResolution(kPdfResolution);
    writer.setPageSize(QPageSize(PaperSizeMm(style), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// One printed page made by print into a PDF in memory, then written to out whole.
template <typename PrintFn>
int OnePagePdf(const App& app, const QString& out, PrintFn print) {
    const SheetStyle* style = KnownStyle(app);
    if (!style) return kFailed;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        PdfPrinter printer(buffer);
        SetUpPdfWriter(printer.Writer(), *style, app.FilePath);
        printed = print(&printer);
    }
    if (!printed) {
        Err(QStringLiteral("プリンタに問題があります."));
        return kFailed;
    }
    return WriteOut(out, buffer.data()) ? kOk : kFailed;
}

// The mapping of a list given no --columns, as the list dialog chooses it: the one kept with the
// design when it fits the list's columns, else by the headings when the design has roles and
// they name any, else column n to item n (an addressee's item beyond the columns blank).
ItemMapping KeptOrFoundMapping(const App& app, const AddressList& list,
                               const QStringList& headings) {
    if (const std::optional<ItemMapping> kept = ParseMapping(app.Design.ListColumns);
        kept && !app.Design.ListColumns.isEmpty() && ClampMapping(*kept, list.columnCount) == *kept)
        return *kept;
    if (app.Design.HasRoles() && list.firstRowHeadings) {
        const ItemMapping found = MappingFromHeadings(headings, app.Design.Roles);
        if (found != ItemMapping{}) return found;
    }
    ItemMapping m = DefaultMapping(list.columnCount);
    BlankUnmappedAddressees(m, app.Design.Roles);
    return m;
}

// The address list of a command and the run on the design's sheet; kOk, or the exit code with
// the reason written.
int LoadRun(const App& app, const Command& c, const QString& path, AddressList& list,
            MergeRun& run) {
    if (!KnownStyle(app)) return kFailed;
    ListReadOptions o;
    o.encoding = c.encoding;
    o.firstRowHeadings = c.headings;
    o.sheet = c.sheet - 1;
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
    if (c.sheet > 1 && r.sheetNames.isEmpty())
        return Usage(QStringLiteral("--sheet %1: %2 is a text list, which has no sheets (--sheet "
                                    "is for an .xlsx or .ods list)")
                         .arg(c.sheet)
                         .arg(QDir::toNativeSeparators(path)));
    if (c.sheet > 1 && c.sheet > r.sheetNames.size())
        return Usage(QStringLiteral("--sheet %1: %2 has %3 sheet%4")
                         .arg(c.sheet)
                         .arg(QDir::toNativeSeparators(path))
                         .arg(r.sheetNames.size())
                         .arg(r.sheetNames.size() == 1 ? QString() : QStringLiteral("s")));
    MergeOptions options;
    const QStringList headings = HeadingsOf(list);
    options.mapping = c.columns.value_or(KeptOrFoundMapping(app, list, headings));
    options.honorificColumn = HonorificColumnOf(headings);
    options.choice = RecordChoiceOf(headings);
    options.excluded = c.exclude;
    for (int i = 0; i < kItemMax; ++i) {
        for (int column : options.mapping.columns[size_t(i)]) {
            if (column < list.columnCount) continue;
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
    run.drawBarcode = ViewOf(app).drawBarcode;
    if (run.SheetCount() == 0) {
        Err(QStringLiteral("%1: no record to print (%2 records, none of them in the range with a "
                           "value in a mapped column)")
                .arg(QDir::toNativeSeparators(path))
                .arg(list.RecordCount()));
        return kFailed;
    }
    return kOk;
}

}  // namespace

int RunCommand(const Command& c) {
    LoadUserStylesQuietly();
    if (c.verb == Verb::Styles) return ListStyles(c);
    App app;
    if (!LoadDocument(app, c)) return kFailed;
    if (c.honorific) app.Design.NameHonorific = *c.honorific;
    if (c.roles) app.Design.Roles = *c.roles;
    if (c.fit) {
        for (LabelSetting& label : app.LabelSettings) label.FitMode.fill(*c.fit);
    }
    switch (c.verb) {
        case Verb::Pdf:
            return c.calibration ? PdfOfCalibration(app, c.files[1]) : PdfOfSheet(app, c.files[1]);
        case Verb::Png:
            return PngOfPreview(app, c.files[1]);
        case Verb::Ops:
            if (c.calibration) return OpsOfCalibration(app);
            return c.list.isEmpty() ? OpsOfSheet(app, c.print) : OpsOfList(app, c);
        case Verb::Merge:
            return Merge(app, c);
        case Verb::Resave:
            return Resave(app, c.files[1]);
        case Verb::Styles:
            break;
    }
    return kFailed;
}

int PdfOfSheet(const App& app, const QString& out) {
    return OnePagePdf(app, out,
                      [&app](Printer* printer) { return PrintSheet(ViewOf(app), printer); });
}

int PdfOfCalibration(const App& app, const QString& out) {
    return OnePagePdf(app, out, [&app](Printer* printer) {
        return PrintCalibrationSheet(SheetViewOf(app), printer);
    });
}

int PngOfPreview(const App& app, const QString& out) {
    const SheetStyle* style = KnownStyle(app);
    if (!style) return kFailed;
    const QSize size(int(std::lround(style->paperWidth * app.ViewZoom / kPngTwipsPerPixel)),
                     int(std::lround(style->paperHeight * app.ViewZoom / kPngTwipsPerPixel)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        PainterSurface paper(image, kPngTwipsPerPixel, kPngTwipsPerPixel);
        DrawSheet(ViewOf(app), paper);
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

int OpsOfSheet(const App& app, bool print) {
    QString text;
    if (print) {
        RecordingPrinter printer;
        PrintSheet(ViewOf(app), &printer);
        text = printer.Recording().Text();
    } else {
        RecordingSurface paper;
        DrawSheet(ViewOf(app), paper);
        text = paper.Text();
    }
    return DrawingCallsWritten(WriteStdout(text));
}

int OpsOfCalibration(const App& app) {
    RecordingPrinter printer;
    PrintCalibrationSheet(SheetViewOf(app), &printer);
    return DrawingCallsWritten(WriteStdout(printer.Recording().Text()));
}

// With print, the calls of the one print job (each page ends with "page", the job with "end");
// else those of the preview of each sheet, each followed by "page".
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
    return DrawingCallsWritten(written);
}

// The PDF is written as it is drawn, one page at a time, so that its pages are not all kept in
// memory; a run that fails leaves no file.
int Merge(const App& app, const Command& c) {
    AddressList list;
    MergeRun run;
    if (const int code = LoadRun(app, c, c.files[1], list, run); code != kOk) return code;
    if (c.checkPostcodes) ReportPostcodeProblems(list, run, c.files[1]);
    const QString& out = c.files[2];
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
        Err(QDir::toNativeSeparators(out) + QStringLiteral(": ") + file.errorString());
        return kFailed;
    }
    RunOutcome outcome;
    {
        PdfPrinter printer(file);
        SetUpPdfWriter(printer.Writer(), *FindSheetStyle(app.LabelStyle), c.files[1]);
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

int Resave(const App& app, const QString& out) {
    const LabelFileError e = WriteLabelFileTo(app, out);
    if (e) {
        Err(OneLine(LabelFileErrorText(e)));
        return kFailed;
    }
    return kOk;
}

}  // namespace yorimaru::tool
