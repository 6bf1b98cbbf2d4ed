// 用紙の登録 offscreen: values that cannot be keep OK off and say why in red; OK makes the list
// the user's styles, in the table after the built-in ones.

#include "ui/settings/sheetstyledialog.h"
#include "settings/userstyles.h"
#include "support/testservices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

struct Fixture : test::FakeServices {
    // The style table outlives a test, so the user's styles are emptied here, or the next test
    // would start with them. As each test declares its Fixture first, this runs after its dialogs
    // are destroyed.
    ~Fixture() { ReplaceUserStyles({}, QString(), messages); }
};

// Replaces the whole text at once; setText emits textChanged but not textEdited.
void Type(QLineEdit* edit, const QString& text) { edit->setText(text); }

}  // namespace

TEST(SheetStyleDialog, AValueThatCannotBeKeepsOkOffAndSaysWhy) {
    Fixture f;
    SheetStyleDialog dialog(nullptr, f.services);
    EXPECT_TRUE(dialog.cmdOK->isEnabled());  // no style of the user's: nothing to refuse
    // A new style starts with values that can be used, so OK stays on right after adding it.
    QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(dialog.Styles().size(), 1u);
    EXPECT_EQ(dialog.Styles()[0].name, QStringLiteral("新しい用紙"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled()) << dialog.Reason().toStdString();

    // One change that spoils a sound style, with a fragment of the reason expected for it. Only
    // the fragment is looked for, so the rest of the wording is free to change.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* reason;
    };
    const Case cases[] = {
        {"labels past the paper", [&] { dialog.txtLeft->setValue(50); }, "はみ出して"},
        {"overlapping labels", [&] { dialog.txtPitchX->setValue(60); }, "重なって"},
        {"a zero label height", [&] { dialog.txtLabelHeight->setValue(0); }, "ラベルの幅と高さ"},
        {"31 labels and more", [&] { dialog.txtRows->setValue(16); }, "30 面まで"},
        {"a built-in name", [&] { Type(dialog.txtName, SheetStyles()[1].name); }, "同じ名前"},
        {"no name", [&] { Type(dialog.txtName, QString()); }, "名前を入力"},
    };
    // The first case spoils the style just added; each later one starts from the values put back
    // at the end of the round before.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(dialog.cmdOK->isEnabled()) << c.what;
        EXPECT_TRUE(dialog.lblReason->text().contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << dialog.lblReason->text().toStdString();
        EXPECT_EQ(dialog.lblReason->palette().color(QPalette::WindowText), QColor(0xB0, 0, 0));
        // Back to the sound values.
        SheetStyle sound = SheetStyles().front();
        // The values come from a built-in style, whose own name would be refused as a duplicate,
        // so the new style's name takes its place.
        sound.name = QStringLiteral("新しい用紙");
        dialog.Fill(sound);
        Type(dialog.txtName, sound.name);
        // Ends the test if the reset failed, since the next case would then be refused for the
        // wrong reason.
        ASSERT_TRUE(dialog.cmdOK->isEnabled()) << c.what << dialog.Reason().toStdString();
    }
}

TEST(SheetStyleDialog, OkMakesTheListTheUsersStylesAfterTheBuiltInOnes) {
    Fixture f;
    // Counted beforehand, so the test does not depend on how many styles are built in.
    const size_t builtIn = SheetStyles().size();
    SheetStyleDialog dialog(nullptr, f.services);
    QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
    Type(dialog.txtName, QStringLiteral("Ａ４ ２１面"));
    dialog.cmbPaper->setCurrentIndex(0);
    // The values just fit the paper: 3 columns of 70 mm fill the 210 mm width from a left margin
    // of 0, and 8.5 + 7 * 40 = 288.5 mm stays within 297. Pitches equal to the label size let
    // labels touch without overlapping. Only the finished set is checked, not the states between.
    dialog.txtLabelWidth->setValue(70);
    dialog.txtLabelHeight->setValue(40);
    dialog.txtColumns->setValue(3);
    dialog.txtRows->setValue(7);
    dialog.txtTop->setValue(8.5);
    dialog.txtLeft->setValue(0);
    dialog.txtPitchX->setValue(70);
    dialog.txtPitchY->setValue(40);
    dialog.txtRadius->setValue(2);
    ASSERT_TRUE(dialog.cmdOK->isEnabled()) << dialog.Reason().toStdString();
    QTest::mouseClick(dialog.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(dialog.lstStyle->count(), 2);
    EXPECT_EQ(dialog.Styles()[1].name, QStringLiteral("Ａ４ ２１面 のコピー"));
    // The fresh copy is the current entry, so this removes it and leaves the original, as the name
    // checked after OK confirms.
    QTest::mouseClick(dialog.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialog.lstStyle->count(), 1);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(SheetStyles().size(), builtIn + 1);
    // User styles follow the built-in ones, so the only one added is the last.
    const SheetStyle& s = SheetStyles().back();
    EXPECT_EQ(s.name, QStringLiteral("Ａ４ ２１面"));
    // 70 x 40 mm, 8.5 mm down, 2 mm corners, in twips at 56.7 a millimetre; the built-in A4.
    EXPECT_EQ(s.labelWidth, 3969);
    EXPECT_EQ(s.labelHeight, 2268);
    // Rounded to the nearest twip: 8.5 * 56.7 = 481.95 gives 482, and 2 * 56.7 = 113.4 gives 113
    // for the corners.
    EXPECT_EQ(s.originY, 482);
    EXPECT_EQ(s.cornerRadius, 113);
    // Worked out from the 3 columns and 7 rows; the test never enters a count.
    EXPECT_EQ(s.labelCount, 21);
    EXPECT_EQ(s.paperWidth, 11907);
    EXPECT_EQ(s.paperHeight, 16840);
}

TEST(CatalogueDialog, UnusableTemplatesAreGreyedAndAChoiceGivesItsStyle) {
    Fixture f;
    std::vector<CatalogueEntry> entries;
    // Filled by position, so the values must keep the order of SheetStyle's members.
    SheetStyle rounded{QStringLiteral("試験紙工 TL-21R"),
                       11907,
                       16840,
                       true,
                       553,
                       864,
                       3700,
                       2160,
                       3,
                       7,
                       21,
                       3600,
                       2160,
                       180};
    entries.push_back({QStringLiteral("試験紙工"), QStringLiteral("TL-21R"),
                       QStringLiteral("角丸 21面"), rounded, QString()});
    // An entry that cannot be used has no style and carries the reason instead, which the list
    // shows in brackets after its text.
    entries.push_back({QStringLiteral("Testing"), QStringLiteral("R-6"),
                       QStringLiteral("Round seals"), std::nullopt,
                       QStringLiteral("丸いラベルです")});
    CatalogueDialog dialog(nullptr, f.services, entries);
    // Must hold before item(1) is used, as QListWidget returns null for a row it does not have.
    ASSERT_EQ(dialog.lstTemplate->count(), 2);
    const QListWidgetItem* round = dialog.lstTemplate->item(1);
    EXPECT_FALSE(round->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(round->text().endsWith(QStringLiteral("(丸いラベルです)")));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());                 // nothing chosen yet
    // The search is also in lower case and only part of the number, yet it finds TL-21R.
    dialog.txtSearch->setText(QStringLiteral("ｔｌ-２１"));  // full width finds it too
    ASSERT_EQ(dialog.lstTemplate->count(), 1);
    dialog.lstTemplate->setCurrentRow(0);
    // A click on a disabled button does nothing, so the test stops here rather than fail later on
    // an empty choice.
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.Chosen().has_value());
    // The style comes back with the values it was listed with, still in twips.
    EXPECT_EQ(*dialog.Chosen(), rounded);

    // Taken into 用紙の登録, the values fill its fields in millimetres.
    SheetStyleDialog styles(nullptr, f.services);
    styles.Fill(*dialog.Chosen());
    // 3600 / 56.7 is about 63.49, which the field rounds to 63.5; the radius of 180 twips, about
    // 3.17 mm, becomes 3.2 in the same way.
    EXPECT_EQ(styles.txtLabelWidth->value(), 63.5);  // 3600 twips
    EXPECT_EQ(styles.txtColumns->value(), 3);
    EXPECT_EQ(styles.txtRadius->value(), 3.2);
    EXPECT_TRUE(styles.cmdOK->isEnabled()) << styles.Reason().toStdString();
}
