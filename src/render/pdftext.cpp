/*
 * Notes which glyphs of which fonts were drawn and for what text, then rewrites a PDF written by
 * Qt so that its subset fonts map back to that text. Add and AddLayout append each new glyph to
 * its font's list, and its position there is taken as its CID in the PDF's subset, so the order of
 * noting matters. PdfWithDrawnText parses the bytes from the end: startxref, the cross-reference
 * table, the objects, then the font dictionaries, matched to the notes by PostScript name. It
 * compares the structure and glyph sets with the notes before building new bytes and a new table.
 * Whatever differs from the expected form gives nullopt, and AddDrawnTextToPdfFile then leaves the
 * file as it was.
 */
#include "render/pdftext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGlyphRun>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace yorimaru {

namespace {

// Font engines a record keeps for finding a font again (one per font file and size).
constexpr qsizetype kMaxKeptEngines = 512;
// A glyph's text as written into a map; longer texts are cut (a map entry holds 512 bytes).
constexpr qsizetype kMaxGlyphText = 64;
// Bounds of what is read back from a PDF: objects, and entries of one character map.
constexpr qint64 kMaxObjects = 10'000'000;
// One entry for each two-byte CID, 0 to 0xFFFF.
constexpr int kMaxMapEntries = 65536;

// Big-endian, as font tables and PDF hex strings are: bytes 01 02 give 258. The casts keep a byte
// of 0x80 or more from being sign-extended where char is signed. There is no bounds check; the
// caller makes sure that at + 1 is inside.
quint16 U16(const QByteArray& b, qsizetype at) {
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

// The PostScript name (name id 6) in a font's name table, or empty.
QByteArray PostscriptName(const QByteArray& table) {
    // The table starts with a 6-byte header (version, record count, start of the strings),
    // followed by records of 12 bytes.
    if (table.size() < 6) return {};
    const int count = U16(table, 2);
    const qsizetype strings = U16(table, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        // A table cut short ends the search: the records after this one would lie outside as well.
        if (r + 12 > table.size()) break;
        const int platform = U16(table, r), nameId = U16(table, r + 6);
        const qsizetype length = U16(table, r + 8), at = strings + U16(table, r + 10);
        // String places count from the start of the string area. A record whose string runs past
        // the table is passed over, so the reads below stay inside.
        if (nameId != 6 || at + length > table.size()) continue;
        QByteArray name;
        // Platforms 0 (Unicode) and 3 (Windows) store UTF-16, platform 1 (Macintosh) single bytes.
        // Either way only printable ASCII without the space is kept.
        if (platform == 3 || platform == 0) {
            for (qsizetype k = 0; k + 1 < length; k += 2) {
                const quint16 u = U16(table, at + k);
                if (u > 0x20 && u < 0x7F) name += char(u);
            }
        } else if (platform == 1) {
            for (qsizetype k = 0; k < length; ++k) {
                const char c = table[at + k];
                if (c > 0x20 && c < 0x7F) name += c;
            }
        }
        // The first record that yields characters wins; one of another platform or with nothing
        // printable leaves the search going.
        if (!name.isEmpty()) return name;
    }
    return {};
}

// ---- Reading the PDF Qt writes ----

// Part of `s` from `pos`, at most `n` bytes (all to the end when n < 0); empty outside it.
QByteArrayView Mid(QByteArrayView s, qsizetype pos, qsizetype n = -1) {
    // Clamping here lets the parsers compare text near the end of the bytes without a length check
    // of their own; pos equal to the size gives an empty view.
    if (pos < 0 || pos > s.size()) return {};
    const qsizetype rest = s.size() - pos;
    return s.sliced(pos, n < 0 || n > rest ? rest : n);
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }
// A name runs to the next blank or PDF delimiter, so "/Type/Font" splits without a space between.
bool EndsName(char c) {
    return IsSpace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' ||
           c == ')' || c == '%' || c == '{' || c == '}' || c == '\0';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(QByteArrayView s, qsizetype& at) {
    while (at < s.size() && IsSpace(s[at])) ++at;
}

// A whole number of at most ten digits at `at`.
std::optional<qint64> Number(QByteArrayView s, qsizetype& at) {
    // The cursor moves only on success. An eleventh digit makes the whole number fail instead of
    // cutting it, and ten digits cannot overflow qint64. A sign is not accepted.
    qsizetype i = at;
    qint64 v = 0;
    while (i < s.size() && IsDigit(s[i]) && i - at < 10) v = v * 10 + (s[i++] - '0');
    if (i == at || (i < s.size() && IsDigit(s[i]))) return std::nullopt;
    at = i;
    return v;
}

// Moves the cursor past the word only when it matches, so a caller can try another word at the
// same place, as StreamOf does with the two line ends.
bool Expect(QByteArrayView s, qsizetype& at, QByteArrayView word) {
    if (!Mid(s, at).startsWith(word)) return false;
    at += word.size();
    return true;
}

// Where the value of the only `key` of a dictionary's text starts; nullopt when the key is
// missing or there twice.
std::optional<qsizetype> OnlyKey(QByteArrayView dict, QByteArrayView key) {
    // A plain text search that knows nothing of nesting, which is why a second match counts as
    // ambiguous and gives nullopt.
    std::optional<qsizetype> found;
    for (qsizetype at = dict.indexOf(key); at >= 0; at = dict.indexOf(key, at + 1)) {
        const qsizetype end = at + key.size();
        // A match that goes on as a longer name is another key or value: looking for "/Type"
        // passes over the "/Type0" in "/Subtype /Type0".
        if (end < dict.size() && !EndsName(dict[end])) continue;
        if (found) return std::nullopt;
        found = end;
    }
    return found;
}

// The object number of `key N 0 R`.
std::optional<int> RefAfter(QByteArrayView dict, QByteArrayView key) {
    std::optional<qsizetype> at = OnlyKey(dict, key);
    if (!at) return std::nullopt;
    SkipSpaces(dict, *at);
    const std::optional<qint64> n = Number(dict, *at);
    SkipSpaces(dict, *at);
    // Object 0 is the head of the free list and can't be referred to. The upper bound makes the
    // cast to int below fit, and only generation 0 is accepted.
    if (!n || *n <= 0 || *n >= kMaxObjects || !Expect(dict, *at, "0")) return std::nullopt;
    SkipSpaces(dict, *at);
    if (!Expect(dict, *at, "R")) return std::nullopt;
    return int(*n);
}

// The name of `key /Name`, and where it stands.
struct NameAt {
    // Without the slash. A view into the dictionary's text, valid as long as the PDF's bytes are.
    QByteArrayView name;
    qsizetype at = 0;  // of its slash
};
std::optional<NameAt> NameAfter(QByteArrayView dict, QByteArrayView key) {
    std::optional<qsizetype> at = OnlyKey(dict, key);
    if (!at) return std::nullopt;
    SkipSpaces(dict, *at);
    if (*at >= dict.size() || dict[*at] != '/') return std::nullopt;
    const qsizetype slash = *at;
    qsizetype end = slash + 1;
    while (end < dict.size() && !EndsName(dict[end])) ++end;
    // A slash with nothing after it is not taken as a name.
    if (end == slash + 1) return std::nullopt;
    return NameAt{Mid(dict, slash + 1, end - slash - 1), slash};
}

// The name is given without its slash and must match in full; a missing or doubled key counts as
// no match.
bool HasName(QByteArrayView dict, QByteArrayView key, QByteArrayView name) {
    const std::optional<NameAt> n = NameAfter(dict, key);
    return n && n->name == name;
}

// One object of the file: "N 0 obj ... endobj".
struct Object {
    int number = 0;
    qsizetype start = 0, end = 0;  // in the bytes read, end after the object's trailing blanks
    QByteArrayView body;           // between "obj" and "endobj"
};

// A stream object's dictionary and data, the data unfiltered and of a direct length.
struct Stream {
    QByteArrayView dict, data;
};
std::optional<Stream> StreamOf(const Object& o) {
    const QByteArrayView b = o.body;
    qsizetype at = 0;
    SkipSpaces(b, at);
    if (!Mid(b, at).startsWith("<<")) return std::nullopt;
    // The first ">>" is taken as the dictionary's end, which holds only without a nested
    // dictionary; the check below refuses one, searching from 2 to step over the opening "<<".
    const qsizetype close = b.indexOf(">>", at);
    if (close < 0) return std::nullopt;
    Stream s;
    s.dict = Mid(b, at, close + 2 - at);
    if (s.dict.indexOf("<<", 2) >= 0 || s.dict.indexOf("/Filter") >= 0) return std::nullopt;
    std::optional<qsizetype> len = OnlyKey(s.dict, "/Length");
    if (!len) return std::nullopt;
    SkipSpaces(s.dict, *len);
    const std::optional<qint64> length = Number(s.dict, *len);
    SkipSpaces(s.dict, *len);
    // After the number the cursor must stand on the closing ">>", so /Length has to be the last
    // key. This also refuses an indirect length: in "/Length 12 0 R" the cursor stops at the 0.
    if (!length || *len != s.dict.size() - 2) return std::nullopt;
    at = close + 2;
    SkipSpaces(b, at);
    if (!Expect(b, at, "stream")) return std::nullopt;
    // Exactly one line end belongs to the keyword. Skipping all blanks here could swallow the
    // first bytes of the data.
    if (!Expect(b, at, "\n") && !Expect(b, at, "\r\n")) return std::nullopt;
    if (*length > b.size() - at) return std::nullopt;
    s.data = Mid(b, at, *length);
    at += *length;
    SkipSpaces(b, at);
    if (!Expect(b, at, "endstream")) return std::nullopt;
    SkipSpaces(b, at);
    // The length is confirmed from both sides: "endstream" must follow the data, and nothing but
    // blanks may follow that.
    if (at != b.size()) return std::nullopt;
    return s;
}

// A dictionary object (no stream): its text.
std::optional<QByteArrayView> DictOf(const Object& o) {
    // Nested dictionaries are accepted here, unlike in StreamOf. The word "stream" anywhere inside
    // refuses the object.
    QByteArrayView b = o.body.trimmed();
    if (!b.startsWith("<<") || !b.endsWith(">>") || b.indexOf("stream") >= 0) return std::nullopt;
    return b;
}

// The character map Qt wrote for a subset: CID -> text.
std::optional<std::map<int, QString>> ReadToUnicode(QByteArrayView cmap) {
    std::map<int, QString> map;
    qsizetype at = 0;
    // Gives a whole "<...>", a single bracket or a bare word. An empty token means the end or an
    // unclosed "<"; it ends the outer loop, and inside a block it fails in hex, so a map cut short
    // can't loop forever.
    auto token = [&]() -> QByteArrayView {
        SkipSpaces(cmap, at);
        if (at >= cmap.size()) return {};
        const qsizetype start = at;
        if (cmap[at] == '<' || cmap[at] == '[' || cmap[at] == ']') {
            if (cmap[at] == '<') {
                const qsizetype close = cmap.indexOf('>', at);
                if (close < 0) return {};
                at = close + 1;
            } else {
                ++at;
            }
            return Mid(cmap, start, at - start);
        }
        while (at < cmap.size() && !IsSpace(cmap[at]) && cmap[at] != '<' && cmap[at] != '[' &&
               cmap[at] != ']')
            ++at;
        return Mid(cmap, start, at - start);
    };
    // Takes "<...>" with a multiple of four digits, that is whole 16-bit units. The digits are
    // checked first because fromHex skips invalid characters silently.
    auto hex = [](QByteArrayView t) -> std::optional<QByteArray> {
        if (t.size() < 2 || t.front() != '<' || t.back() != '>') return std::nullopt;
        const QByteArrayView digits = Mid(t, 1, t.size() - 2);
        if (digits.isEmpty() || digits.size() % 4 != 0) return std::nullopt;
        for (char c : digits)
            if (!std::isxdigit(uchar(c))) return std::nullopt;
        return QByteArray::fromHex(digits.toByteArray());
    };
    // A character beyond the BMP arrives as two units and becomes a surrogate pair of two QChars.
    auto utf16 = [](const QByteArray& b) {
        QString s;
        for (qsizetype k = 0; k + 1 < b.size(); k += 2) s += QChar(U16(b, k));
        return s;
    };
    // A CID given twice keeps the later text.
    auto put = [&](qint64 cid, const QString& text) {
        if (cid < 0 || cid > 0xFFFF || int(map.size()) >= kMaxMapEntries) return false;
        map[int(cid)] = text;
        return true;
    };
    for (QByteArrayView t = token(); !t.isEmpty(); t = token()) {
        // The count that stands before the keyword is read as an ordinary token and ignored; the
        // block runs to its end word.
        if (t == "beginbfchar") {
            for (QByteArrayView a = token(); a != "endbfchar"; a = token()) {
                // The source token is already read, and the call to token() fetches the text
                // belonging to it. The source must be one two-byte CID, while the text may have
                // several units.
                const std::optional<QByteArray> src = hex(a), dst = hex(token());
                if (!src || !dst || src->size() != 2 || !put(U16(*src, 0), utf16(*dst)))
                    return std::nullopt;
            }
        } else if (t == "beginbfrange") {
            for (QByteArrayView a = token(); a != "endbfrange"; a = token()) {
                const std::optional<QByteArray> lo = hex(a), hi = hex(token());
                if (!lo || !hi || lo->size() != 2 || hi->size() != 2) return std::nullopt;
                const int first = U16(*lo, 0), last = U16(*hi, 0);
                if (last < first) return std::nullopt;
                const QByteArrayView d = token();
                // The array form lists one text per CID and must fill the range exactly: <0001>
                // <0003> needs three entries, and two or four are refused.
                if (d == "[") {
                    int cid = first;
                    for (QByteArrayView e = token(); e != "]"; e = token()) {
                        const std::optional<QByteArray> dst = hex(e);
                        if (!dst || cid > last || !put(cid++, utf16(*dst))) return std::nullopt;
                    }
                    if (cid != last + 1) return std::nullopt;
                } else {
                    // The short form gives the text of the first CID and counts up from it: <0005>
                    // <0007> <0041> maps 5 to A, 6 to B and 7 to C.
                    const std::optional<QByteArray> dst = hex(d);
                    if (!dst || dst->size() != 2) return std::nullopt;
                    for (int cid = first; cid <= last; ++cid)
                        if (!put(cid, QString(QChar(quint16(U16(*dst, 0) + (cid - first))))))
                            return std::nullopt;
                }
            }
        }
    }
    return map;
}

// Four digits for each UTF-16 unit: "A" becomes 0041, and a surrogate pair eight digits.
QByteArray Utf16Hex(const QString& text) {
    QByteArray out;
    for (const QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return out.toUpper();
}

// The ToUnicode CMap of a subset: a character map of type 2 over two-byte CIDs, each CID with
// the text its glyph was drawn for.
QByteArray ToUnicodeMap(const std::map<int, QString>& texts) {
    QByteArray m =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    // The map hands out the CIDs in ascending order. 250 texts give blocks of 100, 100 and 50;
    // with no texts no block is written.
    auto it = texts.begin();
    while (it != texts.end()) {
        // At most 100 entries a block.
        const auto end =
            std::next(it, std::min<std::ptrdiff_t>(100, std::distance(it, texts.end())));
        m += QByteArray::number(std::distance(it, end)) + " beginbfchar\n";
        for (; it != end; ++it)
            m += '<' + QByteArray::number(it->first, 16).rightJustified(4, '0').toUpper() + "> <" +
                 Utf16Hex(it->second) + ">\n";
        m += "endbfchar\n";
    }
    m += "endcmap\n"
         "CMapName currentdict /CMap defineresource pop\n"
         "end\n"
         "end\n";
    return m;
}

// Whether a CIDSet is that of a subset of `count` glyphs: one bit for each CID from the first
// (Qt writes a byte more when the count is a multiple of eight).
bool IsCidSetOf(QByteArrayView bits, size_t count) {
    // Both lengths are accepted: 16 glyphs may take 3 bytes or 2, while for 10 glyphs both
    // formulas give 2.
    const qsizetype bytes = qsizetype(count / 8) + 1;
    if (bits.size() != bytes && bits.size() != (qsizetype(count) + 7) / 8) return false;
    // CID 0 is the highest bit of the first byte. For 10 glyphs the bytes must be FF C0: the first
    // ten bits set, and the padding after them clear.
    for (qsizetype k = 0; k < bits.size() * 8; ++k) {
        const bool set = (uchar(bits[k / 8]) & (0x80 >> (k % 8))) != 0;
        if (set != (size_t(k) < count)) return false;
    }
    return true;
}

// Works on a copy. The new text may differ in length, which moves the objects behind it;
// PdfWithDrawnText therefore writes a new table.
QByteArray Replaced(QByteArrayView body, qsizetype at, qsizetype length, QByteArrayView with) {
    QByteArray out = body.toByteArray();
    out.replace(at, length, with.toByteArray());
    return out;
}

}  // namespace

// ---- DrawnText ----

int DrawnText::FontIndex(const QRawFont& font) {
    // The quick way for a font already met at this size. Only a miss reads the font's tables.
    for (const auto& [engine, index] : engines_)
        if (engine == font) return index;
    const QByteArray name = PostscriptName(font.fontTable("name"));
    const QByteArray head = font.fontTable("head");
    int index = -1;
    // Another size of a known font file is the same font here, since a PDF subset doesn't depend
    // on size. The head table is compared too, so that two files sharing a PostScript name stay
    // separate entries.
    for (size_t k = 0; k < fonts_.size(); ++k) {
        if (fonts_[k].postscriptName == name && fonts_[k].raw.fontTable("head") == head) {
            index = int(k);
            break;
        }
    }
    if (index < 0) {
        Font f;
        f.postscriptName = name;
        f.raw = font;
        // Glyph 0, the missing glyph, holds position 0 from the start, so that the first glyph
        // drawn gets CID 1 and positions agree with the CIDs of the subset.
        f.glyphs = {0};
        f.texts = {QString()};
        f.positions.insert(0, 0);
        fonts_.push_back(std::move(f));
        index = int(fonts_.size()) - 1;
    }
    // Dropping the engines loses no notes: the fonts and their indexes stay, and an engine met
    // again is found through its tables.
    if (engines_.size() >= kMaxKeptEngines) engines_.clear();
    engines_.append({font, index});
    return index;
}

// The texts run parallel to the glyphs; a glyph beyond the end of a shorter list is noted without
// text. A glyph seen before keeps its position, as that is its CID, and a later text is taken only
// where none was noted yet.
void DrawnText::Add(const QRawFont& font, const QList<quint32>& glyphs, const QStringList& texts) {
    if (!font.isValid() || glyphs.isEmpty()) return;
    Font& f = fonts_[size_t(FontIndex(font))];
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        const QString text = texts.value(k).left(kMaxGlyphText);
        auto it = f.positions.constFind(glyphs[k]);
        if (it == f.positions.constEnd()) {
            f.positions.insert(glyphs[k], int(f.glyphs.size()));
            f.glyphs.push_back(glyphs[k]);
            f.texts.push_back(text);
        } else if (f.texts[size_t(*it)].isEmpty()) {
            f.texts[size_t(*it)] = text;
        }
    }
}

// Unlike Add, it is not told what each glyph stands for and finds that out from the font's
// character map.
void DrawnText::AddLayout(const QTextLayout& layout) {
    const QString text = layout.text();
    std::vector<quint32> mapped;
    // The runs of each line as it draws them: one per item. (The layout's own list first merges
    // the runs of a font across the lines, which costs as much as the rest of the note and keeps
    // each font's glyphs in the same order.)
    QList<QGlyphRun> runs;
    for (int l = 0; l < layout.lineCount(); ++l) runs += layout.lineAt(l).glyphRuns();
    for (const QGlyphRun& run : std::as_const(runs)) {
        const QRawFont raw = run.rawFont();
        if (!raw.isValid()) continue;
        // Taken anew for each run, since FontIndex may add an entry to fonts_.
        Font& f = fonts_[size_t(FontIndex(raw))];
        // The text is mapped at most once per run, and only when a glyph without text turns up; a
        // run of glyphs already known costs just the lookups.
        bool mappedText = false;
        for (const quint32 g : run.glyphIndexes()) {
            auto it = f.positions.constFind(g);
            if (it != f.positions.constEnd() && !f.texts[size_t(*it)].isEmpty()) continue;
            // A glyph first met (or still without text) stands for the character whose glyph
            // it is in the font's character map.
            if (!mappedText) {
                // glyphIndexesForChars takes the room in count and returns there the number of
                // glyphs it wrote.
                mapped.assign(size_t(text.size()) + 1, 0);
                int count = int(mapped.size());
                if (!raw.glyphIndexesForChars(text.constData(), int(text.size()), mapped.data(),
                                              &count))
                    count = 0;
                // When the mapping failed the list becomes empty; the glyphs then find no
                // character but are still noted, which keeps the positions right.
                mapped.resize(size_t(count));
                mappedText = true;
            }
            QString shown;
            for (qsizetype i = 0, k = 0; i < text.size() && k < qsizetype(mapped.size()); ++k) {
                // A surrogate pair is two units of the text but one mapped glyph, so i and k
                // advance differently: for a letter, a pair and a letter, i goes 0, 1, 3 while k
                // goes 0, 1, 2.
                const qsizetype length =
                    text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                        ? 2
                        : 1;
                // The first character in the text with this glyph wins. Glyph 0 stands for any
                // character the font lacks and so gets no text; a ligature that no single
                // character maps to gets none either.
                if (g != 0 && mapped[size_t(k)] == g) {
                    shown = text.mid(i, length);
                    break;
                }
                i += length;
            }
            // Added even when no character was found: leaving a glyph out would shift the CIDs of
            // those after it.
            if (it == f.positions.constEnd()) {
                f.positions.insert(g, int(f.glyphs.size()));
                f.glyphs.push_back(g);
                f.texts.push_back(shown);
            } else {
                f.texts[size_t(*it)] = shown;
            }
        }
    }
}

// The engines hold indexes into fonts_, so both must be emptied together.
void DrawnText::Clear() {
    fonts_.clear();
    engines_.clear();
}

// The tag depends only on the font's name and its glyphs in order, so the same subset gets the
// same tag in each run.
QByteArray SubsetTag(const DrawnText::Font& font) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(font.postscriptName);
    for (quint32 g : font.glyphs) {
        // The bytes are laid out by hand, highest first, so that the hash doesn't depend on the
        // machine's byte order.
        const char bytes[4] = {char(g >> 24), char(g >> 16), char(g >> 8), char(g)};
        hash.addData(QByteArrayView(bytes, 4));
    }
    const QByteArray digest = hash.result();
    // Consonants only: a tag shown in a viewer's font list never spells a word.
    constexpr char kLetters[] = "BCDFGHJKLMNPQRSTVWXZ";
    QByteArray tag(6, 'B');
    // Six digest bytes pick from the 20 letters, the array's closing zero not counted: a byte of
    // 47 gives 47 % 20 = 7, the letter K.
    for (int k = 0; k < 6; ++k) tag[k] = kLetters[uchar(digest[k]) % (sizeof kLetters - 1)];
    return tag;
}

// ---- Rewriting the PDF ----

std::optional<QByteArray> PdfWithDrawnText(QByteArrayView pdf, qint64 offset,
                                           const DrawnText& drawn) {
    // `offset` is the place in the file of the first byte of `pdf`, and the table's entries count
    // from the start of the file. With an offset of 1000, an entry of 1500 means pdf[500]. The
    // result replaces the same bytes, from `offset` on.
    if (drawn.Fonts().empty() || offset < 0) return std::nullopt;
    // The end: "startxref\nN \n%%EOF\n".
    const qsizetype sx = pdf.lastIndexOf("startxref");
    // The ending is short, so a "startxref" further than 40 bytes from the end is not the closing
    // one.
    if (sx < 0 || pdf.size() - sx > 40) return std::nullopt;
    qsizetype at = sx + 9;
    SkipSpaces(pdf, at);
    const std::optional<qint64> xrefAt = Number(pdf, at);
    SkipSpaces(pdf, at);
    if (!xrefAt || !Expect(pdf, at, "%%EOF")) return std::nullopt;
    SkipSpaces(pdf, at);
    // The table must lie within these bytes and before "startxref".
    if (at != pdf.size() || *xrefAt < offset || *xrefAt - offset >= sx) return std::nullopt;

    // The cross-reference table: one section from object 0, 20 bytes an entry.
    const qsizetype xref = qsizetype(*xrefAt - offset);
    at = xref;
    if (!Expect(pdf, at, "xref")) return std::nullopt;
    SkipSpaces(pdf, at);
    if (!Expect(pdf, at, "0 ")) return std::nullopt;
    const std::optional<qint64> size = Number(pdf, at);
    // Checking that the entries fit before the end keeps a wrong count from causing a huge
    // allocation below; the bound tested first keeps the product small.
    if (!size || *size < 1 || *size > kMaxObjects || !Expect(pdf, at, "\n") || *size * 20 > sx - at)
        return std::nullopt;
    std::vector<qint64> offsets(size_t(*size), -1);
    for (qint64 k = 0; k < *size; ++k, at += 20) {
        const QByteArrayView e = Mid(pdf, at, 20);
        qsizetype p = 0;
        const std::optional<qint64> o = Number(e, p);
        // p must be 10, so the offset has all its ten digits, and each entry but the first must be
        // of generation 0.
        if (!o || p != 10 || (k != 0 && Mid(e, 10, 7) != " 00000 ")) return std::nullopt;
        if (k == 0) {
            if (e != "0000000000 65535 f \n") return std::nullopt;
            continue;
        }
        // Free entries other than object 0 are refused, so each number from 1 up has an offset.
        if (Mid(e, 16) != " n \n" && Mid(e, 16) != " n\r\n") return std::nullopt;
        offsets[size_t(k)] = *o;
    }
    const qsizetype trailerAt = at;
    if (!Mid(pdf, trailerAt).startsWith("trailer")) return std::nullopt;
    // Copied unchanged into the result, which works because no object is added, removed or
    // renumbered.
    const QByteArrayView trailer = Mid(pdf, trailerAt, sx - trailerAt);

    // The objects of these bytes, each up to the next (or to the table).
    std::vector<std::pair<qint64, int>> order;  // file offset, number
    // Objects before `offset` are not in these bytes; they keep their old table entries.
    for (size_t k = 1; k < offsets.size(); ++k)
        if (offsets[k] >= offset) order.emplace_back(offsets[k], int(k));
    // Objects need not lie in the order of their numbers, and the end of each is found from the
    // start of the next.
    std::sort(order.begin(), order.end());
    std::map<int, Object> objects;
    for (size_t k = 0; k < order.size(); ++k) {
        Object o;
        o.number = order[k].second;
        o.start = qsizetype(order[k].first - offset);
        o.end = k + 1 < order.size() ? qsizetype(order[k + 1].first - offset) : xref;
        // Catches two entries with the same offset and an object placed at or behind the table.
        if (o.end <= o.start) return std::nullopt;
        const QByteArrayView span = Mid(pdf, o.start, o.end - o.start);
        qsizetype p = 0;
        if (Number(span, p) != o.number || !Expect(span, p, " 0 obj")) return std::nullopt;
        const QByteArrayView rest = Mid(span, p);
        // The last "endobj" is the closing one; stream data may contain the same word.
        const qsizetype endobj = rest.lastIndexOf("endobj");
        if (endobj < 0 || !Mid(rest, endobj + 6).trimmed().isEmpty()) return std::nullopt;
        o.body = rest.first(endobj);
        objects.emplace(o.number, o);
    }
    if (!order.empty() && order.front().first - offset < 0) return std::nullopt;
    const qsizetype firstObject = order.empty() ? xref : qsizetype(order.front().first - offset);

    // The fonts, found by their PostScript names (Qt numbers them in the order it met them, but
    // the glyph runs of a line with a fallback font do not come in their order in the text).
    std::map<QByteArrayView, const DrawnText::Font*> byName;
    // Two noted fonts with one name could not be told apart in the PDF, so they stop the
    // rewriting, as does a font without a name.
    for (const DrawnText::Font& f : drawn.Fonts())
        if (f.postscriptName.isEmpty() || !byName.emplace(f.postscriptName, &f).second)
            return std::nullopt;
    std::map<int, QByteArray> replaced;  // object number -> its new text, "N 0 obj" to "endobj"
    // Null for an object outside these bytes; the font checks below then give up.
    auto object = [&](int n) -> const Object* {
        auto it = objects.find(n);
        return it == objects.end() ? nullptr : &it->second;
    };
    auto whole = [](int n, const QByteArray& body) {
        return QByteArray::number(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    size_t fontsFound = 0;
    for (const auto& [number, o] : objects) {
        const std::optional<QByteArrayView> type0 = DictOf(o);
        if (!type0 || !HasName(*type0, "/Subtype", "Type0")) continue;
        const std::optional<NameAt> base = NameAfter(*type0, "/BaseFont");
        auto named = base ? byName.find(base->name) : byName.end();
        // A Type0 font that was not noted, or a second one of the same name, cancels the rewriting
        // of the whole PDF, not just of that font.
        if (named == byName.end() || !named->second) return std::nullopt;
        const DrawnText::Font& f = *named->second;
        named->second = nullptr;  // each font once
        ++fontsFound;
        const std::optional<int> toUnicodeNo = RefAfter(*type0, "/ToUnicode");
        const std::optional<qsizetype> descendants = OnlyKey(*type0, "/DescendantFonts");
        // With Identity-H the codes in the page's text are the two-byte CIDs themselves, which the
        // new character map relies on.
        if (!base || !toUnicodeNo || !descendants || !HasName(*type0, "/Type", "Font") ||
            !HasName(*type0, "/Encoding", "Identity-H"))
            return std::nullopt;
        // Reads "[N 0 R]": an array with exactly one descendant font.
        qsizetype d = *descendants;
        SkipSpaces(*type0, d);
        if (!Expect(*type0, d, "[")) return std::nullopt;
        SkipSpaces(*type0, d);
        const std::optional<qint64> cidNo = Number(*type0, d);
        SkipSpaces(*type0, d);
        if (!cidNo || !Expect(*type0, d, "0")) return std::nullopt;
        SkipSpaces(*type0, d);
        if (!Expect(*type0, d, "R")) return std::nullopt;
        SkipSpaces(*type0, d);
        if (!Expect(*type0, d, "]")) return std::nullopt;

        const Object* cid = object(int(*cidNo));
        const Object* toUnicode = object(*toUnicodeNo);
        const std::optional<QByteArrayView> cidDict = cid ? DictOf(*cid) : std::nullopt;
        // With an Identity map a CID is the glyph's index in the embedded subset, the same number
        // as its position in the notes.
        if (!cidDict || !toUnicode || !HasName(*cidDict, "/Subtype", "CIDFontType2") ||
            !HasName(*cidDict, "/CIDToGIDMap", "Identity"))
            return std::nullopt;
        const std::optional<NameAt> cidBase = NameAfter(*cidDict, "/BaseFont");
        const std::optional<int> descriptorNo = RefAfter(*cidDict, "/FontDescriptor");
        if (!cidBase || cidBase->name != base->name || !descriptorNo) return std::nullopt;
        const Object* descriptor = object(*descriptorNo);
        const std::optional<QByteArrayView> descDict =
            descriptor ? DictOf(*descriptor) : std::nullopt;
        if (!descDict || !HasName(*descDict, "/Type", "FontDescriptor")) return std::nullopt;
        const std::optional<NameAt> fontName = NameAfter(*descDict, "/FontName");
        const std::optional<int> cidSetNo = RefAfter(*descDict, "/CIDSet");
        if (!fontName || !cidSetNo) return std::nullopt;
        // The descriptor's name may already carry a tag of six letters and a plus; it is cut off
        // for the comparison, and the new tag replaces it further down.
        const QByteArrayView plain = fontName->name.size() > 7 && fontName->name[6] == '+'
                                         ? Mid(fontName->name, 7)
                                         : fontName->name;
        if (plain != base->name) return std::nullopt;

        // The subset holds the glyphs noted, in the order noted.
        const Object* cidSetObject = object(*cidSetNo);
        const std::optional<Stream> cidSet = cidSetObject ? StreamOf(*cidSetObject) : std::nullopt;
        if (!cidSet || !IsCidSetOf(cidSet->data, f.glyphs.size())) return std::nullopt;
        const std::optional<Stream> map = StreamOf(*toUnicode);
        if (!map) return std::nullopt;
        const std::optional<std::map<int, QString>> qtMap = ReadToUnicode(map->data);
        if (!qtMap) return std::nullopt;
        // Tests the order as well as the count: where Qt's map gives a text for a CID, the font
        // must turn that text into the very glyph noted at this position. One mismatch would mean
        // wrong text for the glyphs, so it ends the rewriting.
        for (const auto& [c, text] : *qtMap) {
            if (size_t(c) >= f.glyphs.size()) return std::nullopt;
            if (c == 0 || text == QString(QChar(0))) continue;
            const QList<quint32> g = f.raw.glyphIndexesForString(text);
            if (g.size() != 1 || g[0] != f.glyphs[size_t(c)]) return std::nullopt;
        }

        std::map<int, QString> texts;
        // The noted text comes first and Qt's own is the fallback; a glyph with neither gets no
        // entry. CID 0 is left out, even if Add noted a text for it.
        for (size_t c = 1; c < f.glyphs.size(); ++c) {
            if (!f.texts[c].isEmpty()) {
                texts[int(c)] = f.texts[c];
            } else if (auto it = qtMap->find(int(c)); it != qtMap->end()) {
                texts[int(c)] = it->second;
            }
        }
        // One tagged name goes into all three dictionaries, the font, its descendant and the
        // descriptor, which have to agree.
        const QByteArray tagged = SubsetTag(f) + '+' + base->name.toByteArray();
        const QByteArray cmap = ToUnicodeMap(texts);
        // The length counts the map alone, without the line end before "endstream".
        replaced[*toUnicodeNo] =
            whole(*toUnicodeNo, "<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" +
                                    cmap + "\nendstream");
        // The extra 1 covers the slash, which the new name brings along.
        replaced[number] = whole(
            number, Replaced(*type0, base->at, base->name.size() + 1, QByteArray('/' + tagged)));
        replaced[int(*cidNo)] = whole(
            int(*cidNo), Replaced(*cidDict, cidBase->at, cidBase->name.size() + 1, '/' + tagged));
        replaced[*descriptorNo] =
            whole(*descriptorNo,
                  Replaced(*descDict, fontName->at, fontName->name.size() + 1, '/' + tagged));
    }
    // A noted font missing from the PDF means that the notes and the file don't belong together.
    if (fontsFound != drawn.Fonts().size() || replaced.empty()) return std::nullopt;

    // The bytes again, the replaced objects in their places, and the table of where each is.
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    out += pdf.first(firstObject);
    for (const auto& [fileOffset, number] : order) {
        // The object's new place is the output's length before it is appended, turned back into a
        // file offset.
        offsets[size_t(number)] = offset + out.size();
        const Object& o = objects.at(number);
        auto it = replaced.find(number);
        if (it != replaced.end())
            out += it->second;
        else
            out += Mid(pdf, o.start, o.end - o.start);
    }
    const qint64 newXref = offset + out.size();
    out += "xref\n0 " + QByteArray::number(*size) + "\n0000000000 65535 f \n";
    // Each entry is again 20 bytes: 1234 becomes "0000001234 00000 n " and a line end. Objects
    // before `offset` are listed with the values read.
    for (size_t k = 1; k < offsets.size(); ++k)
        out += QByteArray::number(offsets[k]).rightJustified(10, '0') + " 00000 n \n";
    out += trailer;
    out += "startxref\n" + QByteArray::number(newXref) + " \n%%EOF\n";
    return out;
}

// False only when writing fails. With no notes, a file that can't be read or a PDF not of the
// expected form, the file is left alone and the result is true.
bool AddDrawnTextToPdfFile(const QString& path, const DrawnText& drawn) {
    if (drawn.Fonts().empty()) return true;
    QByteArray bytes;
    {
        // The inner block closes the file before it is replaced; on Windows an open file can block
        // that.
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return true;
        bytes = in.readAll();
    }
    const std::optional<QByteArray> fixed = PdfWithDrawnText(bytes, 0, drawn);
    if (!fixed) return true;
    // QSaveFile writes to a temporary file, and commit puts it in place of the old one. After a
    // short write commit is not called, and the old PDF stays whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(*fixed) == fixed->size() && out.commit();
}

}  // namespace yorimaru
