/*
 * Works on the state of the App object: reset, label count, zoom and caption, along with the
 * stored form of item texts. Caption changes go through App::SetCaption, which stores the text
 * before it calls the listener. A new LabelText holds 60 blanks per item, the same as PadItemText
 * gives for empty input, so untouched and cleared items compare equal.
 */
#include "document/app.h"

#include <QFileInfo>

namespace yorimaru {

namespace {
const QString kEmptyItem = QString(kItemTextLength, QLatin1Char(' '));
}

LabelText::LabelText() { ItemText.fill(kEmptyItem); }

QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QString PadItemText(const QString& s) {
    // Trimming comes before the cut, so leading blanks do not use up any of the 60 units.
    QString t = TrimBlanks(s).left(kItemTextLength);
    return t.leftJustified(kItemTextLength, QLatin1Char(' '));
}

void App::SetCaption(const QString& caption) {
    caption_ = caption;
    // Calling an empty std::function throws, so a caption set before a listener is attached is
    // only stored.
    if (CaptionChanged) CaptionChanged(caption_);
}

void ResetDocument(App& app) {
    app.LabelTexts.fill(LabelText{});
    app.EditLabelTexts.fill(LabelText{});
    app.LabelSettings.fill(LabelSetting{});
    app.EditLabelSettings.fill(LabelSetting{});
    app.Design = DesignSettings{};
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
    if (app.MainViewZoomType >= 0 && app.MainViewZoomType < int(kViewZooms.size()))
        app.ViewZoom = kViewZooms[size_t(app.MainViewZoomType)];
}

void MarkDataChanged(App& app) {
    app.DataChanged = -1;
    // With the mark already there, neither the caption nor the listener is touched again.
    if (!TrimBlanks(app.Caption()).contains(kModifiedMark))
        app.SetCaption(app.Caption() + kModifiedMark);
}

void SetUntitledCaption(App& app) { app.SetCaption(QStringLiteral("無題 - ") + kAppName); }

QString DocumentTitle(const App& app) {
    return app.FilePath.isEmpty() ? QStringLiteral("無題")
                                  : QFileInfo(app.FilePath).completeBaseName();
}

}  // namespace yorimaru
