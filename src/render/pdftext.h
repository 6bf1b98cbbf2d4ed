#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QTextLayout;

namespace yorimaru {

// What the text of a PDF was drawn from: for each font file used, its glyphs in the order first
// drawn and the characters each stood for.
//
// Qt's PDF writer numbers the glyphs of each font subset in that same order (0 is the font's
// .notdef), but maps them back to characters through the font's own character map, taking the
// lowest code point of the Basic Multilingual Plane that leads to a glyph: a kanji whose glyph
// the font shares with a Kangxi radical (田 and ⽥ in Noto Sans CJK) reads back as the radical,
// and a character beyond that plane (𠮷) reads back as nothing. What is noted here lets
// PdfWithDrawnText write those maps anew from the text that was drawn.
class DrawnText {
public:
    struct Font {
        QByteArray postscriptName;      // as in the font's name table; empty when it has none
        QRawFont raw;                   // any size of the font: its character map
        std::vector<quint32> glyphs;    // glyph ids in the order first drawn, 0 first
        std::vector<QString> texts;     // the text glyphs[k] stood for; empty when not known
        QHash<quint32, int> positions;  // glyph id -> its position in glyphs
    };

    // Notes `glyphs` of `font` as drawn in this order, glyphs[k] standing for texts[k] (texts
    // may be shorter, or hold an empty text where a glyph stands for no character of its own).
    void Add(const QRawFont& font, const QList<quint32>& glyphs, const QStringList& texts);
    // Notes the glyphs of a laid-out text as QTextLayout::draw draws them, each standing for the
    // character whose glyph it is in its font's character map.
    void AddLayout(const QTextLayout& layout);
    void Clear();
    const std::vector<Font>& Fonts() const { return fonts_; }

private:
    int FontIndex(const QRawFont& font);

    std::vector<Font> fonts_;
    QList<QPair<QRawFont, int>> engines_;  // font engines seen -> index into fonts_
};

// The subset tag of a font subset: six capital consonants taken from a hash of the font's name
// and its glyphs, so that the same subset gets the same tag in every run.
QByteArray SubsetTag(const DrawnText::Font& font);

// The end of a PDF as Qt's PDF writer wrote it, from file offset `offset` (0: the whole file),
// with each font subset's character map (ToUnicode) written from `drawn`, and the subset tag on
// each font's name; the cross-reference table follows the objects that moved. nullopt when
// anything in the bytes is not as Qt writes it or does not agree with `drawn`, or when there is
// nothing to change: the caller keeps the bytes as they are.
std::optional<QByteArray> PdfWithDrawnText(QByteArrayView tail, qint64 offset,
                                           const DrawnText& drawn);

// Rewrites the PDF file at `path` so (PdfWithDrawnText); a file that cannot be read or is not
// as expected stays as it is. False when the file could not be written (it then stays whole).
bool AddDrawnTextToPdfFile(const QString& path, const DrawnText& drawn);

}  // namespace yorimaru
