#include "files/labelfile.h"

#include "files/filetestsupport.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

using Directions = std::array<int16_t, kItemMax>;

// Every direction of every label set to `d`, as a document that was open before a read.
void AllDirections(App& app, int16_t d) {
    for (LabelSetting& s : app.LabelSettings) s.WritingDirection.fill(d);
}

QByteArray WithLines(const QList<QByteArray>& lines) { return JoinCrLf(lines); }

}  // namespace

TEST(LabelFileVersion3, TheFixtureReadsAsItsDocumentAndIsWrittenByteForByte) {
    const QByteArray bytes = FixtureBytes("version3.dat");
    App app;
    AllDirections(app, kVertical);
    const LabelFileRead r = ReadLabelFile(app, bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, 3);
    EXPECT_TRUE(r.damagedLines.empty());
    EXPECT_EQ(app.LabelStyle, QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)"));
    EXPECT_EQ(TrimBlanks(app.LabelTexts[0].ItemText[1]), QStringLiteral("千代田区千代田1-1"));
    EXPECT_EQ(app.LabelSettings[0].FontSize[3], 16.f);
    EXPECT_EQ(app.LabelSettings[0].WritingDirection, (Directions{0, 2, 2, 1}));
    EXPECT_EQ(app.LabelSettings[1].WritingDirection, (Directions{0, 1, 1, 1}));
    for (int k = 2; k < kLabelMax; ++k)
        EXPECT_EQ(app.LabelSettings[k].WritingDirection, Directions{}) << k;

    const LabelFileBytes written = WriteLabelFile(app);
    ASSERT_FALSE(written.error);
    EXPECT_EQ(written.bytes, bytes);
}

TEST(LabelFileVersion3, WithoutVerticalItemsTheDocumentIsWrittenAsVersion2) {
    App app;
    ASSERT_TRUE(ReadLabelFile(app, FixtureBytes("version3.dat")).ok());
    AllDirections(app, kHorizontal);
    app.LabelSettings[9].WritingDirection[0] = 5;  // no direction the dialog offers: drawn across
    const LabelFileBytes written = WriteLabelFile(app);
    ASSERT_FALSE(written.error);
    // The same 62 lines under the version 2 header, and nothing after them.
    QList<QByteArray> lines = SplitCrLf(FixtureBytes("version3.dat")).mid(0, 62);
    lines[0] = "yorimaru Ver2.01";
    EXPECT_EQ(written.bytes, WithLines(lines));

    // One vertical item anywhere, also on a label beyond the sheet, makes it version 3.
    app.LabelSettings[29].WritingDirection[9] = kVerticalKanjiDigits;
    const QList<QByteArray> v3 = SplitCrLf(WriteLabelFile(app).bytes);
    ASSERT_EQ(v3.size(), 92);
    EXPECT_EQ(v3[0], "yorimaru Ver3.00");
    EXPECT_EQ(v3[62], "0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(v3[71], "0,0,0,0,0,0,0,0,0,0,");  // label 9's stray 5 is written as 横
    EXPECT_EQ(v3[91], "0,0,0,0,0,0,0,0,0,2,");
}

TEST(LabelFileVersion3, OlderFilesHaveNoVerticalItems) {
    // What the document held before says nothing about a file that cannot hold a direction.
    for (const char* name : {"worked_example.dat", "version1.dat"}) {
        SCOPED_TRACE(name);
        App app;
        AllDirections(app, kVerticalKanjiDigits);
        const LabelFileRead r = ReadLabelFile(app, FixtureBytes(name));
        ASSERT_TRUE(r.ok());
        for (const LabelSetting& s : app.LabelSettings) EXPECT_EQ(s.WritingDirection, Directions{});
    }
}

TEST(LabelFileVersion3, DamagedDirectionLinesReadAsFarAsTheyGo) {
    QList<QByteArray> lines = SplitCrLf(FixtureBytes("version3.dat"));
    ASSERT_EQ(lines.size(), 92);
    struct Case {
        const char* what;
        int line;             // 1-based, 63..92: label line - 63
        QByteArray text;      // the line's new text
        Directions expected;  // what the label then holds
    };
    const Case cases[] = {
        {"a letter stops the line", 64, "1,2,x,1,1,1,1,1,1,1,", {1, 2}},
        {"a direction none of the four", 64, "2,2,4,2,", {2, 2}},
        {"a negative one", 64, "-1,2,", {}},
        {"blanks around a value are no damage",
         64,
         " 1 ,2 ,0,0,0,0,0,0,0,1",
         {1, 2, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"a short line", 63, "2,1", {2, 1}},
        {"an empty line", 63, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> damaged = lines;
        damaged[c.line - 1] = c.text;
        App app;
        const LabelFileRead r = ReadLabelFile(app, WithLines(damaged));
        ASSERT_EQ(r.version, 3);
        EXPECT_EQ(app.LabelSettings[c.line - 63].WritingDirection, c.expected);
        const bool whole = c.text.startsWith(' ');
        EXPECT_EQ(r.damagedLines, whole ? std::vector<int>{} : std::vector<int>{c.line});
        // The other lines are read as they are.
        const int other = c.line == 63 ? 1 : 0;
        EXPECT_EQ(app.LabelSettings[other].WritingDirection,
                  other == 0 ? (Directions{0, 2, 2, 1}) : (Directions{0, 1, 1, 1}));
        EXPECT_EQ(TrimBlanks(app.LabelTexts[1].ItemText[3]),
                  QStringLiteral("ヨリマル・ショップ御中"));
    }

    // A file cut after label 1's line: the other labels' items are across.
    App app;
    AllDirections(app, kVertical);
    const LabelFileRead r = ReadLabelFile(app, WithLines(lines.mid(0, 64)));
    ASSERT_EQ(r.version, 3);
    EXPECT_EQ(app.LabelSettings[1].WritingDirection, (Directions{0, 1, 1, 1}));
    EXPECT_EQ(app.LabelSettings[2].WritingDirection, Directions{});
    EXPECT_EQ(r.damagedLines.size(), 28u);
    EXPECT_EQ(r.damagedLines.front(), 65);
    EXPECT_EQ(r.damagedLines.back(), 92);

    // The version 2 part of a version 3 file is read as version 2's lines are.
    QList<QByteArray> early = lines;
    early[31] = "1,x,";
    App partly;
    const LabelFileRead e = ReadLabelFile(partly, WithLines(early));
    EXPECT_EQ(e.damagedLines, std::vector<int>{32});
    EXPECT_EQ(partly.LabelSettings[0].WritingDirection, (Directions{0, 2, 2, 1}));
}
