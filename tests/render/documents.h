#pragma once

// Documents for the drawing tests.

#include "document/app.h"

#include <QStringList>

namespace yorimaru::test {

// A document of `style` (0 generic, 1 GB861, 2 GB961, 3 GB956) at zoom index `zoom`, with no
// lines and no printable items.
inline App BlankDocument(int style = 0, int zoom = 2) {
    App app;
    app.LabelStyle = SheetStyles()[style].name;
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.MainViewZoomType = int16_t(zoom);
    SetViewZoom(app);
    app.RuledLine = 1;
    app.CuttingLine = 1;
    return app;
}

// Makes item `i` of label `k` printable with a text and its settings.
inline void PutItem(App& app, int k, int i, const QString& text, float topMm, float leftMm,
                    float size = 12, int16_t style = 0, int32_t colour = 0,
                    const QString& font = QStringLiteral("ＭＳ ゴシック")) {
    app.LabelTexts[k].ItemText[i] = PadItemText(text);
    LabelSetting& s = app.LabelSettings[k];
    s.Item[i] = 1;
    s.FontName[i] = font;
    s.FontSize[i] = size;
    s.FontStyle[i] = style;
    s.FontColor[i] = colour;
    s.UpperLineStartPoi[i] = topMm;
    s.LeftLineStartPoi[i] = leftMm;
}

// The recorded lines that start with `prefix`.
inline QStringList OpsStarting(const QStringList& ops, const QString& prefix) {
    QStringList out;
    for (const QString& op : ops)
        if (op.startsWith(prefix)) out << op;
    return out;
}

}  // namespace yorimaru::test
