#pragma once

#include "render/bars.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace yorimaru {

class PostcodeTable;
class Surface;

// Japan Post's customer barcode (カスタマバーコード): the postcode and the address number of an
// address, as 20 symbols, a check digit and the start and stop codes, drawn as 67 bars.
//
// A symbol's value: 0-9 the digits, 10 the hyphen, 11-18 the control codes CC1-CC8.
enum : uint8_t { kBarcodeHyphen = 10, kBarcodeCC1 = 11, kBarcodeCC4 = 14 };

struct CustomerBarcode {
    QString postcode;       // seven digits
    QString addressNumber;  // as extracted, before it is cut to fit ("3-20-5B604")
    std::array<uint8_t, 20> symbols{};
    uint8_t checkDigit = 0;

    // The 20 symbols and the check digit in the manual's notation, separated by blanks:
    // "1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9".
    QString Notation() const;
};

// The address number of the part of an address that follows its town ("3丁目30-8 郵便ビル
// 403号" gives "3-30-8-403"), by Japan Post's rules: letters in upper case; &, /, ・ and .
// removed; a kanji numeral before 丁目, 丁, 番地, 番, 号, 地割, 線, の or ノ as digits;
// digits, hyphens and single letters kept and whatever stands between them as one hyphen;
// an F after digits (a floor) dropped, or a hyphen when more follows; no hyphen at the start or
// the end or beside a letter.
QString ExtractAddressNumber(QStringView afterTown);

// The symbols and check digit of seven postcode digits and an address number (digits, hyphens
// and the letters A-Z): a letter is a control code and a digit, the whole cut to 20 symbols (a
// letter's control code in the 20th place kept alone) and filled up with CC4.
CustomerBarcode EncodeCustomerBarcode(QStringView postcode, QStringView addressNumber);

// The check digit of 20 symbols: the one that makes their sum a multiple of 19.
uint8_t BarcodeCheckDigit(const std::array<uint8_t, 20>& symbols);

// The barcode of an address with its postcode, or why there is none: the postcode must be in
// the table and no city's catch-all postcode, and the address must begin (after an optional
// prefecture and city) with one of its towns. A business postcode takes no address number.
struct CustomerBarcodeResult {
    std::optional<CustomerBarcode> barcode;
    QString why;  // set when there is no barcode
};
CustomerBarcodeResult MakeCustomerBarcode(const PostcodeTable& table, QStringView postcode,
                                          QStringView address);

using BarcodeBars = std::array<Bar, 67>;
// The three bars of a symbol value 0-18, as Japan Post's table gives them.
std::array<Bar, 3> SymbolBars(uint8_t value);
// Start code, the 20 symbols, the check digit, stop code.
BarcodeBars BarsOf(const CustomerBarcode& code);
// "L", "U", "D", "T" for each bar, for tests and tools.
QString BarsText(const BarcodeBars& bars);

// The size of a drawn barcode in twips for a font size in points (clamped to 8-11.5): a bar
// pitch of 0.12 mm per point, bars half a pitch wide, long bars three pitches high, and 2 mm
// left clear on every side (included in the size).
struct BarcodeGeometry {
    double pitch = 0;        // twips from one bar's left edge to the next one's
    double barWidth = 0;     // twips
    double height = 0;       // the long bar, twips
    double clear = 0;        // twips left clear on each side
    double totalWidth = 0;   // clear + bars + clear
    double totalHeight = 0;  // clear + long bar + clear
};
BarcodeGeometry BarcodeGeometryFor(double fontPoints);

// Draws the barcode in black with its clear zone's top-left corner at x, y (twips), its size
// that of the font size times `scale`: one row of bars. The surface's colour is set to black and
// left so.
void DrawCustomerBarcode(Surface& surface, const CustomerBarcode& code, double x, double y,
                         double fontPoints, double scale = 1);

}  // namespace yorimaru
