#include "fixture.h"

#include <QFontMetrics>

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
