#include "document/app.h"

#include "platform/busypointer.h"

namespace yorimaru {

namespace {
const QString kEmptyItem = QString(kItemTextLength, QLatin1Char(' '));
}

LabelText::LabelText() { ItemText.fill(kEmptyItem); }

const std::array<SheetStyle, 4>& SheetStyles() {
    static const std::array<SheetStyle, 4> styles{{
        {QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル"), SheetKind::Generic, 12, 11907, 16840},
        {QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"), SheetKind::GB861, 12, 11907,
         16840},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９６１     (Ａ４タック１２面)"), SheetKind::GB961, 12, 11907,
         16840},
        {QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"), SheetKind::GB956, 2, 5670, 8392},
    }};
    return styles;
}

const SheetStyle* FindSheetStyle(const QString& name) {
    for (const SheetStyle& s : SheetStyles()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const QString& GenericStyleName() { return SheetStyles()[0].name; }

QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QString PadItemText(const QString& s) {
    QString t = TrimBlanks(s).left(kItemTextLength);
    return t.leftJustified(kItemTextLength, QLatin1Char(' '));
}

void App::SetCaption(const QString& caption) {
    caption_ = caption;
    if (CaptionChanged) CaptionChanged(caption_);
}

void ResetDocument(App& app, BusyPointer& busy) {
    BusyScope scope(busy);
    app.LabelTexts.fill(LabelText{});
    app.EditLabelTexts.fill(LabelText{});
    app.LabelSettings.fill(LabelSetting{});
    app.EditLabelSettings.fill(LabelSetting{});
}

int LabelCountOfStyle(const QString& style) {
    const SheetStyle* s = FindSheetStyle(style);
    return s ? s->labelCount : -1;
}

void SetLabelCountFromStyle(App& app, const QString& style) {
    const int n = LabelCountOfStyle(style);
    if (n > 0) app.LabelCount = static_cast<int16_t>(n);
}

void SetViewZoom(App& app) {
    static constexpr double zooms[] = {0.5, 0.75, 1.0, 2.0};
    if (app.MainViewZoomType >= 0 && app.MainViewZoomType <= 3) app.ViewZoom = zooms[app.MainViewZoomType];
}

void MarkDataChanged(App& app) {
    app.DataChanged = -1;
    if (!TrimBlanks(app.Caption()).contains(kModifiedMark)) app.SetCaption(app.Caption() + kModifiedMark);
}

void SetUntitledCaption(App& app) { app.SetCaption(QStringLiteral("無題 - ") + kAppName); }

}  // namespace yorimaru
