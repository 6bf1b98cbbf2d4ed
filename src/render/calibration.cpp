#include "render/calibration.h"

#include "render/printer.h"
#include "render/printsheet.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

#include <cstdlib>

namespace yorimaru {

namespace {

constexpr double kShortTick = 1 * kTwipsPerMm;  // tick lengths, across the scale
constexpr double kLongTick = 2 * kTwipsPerMm;
constexpr double kNumberSize = 6;   // points
constexpr double kCaptionSize = 9;  // points
const QString kFont = QStringLiteral("ＭＳ Ｐゴシック");

// Prints a number with the top-left of its first cell at (x, y).
void PrintAt(Surface& page, double x, double y, const QString& text) {
    page.SetCurrentX(x);
    page.SetCurrentY(y);
    page.Print(text);
}

// The cross of the two scales at (x, y): the across scale's ticks hang down, the down scale's
// ticks reach right, the numbers stand on the far side of the ticks.
void DrawCross(Surface& page, double x, double y) {
    const double reach = kCalibrationReach * kTwipsPerMm;
    page.Line(x - reach, y, x + reach, y);
    page.Line(x, y - reach, x, y + reach);
    page.SetFontName(kFont);
    page.SetFontSize(kNumberSize);
    for (int mm = -kCalibrationReach; mm <= kCalibrationReach; ++mm) {
        if (mm == 0) continue;
        const bool numbered = mm % kCalibrationNumberStep == 0;
        const double at = mm * kTwipsPerMm;
        const double tick = numbered ? kLongTick : kShortTick;
        page.Line(x + at, y, x + at, y + tick);
        page.Line(x, y + at, x + tick, y + at);
        if (!numbered) continue;
        const QString n = QString::number(mm);
        // About half a digit's width per character to the left, so the number stands under its
        // tick.
        const double half = n.size() * kNumberSize * 20 * 0.28;
        PrintAt(page, x + at - half, y + kLongTick + 0.3 * kTwipsPerMm, n);
        PrintAt(page, x + kLongTick + 0.5 * kTwipsPerMm, y + at - kNumberSize * 20 * 0.55, n);
    }
}

QString Signed(int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); }

}  // namespace

void DrawCalibrationSheet(const SheetView& view, Surface& page) {
    if (!view.style) return;
    const SheetStyle& style = *view.style;
    const bool corrected = style.preCut;
    const double dx = corrected ? view.posCorrectX * kTwipsPerMm : 0;
    const double dy = corrected ? view.posCorrectY * kTwipsPerMm : 0;
    page.SetDrawWidth(1);
    page.SetDrawStyle(Surface::Solid);
    page.SetForeColor(0);
    for (int k = 0; k < style.labelCount; ++k) {
        const LabelRect r = LabelRectOf(style, k);
        page.Box(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
    }
    for (const int k : {0, style.labelCount - 1}) {
        const LabelRect r = LabelRectOf(style, k);
        DrawCross(page, r.left + dx, r.top + dy);
    }
    const LabelRect first = LabelRectOf(style, 0);
    page.SetFontSize(kCaptionSize);
    PrintAt(page, first.left + dx + 13 * kTwipsPerMm, first.top + dy + 13 * kTwipsPerMm,
            QStringLiteral("補正用の試し印刷"));
    page.SetCurrentX(first.left + dx + 13 * kTwipsPerMm);
    page.Print(style.name.simplified());
    page.SetCurrentX(first.left + dx + 13 * kTwipsPerMm);
    page.Print(corrected ? QStringLiteral("補正 左右 %1 ㎜、上下 %2 ㎜")
                               .arg(Signed(view.posCorrectX), Signed(view.posCorrectY))
                         : QStringLiteral("この用紙には補正を使いません"));
    // Within the label (84 mm wide) from 13 mm in: the hint on two lines, where a correction is
    // used at all.
    if (!corrected) return;
    page.SetCurrentX(first.left + dx + 13 * kTwipsPerMm);
    page.Print(QStringLiteral("ラベルの角が目盛りの +2 にあれば、"));
    page.SetCurrentX(first.left + dx + 13 * kTwipsPerMm);
    page.Print(QStringLiteral("補正に 2 を足します"));
}

bool PrintCalibrationSheet(const SheetView& view, Printer* printer) {
    if (!printer) return false;
    if (!view.style) return true;
    BeginPrinterStage(printer->Page());
    DrawCalibrationSheet(view, printer->Page());
    if (!printer->Failed()) {
        printer->NewPage();
        if (!printer->Failed()) return FinishPrintRun(*printer);
    }
    printer->Abort();
    return false;
}

}  // namespace yorimaru
