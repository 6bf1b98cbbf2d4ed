#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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

// Opening an ICU converter costs far more than converting a label file's field, so each thread
// keeps one decoder and one encoder and only resets them between uses. Qt 6.4 keeps a converter's
// error count across resetState(), so no caller may rely on hasError() here.
QStringDecoder& Decoder() {
    // A byte that is no character comes out as U+0000, so that it can be told from a substitute
    // character the decoder would otherwise give (U+001A, which 0x7F also decodes to).
    thread_local QStringDecoder decoder(kCodecName, QStringConverter::Flag::ConvertInvalidToNull);
    Q_ASSERT(decoder.isValid());
    decoder.resetState();
    return decoder;
}

QStringEncoder& Encoder() {
    thread_local QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    encoder.resetState();
    return encoder;
}

// Bytes without a 0x00 among them; a byte that is no character becomes U+FFFD.
void DecodeWithoutNul(QByteArrayView bytes, QString& out) {
    QStringDecoder& decoder = Decoder();
    const qsizetype from = out.size();
    out += decoder.decode(bytes);
    // A lead byte at the end waits in the decoder for its trail byte. A blank, which is never a
    // trail byte, pushes it out as a byte that is no character.
    QString tail = decoder.decode(QByteArrayView(" ", 1));
    tail.chop(1);
    out += tail;
    for (qsizetype i = from; i < out.size(); ++i) {
        if (out.at(i).unicode() == 0) out[i] = QChar::ReplacementCharacter;
    }
}
}  // namespace

bool Cp932Available() {
    static const bool ok = QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
    return ok;
}

QString DecodeCp932(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    // A 0x00 byte is a character of its own and never part of a double-byte one, so the bytes
    // between them decode on their own.
    const char* p = bytes.begin();
    for (;;) {
        const char* nul = std::find(p, bytes.end(), '\0');
        DecodeWithoutNul(QByteArrayView(p, nul - p), out);
        if (nul == bytes.end()) break;
        out += QChar(0);
        p = nul + 1;
    }
    return out;
}

std::optional<QByteArray> EncodeCp932(QStringView text) {
    // U+FFFD stands for a byte that was no character when it was read: writing any byte for it
    // would change the file behind the user's back.
    if (text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    const QString windows = ToWindowsForms(text);
    QByteArray out = Encoder().encode(windows);
    // ICU maps a character without a CP932 form to a substitute byte instead of failing; a
    // round trip shows it.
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
