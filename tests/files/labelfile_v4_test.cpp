#include "files/labelfile.h"

#include "files/filetestsupport.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

// The bytes from line `first` (1-based) to the end.
QByteArray LinesFrom(const QByteArray& bytes, int first) {
    qsizetype at = 0;
    for (int n = 1; n < first; ++n) at = bytes.indexOf("\r\n", at) + 2;
    return bytes.mid(at);
}

}  // namespace

TEST(LabelFileVersion4, TheFixtureReadsAsItsDesignAndIsWrittenByteForByte) {
    const QByteArray bytes = FixtureBytes("version4.dat");
    App app;
    const LabelFileRead r = ReadLabelFile(app, bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, 4);
    EXPECT_TRUE(r.damagedLines.empty());
    // Version 3's lines as they were.
    EXPECT_EQ(TrimBlanks(app.LabelTexts[0].ItemText[1]), QStringLiteral("千代田区千代田1-1"));
    EXPECT_EQ(app.LabelSettings[0].WritingDirection[1], 2);
    // The named entries.
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
    EXPECT_EQ(app.Design.Roles[3], ItemRole::Name);
    EXPECT_EQ(app.Design.Roles[4], ItemRole::None);
    EXPECT_EQ(app.Design.NameHonorific, Honorific::Sensei);
    EXPECT_EQ(app.Design.ListColumns, QStringLiteral("3,4+5,6,1+2,0,0,0,0,0,0"));
    // An entry of a later version is kept as it was read, NEC characters and all.
    ASSERT_EQ(app.Design.OtherEntries.size(), 1u);
    EXPECT_EQ(app.Design.OtherEntries[0],
              (NamedEntry{QStringLiteral("FutureSetting(3)"),
                          {QStringLiteral("①番"), QStringLiteral("㈱サンプル"), QString()}}));

    const LabelFileBytes written = WriteLabelFile(app);
    ASSERT_FALSE(written.error);
    EXPECT_EQ(written.bytes, bytes);
}

TEST(LabelFileVersion4, ADesignWithoutNamedSettingsStaysInItsVersion) {
    App app;
    ASSERT_TRUE(ReadLabelFile(app, FixtureBytes("version4.dat")).ok());
    app.Design = DesignSettings{};
    const QByteArray v3 = WriteLabelFile(app).bytes;
    EXPECT_EQ(v3, FixtureBytes("version3.dat"));
    // A role alone asks for version 4: version 3's lines, then its entry.
    app.Design.Roles[9] = ItemRole::Sender;
    const QByteArray v4 = WriteLabelFile(app).bytes;
    EXPECT_TRUE(v4.startsWith("yorimaru Ver4.00\r\n"));
    EXPECT_EQ(LinesFrom(v4, 93), QByteArray("ItemRole,0,0,0,0,0,0,0,0,0,10,\r\n"));
    EXPECT_EQ(LinesFrom(v4, 2).left(LinesFrom(v3, 2).size()), LinesFrom(v3, 2));
}

// A version 2 file opened after a design with roles leaves none of them behind.
TEST(LabelFileVersion4, AnOlderFileClearsTheDesignsEntries) {
    App app;
    ASSERT_TRUE(ReadLabelFile(app, FixtureBytes("version4.dat")).ok());
    const LabelFileRead r = ReadLabelFile(app, FixtureBytes("worked_example.dat"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, 2);
    EXPECT_TRUE(app.Design.IsDefault());
}

// Damaged entries are named by their lines and keep their values; the rest is read.
TEST(LabelFileVersion4, DamagedEntriesAreReportedByLine) {
    QByteArray bytes = FixtureBytes("version4.dat");
    bytes.replace("NameHonorific,2,", "NameHonorific,9,");
    bytes += "no comma at all\r\n";
    bytes += "\r\n";                             // a blank last line is no entry
    bytes += QByteArray("Other,\xFF\xFF,\r\n");  // bytes that are no CP932 text
    App app;
    const LabelFileRead r = ReadLabelFile(app, bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.damagedLines, (std::vector<int>{94, 97, 99}));
    EXPECT_EQ(app.Design.NameHonorific, Honorific::Sama);
    EXPECT_EQ(app.Design.Roles[3], ItemRole::Name);
    EXPECT_EQ(app.Design.OtherEntries.size(), 1u);
}

// A file of endless entries costs a bounded amount: the entries past the limit are not read.
TEST(LabelFileVersion4, EndlessEntriesAreCut) {
    QByteArray bytes = FixtureBytes("version4.dat");
    for (int i = 0; i < 5000; ++i) bytes += "Unknown" + QByteArray::number(i) + ",x,\r\n";
    App app;
    const LabelFileRead r = ReadLabelFile(app, bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_LE(app.Design.OtherEntries.size(), 256u);
    EXPECT_FALSE(r.damagedLines.empty());
    EXPECT_EQ(app.Design.Roles[0], ItemRole::Postcode);
}
