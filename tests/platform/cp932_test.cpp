#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace yorimaru;

TEST(Cp932, NecAndIbmExtensionsRoundTrip) {
    ASSERT_TRUE(Cp932Available());
    const QString text = QStringLiteral("№①㈱㎜㌫ＭＳ Ｐゴシック髙");
    const auto bytes = EncodeCp932(text);
    ASSERT_TRUE(bytes);
    // № is 0x8782 and ① is 0x8740 in CP932.
    EXPECT_TRUE(bytes->startsWith(QByteArray("\x87\x82\x87\x40", 4)));
    EXPECT_EQ(DecodeCp932(*bytes), text);
}

TEST(Cp932, CharactersWithoutAFormAreRefused) {
    EXPECT_FALSE(EncodeCp932(QStringLiteral("山田😀")));
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("吉田𠮷子")), QStringLiteral("𠮷"));
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("山田")), QString());
}

TEST(Cp932, JisFormsOfWindowsCharactersAreWrittenAsTheWindowsOnes) {
    // 〜 as Linux input methods type it is ～ (0x8160) in CP932; − is － (0x817C).
    const auto bytes = EncodeCp932(QStringLiteral("1〜3−5"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray("1\x81\x60"
                                 "3\x81\x7c"
                                 "5"));
    EXPECT_EQ(DecodeCp932(*bytes), QStringLiteral("1～3－5"));
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("〜")), QString());
}

// A byte that is no character must never come back as another byte: it reads as U+FFFD, which
// cannot be written.
TEST(Cp932, BytesThatAreNoCharacterReadAsReplacementsThatCannotBeWritten) {
    const QString r(QChar::ReplacementCharacter);
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\xff\xfe\x81"), r + r + r},
        {QByteArray("a\x81"), QStringLiteral("a") + r},  // a lead byte without its trail byte
        {QByteArray("\x81 b"), r + QStringLiteral(" b")},
        {QByteArray("\x7f\x00\xa0\x00", 4), QStringLiteral("\x7f") + QChar(0) + r + QChar(0)},
        {QByteArray("\x88\x9f\xef\x40"), QStringLiteral("亜") + r},  // a pair with no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(DecodeCp932(c.bytes), c.text);
        EXPECT_EQ(EncodeCp932(c.text).has_value(), !c.text.contains(r));
    }
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("ＭＳ") + r), r);
    // The converters are kept between calls: an error leaves none of its state behind.
    EXPECT_EQ(EncodeCp932(QStringLiteral("山田")), QByteArray("\x8e\x52\x93\x63"));
    EXPECT_EQ(DecodeCp932(QByteArray("\x8e\x52\x93\x63")), QStringLiteral("山田"));
}

// Lines are decoded one after another into one string: each decoding replaces what it held.
TEST(Cp932, DecodingIntoAStringReplacesItsText) {
    QString out = QStringLiteral("前の行の文字がここに残ってはならない");
    DecodeCp932(QByteArray("\x8e\x52\x93\x63,a\x81"), out);
    EXPECT_EQ(out, QStringLiteral("山田,a") + QChar(QChar::ReplacementCharacter));
    DecodeCp932(QByteArray("\x82\xa0\x00"
                           "b",
                           4),
                out);
    EXPECT_EQ(out, QStringLiteral("あ") + QChar(0) + QStringLiteral("b"));
    DecodeCp932(QByteArray(), out);
    EXPECT_TRUE(out.isEmpty());
}

// Windows maps every byte below 0x80 to the code of the same value, the control codes 0x1A, 0x1C
// and 0x7F (which IBM's code page swaps) included; reading and writing agree with it.
TEST(Cp932, EveryAsciiByteIsItsOwnCode) {
    QByteArray bytes;
    QString text;
    for (int b = 1; b < 0x80; ++b) {
        bytes.append(char(b));
        text.append(QChar(b));
    }
    EXPECT_EQ(DecodeCp932(bytes), text);
    EXPECT_EQ(EncodeCp932(text), bytes);
    const QByteArray swapped("\x1a\x1c\x7f\x8e\x52\x1a", 6);  // with 山 among them
    EXPECT_EQ(DecodeCp932(swapped), QStringLiteral("\x1a\x1c\x7f山\x1a"));
    EXPECT_EQ(EncodeCp932(QStringLiteral("\x1a\x1c\x7f山\x1a")), swapped);
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("a\x7f\x1c\x1a")), QString());
}
