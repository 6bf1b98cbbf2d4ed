#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace yorimaru {

namespace {
constexpr const char* kCodecName = "windows-31j";

// The JIS mappings of a few characters differ from Windows': these are the same glyphs, and a
// file written on Linux must read as the same text on Windows.
QString ToWindowsForms(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        switch (c.unicode()) {
            case 0x301C: c = QChar(0xFF5E); break;  // WAVE DASH -> FULLWIDTH TILDE
            case 0x2016: c = QChar(0x2225); break;  // DOUBLE VERTICAL LINE -> PARALLEL TO
            case 0x2212: c = QChar(0xFF0D); break;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
            case 0x00A2: c = QChar(0xFFE0); break;  // CENT SIGN
            case 0x00A3: c = QChar(0xFFE1); break;  // POUND SIGN
            case 0x00AC: c = QChar(0xFFE2); break;  // NOT SIGN
            case 0x2014: c = QChar(0x2015); break;  // EM DASH -> HORIZONTAL BAR
            default: break;
        }
    }
    return out;
}
}  // namespace

bool Cp932Available() {
    static const bool ok = QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
    return ok;
}

QString DecodeCp932(QByteArrayView bytes) {
    QStringDecoder decoder(kCodecName);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
}

std::optional<QByteArray> EncodeCp932(QStringView text) {
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    const QString windows = ToWindowsForms(text);
    QByteArray out = encoder.encode(windows);
    if (encoder.hasError()) return std::nullopt;
    // ICU may map a character without a CP932 form to a substitute byte instead of failing;
    // a round trip shows it.
    if (DecodeCp932(out) != windows) return std::nullopt;
    return out;
}

QString FirstNonCp932Char(QStringView text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = text.mid(i, n);
        if (!EncodeCp932(ch)) return ch.toString();
        i += n;
    }
    return {};
}

}  // namespace yorimaru
