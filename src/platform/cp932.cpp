#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace yorimaru {

namespace {
constexpr const char* kCodecName = "windows-31j";

// The JIS mappings of a few characters differ from Windows': these are the same glyphs, and a
// file written on Linux must read as the same text on Windows.
constexpr struct {
    char16_t jis, windows;
} kWindowsForms[] = {
    {0x301C, 0xFF5E},  // WAVE DASH -> FULLWIDTH TILDE
    {0x2016, 0x2225},  // DOUBLE VERTICAL LINE -> PARALLEL TO
    {0x2212, 0xFF0D},  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    {0x00A2, 0xFFE0},  // CENT SIGN
    {0x00A3, 0xFFE1},  // POUND SIGN
    {0x00AC, 0xFFE2},  // NOT SIGN
    {0x2014, 0x2015},  // EM DASH -> HORIZONTAL BAR
};

// The text with the Windows forms, or a null string when it has them already (most texts), so
// that those are not copied.
QString ToWindowsForms(QStringView text) {
    QString out;
    for (const auto& form : kWindowsForms) {
        if (!text.contains(QChar(form.jis))) continue;
        if (out.isNull()) out = text.toString();
        out.replace(QChar(form.jis), QChar(form.windows));
    }
    return out;
}

// ICU's windows-31j follows IBM's swap of three control codes (it decodes 0x1A as U+001C, 0x1C
// as U+007F and 0x7F as U+001A); Windows maps each of those bytes to the code of the same value.
// No other character decodes to these three codes, so the swap is undone on the text: after
// decoding, and before encoding.
constexpr char16_t kIcuOf1A = 0x1C, kIcuOf1C = 0x7F, kIcuOf7F = 0x1A;

bool HasSwappedCode(QStringView text) {
    for (QChar c : text)
        if (c.unicode() == 0x1A || c.unicode() == 0x1C || c.unicode() == 0x7F) return true;
    return false;
}

// The Windows code of what ICU decoded, from `from` on.
void UndoIcuSwap(QString& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == kIcuOf1A)
            text[i] = QChar(0x1A);
        else if (c == kIcuOf1C)
            text[i] = QChar(0x1C);
        else if (c == kIcuOf7F)
            text[i] = QChar(0x7F);
    }
}

// The text ICU encodes into the bytes Windows gives `text`.
QString ToIcuCodes(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.unicode() == 0x1A)
            c = QChar(kIcuOf1A);
        else if (c.unicode() == 0x1C)
            c = QChar(kIcuOf1C);
        else if (c.unicode() == 0x7F)
            c = QChar(kIcuOf7F);
    }
    return out;
}

// Opening an ICU converter costs far more than converting a label file's field, so each thread
// keeps one decoder and one encoder and only resets them between uses. Qt 6.4 keeps a converter's
// error count across resetState(), so no caller may rely on hasError() here.
QStringDecoder& Decoder() {
    // A byte that is no character comes out as U+0000, so that it can be told from a substitute
    // character the decoder would otherwise give (U+001A, which ICU also decodes 0x7F to).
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

// Bytes without a 0x00 among them, appended to out; a byte that is no character becomes U+FFFD.
// The decoder writes straight into out, which needs no string of its own per call.
void DecodeWithoutNul(QByteArrayView bytes, QString& out) {
    QStringDecoder& decoder = Decoder();
    const qsizetype from = out.size();
    out.resize(from + decoder.requiredSpace(bytes.size()) + decoder.requiredSpace(1));
    QChar* end = decoder.appendToBuffer(out.data() + from, bytes);
    // A lead byte at the end waits in the decoder for its trail byte. A blank, which is never a
    // trail byte, pushes it out as a byte that is no character; the blank itself is dropped.
    end = decoder.appendToBuffer(end, QByteArrayView(" ", 1)) - 1;
    out.truncate(end - out.constData());
    for (qsizetype i = out.indexOf(QChar(0), from); i >= 0; i = out.indexOf(QChar(0), i + 1))
        out[i] = QChar::ReplacementCharacter;
    if (HasSwappedCode(QStringView(out).sliced(from))) UndoIcuSwap(out, from);
}

std::optional<QByteArray> EncodeWithCodec(QStringView text) {
    // U+FFFD stands for a byte that was no character when it was read: writing any byte for it
    // would change the file behind the user's back.
    if (text.contains(QChar::ReplacementCharacter)) return std::nullopt;
    const QString changed = ToWindowsForms(text);
    const QStringView windows = changed.isNull() ? text : QStringView(changed);
    QByteArray out;
    if (HasSwappedCode(windows))
        out = Encoder().encode(ToIcuCodes(windows));
    else
        out = Encoder().encode(windows);
    // ICU maps a character without a CP932 form to a substitute byte instead of failing; a
    // round trip shows it. The decoded text goes to a buffer of the thread's own.
    thread_local QString back;
    DecodeCp932(out, back);
    if (back != windows) return std::nullopt;
    return out;
}

// The ASCII characters that CP932 keeps as the same single byte. Their bytes are never part of
// a double-byte character, so a text of them alone is its own Latin-1 bytes.
const std::array<bool, 128>& AsciiKept() {
    static const std::array<bool, 128> kept = [] {
        std::array<bool, 128> k{};
        for (char16_t c = 0; c < 128; ++c) {
            const std::optional<QByteArray> b = EncodeWithCodec(QStringView(&c, 1));
            k[c] = b && b->size() == 1 && uchar(b->at(0)) == c;
        }
        return k;
    }();
    return kept;
}
}  // namespace

bool Cp932Available() {
    static const bool ok =
        QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
    return ok;
}

void DecodeCp932(QByteArrayView bytes, QString& out) {
    out.resize(0);  // keeps the capacity
    // A 0x00 byte is a character of its own and never part of a double-byte one, so the bytes
    // between them decode on their own.
    for (qsizetype p = 0;;) {
        const qsizetype nul = bytes.indexOf('\0', p);
        DecodeWithoutNul(bytes.sliced(p, (nul < 0 ? bytes.size() : nul) - p), out);
        if (nul < 0) break;
        out += QChar(0);
        p = nul + 1;
    }
}

QString DecodeCp932(QByteArrayView bytes) {
    QString out;
    DecodeCp932(bytes, out);
    return out;
}

std::optional<QByteArray> EncodeCp932(QStringView text) {
    const std::array<bool, 128>& kept = AsciiKept();
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    while (c != end && *c < 128 && kept[*c]) ++c;
    if (c == end) return text.toLatin1();
    return EncodeWithCodec(text);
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
