#pragma once

#include "document/app.h"
#include "settings/settingsops.h"

namespace yorimaru::bench {

// `length` Japanese characters, different for every label and item.
inline QString JapaneseText(int label, int item, int length) {
    static const QString pool = QStringLiteral(
        "東京都千代田区丸の内一丁目株式会社山田商事営業部御中様宛名ラベル印刷見本〒電話番号");
    QString s;
    for (int n = 0; n < length; ++n) s += pool[(label * 7 + item * 3 + n) % pool.size()];
    return s;
}

// Every label of the generic sheet filled: the built-in settings, `length` characters per item,
// thick rounded frames and dash-dot cutting lines.
inline App FullDocument(int length, int16_t zoomType) {
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    app.RuledLine = 0;
    app.RuledLineLen = 5;
    app.CuttingLine = 0;
    app.CuttingLineType = 5;
    app.MainViewZoomType = zoomType;
    SetViewZoom(app);
    for (int k = 0; k < kLabelMax; ++k)
        for (int i = 0; i < kItemMax; ++i)
            app.LabelTexts[k].ItemText[i] = PadItemText(JapaneseText(k, i, length));
    return app;
}

}  // namespace yorimaru::bench
