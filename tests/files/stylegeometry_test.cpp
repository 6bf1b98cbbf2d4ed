// A label file of a user's sheet style carries the style's geometry; where the style is unknown
// the file opens on that geometry and offers to add it to the user's styles.

#include "files/designentries.h"
#include "files/filecommands.h"
#include "files/labelfile.h"
#include "settings/userstyles.h"
#include "support/testservices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

SheetStyle A4x21() {
    return SheetStyle{QStringLiteral("ラベル屋 Ａ４ ２１面"),
                      11907,
                      16840,
                      true,
                      0,
                      482,
                      3969,
                      2268,
                      3,
                      7,
                      21,
                      3969,
                      2268,
                      113};
}

App DocumentOf(const QString& style) {
    App app;
    ResetDocument(app);
    app.LabelStyle = style;
    SetLabelCountFromStyle(app, style);
    return app;
}

}  // namespace

TEST(SheetStyleGeometryEntry, AFileOfABuiltInStyleHasNoGeometryAndStaysVersion2) {
    const LabelFileBytes file = WriteLabelFile(DocumentOf(SheetStyles()[1].name));
    ASSERT_FALSE(file.bytes.isEmpty());
    EXPECT_FALSE(file.bytes.contains("SheetStyleGeometry"));
    App read;
    ASSERT_TRUE(ReadLabelFile(read, file.bytes).ok());
    EXPECT_EQ(ReadLabelFile(read, file.bytes).version, 2);
    EXPECT_FALSE(read.Design.StyleGeometry.has_value());
}

TEST(SheetStyleGeometryEntry, AUserStyleTravelsWithTheFileAndIsOfferedWhereItIsUnknown) {
    ASSERT_TRUE(AddSheetStyle(A4x21()));
    const LabelFileBytes file = WriteLabelFile(DocumentOf(A4x21().name));
    ASSERT_TRUE(RemoveSheetStyle(A4x21().name));
    ASSERT_FALSE(file.bytes.isEmpty());
    // CP932, the entry after version 3's lines: name, paper, label, grid, top, left, pitch,
    // radius, pre-cut.
    const qsizetype at = file.bytes.indexOf("SheetStyleGeometry,");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(
        file.bytes.mid(at).endsWith(",11907,16840,3969,2268,3,7,21,482,0,3969,2268,113,1,\r\n"))
        << file.bytes.mid(at).toStdString();

    App read;
    const LabelFileRead r = ReadLabelFile(read, file.bytes);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, 4);
    EXPECT_TRUE(r.damagedLines.empty());
    ASSERT_TRUE(read.Design.StyleGeometry.has_value());
    EXPECT_EQ(*read.Design.StyleGeometry, A4x21());
    EXPECT_EQ(FindSheetStyle(A4x21().name), nullptr);

    // Opened here, the user answers Yes: the style is the user's, written to the styles file.
    test::FakeServices f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.txt"));
    f.services.userStylesPath = [path] { return path; };
    f.messages.script = {MsgAnswer::Yes};
    OfferFileStyle(read, f.services);
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_TRUE(f.messages.shown[0].text.contains(
        QStringLiteral("「ラベル屋 Ａ４ ２１面」は登録されていません")));
    EXPECT_EQ(f.messages.shown[0].buttons, MsgButtons::YesNo);
    ASSERT_NE(FindSheetStyle(A4x21().name), nullptr);
    ASSERT_EQ(UserStyles().size(), 1u);
    EXPECT_EQ(LoadUserStyles(path).styles, std::vector<SheetStyle>{A4x21()});
    ASSERT_TRUE(ReplaceUserStyles({}, QString(), f.messages));

    // Answered No, the style is there for the session only.
    f.messages.script = {MsgAnswer::No};
    OfferFileStyle(read, f.services);
    EXPECT_NE(FindSheetStyle(A4x21().name), nullptr);
    EXPECT_TRUE(UserStyles().empty());
    // A second opening asks no more: the style is known now.
    OfferFileStyle(read, f.services);
    EXPECT_EQ(f.messages.shown.size(), 2u);
    RemoveSheetStyle(A4x21().name);
}

TEST(SheetStyleGeometryEntry, AGeometryThatCannotBeIsADamagedEntry) {
    DesignSettings d;
    EXPECT_TRUE(ReadDesignEntryLine(
        d, u"SheetStyleGeometry,x,11907,16840,3969,2268,3,7,21,482,0,3969,2268,113,1,"));
    ASSERT_TRUE(d.StyleGeometry.has_value());
    const DesignSettings before = d;
    for (
        const char16_t* line : {
            u"SheetStyleGeometry,x,11907,16840,3969,2268,3,7,21,482,0,3000,2268,113,1,",  // overlap
            u"SheetStyleGeometry,x,11907,16840,3969,2268,3,7,21,482,0,3969,2268,113,",    // short
            u"SheetStyleGeometry,,11907,16840,3969,2268,3,7,21,482,0,3969,2268,113,1,",   // no name
            u"SheetStyleGeometry,x,11907,16840,3969,-268,3,7,21,482,0,3969,2268,113,1,",  // sign
        }) {
        EXPECT_FALSE(ReadDesignEntryLine(d, QStringView(line)))
            << QString::fromUtf16(line).toStdString();
        EXPECT_EQ(d, before);
    }
}
