#include "fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QWheelEvent>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct RowReachTest : SettingsFixture {
    void SetUp() override { Start(); }
};

}  // namespace

// The size box is 375 twips wide; every size the font dialog can return is shown whole in it.
TEST_F(RowReachTest, TheSizeBoxShowsEverySizeWhole) {
    ItemSetting([&](ItemSettingDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ClickLabel* box = d.rows[3].lblFontSize;
        for (const float size : {10.5f, 7.25f, 72.25f, kLargestFontSize - 0.01f, 12.0f}) {
            ItemDialogObject().script.push_back([size](CommonDialog& c) {
                c.FontSize = size;
                return true;
            });
            Click(box);
            const QString shown = box->text();
            SCOPED_TRACE(shown.toStdString());
            EXPECT_EQ(float(NumericValue(shown)), size);
            EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(shown),
                      box->contentsRect().width());
            EXPECT_TRUE(box->rect().contains(box->contentsRect()));
        }
        // A short size is drawn in the box's own face again.
        EXPECT_EQ(box->font(), d.rows[4].lblFontSize->font());
        d.reject();
    });
}

namespace {

// Shows a dialog in front with the keyboard in it.
void ShowActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }));
}

// Whether a row's control lies wholly inside the visible window onto the rows.
bool InSight(ItemSettingDialog& d, QWidget* w) {
    return d.picItem->rect().contains(QRect(w->mapTo(d.picItem, QPoint(0, 0)), w->size()));
}

void Wheel(QWidget* w, int steps) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// The rows are reached and worked from the keyboard: Tab brings a row scrolled out of view into
// sight, Space or Enter on a font or colour box opens its dialog, and each box has a name that a
// screen reader reads. The wheel over the rows scrolls them.
TEST_F(RowReachTest, TheRowsAreReachedFromTheKeyboardAndScrolledByTheWheel) {
    ItemSetting([&](ItemSettingDialog& d) {
        ShowActive(d);
        ASSERT_GT(d.vscItem->maximum(), 0);
        ASSERT_FALSE(InSight(d, d.rows[9].chkItem));
        d.rows[8].cmbItemRole->setFocus(Qt::TabFocusReason);  // the end of row 8
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.rows[9].chkItem);
        EXPECT_TRUE(InSight(d, d.rows[9].chkItem));
        // Along the row: the print flag, the three font boxes, the colour box, the positions.
        const auto& r = d.rows[9];
        for (QWidget* next :
             std::initializer_list<QWidget*>{r.lblFontName, r.lblFontSize, r.lblFontStyle,
                                             r.picFontColor, r.txtUpperLineStartPoi}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
            EXPECT_TRUE(InSight(d, next)) << next->objectName().toStdString();
        }
        d.rows[0].txtLeftLineStartPoi->setFocus(Qt::BacktabFocusReason);
        EXPECT_TRUE(InSight(d, d.rows[0].txtLeftLineStartPoi));

        ScriptedCommonDialog& cd = ItemDialogObject();
        cd.script = {ScriptedCommonDialog::Cancel(), ScriptedCommonDialog::Cancel(),
                     ScriptedCommonDialog::Cancel()};
        d.rows[2].lblFontStyle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.rows[2].lblFontStyle, Qt::Key_Space);
        d.rows[2].picFontColor->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.rows[2].picFontColor, Qt::Key_Return);
        ASSERT_EQ(cd.uses.size(), 2u);
        EXPECT_EQ(cd.uses[0].kind, "font");
        EXPECT_EQ(cd.uses[1].kind, "color");
        EXPECT_TRUE(d.isVisible());  // Enter on the box is the box's, not the default button's

        EXPECT_EQ(d.rows[2].lblFontName->accessibleName(), QStringLiteral("項目３のフォント"));
        EXPECT_EQ(d.rows[2].lblFontSize->accessibleName(), QStringLiteral("項目３のサイズ"));
        EXPECT_EQ(d.rows[2].lblFontStyle->accessibleName(), QStringLiteral("項目３のスタイル"));
        EXPECT_EQ(d.rows[9].picFontColor->accessibleName(), QStringLiteral("項目10の色"));

        d.vscItem->setValue(0);
        Wheel(d.rows[1].lblFontName, 1);
        EXPECT_GT(d.vscItem->value(), 0);
        const int down = d.vscItem->value();
        Wheel(d.rows[1].txtUpperLineStartPoi, -1);
        EXPECT_LT(d.vscItem->value(), down);
        d.reject();
    });
}

// The two spin buttons of the position correction take the focus; the arrow keys step them as
// their arrows do, and each has a name that a screen reader reads.
TEST_F(RowReachTest, TheSpinButtonsOfThePositionCorrectionWorkFromTheKeyboard) {
    PosCorrect([&](PosCorrectDialog& p) {
        ShowActive(p);
        auto* x = Child<SpinButton>(&p, QStringLiteral("SpnXPos"));
        auto* y = Child<SpinButton>(&p, QStringLiteral("SpnYPos"));
        auto* tx = Child<QLineEdit>(&p, QStringLiteral("txtXPos"));
        auto* ty = Child<QLineEdit>(&p, QStringLiteral("txtYPos"));
        for (SpinButton* s : {x, y}) {
            EXPECT_TRUE(s->focusPolicy() & Qt::TabFocus);
            EXPECT_FALSE(s->accessibleName().isEmpty());
        }
        x->setFocus(Qt::TabFocusReason);
        QTest::keyClick(x, Qt::Key_Right);
        QTest::keyClick(x, Qt::Key_Right);
        QTest::keyClick(x, Qt::Key_Left);
        y->setFocus(Qt::TabFocusReason);
        QTest::keyClick(y, Qt::Key_Up);
        EXPECT_EQ(tx->text(), QStringLiteral("1"));
        EXPECT_EQ(ty->text(), QStringLiteral("-1"));
        EXPECT_TRUE(p.isVisible());
        p.reject();
    });
}

// The item check boxes stand on the grey of the rows, with no lighter patch around them.
TEST_F(RowReachTest, TheItemCheckBoxesStandOnTheGreyOfTheRows) {
    ItemSetting([&](ItemSettingDialog& d) {
        ShowActive(d);
        const QImage panel = d.picItemScroll->grab().toImage();
        const QColor grey(0xC0, 0xC0, 0xC0);
        for (int i : {0, 4}) {
            const QRect box = d.rows[i].chkItem->geometry();
            for (const QPoint at :
                 {box.topRight() + QPoint(-1, 1), box.bottomRight() + QPoint(-1, -1)})
                EXPECT_EQ(panel.pixelColor(at), grey) << i << " at " << at.x() << "," << at.y();
        }
        d.reject();
    });
}
