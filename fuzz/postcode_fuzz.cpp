// Arbitrary bytes as postcode data (an SKK zipcode dictionary of towns or businesses, a Japan Post
// CSV) and as the table's stored copy, and arbitrary text as an address for the customer barcode.
// Nothing may crash or hang; a table made of what was read answers every lookup within itself; a
// stored copy that reads back is the same copy when stored again.
#include "postcode/customerbarcode.h"
#include "postcode/postcodefiles.h"

#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

namespace {

void Exercise(const PostcodeTable& table, const QString& text) {
    const AddressMatch m = table.FindByAddress(text);
    if (m.length < 0 || m.length > text.size()) std::abort();
    if (!m.candidates.empty() && m.length == 0) std::abort();
    for (const PostcodeCandidate& c : m.candidates) {
        if (c.postcode.size() != 7) std::abort();
        const CustomerBarcodeResult r = MakeCustomerBarcode(table, c.postcode, text);
        if (!r.barcode && r.why.isEmpty()) std::abort();
        if (r.barcode && r.barcode->checkDigit > 18) std::abort();
    }
    if (table.TownEnd(QStringLiteral("1000001"), text) > text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool offices : {false, true}) {
        const PostcodeReading r = ReadSkkZipcode(bytes, offices);
        const PostcodeTable table(r.records, r.date);
        Exercise(table, QString::fromUtf8(bytes.left(200)));
    }
    const PostcodeReading csv = ReadJapanPostCsv(bytes);
    if (csv.records.empty() == csv.error.isEmpty()) std::abort();
    const PostcodeTable table(csv.records);
    Exercise(table, QString::fromUtf8(bytes.left(200)));
    const QByteArray stored = table.ToBytes();
    PostcodeTable back;
    if (!back.FromBytes(stored) || back.ToBytes() != stored) std::abort();
    PostcodeTable any;
    if (any.FromBytes(bytes) && any.ToBytes() != bytes) std::abort();
    const QString text = QString::fromUtf8(bytes);
    const QString number = ExtractAddressNumber(text);
    for (QChar c : number)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'-')) std::abort();
    if (number.contains(QStringLiteral("--")) || number.startsWith(u'-') || number.endsWith(u'-'))
        std::abort();
    return 0;
}
