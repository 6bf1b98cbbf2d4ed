// yorimaru-render: turns a label file into the printed page (PDF), the preview picture (PNG),
// the drawing calls of either (ops), or a label file as the program writes it (resave). It
// needs no display, shows no message boxes, writes its errors to stderr and exits 1 on any
// failure, 2 on a wrong command line.
#include "document/app.h"
#include "files/labelfile.h"
#include "platform/busypointer.h"
#include "platform/cp932.h"
#include "platform/filesizesignal.h"
#include "render/fonts.h"
#include "render/calibration.h"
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
    "       yorimaru-render resave IN.dat OUT.dat\n"
    "\n"
    "  pdf     the printed page, at true size on paper of the sheet's size\n"
    "  png     the preview picture at 96 dpi\n"
    "  ops     the drawing calls of the preview (with --print: of the printed page), in twips\n"
    "  resave  reads the file (version 1, 2 or 3) and writes it as version 2, or as version 3\n"
    "          when an item is written vertically\n"
    "  --zoom  the preview's zoom in per cent (default 100); it also chooses the pen widths of\n"
    "          printed frames\n"
    "  --calibration  the calibration sheet of the position correction for the file's sheet\n"
    "          style and correction, in place of the sheet (ops: its printed page)\n";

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
    std::fputs((QStringLiteral("yorimaru-render: ") + Printable(text, false) + u'\n').toLocal8Bit().constData(),
               stderr);
}

int Usage(const QString& why) {
    if (!why.isEmpty()) Err(why);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

// A message as one line: the blank-line breaks of the message boxes become ": ".
QString OneLine(const QString& text) {
    QStringList parts = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString& p : parts) p = p.trimmed();
    return parts.join(QStringLiteral(": "));
}

struct Command {
    QString verb;
    QStringList files;
    int16_t zoomType = 2;  // 100 %
    bool print = false;
    bool calibration = false;
};

std::optional<Command> Parse(const QStringList& args, QString& why) {
    if (args.isEmpty()) return std::nullopt;
    Command c;
    c.verb = args[0];
    int wanted = 0;
    if (c.verb == QLatin1String("pdf") || c.verb == QLatin1String("png") || c.verb == QLatin1String("resave"))
        wanted = 2;
    else if (c.verb == QLatin1String("ops"))
        wanted = 1;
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
                why = zoomGiven ? QStringLiteral("--zoom given twice")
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
        } else if (a.startsWith(u'-') && a.size() > 1) {
            why = QStringLiteral("unknown option \"%1\" for %2").arg(a, c.verb);
            return std::nullopt;
        } else {
            c.files << a;
        }
    }
    if (c.files.size() != wanted) {
        why = QStringLiteral("%1 takes %2 file name%3").arg(c.verb).arg(wanted).arg(wanted == 1 ? QString() : QStringLiteral("s"));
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
            Err(QDir::toNativeSeparators(path) + QStringLiteral(": ") + OneLine(LabelFileErrorText(r.error)));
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
    if (!s) Err(QStringLiteral("the sheet style \"%1\" is none of the four: nothing to draw").arg(app.LabelStyle));
    return s;
}

int Pdf(const App& app, const QString& out, bool calibration) {
    const SheetStyle* style = KnownStyle(app);
    if (!style) return kFailed;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool printed = false;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(kAppName);
        writer.setTitle(QFileInfo(out).completeBaseName());
        writer.setResolution(kPdfResolution);
        writer.setPageSize(style->kind == SheetKind::GB956
                               ? QPageSize(QSizeF(100, 148), QPageSize::Millimeter)
                               : QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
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
    const QByteArray bytes = Printable(text, true).toUtf8();
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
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
    if (args.size() == 1 && (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help"))) {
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
    if (verb == QLatin1String("ops")) return Ops(app, command->print, command->calibration);
    return Resave(app, command->files[1]);
}
