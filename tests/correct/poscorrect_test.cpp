/*
 * Plays the user in the position correction dialog and on a bare SpinButton, and checks what the
 * boxes, ShpPaper, the app's fields and the settings store hold. A dialog test calls Start, may
 * put values straight into app, and then calls Run; the function given to Run gets the dialog,
 * clicks in it and ends it. Checks after Run see what the dialog left behind. A correction opened
 * from the item settings gets its function through drivers instead, queued before the outer dialog
 * opens.
 */
#include "itemsettings/fixture.h"

#include "support/scriptedprinter.h"
#include "ui/widgets/twips.h"

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct PosCorrectTest : SettingsFixture {
    // Opens the dialog from the menu on the document's current values; `drive` acts as the user.
    void Run(std::function<void(PosCorrectDialog&)> drive) { PosCorrect(std::move(drive)); }
    static QLineEdit* X(QDialog& d) { return Child<QLineEdit>(&d, QStringLiteral("txtXPos")); }
    static QLineEdit* Y(QDialog& d) { return Child<QLineEdit>(&d, QStringLiteral("txtYPos")); }
    static SpinButton* SpinX(QDialog& d) {
        return Child<SpinButton>(&d, QStringLiteral("SpnXPos"));
    }
    static SpinButton* SpinY(QDialog& d) {
        return Child<SpinButton>(&d, QStringLiteral("SpnYPos"));
    }
    static QPoint Paper(QDialog& d) {
        return Child<QWidget>(&d, QStringLiteral("ShpPaper"))->pos();
    }
    // ShpPaper's place for a correction: 1000 twips plus two pixels per millimetre.
    static QPoint PaperFor(int x, int y) {
        // The sum is made in twips and rounded once. At 96 dpi a pixel is 15 twips, so a
        // correction of -3 gives 1000 - 90 = 910 twips, pixel 61, and 7 gives 1210 twips, pixel
        // 81.
        const double px = TwipsPerPixelX(), py = TwipsPerPixelY();
        return {TwipsToPxX(1000 + 2 * x * px), TwipsToPxY(1000 + 2 * y * py)};
    }
};

TEST_F(PosCorrectTest, OpensWithTheDocumentsValuesCentredOverTheMainWindow) {
    Start();
    app.PosCorrectX = -3;
    app.PosCorrectY = 7;
    main->setGeometry(200, 150, 700, 560);
    Run([&](PosCorrectDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("位置の補正"));
        EXPECT_EQ(X(d)->text(), QStringLiteral("-3"));
        EXPECT_EQ(Y(d)->text(), QStringLiteral("7"));
        EXPECT_EQ(Paper(d), PaperFor(-3, 7));
        EXPECT_FALSE(Child<QCheckBox>(&d, QStringLiteral("chkCorrectDefault"))->isChecked());
        // manhattanLength adds both directions, so the centres may differ by one pixel each way,
        // which leaves room for halves lost in rounding.
        EXPECT_LE((d.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(),
                  2);
        EXPECT_EQ(busy.depth, 0);
        Click(Child<QPushButton>(&d, QStringLiteral("cmdHelp")));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdCancel")));
    });
    // Comparing the whole list also proves that help was called just once.
    EXPECT_EQ(help.calls, std::vector<std::string>{"topic 14"});
    EXPECT_EQ(app.DataChanged, 0);
}

TEST_F(PosCorrectTest, ArrowsMoveOneMillimetreAndOnlyBeepAtTheLimits) {
    Start();
    app.PosCorrectX = 30;
    app.PosCorrectY = -30;
    Run([&](PosCorrectDialog& d) {
        Click(SpinX(d)->upArrow());  // right, already 30
        // Y grows down the paper: the up arrow lowers it, so -30 is the limit for up and 30 the
        // one for right.
        Click(SpinY(d)->upArrow());  // up, already -30
        EXPECT_EQ(modals.beeps, 2);
        EXPECT_EQ(X(d)->text(), QStringLiteral("30"));
        EXPECT_EQ(Y(d)->text(), QStringLiteral("-30"));
        EXPECT_EQ(Paper(d), PaperFor(30, -30));
        Click(SpinX(d)->downArrow());  // left
        Click(SpinY(d)->downArrow());  // down
        Click(SpinY(d)->downArrow());
        // The count is still that of the two refused clicks, so the three steps back into the
        // range made no sound.
        EXPECT_EQ(modals.beeps, 2);
        EXPECT_EQ(X(d)->text(), QStringLiteral("29"));
        EXPECT_EQ(Y(d)->text(), QStringLiteral("-28"));
        EXPECT_EQ(Paper(d), PaperFor(29, -28));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    });
    EXPECT_EQ(app.PosCorrectX, 29);
    EXPECT_EQ(app.PosCorrectY, -28);
}

TEST_F(PosCorrectTest, AValueFromAFileOutsideTheRangeIsShownAndOnlyMovesBack) {
    Start();
    app.PosCorrectX = 45;
    app.PosCorrectY = -31;
    Run([&](PosCorrectDialog& d) {
        EXPECT_EQ(X(d)->text(), QStringLiteral("45"));
        // Both clicks lead further out of the range of -30 to 30, so they beep and change nothing.
        Click(SpinX(d)->upArrow());
        Click(SpinY(d)->upArrow());
        EXPECT_EQ(modals.beeps, 2);
        EXPECT_EQ(X(d)->text(), QStringLiteral("45"));
        // A step towards the range is taken even if it ends outside: 45 becomes 44, while -31
        // becomes -30, just on the limit.
        Click(SpinX(d)->downArrow());
        Click(SpinY(d)->downArrow());
        EXPECT_EQ(X(d)->text(), QStringLiteral("44"));
        EXPECT_EQ(Y(d)->text(), QStringLiteral("-30"));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdCancel")));
    });
    // Cancelling leaves the values from the file as they were; they are not cut to the range.
    EXPECT_EQ(app.PosCorrectX, 45);
    EXPECT_EQ(app.PosCorrectY, -31);
}

TEST_F(PosCorrectTest, TheBoxesTakeNoTyping) {
    Start();
    app.PosCorrectX = 5;
    Run([&](PosCorrectDialog& d) {
        QTest::keyClicks(X(d), QStringLiteral("12a-"));
        QTest::keyClick(X(d), Qt::Key_Backspace);
        // Home puts the cursor before the digit, so that Delete would have something to remove if
        // the box could be edited.
        QTest::keyClick(X(d), Qt::Key_Home);
        QTest::keyClick(X(d), Qt::Key_Delete);
        EXPECT_EQ(X(d)->text(), QStringLiteral("5"));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    });
    EXPECT_EQ(app.PosCorrectX, 5);
}

TEST_F(PosCorrectTest, ConfirmingWithoutAChangeMarksTheDocumentButDoesNotRedraw) {
    Start();
    // Both are read after Start, so that the drawing and storing done on starting do not count.
    const int draws = main->DrawCount();
    const QString stored = Got(key::PosCorrect);
    Run([&](PosCorrectDialog& d) { Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision"))); });
    // Deciding marks the document as changed (-1 here, 0 when untouched) even if both values are
    // the same; only the drawing is saved.
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(Caption(), QStringLiteral("無題 - Yorimaru for Win(更新)"));
    EXPECT_EQ(Got(key::PosCorrect), stored);
    EXPECT_EQ(main->DrawCount(), draws);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(PosCorrectTest, CancelAndTheCloseBoxChangeNothing) {
    Start();
    // The first round uses the cancel button, the second the close box. Each moves X to 1 first,
    // so the 0 afterwards shows that the step was dropped.
    for (int way = 0; way < 2; ++way) {
        Run([&](PosCorrectDialog& d) {
            Click(SpinX(d)->upArrow());
            if (way == 0)
                Click(Child<QPushButton>(&d, QStringLiteral("cmdCancel")));
            else {
                // QDialog turns a close into a rejection only while it is visible, so it has to be
                // shown first.
                d.show();
                d.close();  // the close box
                EXPECT_EQ(d.result(), QDialog::Rejected);
            }
        });
        EXPECT_EQ(app.PosCorrectX, 0);
        EXPECT_EQ(app.DataChanged, 0);
    }
}

TEST_F(PosCorrectTest, TickedTheDefaultIsStoredEvenUnchangedAndANewDocumentStartsWithIt) {
    Start();
    app.PosCorrectX = 4;  // from a file; the store still holds 0,0
    app.PosCorrectY = -2;
    Run([&](PosCorrectDialog& d) {
        // Neither value is touched in the dialog, yet the tick alone must replace the stored 0,0
        // with 4,-2.
        Click(Child<QCheckBox>(&d, QStringLiteral("chkCorrectDefault")));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    });
    EXPECT_EQ(Got(key::PosCorrect), QStringLiteral("4,-2"));
    Run([&](PosCorrectDialog& d) {
        Click(SpinY(d)->downArrow());
        // The box opens unticked again: had it kept its tick, this click would clear it and the
        // stored text would stay at 4,-2.
        Click(Child<QCheckBox>(&d, QStringLiteral("chkCorrectDefault")));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    });
    EXPECT_EQ(Got(key::PosCorrect), QStringLiteral("4,-1"));
    // Cleared so that the 4 and -1 of the new document can only come from the store.
    app.PosCorrectX = app.PosCorrectY = 0;
    NewDocument();
    EXPECT_EQ(app.PosCorrectX, 4);
    EXPECT_EQ(app.PosCorrectY, -1);
}

TEST_F(PosCorrectTest, TickedTheDefaultThatCannotBeWrittenSaysSo) {
    Start();
    store.FailFlushes(QStringLiteral("/ro/Yorimaru for Win.ini\n\nPermission denied"));
    // Drops earlier messages, so that the one counted below comes from this dialog.
    messages.shown.clear();
    Run([&](PosCorrectDialog& d) {
        Click(Child<QCheckBox>(&d, QStringLiteral("chkCorrectDefault")));
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    });
    // ASSERT stops the test here when there is no message, before shown[0] is read.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("設定ファイルに書き込むことができませんでした.")));
    EXPECT_TRUE(messages.shown[0].text.contains(
        QStringLiteral("/ro/Yorimaru for Win.ini\n\nPermission denied")));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(PosCorrectTest, FromTheItemSettingsItIsCentredOverTheMainWindowAndModalOverThatDialog) {
    Start();
    main->setGeometry(300, 200, 600, 500);
    app.ItemSettingPosLeft = 0;
    app.ItemSettingPosTop = 0;
    // Queued before ItemSetting runs, because the click on cmdCorrect opens the inner dialog while
    // the outer one's function is still at work.
    drivers.push_back(Correcting([&](PosCorrectDialog& d) {
        EXPECT_EQ(d.parentWidget()->objectName(), QStringLiteral("frmItemSetting"));
        // The centre is that of the main window, although the parent is the item settings dialog.
        EXPECT_LE((d.frameGeometry().center() - main->frameGeometry().center()).manhattanLength(),
                  2);
        Click(SpinX(d)->downArrow());
        Click(Child<QPushButton>(&d, QStringLiteral("cmdDecision")));
    }));
    ItemSetting([&](ItemSettingDialog& s) {
        Click(s.cmdCorrect);
        // The inner decision reaches app at once, while the outer dialog is still open. Cancelling
        // that one does not take it back, as the checks at the end show.
        EXPECT_EQ(app.PosCorrectX, -1);
        Click(s.cmdCancel);
    });
    EXPECT_EQ(shownModal, 2);
    EXPECT_EQ(app.PosCorrectX, -1);
    EXPECT_EQ(app.DataChanged, -1);
}

TEST(SpinButton, OneSignalPerArrow) {
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        SpinButton spin(o);
        // The arrows get their places from the size. At 40 x 40 the first stands at 1 and the
        // second at 1 + 38 / 2 = 20, along x when horizontal and along y when vertical.
        spin.resize(40, 40);
        spin.show();
        int up = 0, down = 0;
        QObject::connect(&spin, &SpinButton::SpinUp, [&] { ++up; });
        QObject::connect(&spin, &SpinButton::SpinDown, [&] { ++down; });
        Click(spin.upArrow());
        Click(spin.upArrow());
        Click(spin.downArrow());
        EXPECT_EQ(up, 2);
        EXPECT_EQ(down, 1);
        const bool h = o == Qt::Horizontal;
        EXPECT_EQ(spin.upArrow()->arrowType(), h ? Qt::RightArrow : Qt::UpArrow);
        // The arrows point where they stand.
        if (h)
            EXPECT_GT(spin.upArrow()->x(), spin.downArrow()->x());
        else
            EXPECT_LT(spin.upArrow()->y(), spin.downArrow()->y());
    }
}

}  // namespace

// Enter chooses the button that has the focus; "ｷｬﾝｾﾙ" then changes nothing.
TEST_F(PosCorrectTest, EnterOnTheFocusedCancelButtonCancels) {
    Start();
    app.PosCorrectX = 2;
    Run([&](PosCorrectDialog& d) {
        d.show();
        // Key focus needs a shown and active window; without it setFocus might not reach the
        // button.
        d.activateWindow();
        // X now shows 3, so the 2 found at the end proves that Enter dropped the step.
        Click(SpinX(d)->upArrow());
        auto* cancel = Child<QPushButton>(&d, QStringLiteral("cmdCancel"));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(app.PosCorrectX, 2);
    EXPECT_EQ(app.DataChanged, 0);
}

// "試し印刷" prints the calibration sheet through the print command with the correction the
// boxes show, not yet decided; so does the position correction opened from the item settings.
TEST_F(PosCorrectTest, TrialPrintUsesTheShownCorrection) {
    test::ScriptedPrinter printer;
    services.printer = &printer;
    Start();
    app.LabelStyle = SheetStyles()[2].name;  // GB961: label 1 at 1151, 1151
    SetLabelCountFromStyle(app, app.LabelStyle);
    Run([&](PosCorrectDialog& d) {
        // Two steps right and one up make the shown correction 2, -1, while app still holds 0, 0.
        Click(SpinX(d)->upArrow());
        Click(SpinX(d)->upArrow());
        Click(SpinY(d)->upArrow());
        auto* trial = Child<QPushButton>(&d, QStringLiteral("cmdCalibration"));
        EXPECT_EQ(trial->text(), QStringLiteral("試し印刷"));
        Click(trial);
        Click(Child<QPushButton>(&d, QStringLiteral("cmdCancel")));
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("印刷を開始します、よろしいですか？"));
    // A millimetre is about 56.7 twips, so label 1 moves from 1151 to 1151 + 2 * 56.7 = 1264.4
    // across and to 1151 - 56.7 = 1094.3 down.
    EXPECT_TRUE(printer.Ops().contains(QStringLiteral("box 1264.4 1094.3 6015.4 3492.3")));
    EXPECT_EQ(app.PosCorrectX, 0);  // the dialog was cancelled

    drivers.push_back(Correcting([&](PosCorrectDialog& d) {
        Click(Child<QPushButton>(&d, QStringLiteral("cmdCalibration")));
        d.reject();
    }));
    ItemSetting([&](ItemSettingDialog& s) {
        Click(s.cmdCorrect);
        s.reject();
    });
    // Neither list is cleared between the two prints, so both counts cover the whole test: one
    // question and one "end" for each print.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(printer.Ops().count(QStringLiteral("end")), 2);
}
