/*
 * Turns a postcode and an address into a Japanese customer barcode and draws it.
 * MakeCustomerBarcode looks the postcode up in the table, finds where the town ends in the address
 * and passes the rest to ExtractAddressNumber, which reduces it to digits, hyphens and single
 * letters. EncodeCustomerBarcode packs postcode and number into 20 symbols and adds a check digit.
 * For drawing, BarsOf expands the symbols into bars, BarcodeGeometryFor sizes them from a font
 * size, and DrawCustomerBarcode hands both to the surface. No state is kept between calls.
 */
#include "postcode/customerbarcode.h"

#include "postcode/postcodetable.h"
#include "postcode/postcodetext.h"
#include "render/surface.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace yorimaru {

namespace {

// The characters before which a kanji numeral is a number of the address.
constexpr std::u16string_view kNumberMarks[] = {u"丁目", u"丁", u"番地", u"番", u"号",
                                                u"地割", u"線", u"の",   u"ノ"};

// A character of the address number's first steps: ASCII for full-width letters, digits and
// signs, '-' for the dashes that stand for hyphens, upper-case letters; 0 when it is removed.
char16_t Simplified(char16_t u) {
    // Full-width forms lie 0xFEE0 above ASCII, so ａ (U+FF41) becomes a here and A in the next
    // step. The switch sees the narrow form, so ＆ and ／ are removed as well.
    if (u >= 0xff01 && u <= 0xff5e) u = char16_t(u - 0xff01 + 0x21);
    if (u >= u'a' && u <= u'z') u = char16_t(u - u'a' + u'A');
    switch (u) {
        case u'&':
        case u'/':
        case u'.':
        case u'・':
        case u'･':
            // The caller skips a 0, so the neighbours of a removed sign close up: 1・2 becomes 12,
            // not 1-2.
            return 0;
        case u'－':
        case u'−':
        case u'‐':
        case u'‑':
        case u'–':
        case u'—':
        case u'―':
        case u'ー':
        case u'ｰ':
            return u'-';
        default:
            return u;
    }
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

// Kanji numerals before a mark as Arabic digits: 十一丁目 as 11丁目.
QString KanjiNumbersAsDigits(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        if (!IsKanjiNumeral(s[i])) {
            out += s[i++];
            continue;
        }
        qsizetype end = i;
        while (end < s.size() && IsKanjiNumeral(s[end])) ++end;
        const QStringView after = QStringView(s).mid(end);
        // A run with no mark after it, or one whose value comes back negative, keeps its kanji;
        // ExtractAddressNumber then treats them as a gap.
        bool marked = false;
        for (std::u16string_view mark : kNumberMarks)
            if (after.startsWith(QStringView(mark.data(), qsizetype(mark.size())))) marked = true;
        const int value = marked ? KanjiNumeralValue(QStringView(s).mid(i, end - i)) : -1;
        if (value >= 0)
            out += QString::number(value);
        else
            out += QStringView(s).mid(i, end - i);
        i = end;
    }
    return out;
}

constexpr const char* kBarTable[19] = {"FTT", "FFT", "FDA", "DFA", "FAD", "FTF", "DAF",
                                       "AFD", "ADF", "TFF", "TFT", "DAT", "DTA", "ADT",
                                       "TDA", "ATD", "TAD", "TTF", "FFF"};

Bar BarOf(char c) {
    switch (c) {
        case 'F':
            return Bar::Long;
        case 'A':
            return Bar::Upper;
        case 'D':
            return Bar::Lower;
        default:
            return Bar::Timing;
    }
}

constexpr double kTwipsPerMm = 1440.0 / 25.4;

}  // namespace

QString CustomerBarcode::Notation() const {
    QStringList parts;
    // The check digit can be any value from 0 to 18, so it may be named as a hyphen or a control
    // code just like the other symbols.
    auto name = [](uint8_t v) {
        if (v < 10) return QString::number(v);
        if (v == kBarcodeHyphen) return QStringLiteral("-");
        return QStringLiteral("CC%1").arg(v - kBarcodeHyphen);
    };
    for (uint8_t s : symbols) parts.append(name(s));
    parts.append(name(checkDigit));
    return parts.join(u' ');
}

QString ExtractAddressNumber(QStringView afterTown) {
    QString s;
    s.reserve(afterTown.size());
    for (QChar c : afterTown)
        if (const char16_t u = Simplified(c.unicode())) s += QChar(u);
    s = KanjiNumbersAsDigits(s);

    // Digits, hyphens and single letters are kept; anything else between them is a hyphen.
    // A single F right after a digit is a floor: a hyphen if more follows, else nothing.
    QString out;
    out.reserve(s.size() * 2);
    // Set when something has been dropped since the last kept character. It becomes a hyphen only
    // once another character is kept, so 十一丁目2番3号 gives 11-2-3 with nothing for the final 号.
    bool gap = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (IsLetter(c)) {
            qsizetype end = i;
            while (end < s.size() && IsLetter(s[end])) ++end;
            const bool single = end - i == 1;
            // The digit is looked for in s, directly before the F: 3F501 gives 3-501 and a final
            // 3F gives 3.
            const bool floor = single && c == u'F' && i > 0 && IsDigit(s[i - 1]);
            if (single && !floor) {
                if (gap) out += u'-';
                out += c;
                gap = false;
            } else {
                gap = true;
            }
            i = end;
            continue;
        }
        if (IsDigit(c) || c == u'-') {
            if (gap) out += u'-';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
        ++i;
    }
    // One hyphen for a run of them, none at the start or end, none beside a letter.
    QString merged;
    merged.reserve(out.size());
    for (QChar c : out)
        if (!(c == u'-' && (merged.isEmpty() || merged.back() == u'-'))) merged += c;
    while (merged.endsWith(u'-')) merged.chop(1);
    // Neighbours are looked up in merged, which stays unchanged while result is built, so both
    // hyphens of 2-A-5 go and 2A5 is left.
    QString result;
    result.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) {
        if (merged[i] == u'-' && ((i > 0 && IsLetter(merged[i - 1])) ||
                                  (i + 1 < merged.size() && IsLetter(merged[i + 1]))))
            continue;
        result += merged[i];
    }
    return result;
}

// Brings the sum of all 21 symbols to a multiple of 19. A sum of 45 leaves 7 and gives 12; a sum
// of 38 leaves 0, and the outer % 19 turns the 19 into 0.
uint8_t BarcodeCheckDigit(const std::array<uint8_t, 20>& symbols) {
    const int sum = std::accumulate(symbols.begin(), symbols.end(), 0);
    return uint8_t((19 - sum % 19) % 19);
}

// Fills exactly 20 symbols: after a seven-digit postcode 13 are left for the address number, a
// longer number is cut off and a shorter one is padded with CC4.
CustomerBarcode EncodeCustomerBarcode(QStringView postcode, QStringView addressNumber) {
    CustomerBarcode code;
    code.postcode = postcode.toString();
    code.addressNumber = addressNumber.toString();
    std::vector<uint8_t> v;
    for (QChar c : postcode)
        if (IsDigit(c)) v.push_back(uint8_t(c.unicode() - u'0'));
    for (QChar c : addressNumber) {
        if (v.size() >= 20) break;
        if (IsDigit(c)) {
            v.push_back(uint8_t(c.unicode() - u'0'));
        } else if (c == u'-') {
            v.push_back(kBarcodeHyphen);
        } else if (IsLetter(c)) {
            const int n = c.unicode() - u'A';  // A-J CC1, K-T CC2, U-Z CC3
            v.push_back(uint8_t(kBarcodeCC1 + n / 10));
            // A letter takes two symbols: B is CC1 and 1, K is CC2 and 0. When the control code
            // lands in the twentieth place, the digit is dropped.
            if (v.size() < 20) v.push_back(uint8_t(n % 10));
        }
    }
    while (v.size() < 20) v.push_back(kBarcodeCC4);
    for (size_t i = 0; i < 20; ++i) code.symbols[i] = v[i];
    code.checkDigit = BarcodeCheckDigit(code.symbols);
    return code;
}

CustomerBarcodeResult MakeCustomerBarcode(const PostcodeTable& table, QStringView postcode,
                                          QStringView address) {
    CustomerBarcodeResult r;
    const QString digits = PostcodeDigits(postcode);
    if (digits.isEmpty()) {
        r.why = QStringLiteral("郵便番号「%1」が7桁の数字ではありません").arg(postcode);
        return r;
    }
    if (table.Empty()) {
        r.why = QStringLiteral("郵便番号データがありません");
        return r;
    }
    const std::vector<PostcodeCandidate> candidates = table.Find(digits);
    // Must come before the steps below: all_of is true for an empty list, and front() needs an
    // element.
    if (candidates.empty()) {
        r.why = QStringLiteral("郵便番号 %1 はデータにありません").arg(DisplayPostcode(digits));
        return r;
    }
    // One office among the candidates is enough. The address is not looked at, and the 13 symbols
    // after the postcode are all CC4.
    if (std::any_of(candidates.begin(), candidates.end(),
                    [](const PostcodeCandidate& c) { return c.IsOffice(); })) {
        r.barcode = EncodeCustomerBarcode(digits, {});  // a business's own postcode
        return r;
    }
    // A postcode with at least one candidate that is no catch-all goes on to the town match.
    if (std::all_of(candidates.begin(), candidates.end(),
                    [](const PostcodeCandidate& c) { return c.catchAll; })) {
        r.why = QStringLiteral(
                    "郵便番号 %1 は市区町村の代表の郵便番号のため、カスタマバーコードを付けません")
                    .arg(DisplayPostcode(digits));
        return r;
    }
    // An offset into address just past the town, so that digits in the town's own name do not
    // reach the address number; negative when the address does not match.
    const qsizetype end = table.TownEnd(digits, address);
    if (end < 0) {
        r.why = QStringLiteral("住所が郵便番号 %1 の町域（%2）で始まっていません")
                    .arg(DisplayPostcode(digits), candidates.front().address);
        return r;
    }
    r.barcode = EncodeCustomerBarcode(digits, ExtractAddressNumber(address.mid(end)));
    return r;
}

std::array<Bar, 3> SymbolBars(uint8_t value) {
    // The table has rows for 0 to 18; a larger value takes row 0, which keeps the index in bounds.
    const char* p = kBarTable[value < 19 ? value : 0];
    return {BarOf(p[0]), BarOf(p[1]), BarOf(p[2])};
}

// Two start bars, 21 symbols of three bars and two stop bars make 67, the number that the width in
// BarcodeGeometryFor is built on.
BarcodeBars BarsOf(const CustomerBarcode& code) {
    BarcodeBars bars{};
    size_t n = 0;
    bars[n++] = Bar::Long;  // start code
    bars[n++] = Bar::Lower;
    auto add = [&](uint8_t v) {
        for (Bar b : SymbolBars(v)) bars[n++] = b;
    };
    for (uint8_t s : code.symbols) add(s);
    add(code.checkDigit);
    bars[n++] = Bar::Lower;  // stop code
    bars[n++] = Bar::Long;
    return bars;
}

QString BarsText(const BarcodeBars& bars) {
    QString s;
    for (Bar b : bars) {
        switch (b) {
            case Bar::Long:
                s += u'L';
                break;
            case Bar::Upper:
                s += u'U';
                break;
            case Bar::Lower:
                s += u'D';
                break;
            case Bar::Timing:
                s += u'T';
                break;
        }
    }
    return s;
}

BarcodeGeometry BarcodeGeometryFor(double fontPoints) {
    const double points = std::clamp(fontPoints, 8.0, 11.5);
    BarcodeGeometry g;
    // The pitch is 0.12 mm per point: 10 points give 1.2 mm, about 68 twips, with bars 0.6 mm wide
    // and 3.6 mm high.
    g.pitch = 0.12 * points * kTwipsPerMm;
    g.barWidth = g.pitch / 2;
    g.height = 3 * g.pitch;
    g.clear = 2 * kTwipsPerMm;
    // The left edges of 67 bars are 66 pitches apart, and the last bar adds its own width. At 10
    // points that is 4 + 79.2 + 0.6 = 83.8 mm.
    g.totalWidth = 2 * g.clear + 66 * g.pitch + g.barWidth;
    g.totalHeight = 2 * g.clear + g.height;
    return g;
}

void DrawCustomerBarcode(Surface& surface, const CustomerBarcode& code, double x, double y,
                         double fontPoints, double scale) {
    // The geometry is in unscaled twips, so each length is multiplied by scale below; x and y are
    // already positions on the surface and are not.
    const BarcodeGeometry g = BarcodeGeometryFor(fontPoints);
    const BarcodeBars bars = BarsOf(code);
    surface.SetForeColor(0);
    // Long: all three pitches; upper: the top two; lower: the bottom two; timing: the middle.
    surface.Bars({x + g.clear * scale, y + g.clear * scale, g.pitch * scale, g.barWidth * scale,
                  g.pitch * scale},
                 bars);
}

}  // namespace yorimaru
