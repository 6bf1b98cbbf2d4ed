#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace yorimaru {

namespace {
constexpr const char* kCodecName = "windows-31j";
}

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
    QByteArray out = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    // ICU may map a character without a CP932 form to a substitute byte instead of failing;
    // a round trip shows it.
    if (DecodeCp932(out) != text) return std::nullopt;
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
