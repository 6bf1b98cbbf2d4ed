#include "render/verticaltext.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>

#include <hb.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace yorimaru {

namespace {

bool IsDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'０' && u <= u'９');
}

int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : u - u'０';
}

bool IsHyphenOrMinus(QChar c) {
    switch (c.unicode()) {
        case u'-':       // hyphen-minus
        case u'\u2010':  // hyphen
        case u'\u2011':  // non-breaking hyphen
        case u'\u2012':  // figure dash
        case u'\u2013':  // en dash
        case u'\u2212':  // minus sign
        case u'\uFE63':  // small hyphen-minus
        case u'\uFF0D':  // full-width hyphen-minus
            return true;
        default:
            return false;
    }
}

bool IsHalfWidthKatakana(QChar c) { return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F; }

}  // namespace

bool IsDigitOrLatin(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= u'０' && u <= u'９') || (u >= u'Ａ' && u <= u'Ｚ') || (u >= u'ａ' && u <= u'ｚ');
}

qsizetype UprightRunLength(const QString& text, qsizetype i) {
    qsizetype end = i;
    while (end < text.size() && IsDigitOrLatin(text[end])) ++end;
    return end - i;
}

QString VerticalColumnText(const QString& text, int direction) {
    if (!IsVertical(direction)) return text;
    static const char16_t kKanjiDigits[] = u"〇一二三四五六七八九";
    const bool kanji = direction == kVerticalKanjiDigits;
    const bool across = direction == kVerticalTateChuYoko;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (across && IsDigitOrLatin(c) && (i == 0 || !IsDigitOrLatin(text[i - 1]))) {
            const qsizetype n = UprightRunLength(text, i);
            if (n >= kLeastAcross && n <= kMostAcross) {
                // Set side by side in one cell: in their half-width forms.
                for (qsizetype j = i; j < i + n; ++j) {
                    const char16_t v = text[j].unicode();
                    out += QChar(v >= 0xFF01 ? char16_t(v - 0xFEE0) : v);
                }
                i += n - 1;
                continue;
            }
        }
        if (kanji && IsDigit(c)) {
            out += QChar(kKanjiDigits[DigitValue(c)]);
        } else if (kanji && IsHyphenOrMinus(c) && i > 0 && i + 1 < text.size() &&
                   IsDigit(text[i - 1]) && IsDigit(text[i + 1])) {
            out += QChar(u'－');
        } else if (u >= 0x21 && u <= 0x7E) {
            out += QChar(char16_t(u + 0xFEE0));
        } else if (u == u' ') {
            out += QChar(u'\u3000');
        } else if (IsHalfWidthKatakana(c)) {
            // A run at once, so that a voiced sound mark joins the kana before it (ｶﾞ is ガ).
            qsizetype end = i;
            while (end < text.size() && IsHalfWidthKatakana(text[end])) ++end;
            out += text.mid(i, end - i).normalized(QString::NormalizationForm_KC);
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// A HarfBuzz face over the tables of a QRawFont, kept for as long as the program draws: faces
// hold the parsed tables, and a column is shaped for every vertical item of every redraw.
class FaceCache {
public:
    static FaceCache& Instance() {
        static FaceCache* cache = [] {
            auto* c = new FaceCache;
            // Faces hold QRawFonts, which must go before the application's font database does.
            qAddPostRoutine([] { Instance().Clear(); });
            return c;
        }();
        return *cache;
    }

    // A font of the face of `raw` at its units per em, or nullptr. Only while the lock is held.
    hb_font_t* FontOf(const QRawFont& raw) {
        const QByteArray key = raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0' +
                               raw.fontTable("head") + raw.fontTable("maxp");
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        if (fonts_.size() >= kMaxFaces) fonts_.clear();
        auto* own = new QRawFont(raw);
        hb_face_t* face = hb_face_create_for_tables(&ReferenceTable, own, &DestroyRawFont);
        FontPtr font(hb_font_create(face));
        hb_face_destroy(face);  // the font keeps it
        return fonts_.emplace(key, std::move(font)).first->second.get();
    }

    std::mutex& Lock() { return lock_; }
    void Clear() {
        std::lock_guard guard(lock_);
        fonts_.clear();
    }

private:
    static constexpr size_t kMaxFaces = 32;
    struct FontDeleter {
        void operator()(hb_font_t* f) const { hb_font_destroy(f); }
    };
    using FontPtr = std::unique_ptr<hb_font_t, FontDeleter>;

    static hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* user) {
        const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
        auto* bytes = new QByteArray(static_cast<QRawFont*>(user)->fontTable(name));
        if (bytes->isEmpty()) {
            delete bytes;
            return nullptr;
        }
        return hb_blob_create(bytes->constData(), unsigned(bytes->size()), HB_MEMORY_MODE_READONLY,
                              bytes, [](void* b) { delete static_cast<QByteArray*>(b); });
    }
    static void DestroyRawFont(void* user) { delete static_cast<QRawFont*>(user); }

    std::mutex lock_;
    std::map<QByteArray, FontPtr> fonts_;
};

// The Japanese script of the text for the font's lookups: kana where there is kana, else Han.
hb_script_t JapaneseScript(const QString& text) {
    bool han = false;
    for (QChar c : text) {
        switch (c.script()) {
            case QChar::Script_Hiragana:
                return HB_SCRIPT_HIRAGANA;
            case QChar::Script_Katakana:
                return HB_SCRIPT_KATAKANA;
            case QChar::Script_Han:
                han = true;
                break;
            default:
                break;
        }
    }
    return han ? HB_SCRIPT_HAN : HB_SCRIPT_KATAKANA;
}

// Signs that lie along the line of writing (dashes, long vowel marks, wave dashes, brackets):
// in a column they turn with it. A font's vertical forms do that; without one the sign is turned.
bool TurnsInAColumn(char32_t c) {
    switch (c) {
        case U'\u2010':
        case U'\u2011':
        case U'\u2012':
        case U'\u2013':
        case U'\u2014':
        case U'\u2015':
        case U'\u2025':
        case U'\u2026':
        case U'\u2212':
        case U'\u3030':
        case U'\u301C':
        case U'\u30FC':
        case U'\uFE63':
        case U'\uFF08':
        case U'\uFF09':
        case U'\uFF0D':
        case U'\uFF1C':
        case U'\uFF1D':
        case U'\uFF1E':
        case U'\uFF3B':
        case U'\uFF3D':
        case U'\uFF5B':
        case U'\uFF5D':
        case U'\uFF5E':
            return true;
        default:
            return (c >= U'\u3008' && c <= U'\u3011') || (c >= U'\u3014' && c <= U'\u301B');
    }
}

char32_t CodePointAt(const QString& text, qsizetype i) {
    if (i < 0 || i >= text.size()) return 0;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    return text[i].unicode();
}

// `text` shaped by HarfBuzz on `raw` (Japanese): its glyphs and their positions in font units,
// and the font units to pixels across and down. Held while the face cache is locked.
class Shaped {
public:
    Shaped(const QRawFont& raw, const QString& text, hb_direction_t direction, hb_script_t script,
           std::span<const hb_feature_t> features)
        : buffer_(hb_buffer_create()) {
        hb_font_t* font = FaceCache::Instance().FontOf(raw);
        hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(text.utf16()),
                            int(text.size()), 0, int(text.size()));
        hb_buffer_set_direction(buffer_, direction);
        hb_buffer_set_script(buffer_, script);
        hb_buffer_set_language(buffer_, hb_language_from_string("ja", -1));
        hb_shape(font, buffer_, features.data(), unsigned(features.size()));
        info = hb_buffer_get_glyph_infos(buffer_, &count);
        pos = hb_buffer_get_glyph_positions(buffer_, &count);
        int upemX = 0, upemY = 0;
        hb_font_get_scale(font, &upemX, &upemY);
        sx = raw.pixelSize() / std::max(1, upemX);
        sy = raw.pixelSize() / std::max(1, upemY);
    }
    ~Shaped() { hb_buffer_destroy(buffer_); }
    Shaped(const Shaped&) = delete;
    Shaped& operator=(const Shaped&) = delete;

    unsigned count = 0;
    const hb_glyph_info_t* info = nullptr;
    const hb_glyph_position_t* pos = nullptr;
    double sx = 1, sy = 1;  // HarfBuzz's y grows upward, the page's downward

private:
    hb_buffer_t* buffer_;
};

// Appends the glyphs of `text` on `raw` to `column`, starting at the column's current height.
void ShapeRun(const QRawFont& raw, const QString& text, VerticalColumn& column) {
    VerticalGlyphRun run;
    run.font = raw;
    std::lock_guard guard(FaceCache::Instance().Lock());
    // vert comes with the direction; vrt2, where a font has it, is the fuller set of the same.
    const hb_feature_t features[] = {
        {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
    const Shaped shaped(raw, text, HB_DIRECTION_TTB, JapaneseScript(text), features);
    const unsigned count = shaped.count;
    const hb_glyph_info_t* info = shaped.info;
    const hb_glyph_position_t* pos = shaped.pos;
    const double sx = shaped.sx, sy = shaped.sy;
    // The pen runs down the middle of the column from its top; HarfBuzz gives each glyph's
    // offset from the pen to the glyph's own (baseline) origin.
    double penX = 0, penY = 0;
    run.glyphs.reserve(count);
    run.positions.reserve(count);
    auto flush = [&column](VerticalGlyphRun& r) {
        if (r.glyphs.isEmpty()) return;
        column.runs.append(std::move(r));
        r = VerticalGlyphRun();
        r.font = column.runs.back().font;
    };
    // The characters of glyph g: from its cluster to the next cluster (HarfBuzz keeps clusters
    // in text order for a top-to-bottom run).
    auto textOf = [&](unsigned g) {
        if (g > 0 && info[g - 1].cluster == info[g].cluster) return QString();
        unsigned next = g + 1;
        while (next < count && info[next].cluster == info[g].cluster) ++next;
        const qsizetype end = next < count && info[next].cluster > info[g].cluster
                                  ? qsizetype(info[next].cluster)
                                  : text.size();
        return text.mid(qsizetype(info[g].cluster), end - qsizetype(info[g].cluster));
    };
    for (unsigned g = 0; g < count; ++g) {
        const quint32 glyph = info[g].codepoint;
        const char32_t c = CodePointAt(text, qsizetype(info[g].cluster));
        const bool turn = TurnsInAColumn(c) && glyph != 0 &&
                          glyph == raw.glyphIndexesForString(QString::fromUcs4(&c, 1)).value(0);
        if (turn) {
            flush(run);
            // Its horizontal em box, centred on the middle of its cell in the column.
            VerticalGlyphRun t;
            t.font = raw;
            t.glyphs = {glyph};
            t.texts = {textOf(g)};
            t.turned = true;
            const double top = column.height - penY * sy;
            t.pivot = QPointF(column.width / 2, top - pos[g].y_advance * sy / 2);
            const double width = raw.advancesForGlyphIndexes(t.glyphs).value(0).x();
            t.positions = {QPointF(-width / 2, (raw.ascent() - raw.descent()) / 2)};
            column.runs.append(std::move(t));
        } else {
            run.glyphs.append(glyph);
            run.texts.append(textOf(g));
            run.positions.append(QPointF(column.width / 2 + (penX + pos[g].x_offset) * sx,
                                         column.height - (penY + pos[g].y_offset) * sy));
        }
        penX += pos[g].x_advance;
        penY += pos[g].y_advance;
    }
    column.height -= penY * sy;
    flush(run);
}

// Appends `text` (two or three half-width letters or digits) set across in one cell of the column:
// shaped left to right, centred in an em square, condensed to one em when wider.
void ShapeAcross(const QRawFont& raw, const QString& text, VerticalColumn& column) {
    VerticalGlyphRun run;
    run.font = raw;
    run.across = true;
    {
        std::lock_guard guard(FaceCache::Instance().Lock());
        const Shaped shaped(raw, text, HB_DIRECTION_LTR, HB_SCRIPT_LATIN, {});
        const unsigned count = shaped.count;
        const hb_glyph_info_t* info = shaped.info;
        const hb_glyph_position_t* pos = shaped.pos;
        const double sx = shaped.sx, sy = shaped.sy;
        double penX = 0;
        for (unsigned g = 0; g < count; ++g) {
            run.glyphs.append(info[g].codepoint);
            const qsizetype from = qsizetype(info[g].cluster);
            const qsizetype to = g + 1 < count ? qsizetype(info[g + 1].cluster) : text.size();
            run.texts.append(g > 0 && info[g - 1].cluster == info[g].cluster
                                 ? QString()
                                 : text.mid(from, std::max<qsizetype>(1, to - from)));
            run.positions.append(QPointF((penX + pos[g].x_offset) * sx, -pos[g].y_offset * sy));
            penX += pos[g].x_advance;
        }
        const double width = penX * sx;
        const double em = column.width;
        run.condense = width > em && width > 0 ? em / width : 1;
        // From the centre of the cell: the run's middle there, its baseline as a turned sign's.
        for (QPointF& p : run.positions)
            p = QPointF(p.x() - width / 2, p.y() + (raw.ascent() - raw.descent()) / 2);
        run.pivot = QPointF(em / 2, column.height + em / 2);
    }
    column.height += column.width;
    if (!run.glyphs.isEmpty()) column.runs.append(std::move(run));
}

// The font Qt falls back to for `text` in `raw`'s family, or an invalid font.
QRawFont FallbackFor(const QRawFont& raw, const QString& text) {
    QFont font(raw.familyName());
    font.setPixelSize(std::max(1, int(std::lround(raw.pixelSize()))));
    font.setWeight(QFont::Weight(raw.weight()));
    font.setStyle(raw.style());
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& g : layout.glyphRuns()) {
        QRawFont other = g.rawFont();
        if (other.isValid() && other.familyName() != raw.familyName()) {
            other.setPixelSize(raw.pixelSize());
            return other;
        }
    }
    return {};
}

bool Supports(const QRawFont& raw, const QString& text, qsizetype i, qsizetype* length) {
    char32_t u = text[i].unicode();
    *length = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        u = QChar::surrogateToUcs4(text[i], text[i + 1]);
        *length = 2;
    }
    // Marks and controls go with what stands before them.
    const QChar::Category cat = QChar::category(u);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing || cat == QChar::Other_Format)
        return true;
    return raw.supportsCharacter(u);
}

}  // namespace

VerticalColumn ShapeVertical(const QRawFont& font, const QString& text, bool across) {
    VerticalColumn column;
    if (!font.isValid() || !(font.pixelSize() > 0)) return column;
    column.width = font.pixelSize();
    // A run set across: the half-width letters and digits VerticalColumnText left as they are.
    auto acrossAt = [&](qsizetype at) -> qsizetype {
        if (!across || text[at].unicode() >= 0x80 || !IsDigitOrLatin(text[at])) return 0;
        if (at > 0 && text[at - 1].unicode() < 0x80 && IsDigitOrLatin(text[at - 1])) return 0;
        qsizetype end = at;
        while (end < text.size() && text[end].unicode() < 0x80 && IsDigitOrLatin(text[end])) ++end;
        return end - at;
    };
    // Runs of what the font has, and of what it lacks (shaped on Qt's fallback for them).
    qsizetype i = 0;
    while (i < text.size()) {
        if (const qsizetype n = acrossAt(i)) {
            ShapeAcross(font, text.mid(i, n), column);
            i += n;
            continue;
        }
        qsizetype len = 0;
        const bool has = Supports(font, text, i, &len);
        qsizetype end = i + len;
        while (end < text.size() && Supports(font, text, end, &len) == has && !acrossAt(end))
            end += len;
        const QString part = text.mid(i, end - i);
        QRawFont use = font;
        if (!has) {
            const QRawFont fallback = FallbackFor(font, part);
            if (fallback.isValid()) use = fallback;
        }
        ShapeRun(use, part, column);
        i = end;
    }
    return column;
}

QRawFont RawFontFor(const QFont& font, double pixelSize, QPaintDevice* device) {
    QRawFont raw = QRawFont::fromFont(device ? QFont(font, device) : font, QFontDatabase::Japanese);
    // A font of less than half a pixel on the device comes from Qt as a box engine: no family, no
    // tables, a pixel size of -1 (and a crash on asking its family). Such a font is taken at one
    // pixel and then set to its size, which keeps its face.
    if (raw.isValid() && !(raw.pixelSize() > 0)) {
        QFont one(font);
        one.setPixelSize(1);
        raw = QRawFont::fromFont(device ? QFont(one, device) : one, QFontDatabase::Japanese);
        if (!raw.isValid() || !(raw.pixelSize() > 0)) return {};
    }
    // Setting the size makes a new font engine (with a cold glyph cache): only when it differs.
    if (raw.isValid() && pixelSize > 0 && std::abs(raw.pixelSize() - pixelSize) > 1e-6)
        raw.setPixelSize(pixelSize);
    return raw;
}

}  // namespace yorimaru
