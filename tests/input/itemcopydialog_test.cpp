/*
 * Drives the small dialog that copies one item's text, either to the other items of its label or
 * to the same item of the sheet's other labels. A handler given to modals.On plays the user while
 * that dialog is open, so it is registered before the click on a copy button. The checks then look
 * at two sets of texts: Working, which a copy changes at once, and Committed, the document's own,
 * which follows only on a commit. The code counts labels and items from 0, the messages count
 * items from 1.
 */
#include "texteditfixture.h"

#include "ui/widgets/centreoverowner.h"
#include "ui/widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>

using namespace yorimaru;
using yorimaru::test::TextEditFixture;

namespace {

// Stored texts have PadItemText's form, so expected texts go through it too; an empty item is
// compared with Padded(u""), not with a bare empty string.
QString Padded(const char16_t* s) { return PadItemText(QString::fromUtf16(s)); }
const QString kTitle = QStringLiteral("Yorimaru for Win");

QPushButton* CopyDialogButton(ItemCopyDialog& d, const char* name) {
    auto* b = d.findChild<QPushButton*>(QLatin1String(name));
    EXPECT_TRUE(b) << name;
    return b;
}

}  // namespace

TEST_F(TextEditFixture, CopyOpensTheCopyDialogForItsItemCentredOverTheInputDialog) {
    Open();
    dialog->move(60, 40);
    // Counts the handler's runs: if the dialog never opened, the checks inside the lambda would be
    // skipped without a failure.
    int opened = 0;
    modals.On<ItemCopyDialog>([&](ItemCopyDialog& d) {
        ++opened;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmItemCopy"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("複写先の指定"));
        EXPECT_EQ(app.TextCopyItemIndex, 6);
        EXPECT_EQ(busy.depth, 0);  // the normal pointer is back before the dialog shows
        EXPECT_EQ(CopyDialogButton(d, "cmdItemCopy")->text(), QStringLiteral("他の項目に複写する"));
        EXPECT_EQ(CopyDialogButton(d, "cmdLabelCopy")->text(),
                  QStringLiteral("他のラベルに複写する"));
        EXPECT_EQ(CopyDialogButton(d, "cmdCancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // One pixel of tolerance, as two frames whose sizes differ by an odd number cannot share
        // an exact centre.
        const QRect owner = dialog->frameGeometry();
        EXPECT_NEAR(d.frameGeometry().center().x(), owner.center().x(), 1);
        EXPECT_NEAR(d.frameGeometry().center().y(), owner.center().y(), 1);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.frameGeometry().size(), QSize(TwipsToPxX(2220), TwipsToPxY(1710)));
        Click(CopyDialogButton(d, "cmdCancel"));
        EXPECT_FALSE(d.isVisible());
    });
    Type(6, QStringLiteral("コピー元"));
    Click(CopyButton(6));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Working(0, 6), Padded(u"コピー元"));  // the check took the label in first
    for (int i = 0; i < kItemMax; ++i) {
        if (i != 6) {
            EXPECT_EQ(Working(0, i), Padded(u"")) << i;
        }
    }
}

TEST_F(TextEditFixture, CopyToTheOtherItemsAsksFillsTheTenBoxesAndReports) {
    Open();
    ASSERT_TRUE(Tabs()->RequestChange(3));
    for (int i = 0; i < kItemMax; ++i) Type(i, QStringLiteral("old %1").arg(i));
    // The blanks around the source show that the trimmed text is copied; box 2 itself must end as
    // 東京都 too.
    Type(2, QStringLiteral("  東京都  "));
    // The first click on cmdItemCopy is answered Cancel, the second Ok. The report after it has no
    // scripted answer, so two entries go with three messages.
    messages.script = {MsgAnswer::Cancel, MsgAnswer::Ok};
    modals.On<ItemCopyDialog>([&](ItemCopyDialog& d) {
        d.show();
        Click(CopyDialogButton(d, "cmdItemCopy"));
        EXPECT_TRUE(d.isVisible());  // Cancel in the question: still open, nothing copied
        EXPECT_EQ(Working(3, 0), Padded(u"old 0"));
        Click(CopyDialogButton(d, "cmdItemCopy"));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    Click(CopyButton(2));

    const MessageBox question{
        QStringLiteral("項目 3 に入力されているデータを、他の項目に複写します、よろしいですか？"),
        MsgButtons::OkCancel, MsgIcon::Question, 0, kTitle};
    const MessageBox report{QStringLiteral("項目 3 のデータを、他の項目に複写しました."),
                            MsgButtons::Ok, MsgIcon::Exclamation, 0, kTitle};
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{question, question, report}));
    for (int i = 0; i < kItemMax; ++i) {
        EXPECT_EQ(Working(3, i), Padded(u"東京都")) << i;
        EXPECT_EQ(Box(i)->text(), QStringLiteral("東京都")) << i;
        EXPECT_EQ(Committed(3, i), Padded(u"")) << i;  // the document has it only after a commit
    }
    EXPECT_EQ(Working(2, 0), Padded(u""));
}

TEST_F(TextEditFixture, CopyToTheOtherLabelsTouchesTheLabelsOfTheSheetOnly) {
    struct Case {
        int style;
        int labels;
    };
    // Style 3 has 2 labels and style 0 has 12: with style 3, labels 0 and 1 get 〒100 and those
    // from label 2 on still hold "keep".
    for (const Case c : {Case{3, 2}, Case{0, 12}}) {
        SCOPED_TRACE(c.style);
        UseStyle(c.style);
        // Filled before Open, which takes the document's texts into the working ones. Labels
        // beyond the sheet are filled as well, so that a copy running too far shows.
        for (int l = 0; l < kLabelMax; ++l) {
            Committed(l, 9) = Padded(u"keep");
            Committed(l, 8) = Padded(u"other item");
        }
        messages.shown.clear();
        Open();
        Type(9, QStringLiteral("〒100"));
        modals.On<ItemCopyDialog>(
            [&](ItemCopyDialog& d) { Click(CopyDialogButton(d, "cmdLabelCopy")); });
        Click(CopyButton(9));
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(
            messages.shown[0],
            (MessageBox{
                QStringLiteral(
                    "項目 10 に入力されているデータを、他のラベルに複写します、よろしいですか？"),
                MsgButtons::OkCancel, MsgIcon::Question, 0, kTitle}));
        EXPECT_EQ(messages.shown[1],
                  (MessageBox{QStringLiteral("項目 10 のデータを、他のラベルに複写しました."),
                              MsgButtons::Ok, MsgIcon::Exclamation, 0, kTitle}));
        for (int l = 0; l < kLabelMax; ++l) {
            EXPECT_EQ(Working(l, 9), l < c.labels ? Padded(u"〒100") : Padded(u"keep")) << l;
            EXPECT_EQ(Working(l, 8), Padded(u"other item")) << l;
        }
        // Label 1 is on the sheet in both cases, so its tab can be chosen to see the copy in the
        // box itself.
        ASSERT_TRUE(Tabs()->RequestChange(1));
        EXPECT_EQ(Box(9)->text(), QStringLiteral("〒100"));
    }
}

// The check compares the shown label only; the copy changed labels it never looks at. The commit
// must still mark the document, or closing the program would lose the copies without a question.
TEST_F(TextEditFixture, ACommitAfterACopyToOtherLabelsMarksTheDocument) {
    // Put into the document before Open, so that the shown label equals its stored text and only
    // the copies differ.
    Committed(0, 0) = Padded(u"佐藤");
    Open();
    modals.On<ItemCopyDialog>(
        [&](ItemCopyDialog& d) { Click(CopyDialogButton(d, "cmdLabelCopy")); });
    Click(CopyButton(0));
    EXPECT_EQ(app.DataChanged, 0);  // nothing of the shown label differs
    Click(Button("cmdDecision"));
    // The sheet here has 12 labels, so label 11 is the last to get the copy and label 12 stays
    // empty.
    for (int l = 0; l < 12; ++l) EXPECT_EQ(Committed(l, 0), Padded(u"佐藤")) << l;
    EXPECT_EQ(Committed(12, 0), Padded(u""));
    EXPECT_EQ(app.DataChanged, -1);
    EXPECT_EQ(ModifiedMarks(), 1);
}

TEST_F(TextEditFixture, CancelOfTheInputDialogDropsACopy) {
    Open();
    Type(4, QStringLiteral("x"));
    modals.On<ItemCopyDialog>(
        [&](ItemCopyDialog& d) { Click(CopyDialogButton(d, "cmdLabelCopy")); });
    Click(CopyButton(4));
    Click(Button("cmdCancel"));
    // Label 0 is included, where the text was typed: the cancel drops the typing along with the
    // copies.
    for (int l = 0; l < kLabelMax; ++l) EXPECT_EQ(Committed(l, 4), Padded(u"")) << l;
}

TEST_F(TextEditFixture, TheCopyDialogsCancelCopiesNothing) {
    Open();
    Type(1, QStringLiteral("src"));
    for (const bool closeBox : {false, true}) {
        modals.On<ItemCopyDialog>([&](ItemCopyDialog& d) {
            d.show();
            if (closeBox)
                d.close();
            else
                Click(CopyDialogButton(d, "cmdCancel"));
            EXPECT_FALSE(d.isVisible());
        });
        Click(CopyButton(1));
    }
    EXPECT_TRUE(messages.shown.empty());
    // An item copy would have put src into item 0 of label 0, a label copy into item 1 of label 1,
    // so these two places tell both apart from no copy.
    EXPECT_EQ(Working(0, 0), Padded(u""));
    EXPECT_EQ(Working(1, 1), Padded(u""));
}

// CentreOverOwner as the copy dialog uses it, with its owner in the middle and at the edges of
// the screen: the frames as shown, to the pixel.
TEST_F(TextEditFixture, TheCopyDialogStaysOnTheScreenAtItsEdges) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    enum Edge { Centred, LeftTop, RightBottom, LeftBottom };
    struct Case {
        QPoint owner;
        Edge edge;
    };
    // An owner pushed past an edge would carry the centred dialog off the screen with it, so there
    // the dialog must sit flush in the corner named. The two Centred owners lie one pixel apart
    // both ways, so that even and odd positions are tried.
    const Case cases[] = {
        {{-300, -250}, LeftTop},
        {{screen.width() - 100, screen.height() - 80}, RightBottom},
        {{-300, screen.height() - 80}, LeftBottom},
        {{50, 30}, Centred},
        {{51, 31}, Centred},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owner.x() << "," << c.owner.y());
        dialog->move(c.owner);
        QRect placed;
        modals.On<ItemCopyDialog>([&](ItemCopyDialog& d) {
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            placed = d.frameGeometry();
            d.hide();
        });
        Click(CopyButton(0));
        const QRect owner = dialog->frameGeometry();
        switch (c.edge) {
            case Centred:  // halves of a pixel either way
                // Doubling the offset keeps half pixels in whole numbers: for an owner 401 wide
                // and a dialog 148 wide the difference is 253, so offsets 126 and 127 are both off
                // by 1 and pass, while 125 is off by 3.
                EXPECT_LE(
                    std::abs(2 * (placed.left() - owner.left()) - (owner.width() - placed.width())),
                    1);
                EXPECT_LE(
                    std::abs(2 * (placed.top() - owner.top()) - (owner.height() - placed.height())),
                    1);
                break;
            case LeftTop:
                EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
                break;
            case RightBottom:
                // QRect's bottomRight is the last pixel inside it: (799, 599) on a screen of 800
                // by 600.
                EXPECT_EQ(placed.bottomRight(), QPoint(screen.width() - 1, screen.height() - 1));
                break;
            case LeftBottom:
                EXPECT_EQ(placed.bottomLeft(), QPoint(0, screen.height() - 1));
                break;
        }
    }
}
