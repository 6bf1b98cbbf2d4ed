/*
 * Gets a postcode and an address out of an item's text and draws them as a customer barcode.
 * SplitPostcodeAndAddress cuts the text in two, BarcodeOfItemText turns the parts into a barcode
 * or a reason for having none, and DrawBarcodeItem draws the result at the surface's current
 * position. BarcodeDrawer wraps that last step and its table in a function object.
 */
#include "postcode/barcodeitem.h"

#include "postcode/postcodetable.h"
#include "postcode/postcodetext.h"
#include "render/surface.h"

namespace yorimaru {

namespace {

bool InPostcode(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９') || c == u'-' || c == u'－' ||
           c == u'‐' || c == u'ー' || c == u'〒';
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

}  // namespace

PostcodeAndAddress SplitPostcodeAndAddress(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    // The run ends at the first character that cannot belong to a postcode, so 100-0001東京都 splits
    // without a blank. An address that begins with a digit needs one, or its digits join the run.
    qsizetype end = start;
    while (end < text.size() && InPostcode(text[end])) ++end;
    PostcodeAndAddress out;
    out.postcode = PostcodeDigits(QStringView(text).mid(start, end - start));
    if (out.postcode.isEmpty()) return out;
    qsizetype rest = end;
    while (rest < text.size() && IsBlank(text[rest])) ++rest;
    qsizetype last = text.size();
    while (last > rest && IsBlank(text[last - 1])) --last;
    out.address = text.mid(rest, last - rest);
    return out;
}

CustomerBarcodeResult BarcodeOfItemText(const PostcodeTable& table, const QString& text) {
    if (TrimBlanks(text).isEmpty())
        return {std::nullopt,
                QStringLiteral("項目に文字がなく、役割が郵便番号の項目にも文字がありません")};
    const PostcodeAndAddress parts = SplitPostcodeAndAddress(text);
    if (parts.postcode.isEmpty())
        return {std::nullopt, QStringLiteral("項目の初めに7桁の郵便番号がありません")};
    if (parts.address.isEmpty())
        return {std::nullopt, QStringLiteral("郵便番号の後に住所がありません")};
    return MakeCustomerBarcode(table, parts.postcode, parts.address);
}

void DrawBarcodeItem(const PostcodeTable& table, Surface& surface, const QString& text,
                     double points, double scale) {
    const CustomerBarcodeResult made = BarcodeOfItemText(table, text);
    if (!made.barcode) return;
    DrawCustomerBarcode(surface, *made.barcode, surface.CurrentX(), surface.CurrentY(), points,
                        scale);
}

std::function<void(Surface&, const QString&, double, double)> BarcodeDrawer(
    std::shared_ptr<const PostcodeTable> table) {
    // The empty function tells a caller that nothing can be drawn; the lambda below dereferences
    // the table without a check.
    if (!table) return {};
    return
        [table = std::move(table)](Surface& s, const QString& text, double points, double scale) {
            DrawBarcodeItem(*table, s, text, points, scale);
        };
}

bool HasBarcodeItem(const App& app) {
    // Stops at the first item that is both printed and drawn as a barcode.
    for (const LabelSetting& s : app.LabelSettings)
        for (int i = 0; i < kItemMax; ++i)
            if (s.Item[i] == 1 && s.ItemDraw[i] == kDrawCustomerBarcode) return true;
    return false;
}

}  // namespace yorimaru
