#pragma once

#include "document/app.h"
#include "render/paintersurface.h"
#include "render/sheet.h"
#include "render/sheetview.h"

#include <QImage>

#include <cmath>

namespace yorimaru::bench {

inline constexpr double kScreenTwipsPerPixel = 15;  // a 96 dpi screen

// picPaper's image of an A4 sheet at the document's zoom.
inline QImage PreviewImage(const App& app) {
    return QImage(int(std::lround(11907 * app.ViewZoom / kScreenTwipsPerPixel)),
                  int(std::lround(16840 * app.ViewZoom / kScreenTwipsPerPixel)),
                  QImage::Format_RGB32);
}

// One frame of the preview: the document's whole sheet drawn into the image.
inline void DrawPreviewFrame(const App& app, QImage& image) {
    PainterSurface paper(image, kScreenTwipsPerPixel, kScreenTwipsPerPixel);
    DrawSheet(SheetViewOf(app), paper);
    paper.End();
}

}  // namespace yorimaru::bench
