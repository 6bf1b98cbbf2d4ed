// The text maps of our PDFs: written from the drawn text, and nothing changed in a PDF that is
// not as Qt writes it.
#include "render/pdftext.h"
#include "render/paintersurface.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace yorimaru;

namespace {

// A page as Qt's PDF writer writes it, and what was noted while drawing it: a line across in
// Noto Sans CJK (whose 田 is also its ⽥) and a column down.
struct QtPdf {
    QByteArray bytes;
    DrawnText drawn;
};
QtPdf DrawnPdf() {
    QtPdf pdf;
    QBuffer buffer(&pdf.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    {
        PainterSurface page(writer);
        page.RecordDrawnText(true);
        page.SetFontName(QStringLiteral("Noto Sans CJK JP"));
        page.SetFontSize(12);
        page.SetCurrentX(1440);
        page.SetCurrentY(1440);
        page.Print(QStringLiteral("山田 太郎 𠮷"));
        page.SetCurrentX(1440);
        page.SetCurrentY(2880);
        page.PrintVertical(QStringLiteral("西一大"), 1);
        page.End();
        pdf.drawn = page.Drawn();
    }
    return pdf;
}

// Every entry of the cross-reference table points at its object, and startxref at the table.
bool TableHolds(const QByteArray& pdf) {
    const qsizetype sx = pdf.lastIndexOf("startxref\n");
    if (sx < 0) return false;
    const qsizetype xref = pdf.mid(sx + 10).split(' ').value(0).toLongLong();
    if (!pdf.mid(xref).startsWith("xref\n0 ")) return false;
    const QList<QByteArray> head = pdf.mid(xref, 40).split('\n');
    const int size = head.value(1).split(' ').value(1).toInt();
    qsizetype at = xref + head[0].size() + head[1].size() + 2 + 20;
    for (int n = 1; n < size; ++n, at += 20) {
        const qsizetype offset = pdf.mid(at, 10).toLongLong();
        if (!pdf.mid(offset).startsWith(QByteArray::number(n) + " 0 obj")) return false;
    }
    return size > 1;
}

}  // namespace

TEST(PdfText, EveryGlyphMapsToTheCharacterDrawnAndFontsCarryTags) {
    const QtPdf pdf = DrawnPdf();
    ASSERT_TRUE(TableHolds(pdf.bytes));
    // Qt's own map reads 田 back as the Kangxi radical ⽥ and has nothing for 𠮷.
    ASSERT_TRUE(pdf.bytes.contains("<2F65>")) << "the font no longer shares 田 with ⽥";
    const std::optional<QByteArray> fixed = PdfWithDrawnText(pdf.bytes, 0, pdf.drawn);
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(TableHolds(*fixed));
    EXPECT_FALSE(fixed->contains("<2F65>"));
    for (const char* entry : {"> <5C71>", "> <7530>", "> <592A>", "> <90CE>", "> <D842DFB7>",
                              "> <897F>", "> <4E00>", "> <5927>"})
        EXPECT_TRUE(fixed->contains(entry)) << entry;
    EXPECT_TRUE(QString::fromLatin1(*fixed).contains(
        QRegularExpression(QStringLiteral("/BaseFont /[A-Z]{6}\\+NotoSansCJKjp-Regular\\n"))));
    // The same drawing gives the same file.
    EXPECT_EQ(PdfWithDrawnText(pdf.bytes, 0, pdf.drawn), fixed);
    // Only the end of a file: the objects before it stay where they are.
    const qsizetype from = pdf.bytes.indexOf("\n10 0 obj") + 1;
    ASSERT_GT(from, 0);
    const std::optional<QByteArray> tail = PdfWithDrawnText(pdf.bytes.mid(from), from, pdf.drawn);
    ASSERT_TRUE(tail);
    EXPECT_TRUE(TableHolds(pdf.bytes.left(from) + *tail));
}

// A viewer lists the tags with the fonts: six capitals, no vowel among them, so no word.
TEST(PdfText, SubsetTagsAreSixConsonants) {
    const QRegularExpression consonants(QStringLiteral("^[B-DF-HJ-NP-TV-XZ]{6}$"));
    DrawnText::Font font;
    font.postscriptName = "IPAPGothic";
    font.glyphs = {0};
    for (quint32 g = 1; g <= 300; ++g) {
        font.glyphs.push_back(g * 7);
        const QString tag = QString::fromLatin1(SubsetTag(font));
        EXPECT_TRUE(consonants.match(tag).hasMatch()) << tag.toStdString();
    }
}

TEST(PdfText, APdfNotAsQtWritesItOrNotAsDrawnIsLeftAlone) {
    const QtPdf pdf = DrawnPdf();
    ASSERT_TRUE(PdfWithDrawnText(pdf.bytes, 0, pdf.drawn));
    auto changed = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = pdf.bytes;
        const qsizetype at = b.lastIndexOf(from);
        EXPECT_GE(at, 0) << from.constData();
        return b.replace(at, from.size(), to);
    };
    const QByteArray damaged[] = {
        {},
        pdf.bytes.left(pdf.bytes.size() / 2),
        pdf.bytes.left(pdf.bytes.size() - 8),
        changed("startxref\n", "startxref\n1"),
        changed(" 00000 n \n", " 00001 n \n"),
        changed("/CIDSet ", "/CIDSet 1 0 R /CIDSet "),
        changed("/Subtype /CIDFontType2", "/Subtype /CIDFontType0"),
        changed("begincmap", "begincmap <00"),
        changed("endstream\nendobj\n", "endstream\n"),
        changed("/Length ", "/Length 9"),
        changed("trailer", "trai1er"),
        QByteArray(1000, '\0') + pdf.bytes,
    };
    for (size_t k = 0; k < std::size(damaged); ++k)
        EXPECT_FALSE(PdfWithDrawnText(damaged[k], 0, pdf.drawn)) << "case " << k;

    // Drawn otherwise than the file says: another text, no text, a wrong offset.
    DrawnText other;
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        PainterSurface page(writer);
        page.RecordDrawnText(true);
        page.SetFontName(QStringLiteral("Noto Sans CJK JP"));
        page.SetFontSize(12);
        page.Print(QStringLiteral("太郎山田"));
        page.End();
        other = page.Drawn();
    }
    EXPECT_FALSE(PdfWithDrawnText(pdf.bytes, 0, other));
    EXPECT_FALSE(PdfWithDrawnText(pdf.bytes, 0, DrawnText()));
    EXPECT_FALSE(PdfWithDrawnText(pdf.bytes.mid(5), 0, pdf.drawn));
}

TEST(PdfText, AFileThatIsNotAsQtWritesItStaysByteForByte) {
    const QtPdf pdf = DrawnPdf();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.pdf"));
    const QByteArray cut = pdf.bytes.left(pdf.bytes.size() - 100);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cut);
    }
    EXPECT_TRUE(AddDrawnTextToPdfFile(path, pdf.drawn));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cut);
    // A file that is not there stays away.
    EXPECT_TRUE(AddDrawnTextToPdfFile(dir.filePath(QStringLiteral("none.pdf")), pdf.drawn));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));
}
