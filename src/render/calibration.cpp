#include "render/calibration.h"

#include "render/printer.h"
#include "render/printsheet.h"
#include "render/sheetgeometry.h"
#include "render/surface.h"

#include <cstdlib>
#include <vector>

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

// The part of a scale drawn at one place, in whole millimetres from its zero: from .. to, or
// nothing when from == to.
struct Span {
    int from = 0, to = 0;
    bool Empty() const { return from >= to; }
    bool Holds(int mm) const { return mm != 0 && from <= mm && mm <= to; }
};
constexpr Span kWhole{-kCalibrationReach, kCalibrationReach};
constexpr Span kMinus{-kCalibrationReach, 0};
constexpr Span kPlus{0, kCalibrationReach};
constexpr Span kNothing{};

// One mark of a scale: a line from (x1, y1) to (x2, y2), or a number whose first cell has its
// top-left corner at (x1, y1).
struct Mark {
    double x1, y1, x2, y2;
    QString number;
};

// The marks of the scales at (x, y), in drawing order: the across scale over `across`, its
// ticks hanging down, and the down scale over `down`, its ticks reaching right; the numbers
// stand on the far side of the ticks.
std::vector<Mark> ScaleMarks(double x, double y, Span across, Span down) {
    std::vector<Mark> marks;
    if (!across.Empty())
        marks.push_back({x + across.from * kTwipsPerMm, y, x + across.to * kTwipsPerMm, y, {}});
    if (!down.Empty())
        marks.push_back({x, y + down.from * kTwipsPerMm, x, y + down.to * kTwipsPerMm, {}});
    for (int mm = -kCalibrationReach; mm <= kCalibrationReach; ++mm) {
        const bool numbered = mm % kCalibrationNumberStep == 0;
        const double at = mm * kTwipsPerMm;
        const double tick = numbered ? kLongTick : kShortTick;
        if (across.Holds(mm)) marks.push_back({x + at, y, x + at, y + tick, {}});
        if (down.Holds(mm)) marks.push_back({x, y + at, x + tick, y + at, {}});
        if (!numbered) continue;
        const QString n = QString::number(mm);
        // About half a digit's width per character to the left, so the number stands under its
        // tick.
        const double half = n.size() * kNumberSize * 20 * 0.28;
        if (across.Holds(mm))
            marks.push_back({x + at - half, y + kLongTick + 0.3 * kTwipsPerMm, 0, 0, n});
        if (down.Holds(mm))
            marks.push_back(
                {x + kLongTick + 0.5 * kTwipsPerMm, y + at - kNumberSize * 20 * 0.55, 0, 0, n});
    }
    return marks;
}

// Whether every mark lies on the paper. A number is taken as a full em per character and one
// and a half ems high, more than any font needs for digits and a minus sign.
bool OnPaper(const std::vector<Mark>& marks, const SheetStyle& style) {
    const auto inside = [&](double x, double y) {
        return x >= 0 && y >= 0 && x <= style.paperWidth && y <= style.paperHeight;
    };
    const double em = kNumberSize * 20;
    for (const Mark& m : marks) {
        const bool in =
            m.number.isEmpty()
                ? inside(m.x1, m.y1) && inside(m.x2, m.y2)
                : inside(m.x1, m.y1) && inside(m.x1 + m.number.size() * em, m.y1 + 1.5 * em);
        if (!in) return false;
    }
    return true;
}

void DrawMarks(Surface& page, const std::vector<Mark>& marks) {
    page.SetFontName(kFont);
    page.SetFontSize(kNumberSize);
    for (const Mark& m : marks) {
        if (m.number.isEmpty())
            page.Line(m.x1, m.y1, m.x2, m.y2);
        else
            PrintAt(page, m.x1, m.y1, m.number);
    }
}

// The two scales of label `r` (already moved by the correction). Each is a whole scale from -10
// to +10 mm with its zero at the label's top-left corner where it lies on the paper. Where it
// would run off (a label close to the paper's edge), the half that does not fit there is drawn
// at the label's opposite edge, pointing into the label: the minus half of the across scale
// from the top-right corner, of the down scale from the bottom-left corner. Either way a number
// tells how far the real label's edge lies from where the program puts it, so the advice holds.
void DrawScales(Surface& page, const LabelRect& r, const SheetStyle& style) {
    Span acrossAtCorner = kWhole, acrossAtRight = kNothing;
    Span downAtCorner = kWhole, downAtBottom = kNothing;
    const auto fits = [&](double x, double y, Span across, Span down) {
        return OnPaper(ScaleMarks(x, y, across, down), style);
    };
    // One axis: the halves that do not fit at the corner go to the other edge when they fit
    // there (else they stay, as near the paper as they can be).
    const auto place = [&](Span& atCorner, Span& atOther, bool across, double otherX,
                           double otherY) {
        const auto at = [&](double x, double y, Span s) {
            return across ? fits(x, y, s, kNothing) : fits(x, y, kNothing, s);
        };
        if (at(r.left, r.top, kWhole)) return;
        const bool minusMoves = !at(r.left, r.top, kMinus) && at(otherX, otherY, kMinus);
        const bool plusMoves =
            !minusMoves && !at(r.left, r.top, kPlus) && at(otherX, otherY, kPlus);
        if (minusMoves) {
            atCorner = kPlus;
            atOther = kMinus;
        } else if (plusMoves) {
            atCorner = kMinus;
            atOther = kPlus;
        }
    };
    place(acrossAtCorner, acrossAtRight, true, r.right, r.top);
    place(downAtCorner, downAtBottom, false, r.left, r.bottom);
    DrawMarks(page, ScaleMarks(r.left, r.top, acrossAtCorner, downAtCorner));
    if (!acrossAtRight.Empty())
        DrawMarks(page, ScaleMarks(r.right, r.top, acrossAtRight, kNothing));
    if (!downAtBottom.Empty())
        DrawMarks(page, ScaleMarks(r.left, r.bottom, kNothing, downAtBottom));
}

QString Signed(int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); }

}  // namespace

void DrawCalibrationSheet(const SheetView& view, Surface& page) {
    if (!view.style) return;
    const SheetStyle& style = *view.style;
    const bool corrected = style.kind != SheetKind::Generic;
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
        DrawScales(page, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}, style);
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
