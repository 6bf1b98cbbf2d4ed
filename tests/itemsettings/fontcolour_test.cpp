/*
 * Clicks the font and colour boxes of the item settings dialog while a scripted common dialog
 * answers for the user, then checks the presets it was opened with, what the row shows and what
 * the document holds. An answer has to be queued in script before the click that opens the dialog,
 * and the openings are recorded in uses. A chosen value lives first in the row alone, goes to
 * app.EditLabelSettings when the tab is left, and reaches app.LabelSettings through cmdDecision.
 */
#include "fixture.h"

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct FontColourTest : SettingsFixture {
    void SetUp() override { Start(); }

    // Captures its arguments by value, because the answer runs later, when a click opens the
    // dialog and the caller's temporaries are gone. Returning true accepts the dialog.
    static ScriptedCommonDialog::Answer Font(const QString& name, float size, bool bold,
                                             bool italic) {
        return [=](CommonDialog& d) {
            d.FontName = name;
            d.FontSize = size;
            d.FontBold = bold;
            d.FontItalic = italic;
            return true;
        };
    }
    // Accepts without touching a field, so whatever the dialog was preset with comes back as the
    // user's choice.
    static ScriptedCommonDialog::Answer Keep() {
        return [](CommonDialog&) { return true; };
    }
    // The colour is included as its name, so comparing two lists covers the row's fonts and colour
    // at once.
    static QStringList Boxes(const ItemSettingDialog::Row& r) {
        return {r.lblFontName->text(), r.lblFontSize->text(), r.lblFontStyle->text(),
                r.picFontColor->background().name()};
    }
};

TEST_F(FontColourTest, EachFontBoxOpensTheSameDialogWithTheRowsPresets) {
    LabelSetting& s = app.LabelSettings[0];
    s.FontName[2] = QStringLiteral("ＭＳ 明朝");
    s.FontSize[2] = 10.5f;
    s.FontStyle[2] = 3;
    ItemSetting([&](ItemSettingDialog& d) {
        ScriptedCommonDialog& cd = ItemDialogObject();
        // If the dialog used another object, the clicks below would neither take the script's
        // answers nor show up in uses.
        ASSERT_EQ(d.commonDialog(), &cd);
        for (int k = 0; k < 3; ++k) cd.script.push_back(Keep());
        const auto& r = d.rows[2];
        for (ClickLabel* box : {r.lblFontName, r.lblFontSize, r.lblFontStyle}) Click(box);
        ASSERT_EQ(cd.uses.size(), 3u);
        for (const DialogUse& u : cd.uses) {
            EXPECT_EQ(u.kind, "font");
            EXPECT_EQ(u.title, QStringLiteral("フォントの指定"));
            EXPECT_EQ(u.flags, 3);
            EXPECT_EQ(u.fontName, QStringLiteral("ＭＳ 明朝"));
            EXPECT_EQ(u.fontSize, 10.5f);
            EXPECT_TRUE(u.fontBold);
            EXPECT_TRUE(u.fontItalic);
        }
        // The presets were accepted three times over. Style 3 became two flags and was joined
        // again to the same name, so the round trip loses nothing.
        EXPECT_EQ(r.lblFontStyle->text(), QStringLiteral("Bold Italic"));
        EXPECT_EQ(r.lblFontSize->text(), QStringLiteral("10.5"));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.DataChanged, -1);  // the commit always marks
    EXPECT_EQ(app.LabelSettings[0].FontStyle[2], 3);
}

TEST_F(FontColourTest, AChosenFontIsShownAndCommitted) {
    ItemSetting([&](ItemSettingDialog& d) {
        ItemDialogObject().script.push_back(
            Font(QStringLiteral("ＭＳ ゴシック"), 10.5f, true, false));
        Click(d.rows[4].lblFontName);
        EXPECT_EQ(d.rows[4].lblFontName->text(), QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(d.rows[4].lblFontSize->text(), QStringLiteral("10.5"));
        EXPECT_EQ(d.rows[4].lblFontStyle->text(), QStringLiteral("Bold"));
        EXPECT_EQ(app.DataChanged, 0);  // only the row has it so far
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].FontName[4], QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(app.LabelSettings[0].FontSize[4], 10.5f);
    // Bold without italic is code 2; italic alone would be 1 and both together 3.
    EXPECT_EQ(app.LabelSettings[0].FontStyle[4], 2);
}

TEST_F(FontColourTest, CancellingEitherDialogChangesNothing) {
    const LabelSettingArray before = app.LabelSettings;
    ItemSetting([&](ItemSettingDialog& d) {
        ScriptedCommonDialog& cd = ItemDialogObject();
        const QStringList shown = Boxes(d.rows[1]);
        cd.script.push_back(ScriptedCommonDialog::Cancel());
        Click(d.rows[1].lblFontStyle);
        cd.script.push_back(ScriptedCommonDialog::Cancel());
        Click(d.rows[1].picFontColor);
        EXPECT_EQ(cd.uses.size(), 2u);
        EXPECT_EQ(Boxes(d.rows[1]), shown);
        // Leaving the tab compares the row with the label's settings. With both dialogs cancelled
        // there is no difference to find, so DataChanged is still 0 at the end.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        Click(d.cmdCancel);
    });
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.LabelSettings, before);
}

// All rows share one dialog object. A row whose style box is empty presets neither flag, so the
// flags left by the row before it are still there.
TEST_F(FontColourTest, AnEmptyStyleBoxKeepsTheDialogsLastBoldAndItalic) {
    app.LabelSettings[0].FontStyle[0] = 9;  // no name: the box is empty
    app.LabelSettings[0].FontStyle[1] = 2;  // Bold
    ItemSetting([&](ItemSettingDialog& d) {
        ScriptedCommonDialog& cd = ItemDialogObject();
        EXPECT_EQ(d.rows[0].lblFontStyle->text(), QString());
        cd.script.push_back(ScriptedCommonDialog::Cancel());
        Click(d.rows[0].lblFontName);  // first use: both off
        cd.script.push_back(Keep());
        Click(d.rows[1].lblFontName);  // Bold
        cd.script.push_back(Keep());
        Click(d.rows[0].lblFontSize);  // empty again: Bold left from row 2
        ASSERT_EQ(cd.uses.size(), 3u);
        EXPECT_FALSE(cd.uses[0].fontBold);
        EXPECT_FALSE(cd.uses[0].fontItalic);
        EXPECT_TRUE(cd.uses[2].fontBold);
        EXPECT_FALSE(cd.uses[2].fontItalic);
        // Accepting the leftover Bold gives the row a style name, so the 9 it started with is
        // committed as 2.
        EXPECT_EQ(d.rows[0].lblFontStyle->text(), QStringLiteral("Bold"));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].FontStyle[0], 2);
}

TEST_F(FontColourTest, TheColourDialogStartsFromTheRowsColour) {
    // The low byte is red: this value is red 99, green 66, blue 33. It is asymmetric, so swapped
    // channels would be noticed.
    app.LabelSettings[0].FontColor[3] = 0x00336699;
    ItemSetting([&](ItemSettingDialog& d) {
        ScriptedCommonDialog& cd = ItemDialogObject();
        cd.script.push_back([](CommonDialog& c) {
            c.Color = 0x000000FF;  // red
            return true;
        });
        Click(d.rows[3].picFontColor);
        ASSERT_EQ(cd.uses.size(), 1u);
        EXPECT_EQ(cd.uses[0].kind, "color");
        EXPECT_EQ(cd.uses[0].title, QStringLiteral("色の設定"));
        EXPECT_EQ(cd.uses[0].flags, 1);
        EXPECT_EQ(cd.uses[0].color, 0x00336699);
        EXPECT_EQ(d.rows[3].picFontColor->background(), QColor(255, 0, 0));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].FontColor[3], 0x000000FF);
}

TEST_F(FontColourTest, AnUnprintedRowOpensNoDialog) {
    ItemSetting([&](ItemSettingDialog& d) {
        // The row starts ticked, so this click unticks it and disables its boxes. No answer is
        // queued, since none may be needed.
        Click(d.rows[5].chkItem);
        for (ClickLabel* box : {d.rows[5].lblFontName, d.rows[5].lblFontSize,
                                d.rows[5].lblFontStyle, d.rows[5].picFontColor})
            Click(box);
        EXPECT_TRUE(ItemDialogObject().uses.empty());
        Click(d.cmdCancel);
    });
}

TEST_F(FontColourTest, AFontChosenThenCancelledDoesNotReachTheDocument) {
    ItemSetting([&](ItemSettingDialog& d) {
        ItemDialogObject().script.push_back(Font(QStringLiteral("MS UI Gothic"), 20, false, false));
        Click(d.rows[0].lblFontName);
        Click(d.cmdCancel);
    });
    // The font the document started with is still there, as the chosen one never left the row.
    EXPECT_EQ(app.LabelSettings[0].FontName[0], QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(app.LabelSettings[0].FontSize[0], 12);
}

}  // namespace

namespace {

// A change of only the colour of one item is a change of the label: leaving the label marks the
// document, and the mark stays when the dialog is then cancelled.
TEST_F(FontColourTest, AColourOnlyChangeMarksTheDocument) {
    const LabelSettingArray before = app.LabelSettings;
    ItemSetting([&](ItemSettingDialog& d) {
        ItemDialogObject().script.push_back([](CommonDialog& c) {
            c.Color = 0x00FF0000;  // blue
            return true;
        });
        Click(d.rows[2].picFontColor);
        // The accepted colour is so far only in the row; the mark comes from the comparison made
        // when the tab is left.
        EXPECT_EQ(app.DataChanged, 0);
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        EXPECT_EQ(app.DataChanged, -1);
        EXPECT_EQ(app.EditLabelSettings[0].FontColor[2], 0x00FF0000);
        Click(d.cmdCancel);
    });
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    // The tab switch wrote blue to the edit copy only, so the cancel leaves the document's own
    // settings as they were, though it is now marked.
    EXPECT_EQ(app.LabelSettings, before);
}

}  // namespace
