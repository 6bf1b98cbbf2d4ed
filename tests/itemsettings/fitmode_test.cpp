/*
 * Checks the fit mode lists in the rows of the item settings dialog: the entries they offer, how
 * they show the stored modes, where they stand beside the direction lists, and what the decision
 * button writes back to the label settings and the caption.
 */
#include "fixture.h"

#include <QLabel>
#include <QScrollBar>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct FitModeTest : SettingsFixture {
    void SetUp() override { Start(); }
};

// Chooses an entry by keyboard. Home gives a known start whatever the list showed, and each Down
// then moves one entry on.
void Pick(QComboBox* list, int index) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int n = 0; n < index; ++n) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), index);
}

}  // namespace

TEST_F(FitModeTest, EachRowOffersTheThreeModesBesideItsDirectionAndCommitsThem) {
    // Three valid modes and a 7 that has no entry; the remaining items become 0.
    app.LabelSettings[0].FitMode = {0, 1, 2, 7};
    ItemSetting([&](ItemSettingDialog& d) {
        QLabel* header = nullptr;
        for (QLabel* l : d.picItemScroll->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("はみ出し")) header = l;
        ASSERT_TRUE(header);
        for (int i = 0; i < kItemMax; ++i) {
            QComboBox* list = Child<QComboBox>(&d, QStringLiteral("cmbFitMode_%1").arg(i));
            ASSERT_EQ(list, d.rows[i].cmbFitMode);
            QStringList shown;
            for (int e = 0; e < list->count(); ++e) shown << list->itemText(e);
            EXPECT_EQ(shown, (QStringList{QStringLiteral("何もしない"), QStringLiteral("縮める"),
                                          QStringLiteral("折り返す")}));
            // A mode no entry stands for shows none.
            EXPECT_EQ(list->currentIndex(), i < 3 ? i : i == 3 ? -1 : 0) << i;
            const QRect g = list->geometry();
            EXPECT_EQ(g.left(), header->x());
            EXPECT_GT(g.left(), d.rows[i].cmbWritingDirection->geometry().right());
            // The scroll bar is placed in picItem, not among the moving rows, so the list's right
            // edge is mapped there first.
            EXPECT_LT(list->mapTo(d.picItem, QPoint(g.width(), 0)).x(), d.vscItem->x());
            EXPECT_EQ(g.top(), d.rows[i].cmbWritingDirection->geometry().top());
        }
        EXPECT_EQ(d.rows[4].cmbFitMode->accessibleName(), QStringLiteral("項目５のはみ出し時"));
        // Off with the row's print flag.
        Click(d.rows[5].chkItem);
        EXPECT_FALSE(d.rows[5].cmbFitMode->isEnabled());
        Pick(d.rows[6].cmbFitMode, 1);
        Pick(d.rows[2].cmbFitMode, 0);
        Click(d.cmdDecision);
    });
    // Item 2 went from 2 to 0 and item 6 from 0 to 1. Item 3 was not touched and keeps its 7,
    // although its list showed no entry.
    EXPECT_EQ(app.LabelSettings[0].FitMode, (std::array<int16_t, kItemMax>{0, 1, 0, 7, 0, 0, 1}));
    EXPECT_TRUE(Caption().contains(kModifiedMark));
}
