// The rewriting of a PDF's text maps over PDFs Qt wrote and then damaged: the input is a list of
// edits (overwrite, insert or remove a byte at a place) on a page drawn at start-up, across and
// down in a Japanese font. Nothing may crash or hang, and a rewritten file must still end in its
// cross-reference table.
#include "render/fonts.h"
#include "render/paintersurface.h"
#include "render/pdftext.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

namespace {

struct Page {
    QByteArray pdf;
    DrawnText drawn;
};

const Page& DrawnPage() {
    static const Page page = [] {
        Page p;
        QBuffer buffer(&p.pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        PainterSurface surface(writer);
        surface.RecordDrawnText(true);
        surface.SetFontName(QStringLiteral("ＭＳ Ｐゴシック"));
        surface.SetFontSize(12);
        surface.SetCurrentX(1440);
        surface.SetCurrentY(1440);
        surface.Print(QStringLiteral("山田 太郎 𠮷 〒100-0001"));
        surface.SetCurrentX(1440);
        surface.PrintVertical(QStringLiteral("西一大子"), 2);
        surface.End();
        p.drawn = surface.Drawn();
        return p;
    }();
    return page;
}

}  // namespace

// fontconfig keeps its caches to the end of the process (Qt does not end it): not ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    RegisterFontSubstitutions();
    // The page as drawn must be rewritten, or the edits would only test the first refusal; this
    // also fills the font system's caches once, outside the runs.
    const Page& page = DrawnPage();
    if (!PdfWithDrawnText(page.pdf, 0, page.drawn)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Page& page = DrawnPage();
    QByteArray pdf = page.pdf;
    // Each edit is four bytes: a place (two bytes, over the whole file), what to do, a byte.
    for (size_t k = 0; k + 4 <= size && !pdf.isEmpty(); k += 4) {
        const qsizetype at =
            qsizetype((size_t(data[k]) << 8 | data[k + 1]) * size_t(pdf.size()) / 65536);
        const char byte = char(data[k + 3]);
        switch (data[k + 2] % 4) {
            case 0:
                pdf[at] = byte;
                break;
            case 1:
                pdf.insert(at, byte);
                break;
            case 2:
                pdf.remove(at, 1);
                break;
            default:
                pdf.truncate(at);
                break;
        }
    }
    const qint64 offset = size % 4 == 1 ? qint64(data[size - 1]) * 16 : 0;
    const std::optional<QByteArray> fixed = PdfWithDrawnText(
        QByteArrayView(pdf).sliced(std::min<qsizetype>(offset, pdf.size())), offset, page.drawn);
    if (fixed && !fixed->endsWith("%%EOF\n")) std::abort();
    return 0;
}
