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
    EXPECT_EQ(*bytes, QByteArray("1\x81\x60" "3\x81\x7c" "5"));
    EXPECT_EQ(DecodeCp932(*bytes), QStringLiteral("1～3－5"));
    EXPECT_EQ(FirstNonCp932Char(QStringLiteral("〜")), QString());
}
