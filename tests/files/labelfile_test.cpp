/*
 * Checks how a label document is written to a CP932 text file and read back, first in memory and
 * then through a real file with message boxes and a busy pointer. Most reads start from a document
 * filled with old values, so a value the read should have set but did not shows up as a
 * difference. The damage tests read the good fixture to get the expected document, put back the
 * old values a damaged line must leave alone, and compare that with what the damaged bytes give.
 * Tests on disk also check the messages shown, the busy pointer's balance and that a failed write
 * leaves the old file whole.
 */
#include "files/labelfile.h"
#include "files/filecommands.h"

#include "files/filetestsupport.h"
#include "platform/cp932.h"
#include "settings/settingsops.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <functional>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

const QString kGeneric = QStringLiteral("汎用  Ａ４-全面タック用 宛名ラベル");
const QString kGB861 = QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)");
const QString kGB956 = QStringLiteral("ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)");

// Only for texts that CP932 can hold: the encoder's result is unwrapped without a test.
QByteArray Cp932(const QString& s) { return EncodeCp932(s).value(); }

// Value v (1..70) of a settings line, copied from one label's settings to another's.
void CopyValue(LabelSetting& to, const LabelSetting& from, int v) {
    // A settings line holds seven groups of ten values, one group per property and one value per
    // item. Value 25 gives i = 24 % 10 = 4 and group 24 / 10 = 2, which is FontSize[4]. The case
    // order is the order of the groups in the file, so the two must change together.
    const int i = (v - 1) % 10;
    switch ((v - 1) / 10) {
        case 0:
            to.Item[i] = from.Item[i];
            break;
        case 1:
            to.FontName[i] = from.FontName[i];
            break;
        case 2:
            to.FontSize[i] = from.FontSize[i];
            break;
        case 3:
            to.FontStyle[i] = from.FontStyle[i];
            break;
        case 4:
            to.FontColor[i] = from.FontColor[i];
            break;
        case 5:
            to.UpperLineStartPoi[i] = from.UpperLineStartPoi[i];
            break;
        case 6:
            to.LeftLineStartPoi[i] = from.LeftLineStartPoi[i];
            break;
    }
}

// Values first..70 of a label keep what the document held before the read.
void KeepSettings(Document& e, const Document& old, int label, int first) {
    // Models a read that stops at the first bad value of a line: values before it come from the
    // file, this one and those after it stay old. With first = 1 the label keeps its whole old
    // settings, with first = 70 just LeftLineStartPoi[9].
    for (int v = first; v <= 70; ++v) CopyValue(e.settings[label], old.settings[label], v);
}

// Fields first..7 of the document line (1 CuttingLine .. 7 PosCorrectY) keep their old values.
void KeepOptions(Document& e, const Document& old, int first) {
    // Slot 4 is null because field 5 is the style, a QString that no int16_t pointer can reach. It
    // holds the place so that f - 1 stays the index for the fields behind it.
    int16_t* e16[] = {
        &e.cuttingLine, &e.cuttingLineType, &e.ruledLine, &e.ruledLineLen, nullptr, &e.posX,
        &e.posY};
    const int16_t* o16[] = {&old.cuttingLine, &old.cuttingLineType,
                            &old.ruledLine,   &old.ruledLineLen,
                            nullptr,          &old.posX,
                            &old.posY};
    // Field 5 has to branch off before the table is used, or the null slot would be dereferenced.
    for (int f = first; f <= 7; ++f) {
        if (f == 5)
            e.style = old.style;
        else
            *e16[f - 1] = *o16[f - 1];
    }
}

// firstItem counts from 0, unlike the 1-based `first` of KeepSettings and KeepOptions.
void KeepTexts(Document& e, const Document& old, int label, int firstItem) {
    for (int i = firstItem; i < kItemMax; ++i)
        e.texts[label].ItemText[i] = old.texts[label].ItemText[i];
}

// Replaces field `index` (0-based) of line `number` (1-based).
void SetField(QList<QByteArray>& lines, int number, int index, const QByteArray& value) {
    // The line must already have a field at `index`, since nothing is appended. The number counts
    // from 1 so that it matches the numbers in damagedLines, while index 24 is value 25 in the
    // terms of CopyValue.
    QList<QByteArray> f = lines[number - 1].split(',');
    f[index] = value;
    lines[number - 1] = f.join(',');
}

App OldDocument() {
    App a;
    FillWithOldValues(a);
    return a;
}

// The worked example: the generic style, the built-in item settings on every label, a postcode
// in item 0 and a name in item 9 of label 0.
App WorkedExample() {
    App a;
    SetBuiltInItemDefaults(a);
    a.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("〒100-0001"));
    a.LabelTexts[0].ItemText[9] = PadItemText(QStringLiteral("山田 太郎 様"));
    return a;
}

}  // namespace

TEST(LabelFile, TheWorkedExampleIsWrittenByteForByte) {
    // This overload works in memory and gives either bytes or an error, so the format can be
    // tested without a disk.
    const LabelFileBytes out = WriteLabelFile(WorkedExample());
    ASSERT_FALSE(out.error);
    EXPECT_EQ(out.bytes, FixtureBytes("worked_example.dat"));
}

TEST(LabelFile, TheWorkedExampleReadsBackAsItsDocument) {
    // Starting from old values matters here: on a default App, a field that the read skipped could
    // still match by chance.
    App a = OldDocument();
    const LabelFileRead r = ReadLabelFile(a, FixtureBytes("worked_example.dat"));
    EXPECT_EQ(r.version, 2);
    EXPECT_TRUE(r.damagedLines.empty());
    EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(WorkedExample())), "");
}

TEST(LabelFile, WrittenFormsOfTextsAndNumbers) {
    App a = WorkedExample();
    a.LabelTexts[1].ItemText[0] = PadItemText(QStringLiteral("  山田  "));
    a.LabelTexts[1].ItemText[1] =
        QStringLiteral("  先頭の空白");  // as a hand-edited file leaves it
    LabelSetting& s = a.LabelSettings[2];
    // Sizes are expected in plain decimal form with at most seven significant digits: 1234567
    // keeps all its digits, 0.0001234 gets no exponent and 1/3 becomes 0.3333333.
    s.FontSize = {10.5f, 0.5f, 12, 0.1f, 1234567, 0.0001234f, 72, 1.0f / 3, 8, 9};
    s.UpperLineStartPoi[0] = -2.5f;
    s.FontColor[0] = 255;
    s.FontColor[1] = -1;
    a.PosCorrectX = -3;
    a.PosCorrectY = 30;
    // The blanks around the style are there to be trimmed by the write; those inside the name must
    // survive, as the comparison with kGB956 further down shows.
    a.LabelStyle = QStringLiteral(" ") + kGB956 + QStringLiteral("  ");
    const QList<QByteArray> lines = SplitCrLf(WriteLabelFile(a).bytes);
    // One header, thirty text lines, thirty settings lines and one document line make 62. In this
    // list the texts of label k are at index 1 + k and its settings at 31 + k, so label 1 is read
    // from lines[2] and label 2 from lines[33].
    ASSERT_EQ(lines.size(), 62);
    EXPECT_EQ(lines[2], Cp932(QStringLiteral("山田,先頭の空白,,,,,,,,")));
    const QList<QByteArray> v = lines[33].split(',');
    // Seventy values, each followed by a comma, split into 71 parts, the last of them empty. A
    // text line has no such closing comma: its ten items are parted by nine.
    ASSERT_EQ(v.size(), 71);
    EXPECT_EQ(v.back(), QByteArray());  // a settings line ends with a comma
    // Index 20 is value 21, the start of the FontSize group. By the same count index 40 is
    // FontColor[0] and index 50 is UpperLineStartPoi[0].
    EXPECT_EQ(v.mid(20, 10).join(' '), "10.5 0.5 12 0.1 1234567 0.0001234 72 0.3333333 8 9");
    EXPECT_EQ(v[40], "255");
    EXPECT_EQ(v[41], "-1");
    EXPECT_EQ(v[50], "-2.5");
    EXPECT_EQ(lines[61], Cp932(QStringLiteral("0,1,0,0,") + kGB956 + QStringLiteral(",-3,30")));

    // Read back: trailing blanks come back from the fixed width, leading ones are gone.
    App b = OldDocument();
    ReadLabelFile(b, WriteLabelFile(a).bytes);
    EXPECT_EQ(b.LabelTexts[1].ItemText[0], QStringLiteral("山田").leftJustified(60, u' '));
    EXPECT_EQ(b.LabelTexts[1].ItemText[1], QStringLiteral("先頭の空白").leftJustified(60, u' '));
    EXPECT_EQ(b.LabelStyle, kGB956);
    EXPECT_EQ(b.PosCorrectX, -3);
    EXPECT_EQ(b.LabelSettings[2].FontSize[0], 10.5f);
    // A value with more digits than the file keeps settles at its written form.
    EXPECT_EQ(WriteLabelFile(b).bytes, WriteLabelFile(a).bytes);
}

// A document full of values: all thirty labels, 60-character items with NEC characters,
// 10.5-point sizes, negative colours and corrections, every style code.
TEST(LabelFile, AFullDocumentRoundTrips) {
    const QByteArray golden = FixtureBytes("full_document.dat");
    App a = OldDocument();
    const LabelFileRead r = ReadLabelFile(a, golden);
    ASSERT_EQ(r.version, 2);
    EXPECT_TRUE(r.damagedLines.empty());

    const QString long60 = a.LabelTexts[3].ItemText[0];
    EXPECT_TRUE(long60.startsWith(QStringLiteral("№①②③㈱㎜㌫髙﨑山田太郎様")));
    // This item fills all 60 characters, so it carries no padding. It guards the full width, where
    // a limit that is one too small would drop the last character.
    EXPECT_FALSE(long60.endsWith(u' '));
    EXPECT_EQ(a.LabelTexts[0].ItemText[2],
              QStringLiteral("ヒサゴ  ビル 3F").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelTexts[11].ItemText[9], QStringLiteral("№10").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelTexts[29].ItemText[4],
              QStringLiteral("最後のラベル ①").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelTexts[29].ItemText[0], QString(60, u' '));
    const LabelSetting& s0 = a.LabelSettings[0];
    EXPECT_EQ(s0.FontSize[0], 10.5f);
    EXPECT_EQ(s0.FontSize[9], 123.4567f);
    EXPECT_EQ(s0.FontName[1], QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s0.FontColor[3], -1);
    EXPECT_EQ(s0.LeftLineStartPoi[3], -1.5f);
    EXPECT_EQ(s0.LeftLineStartPoi[7], 1234567.0f);
    // The style codes in this fixture run through 0 to 3 by label and item. Here (29 * 3 + 9) % 4
    // = 96 % 4 = 0.
    EXPECT_EQ(a.LabelSettings[29].FontStyle[9], (29 * 3 + 9) % 4);
    EXPECT_EQ(a.LabelStyle, kGB861);
    EXPECT_EQ(a.CuttingLineType, 6);
    EXPECT_EQ(a.RuledLineLen, 5);
    EXPECT_EQ(a.PosCorrectX, -3);
    EXPECT_EQ(a.PosCorrectY, -30);

    // The byte comparison also covers the values that are not checked one by one above.
    EXPECT_EQ(WriteLabelFile(a).bytes, golden);
}

TEST(LabelFile, AVersion1FileGivesEveryLabelTheSameSettings) {
    App a = OldDocument();
    // A value set by hand, so that the check at the end can tell that the read left the count
    // alone.
    a.LabelCount = 12;
    const LabelFileRead r = ReadLabelFile(a, FixtureBytes("version1.dat"));
    ASSERT_EQ(r.version, 1);
    EXPECT_TRUE(r.damagedLines.empty());
    const LabelSetting& s = a.LabelSettings[0];
    EXPECT_EQ(s.Item, (std::array<int16_t, 10>{1, 1, 0, 1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(s.FontName[0], QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s.FontName[9], QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(s.FontSize[1], 10.5f);
    EXPECT_EQ(s.FontStyle[3], 3);
    EXPECT_EQ(s.FontColor[3], 16711680);
    EXPECT_EQ(s.UpperLineStartPoi[9], 48.0f);
    EXPECT_EQ(s.LeftLineStartPoi[5], 2.5f);
    // Label 0 was checked against literal values above, so equality with it is enough for the
    // other 29.
    for (int k = 1; k < kLabelMax; ++k) EXPECT_EQ(a.LabelSettings[k], s) << "label " << k;
    EXPECT_EQ(a.LabelStyle, kGB956);
    EXPECT_EQ(a.CuttingLine, 0);
    EXPECT_EQ(a.CuttingLineType, 2);
    EXPECT_EQ(a.RuledLine, 1);
    EXPECT_EQ(a.RuledLineLen, 3);
    EXPECT_EQ(a.PosCorrectX, 2);
    EXPECT_EQ(a.PosCorrectY, -1);
    EXPECT_EQ(a.LabelTexts[0].ItemText[9],
              QStringLiteral("浪速  商店 御中").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelTexts[7].ItemText[0], QStringLiteral("ラベル８").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelTexts[29].ItemText[9], QString(60, u' '));
    // Written by another program in the NEC-selected form (EE E0, ED 95), read as the same kanji.
    EXPECT_EQ(a.LabelTexts[8].ItemText[0], QStringLiteral("髙﨑 様").leftJustified(60, u' '));
    EXPECT_EQ(a.LabelCount, 12);  // the caller sets it from the style

    // Saved again it is a version 2 file with thirty identical settings lines.
    const QList<QByteArray> lines = SplitCrLf(WriteLabelFile(a).bytes);
    ASSERT_EQ(lines.size(), 62);
    EXPECT_EQ(lines[0], "yorimaru Ver2.01");
    for (int k = 1; k < kLabelMax; ++k) EXPECT_EQ(lines[31 + k], lines[31]);
}

// Damaged files, made from a good one by changing a few bytes. Each case says which values the
// read must leave as they were; everything else comes from the file.
TEST(LabelFile, DamagedFiles) {
    // `damage` edits the lines of the good file in place. `kept` gets the document that the
    // undamaged file gives and turns it into the expected one. `damagedLines` lists line numbers
    // from 1, in the order in which the read reports them.
    struct Case {
        const char* name;
        const char* fixture;
        std::function<void(QList<QByteArray>&)> damage;
        std::function<void(Document& expected, const Document& old)> kept;  // empty: nothing kept
        std::vector<int> damagedLines;
        bool refused = false;
    };
    // One character more than an item holds. The cut to 60 is not reported as damage, while a font
    // name that is cut at 255 characters is.
    const QByteArray long61 = Cp932(QString(61, u'字'));
    const std::vector<Case> cases = {
        {"a text line with three fields",
         "full_document.dat",
         [](auto& l) { l[4] = "a,b,c"; },
         [](Document& e, const Document& o) {
             e.texts[3].ItemText[0] = PadItemText(QStringLiteral("a"));
             e.texts[3].ItemText[1] = PadItemText(QStringLiteral("b"));
             e.texts[3].ItemText[2] = PadItemText(QStringLiteral("c"));
             KeepTexts(e, o, 3, 3);
         },
         {5}},
        {"a letter in value 25 of label 5",
         "full_document.dat",
         [](auto& l) { SetField(l, 37, 24, "1O.5"); },
         [](Document& e, const Document& o) { KeepSettings(e, o, 5, 25); },
         {37}},
        {"a style code beyond 16 bits",
         "full_document.dat",
         [](auto& l) { SetField(l, 34, 32, "32768"); },
         [](Document& e, const Document& o) { KeepSettings(e, o, 2, 33); },
         {34}},
        {"a colour beyond 32 bits",
         "full_document.dat",
         [](auto& l) { SetField(l, 40, 40, "2147483648"); },
         [](Document& e, const Document& o) { KeepSettings(e, o, 8, 41); },
         {40}},
        {"an empty print flag",
         "full_document.dat",
         [](auto& l) { SetField(l, 61, 0, ""); },
         [](Document& e, const Document& o) { KeepSettings(e, o, 29, 1); },
         {61}},
        {"a real with an exponent sign only",
         "full_document.dat",
         [](auto& l) { SetField(l, 32, 69, "2e"); },
         [](Document& e, const Document& o) { KeepSettings(e, o, 0, 70); },
         {32}},
        {"a correction that rounds beyond 16 bits",
         "full_document.dat",
         [](auto& l) { SetField(l, 62, 5, "32767.5"); },
         [](Document& e, const Document& o) { KeepOptions(e, o, 6); },
         {62}},
        {"an empty cutting line type",
         "full_document.dat",
         [](auto& l) { SetField(l, 62, 1, " "); },
         [](Document& e, const Document& o) { KeepOptions(e, o, 2); },
         {62}},
        {"widths at their limits, halves to even, blanks around numbers",
         "full_document.dat",
         [](auto& l) {
             SetField(l, 41, 40, "-2147483648");
             SetField(l, 41, 41, " 2147483647 ");
             SetField(l, 41, 30, "2.5");
             SetField(l, 41, 31, "3.5");
             SetField(l, 41, 0, "0.5");
             SetField(l, 41, 20, "+.5");
             SetField(l, 62, 6, "-32768");
         },
         [](Document& e, const Document&) {
             LabelSetting& s = e.settings[9];
             // Written as a difference because 2147483648 does not fit a 32-bit int, so the
             // minimum cannot be written as one negated int literal.
             s.FontColor[0] = -2147483647 - 1;
             s.FontColor[1] = 2147483647;
             // A half goes to the even neighbour when a real is read into a whole number: 2.5
             // gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding halves up would give 3, 4 and 1.
             s.FontStyle[0] = 2;
             s.FontStyle[1] = 4;
             s.Item[0] = 0;
             s.FontSize[0] = 0.5f;
             e.posY = -32768;
         },
         {}},
        {"the last line missing",
         "full_document.dat",
         [](auto& l) { l.removeLast(); },
         [](Document& e, const Document& o) { KeepOptions(e, o, 1); },
         {62}},
        {"the file ends after line 20", "full_document.dat", [](auto& l) { l = l.mid(0, 20); },
         [](Document& e, const Document& o) {
             // Each missing text line is an empty one: item 0 becomes blank, the rest stay.
             for (int k = 19; k < 30; ++k) {
                 e.texts[k].ItemText[0] = QString(60, u' ');
                 KeepTexts(e, o, k, 1);
             }
             // The file ends among the text lines, so no label gets any settings and the document
             // line is missing too.
             for (int k = 0; k < 30; ++k) KeepSettings(e, o, k, 1);
             KeepOptions(e, o, 1);
         },
         [] {
             std::vector<int> v;
             for (int n = 21; n <= 62; ++n) v.push_back(n);
             return v;
         }()},
        {"surplus lines and fields",
         "full_document.dat",
         [](auto& l) {
             l[1] += ",余分,fields";
             // The line already ends with a comma, so the added text starts a 71st value and does
             // not alter the 70th.
             l[31] += "1,2,3";
             l[61] += ",extra";
             l << "yorimaru Ver2.01"
               << "garbage,,,";
         },
         {},
         {}},
        {"a field of 61 characters is cut to 60",
         "full_document.dat",
         [long61](auto& l) { SetField(l, 2, 3, long61); },
         [](Document& e, const Document&) { e.texts[0].ItemText[3] = QString(60, u'字'); },
         {}},
        {"blanks of a text field stay as they are",
         "full_document.dat",
         [](auto& l) { SetField(l, 2, 3, "  x "); },
         [](Document& e, const Document&) {
             // Reading keeps leading blanks; it is the write that trims them. The one trailing
             // blank cannot be told from the padding to 60.
             e.texts[0].ItemText[3] = QStringLiteral("  x").leftJustified(60, u' ');
         },
         {}},
        {"LF alone ends lines too",
         "full_document.dat",
         [](auto& l) { l = {l.join('\n')}; },
         {},
         {}},
        {"CR alone ends lines too",
         "full_document.dat",
         [](auto& l) { l = {l.join('\r')}; },
         {},
         {}},
        {"a lone CR inside a text line of a CR LF file is a blank, not a line end",
         "full_document.dat",
         [](auto& l) { SetField(l, 3, 0, Cp932(QStringLiteral("山\r田"))); },
         [](Document& e, const Document&) {
             // The line counts as damaged although no field is lost: the stray CR is replaced by a
             // blank and the rest of the line is read.
             e.texts[1].ItemText[0] = PadItemText(QStringLiteral("山 田"));
         },
         {3}},
        {"a lone LF inside a settings line of a CR LF file",
         "full_document.dat",
         [](auto& l) { SetField(l, 40, 10, Cp932(QStringLiteral("ＭＳ\nゴシック"))); },
         [](Document& e, const Document&) {
             e.settings[8].FontName[0] = QStringLiteral("ＭＳ ゴシック");
         },
         {40}},
        {"a lone CR inside a line of an LF file",
         "full_document.dat",
         [](auto& l) {
             // The stray CR turns into a blank, and "1 2" is no number, so PosCorrectY keeps its
             // old value.
             SetField(l, 62, 6, "1\r2");
             // The list shrinks to one entry, so JoinCrLf adds a single CR LF at the very end.
             // That one pair must not make the file count as a CR LF file, or its LFs would be
             // read as blanks.
             l = {l.join('\n')};
         },
         [](Document& e, const Document& o) { KeepOptions(e, o, 7); },
         {62}},
        {"bytes that are no character in a font name stay visible",
         "full_document.dat",
         [](auto& l) { SetField(l, 33, 11, "\xff\xfe\x81"); },
         [](Document& e, const Document&) {
             // Three bytes give three replacement characters. The last one, 0x81, is a lead byte
             // in CP932, but it must not take the comma behind it as its second half, or the
             // values that follow would move up by one.
             e.settings[1].FontName[1] = QString(3, QChar(0xFFFD));
         },
         {33}},
        {"a lead byte at the end of a line stays visible",
         "full_document.dat",
         [](auto& l) { SetField(l, 2, 9, "x\x81"); },
         [](Document& e, const Document&) {
             e.texts[0].ItemText[9] = PadItemText(QStringLiteral("x\uFFFD"));
         },
         {2}},
        {"a name longer than 255 characters is cut",
         "full_document.dat",
         [](auto& l) { SetField(l, 35, 12, QByteArray(300, 'A')); },
         [](Document& e, const Document&) { e.settings[3].FontName[2] = QString(255, u'A'); },
         {35}},
        {"a line longer than 64 KiB is cut there, and the next line is read",
         "full_document.dat",
         [](auto& l) { l[1] = QByteArray(70000, 'x') + ",a,b"; },
         [](Document& e, const Document& o) {
             // The cut at 64 KiB falls inside the 70000 x's, before the first comma. The line
             // therefore has one field, itself cut to 60 characters, and items 1 to 9 stay old.
             e.texts[0].ItemText[0] = QString(60, u'x');
             KeepTexts(e, o, 0, 1);
         },
         {2}},
        {"the header with a trailing blank",
         "full_document.dat",
         [](auto& l) { l[0] = "yorimaru Ver2.01 "; },
         {},
         {},
         true},
        {"the header in other case",
         "full_document.dat",
         [](auto& l) { l[0] = "Yorimaru Ver2.01"; },
         {},
         {},
         true},
        {"an empty file", "full_document.dat", [](auto& l) { l.clear(); }, {}, {}, true},
        {"version 1 stopping in its item settings",
         "version1.dat",
         [](auto& l) { SetField(l, 32, 22, "x"); },
         [](Document& e, const Document& o) {
             KeepSettings(e, o, 0, 23);
             for (int k = 1; k < 30; ++k) KeepSettings(e, o, k, 1);
             KeepOptions(e, o, 1);
         },
         {32}},
        {"version 1 stopping in its document fields",
         "version1.dat",
         [](auto& l) { SetField(l, 32, 73, "-"); },
         [](Document& e, const Document& o) {
             // Index 73 lies behind the 70 item values and is document field 4, RuledLineLen.
             // Label 0 has its new settings by then, but the copy to the others waits until the
             // whole line has been read.
             for (int k = 1; k < 30; ++k) KeepSettings(e, o, k, 1);  // no copy from label 0
             KeepOptions(e, o, 4);
         },
         {32}},
        {"version 1 with a comma after its last field",
         "version1.dat",
         [](auto& l) { l[31] += ","; },
         {},
         {}},
    };
    const Document old = DocumentOf(OldDocument());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray good = FixtureBytes(c.fixture);
        // The good file is read over the same old values, so `whole` differs from the result just
        // where the damage took effect.
        App whole = OldDocument();
        ReadLabelFile(whole, good);

        QList<QByteArray> lines = SplitCrLf(good);
        c.damage(lines);
        const QByteArray bytes = lines.isEmpty() ? QByteArray() : JoinCrLf(lines);
        App a = OldDocument();
        const LabelFileRead r = ReadLabelFile(a, bytes);
        if (c.refused) {
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.error.kind, LabelFileError::Kind::NotALabelFile);
            // A refused file must not change a single value, so the comparison is with the
            // untouched old document.
            EXPECT_EQ(Difference(DocumentOf(a), old), "");
            continue;
        }
        EXPECT_TRUE(r.ok());
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.damagedLines, c.damagedLines);
        Document expected = DocumentOf(whole);
        // An empty std::function throws when called. Cases without one expect the same document as
        // the undamaged file.
        if (c.kept) c.kept(expected, old);
        EXPECT_EQ(Difference(DocumentOf(a), expected), "");
    }
}

TEST(LabelFile, TextsTheFileCannotKeepAreRefusedBeforeWriting) {
    struct Case {
        const char* name;
        std::function<void(App&)> edit;
        LabelFileError::Field field;
        // Both count from 0, and both are -1 for the style, which belongs to no label or item.
        int label, item;
        // A string, not a QChar, because characters such as 😀 take two UTF-16 units and must be
        // reported whole.
        QString character;
    };
    const std::vector<Case> cases = {
        {"an emoji in an item",
         [](App& a) { a.LabelTexts[4].ItemText[2] = PadItemText(QStringLiteral("山田😀")); },
         LabelFileError::Field::ItemText, 4, 2, QStringLiteral("😀")},
        {"a character outside CP932 in a font name",
         [](App& a) { a.LabelSettings[29].FontName[9] = QStringLiteral("𠮷フォント"); },
         LabelFileError::Field::FontName, 29, 9, QStringLiteral("𠮷")},
        {"a comma in a font name",
         [](App& a) { a.LabelSettings[0].FontName[0] = QStringLiteral("A,B"); },
         LabelFileError::Field::FontName, 0, 0, QStringLiteral(",")},
        {"a line break in an item",
         [](App& a) { a.LabelTexts[0].ItemText[0] = QStringLiteral("上\n下"); },
         LabelFileError::Field::ItemText, 0, 0, QStringLiteral("\n")},
        {"a font name read from bytes that are no character",
         [](App& a) { a.LabelSettings[0].FontName[1] = DecodeCp932("\xff\xfe\x81"); },
         LabelFileError::Field::FontName, 0, 1, QString(QChar(0xFFFD))},
        {"a style with a character outside CP932",
         [](App& a) { a.LabelStyle = QStringLiteral("様式€"); }, LabelFileError::Field::LabelStyle,
         -1, -1, QStringLiteral("€")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App a = WorkedExample();
        c.edit(a);
        const LabelFileBytes out = WriteLabelFile(a);
        EXPECT_TRUE(out.bytes.isEmpty());
        EXPECT_EQ(out.error.kind, LabelFileError::Kind::Unencodable);
        EXPECT_EQ(out.error.field, c.field);
        EXPECT_EQ(out.error.label, c.label);
        EXPECT_EQ(out.error.item, c.item);
        EXPECT_EQ(out.error.character, c.character);
    }
    App a = WorkedExample();
    a.LabelTexts[4].ItemText[2] = PadItemText(QStringLiteral("山田😀"));
    const LabelFileError e = WriteLabelFile(a).error;
    // The message counts from 1 where the error counts from 0: label 4 is shown as 5, and item 2
    // as ３ in a full-width digit.
    EXPECT_EQ(LabelFileErrorText(e),
              QStringLiteral(
                  "ラベル 5 の項目３ に、ファイルに保存できない文字「😀」があります.\n\n"
                  "別の文字に置き換えてから保存してください. ファイルには何も書き込んでいません."));
}

// --- the file wrappers

struct LabelFileOnDisk : ::testing::Test {
    // Each test gets its own folder, which is removed with the fixture, so a listing of the folder
    // shows just what that test left there.
    QTemporaryDir dir;
    ScriptedMessages messages;
    CountingBusyPointer busy;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(LabelFileOnDisk, WritesAndReadsAFile) {
    const QString path = Path("labels.dat");
    ASSERT_TRUE(WriteLabelFile(WorkedExample(), path, messages, busy));
    EXPECT_EQ(FileBytes(path), FixtureBytes("worked_example.dat"));
    App a = OldDocument();
    EXPECT_TRUE(ReadLabelFile(a, path, messages, busy));
    EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(WorkedExample())), "");
    EXPECT_TRUE(messages.shown.empty());
    // One begin for the write and one for the read; a depth of 0 says that both were ended.
    EXPECT_EQ(busy.begins, 2);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(LabelFileOnDisk, AFileThatCannotBeOpenedIsReportedWithTheSystemsWords) {
    App a = OldDocument();
    const QString missing = Path("no such folder/labels.dat");
    EXPECT_FALSE(WriteLabelFile(WorkedExample(), missing, messages, busy));
    EXPECT_FALSE(ReadLabelFile(a, Path("missing.dat"), messages, busy));
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const MessageBox& box : messages.shown) {
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
        EXPECT_EQ(box.title, QStringLiteral("Yorimaru for Win"));
    }
    // Opening the same missing file here gives the system's own wording, which depends on platform
    // and language and so cannot be a literal.
    QFile probe(Path("missing.dat"));
    probe.open(QIODevice::ReadOnly);
    EXPECT_EQ(messages.shown[1].text, QDir::toNativeSeparators(Path("missing.dat")) +
                                          QStringLiteral("\n\n") + probe.errorString());
    EXPECT_TRUE(messages.shown[0].text.startsWith(QDir::toNativeSeparators(missing) +
                                                  QStringLiteral("\n\n")));
    // The 2 stands for the two line breaks after the path: some reason must follow them, whatever
    // its words are.
    EXPECT_GT(messages.shown[0].text.size(), QDir::toNativeSeparators(missing).size() + 2);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(OldDocument())), "");
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(LabelFileOnDisk, AFileOfAnotherKindIsRefusedWithTheMessage) {
    const QString path = Path("other.dat");
    PutFile(path, "[Settings]\r\nA=1\r\n");
    App a = OldDocument();
    EXPECT_FALSE(ReadLabelFile(a, path, messages, busy));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0],
        (MessageBox{
            QStringLiteral("選択したファイルを読むことができません.\n\n古いバージョンのファイルか、"
                           "または Yorimaru for Win のファイルではありません."),
            MsgButtons::Ok, MsgIcon::Critical, 0, QStringLiteral("Yorimaru for Win")}));
    EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(OldDocument())), "");
}

TEST_F(LabelFileOnDisk, AnUnwritableCharacterLeavesTheOldFileAlone) {
    const QString path = Path("labels.dat");
    // These bytes are no label file, so even a partial write would show.
    PutFile(path, "old bytes");
    App a = WorkedExample();
    a.LabelTexts[0].ItemText[1] = PadItemText(QStringLiteral("吉田𠮷子"));
    EXPECT_FALSE(WriteLabelFile(a, path, messages, busy));
    EXPECT_EQ(FileBytes(path), "old bytes");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("ラベル 1 の項目２ に、ファイルに保存できない文字「𠮷」")));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    // The listing also proves that no temporary file is left beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("labels.dat")});
}

#ifdef Q_OS_UNIX
TEST_F(LabelFileOnDisk, AWriteThatFailsOnAFullDiskKeepsTheOldFileWhole) {
    const QString path = Path("labels.dat");
    const QByteArray old = FixtureBytes("full_document.dat");
    PutFile(path, old);
    // Starts as true so that the check below can pass only through the result of the call.
    bool ok = true;
    {
        FileSizeLimit full(4096);  // the new file (9 kB) does not fit
        ok = WriteLabelFile(WorkedExample(), path, messages, busy);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(FileBytes(path), old);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Yorimaru for Win"));
    EXPECT_TRUE(
        messages.shown[0].text.startsWith(QDir::toNativeSeparators(path) + QStringLiteral("\n\n")));
    EXPECT_GT(messages.shown[0].text.size(), QDir::toNativeSeparators(path).size() + 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("labels.dat")});
    EXPECT_EQ(busy.depth, 0);
}
#endif

#ifdef Q_OS_UNIX
TEST_F(LabelFileOnDisk, WhatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    const QString pipe = Path("pipe.dat");
    NamedPipe fifo(pipe);
    ASSERT_TRUE(fifo.ok());
    // Either path could keep a reader busy for good: a pipe waits for its other end, and /dev/zero
    // never ends.
    for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        // Both passes share the fixture's message list, and each expects exactly one box.
        messages.shown.clear();
        App a = OldDocument();
        EXPECT_FALSE(ReadLabelFile(a, path, messages, busy));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(
            messages.shown[0],
            (MessageBox{QDir::toNativeSeparators(path) +
                            QStringLiteral("\n\n通常のファイルではないため、開くことができません."),
                        MsgButtons::Ok, MsgIcon::Critical, 0, QStringLiteral("Yorimaru for Win")}));
        EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(OldDocument())), "");
    }
}
#endif

// However long a line, the lines after it are read: a file is read a line at a time, not cut
// at a total size.
TEST_F(LabelFileOnDisk, ALongLineCostsNoLaterLine) {
    QList<QByteArray> lines = SplitCrLf(FixtureBytes("full_document.dat"));
    lines[1] = QByteArray(17 * 1024 * 1024, 'x');
    const QString path = Path("long.dat");
    PutFile(path, JoinCrLf(lines));
    App a = OldDocument();
    // This variant takes no message or busy object and hands back the result itself, so the
    // damaged lines can be checked for a file on disk.
    const LabelFileRead r = ReadLabelFileFrom(a, path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.damagedLines, std::vector<int>{2});
    App expected = OldDocument();
    ReadLabelFile(expected, FixtureBytes("full_document.dat"));
    // The long line has no comma, so it supplies item 0 alone; the other items of label 0 must be
    // the old ones, not those of the fixture.
    expected.LabelTexts[0] = OldDocument().LabelTexts[0];
    expected.LabelTexts[0].ItemText[0] = QString(60, u'x');
    EXPECT_EQ(Difference(DocumentOf(a), DocumentOf(expected)), "");
}

TEST(LabelFile, BytesThatAreNoTextDoNotStopTheRead) {
    QByteArray bytes = "yorimaru Ver2.01\r\n\x81\r\n";
    // The length is given because the bytes contain a NUL, at which a plain C string would end.
    bytes += QByteArray("\xff\xfe\x00,\x82,\r\n", 8);
    bytes += QByteArray("\0\0\0,", 4) + QByteArray(100000, '9') + "\r\n";
    App a = OldDocument();
    const LabelFileRead r = ReadLabelFile(a, bytes);
    EXPECT_EQ(r.version, 2);
    // The width is what counts here: whatever the bytes decode to, an item must still come out 60
    // characters long.
    EXPECT_EQ(a.LabelTexts[0].ItemText[0].size(), 60);
    EXPECT_EQ(a.LabelTexts[1].ItemText[0].size(), 60);
    EXPECT_EQ(a.LabelTexts[2].ItemText[1], QString(60, u'9'));
    EXPECT_EQ(a.LabelSettings[0], OldDocument().LabelSettings[0]);
}
