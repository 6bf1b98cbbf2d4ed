#include "fixture.h"

#include "postcode/postcodetable.h"
#include "ui/widgets/twips.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

using namespace yorimaru;
using namespace yorimaru::test;

namespace {

struct WritingDirectionTest : SettingsFixture {
    void SetUp() override { Start(); }
};

// Picks entry `index` of a row's list as the keyboard does: Home, then Down as often as needed.
void Pick(QComboBox* list, int index) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int n = 0; n < index; ++n) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), index);
}

// Postcode data of two codes: 100-0013 霞が関 (with `catchAll`, also 100-0000 千代田区, the
// ward's catch-all code).
PostcodeData KasumigasekiData(bool catchAll = true) {
    std::vector<PostcodeRecordIn> records{{QStringLiteral("1000013"), QStringLiteral("東京都"),
                                           QStringLiteral("千代田区霞が関"), QString(), false}};
    if (catchAll)
        records.push_back({QStringLiteral("1000000"), QStringLiteral("東京都"),
                           QStringLiteral("千代田区"), QString(), true});
    PostcodeData data;
    data.table = std::make_shared<PostcodeTable>(std::move(records));
    return data;
}

}  // namespace

TEST_F(WritingDirectionTest, EachRowEndsWithItsDirectionUnderTheHeaderAndTheOtherControlsStayPut) {
    app.LabelSettings[0].WritingDirection = {0, 1, 2};
    ItemSetting([&](ItemSettingDialog& d) {
        d.grab().save(QDir::current().filePath(QStringLiteral("itemsetting_directions.png")));
        const QStringList entries{QStringLiteral("横"), QStringLiteral("縦"),
                                  QStringLiteral("縦・漢数字"), QStringLiteral("縦・縦中横")};
        QLabel* header = nullptr;
        for (QLabel* l : d.picItemScroll->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("縦書き")) header = l;
        ASSERT_TRUE(header);
        for (int i = 0; i < kItemMax; ++i) {
            QComboBox* list = Child<QComboBox>(&d, QStringLiteral("cmbWritingDirection_%1").arg(i));
            ASSERT_EQ(list, d.rows[i].cmbWritingDirection);
            QStringList shown;
            for (int e = 0; e < list->count(); ++e) shown << list->itemText(e);
            EXPECT_EQ(shown, entries);
            EXPECT_EQ(list->currentIndex(), i < 3 ? i : 0) << i;
            // At the row's end, under its header, its longest entry whole, and inside the part of
            // the panel that the scroll bar leaves visible.
            const QRect g = list->geometry();
            EXPECT_EQ(g.left(), header->x());
            EXPECT_GT(g.left(), d.rows[i].cmdCommonItem->geometry().right());
            EXPECT_GE(g.width(), list->sizeHint().width());
            EXPECT_LT(list->mapTo(d.picItem, QPoint(g.width(), 0)).x(), d.vscItem->x());
            EXPECT_LE(
                std::abs(g.center().y() - d.rows[i].txtLeftLineStartPoi->geometry().center().y()),
                1);
        }
        // Every control that was there keeps its place.
        EXPECT_EQ(d.rows[3].cmdCommonItem->geometry(), TwipsToPx(6075, 630 + 540 * 3, 645, 285));
        EXPECT_EQ(d.rows[0].txtLeftLineStartPoi->geometry(), TwipsToPx(5310, 630, 420, 285));
        EXPECT_EQ(d.cmdUpdate->geometry(), TwipsToPx(6795, 7200, 1230, 375));
        EXPECT_EQ(d.fraRuledLine->geometry(), TwipsToPx(4095, 5670, 3795, 1005));
        EXPECT_EQ(d.fraItemScroll->pos(), TwipsToPx(180, 990, 1, 1).topLeft());
        // Wider only by the lists (direction, fitting, drawing), the box scale and its unit, the
        // role list, and their margin.
        EXPECT_EQ(d.frameGeometry().width() - d.geometry().width() + d.width(),
                  TwipsToPxX(8145 + 6765 + 1380 + 90 + 1350 + 60 + 2250 + 60 + 450 + 240 + 60 +
                             1230 + 135 - 6855));
        EXPECT_EQ(d.rows[2].cmbItemDraw->accessibleName(), QStringLiteral("項目３の描き方"));
        EXPECT_EQ(d.rows[2].cmbWritingDirection->accessibleName(),
                  QStringLiteral("項目３の縦書き"));
        Click(d.cmdCancel);
    });
}

TEST_F(WritingDirectionTest, TabGoesFromARowsCopyButtonToItsDirectionAndOnToTheNextRow) {
    ItemSetting([&](ItemSettingDialog& d) {
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        d.rows[8].cmdCommonItem->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.rows[8].cmbWritingDirection);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.rows[8].cmbFitMode);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.rows[8].cmbItemDraw);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.rows[8].cmbItemRole);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.rows[9].chkItem);
        // The wheel over a list scrolls the rows and leaves its entry alone.
        const int before = d.vscItem->value();
        QWidget* list = d.rows[1].cmbWritingDirection;
        const QPointF at(list->width() / 2.0, list->height() / 2.0);
        QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
        EXPECT_EQ(d.rows[1].cmbWritingDirection->currentIndex(), 0);
        EXPECT_NE(d.vscItem->value(), before);
        d.reject();
    });
}

TEST_F(WritingDirectionTest, ChosenCommittedMarkedAndFollowingTheRowsPrintFlag) {
    ItemSetting([&](ItemSettingDialog& d) {
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        Pick(d.rows[2].cmbWritingDirection, 2);
        Pick(d.rows[3].cmbWritingDirection, 1);
        EXPECT_FALSE(Caption().contains(kModifiedMark));
        ASSERT_TRUE(d.tabItemSetting->RequestChange(0));  // leaving the label stores and marks it
        EXPECT_TRUE(Caption().contains(kModifiedMark));
        EXPECT_EQ(app.EditLabelSettings[1].WritingDirection[2], kVerticalKanjiDigits);
        EXPECT_EQ(app.LabelSettings[1].WritingDirection[2], kHorizontal);
        Click(d.rows[5].chkItem);
        EXPECT_FALSE(d.rows[5].cmbWritingDirection->isEnabled());
        EXPECT_TRUE(d.rows[4].cmbWritingDirection->isEnabled());
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[1].WritingDirection, (std::array<int16_t, kItemMax>{0, 0, 2, 1}));
    EXPECT_EQ(app.LabelSettings[0].WritingDirection, (std::array<int16_t, kItemMax>{}));
}

TEST_F(WritingDirectionTest, ADirectionNoEntryStandsForStaysUntilOneIsPicked) {
    app.LabelSettings[0].WritingDirection[0] = 7;
    app.LabelSettings[0].WritingDirection[1] = 7;
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.rows[0].cmbWritingDirection->currentIndex(), -1);
        Pick(d.rows[1].cmbWritingDirection, 1);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].WritingDirection[0], 7);
    EXPECT_EQ(app.LabelSettings[0].WritingDirection[1], kVertical);
}

TEST_F(WritingDirectionTest, TheDefaultTickBoxStoresThemWithTheOtherDefaults) {
    ItemSetting([&](ItemSettingDialog& d) {
        Pick(d.rows[9].cmbWritingDirection, 1);
        Click(d.cmdUpdate);
        EXPECT_TRUE(Got(QStringLiteral("SetWritingDirection(0)")).isEmpty());  // not ticked
        Click(d.chkSettingDefault);
        Click(d.cmdDecision);
    });
    EXPECT_EQ(Got(QStringLiteral("SetWritingDirection(0)")), QStringLiteral("0,0,0,0,0,0,0,0,0,1"));
    EXPECT_EQ(Got(QStringLiteral("SetWritingDirection(29)")),
              QStringLiteral("0,0,0,0,0,0,0,0,0,0"));
    app.LabelSettings[0].WritingDirection[9] = 0;
    NewDocument();
    EXPECT_EQ(app.LabelSettings[0].WritingDirection[9], kVertical);
}

TEST_F(WritingDirectionTest, TheSettingsCopyTakesTheDirectionToTheOtherLabelsAndItems) {
    ItemSetting([&](ItemSettingDialog& d) {
        d.cmbStyle->setCurrentIndex(3);
        emit d.cmbStyle->activated(3);
        Pick(d.rows[4].cmbWritingDirection, 2);
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdLabelCopy); }));
        Click(d.rows[4].cmdCommonItem);
        EXPECT_EQ(app.EditLabelSettings[1].WritingDirection[4], kVerticalKanjiDigits);
        EXPECT_EQ(app.EditLabelSettings[2].WritingDirection[4], kHorizontal);  // not on the sheet

        Pick(d.rows[6].cmbWritingDirection, 1);
        drivers.push_back(Copying([&](SettingCopyDialog& c) { Click(c.cmdItemCopy); }));
        Click(d.rows[6].cmdCommonItem);
        for (int i = 0; i < kItemMax; ++i)
            EXPECT_EQ(d.rows[i].cmbWritingDirection->currentIndex(), 1) << i;
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[0].WritingDirection,
              (std::array<int16_t, kItemMax>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(app.LabelSettings[1].WritingDirection[4], kVerticalKanjiDigits);
    EXPECT_EQ(app.LabelSettings[1].WritingDirection[5], kHorizontal);
}

// Each row's drawing list: the label's mode shown, a pick committed and marked, the box scale
// (no control of its own) kept, the list off with the row's print flag.
TEST_F(WritingDirectionTest, EachRowsDrawingListIsShownCommittedAndKeepsTheBoxScale) {
    app.LabelSettings[1].ItemDraw[0] = kDrawPostcodeBoxes;
    app.LabelSettings[1].ItemBoxScale[0] = 75;
    main->OpenPostcodes = [] { return PostcodeData(); };  // no data
    ItemSetting([&](ItemSettingDialog& d) {
        const QStringList entries{QStringLiteral("文字"), QStringLiteral("郵便番号枠"),
                                  QStringLiteral("ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ"),
                                  QStringLiteral("郵便番号枠(枠も印刷)")};
        QStringList shown;
        for (int k = 0; k < d.rows[4].cmbItemDraw->count(); ++k)
            shown << d.rows[4].cmbItemDraw->itemText(k);
        EXPECT_EQ(shown, entries);
        EXPECT_EQ(d.rows[0].cmbItemDraw->currentIndex(), 0);
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        EXPECT_EQ(d.rows[0].cmbItemDraw->currentIndex(), 1);
        Pick(d.rows[3].cmbItemDraw, 2);
        Click(d.rows[6].chkItem);
        EXPECT_FALSE(d.rows[6].cmbItemDraw->isEnabled());
        ASSERT_TRUE(d.tabItemSetting->RequestChange(0));
        EXPECT_TRUE(Caption().contains(kModifiedMark));
        Click(d.cmdDecision);
    });
    EXPECT_EQ(app.LabelSettings[1].ItemDraw, (std::array<int16_t, kItemMax>{1, 0, 0, 2}));
    EXPECT_EQ(app.LabelSettings[1].ItemBoxScale[0], 75);
    EXPECT_EQ(app.LabelSettings[0].ItemDraw, (std::array<int16_t, kItemMax>{}));
}

// A barcode item whose text gives no barcode: the red note under the rows says which and why;
// the note follows the list and the tab.
TEST_F(WritingDirectionTest, ABarcodeItemThatGivesNoBarcodeIsNamedInRedWithTheReason) {
    app.LabelTexts[0].ItemText[1] =
        PadItemText(QStringLiteral("100-0013 東京都千代田区霞が関1-3-2"));
    app.LabelTexts[0].ItemText[2] = PadItemText(QStringLiteral("東京都千代田区霞が関1-3-2"));
    app.LabelTexts[0].ItemText[4] = PadItemText(QStringLiteral("100-0000 東京都千代田区"));
    app.LabelSettings[0].ItemDraw[1] = kDrawCustomerBarcode;
    app.LabelSettings[0].ItemDraw[2] = kDrawCustomerBarcode;
    app.LabelSettings[0].FontSize[1] = 8;  // its bars fit the label
    int opened = 0;
    main->OpenPostcodes = [&opened] {
        ++opened;
        return KasumigasekiData();
    };
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.lblBarcodeNote->text(),
                  QStringLiteral("項目３: 項目の初めに7桁の郵便番号がありません"));
        EXPECT_EQ(d.lblBarcodeNote->palette().color(QPalette::WindowText), QColor(Qt::red));
        Pick(d.rows[4].cmbItemDraw, kDrawCustomerBarcode);
        const QStringList lines = d.lblBarcodeNote->text().split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("項目５: "))) << lines[1].toStdString();
        Pick(d.rows[2].cmbItemDraw, kDrawText);
        EXPECT_TRUE(d.lblBarcodeNote->text().startsWith(QStringLiteral("項目５: ")));
        // Label 2 has no barcode item.
        ASSERT_TRUE(d.tabItemSetting->RequestChange(1));
        EXPECT_TRUE(d.lblBarcodeNote->text().isEmpty());
        d.reject();
    });
    EXPECT_EQ(opened, 1);
}

// An empty barcode item is read from the label's 郵便番号 and 住所 items (their roles), as it
// is drawn: the note gives the reason for that text.
TEST_F(WritingDirectionTest, AnEmptyBarcodeItemsNoteIsThatOfTheLabelsAddress) {
    app.Design.Roles = {ItemRole::Address1, ItemRole::Postcode};
    app.LabelSettings[0].ItemDraw[2] = kDrawCustomerBarcode;
    app.LabelSettings[0].FontSize[2] = 8;  // its bars fit the label
    main->OpenPostcodes = [] { return KasumigasekiData(); };
    const struct {
        const char16_t *address, *postcode, *note;
    } cases[] = {
        {u"東京都千代田区永田町1", u"100-0000",
         u"項目３: 郵便番号 100-0000 は市区町村の代表の郵便番号のため、カスタマバーコードを"
         u"付けません"},
        {u"東京都千代田区霞が関1-3-2", u"〒100-0013", u""},
        {u"東京都千代田区霞が関1-3-2", u"",
         u"項目３: 項目に文字がなく、役割が郵便番号の項目にも文字がありません"},
    };
    for (const auto& c : cases) {
        app.LabelTexts[0].ItemText[0] = PadItemText(QString::fromUtf16(c.address));
        app.LabelTexts[0].ItemText[1] = PadItemText(QString::fromUtf16(c.postcode));
        ItemSetting([&](ItemSettingDialog& d) {
            EXPECT_EQ(d.lblBarcodeNote->text(), QString::fromUtf16(c.note));
            d.reject();
        });
    }
    // The note follows the role boxes as chosen, before they are committed, and leaves out an
    // item that is not printed.
    app.LabelTexts[0].ItemText[1] = PadItemText(QStringLiteral("100-0013"));
    ItemSetting([&](ItemSettingDialog& d) {
        EXPECT_EQ(d.lblBarcodeNote->text(), QString());
        Pick(d.rows[1].cmbItemRole, int(ItemRole::None));
        EXPECT_EQ(
            d.lblBarcodeNote->text(),
            QStringLiteral("項目３: 項目に文字がなく、役割が郵便番号の項目にも文字がありません"));
        QTest::mouseClick(d.rows[2].chkItem, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_FALSE(d.rows[2].chkItem->isChecked());
        EXPECT_EQ(d.lblBarcodeNote->text(), QString());
        d.reject();
    });
}

// A barcode whose bars or clear zone run past the label's right or bottom edge (67 bars at 0.12 mm
// a point, 2 mm clear around: 83.8 x 7.6 mm at 10 pt) is named with the edge and how far, on the
// label of the style chosen.
TEST_F(WritingDirectionTest, ABarcodePastTheLabelsEdgeIsNamedInRed) {
    main->OpenPostcodes = [] { return KasumigasekiData(false); };
    const struct {
        const char16_t* style;
        float leftMm, topMm, points;
        const char16_t* note;
    } cases[] = {
        {u"", 6, 2, 10, u"項目２: バーコードがラベルの右端から 6.0 ㎜ はみ出します"},
        {u"", 2, 38, 8, u"項目２: バーコードがラベルの下端から 2.6 ㎜ はみ出します"},
        {u"", 6, 38, 10, u"項目２: バーコードがラベルの右端と下端から 6.0 ㎜ はみ出します"},
        {u"", 2, 2, 8, u""},
        {u"通常はがき", 6, 38, 10, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.note).toStdString());
        app.LabelStyle = c.style[0] ? QString::fromUtf16(c.style) : GenericStyleName();
        SetLabelCountFromStyle(app, app.LabelStyle);
        app.LabelTexts[0].ItemText[1] =
            PadItemText(QStringLiteral("100-0013 東京都千代田区霞が関1-3-2"));
        LabelSetting& s = app.LabelSettings[0];
        s.ItemDraw[1] = kDrawCustomerBarcode;
        s.FontSize[1] = c.points;
        s.LeftLineStartPoi[1] = c.leftMm;
        s.UpperLineStartPoi[1] = c.topMm;
        ItemSetting([&](ItemSettingDialog& d) {
            EXPECT_EQ(d.lblBarcodeNote->text().toStdString(),
                      QString::fromUtf16(c.note).toStdString());
            if (c.topMm == 38 && c.leftMm == 6 && !c.style[0]) {
                // Moved up, the bars pass only the right edge: the note says so once the box
                // is left.
                QLineEdit* top = d.rows[1].txtUpperLineStartPoi;
                top->setFocus();
                top->selectAll();
                QTest::keyClicks(top, QStringLiteral("2"));
                emit top->editingFinished();  // as when the focus leaves it
                EXPECT_EQ(
                    d.lblBarcodeNote->text(),
                    QStringLiteral("項目２: バーコードがラベルの右端から 6.0 ㎜ はみ出します"));
            }
            d.reject();
        });
    }
}

// The box scale: shown only beside a postcode-box list, its value as stored (0 as 100), typed
// values brought into 20 to 300 when the box is left, and committed with the row.
TEST_F(WritingDirectionTest, TheBoxScaleIsShownForPostcodeBoxesAndCommittedWithTheRow) {
    app.LabelSettings[0].ItemDraw = {kDrawPostcodeBoxes, kDrawPostcodeBoxesOutlined,
                                     kDrawText,          kDrawPostcodeBoxes,
                                     kDrawPostcodeBoxes, kDrawPostcodeBoxes};
    app.LabelSettings[0].ItemBoxScale = {75, 0, 50};
    main->OpenPostcodes = [] { return PostcodeData(); };
    ItemSetting([&](ItemSettingDialog& d) {
        const auto shown = [&d](int i) { return d.rows[i].txtItemBoxScale->isVisibleTo(&d); };
        EXPECT_TRUE(shown(0));
        EXPECT_TRUE(shown(1));
        EXPECT_FALSE(shown(2));
        EXPECT_FALSE(d.rows[2].lblItemBoxScaleUnit->isVisibleTo(&d));
        EXPECT_EQ(d.rows[0].txtItemBoxScale->text(), QStringLiteral("75"));
        EXPECT_EQ(d.rows[1].txtItemBoxScale->text(), QStringLiteral("100"));
        EXPECT_EQ(d.rows[0].txtItemBoxScale->accessibleName(),
                  QStringLiteral("項目１の郵便番号枠の倍率 (%)"));
        // Beside the drawing list, on its row, inside the panel.
        const QRect g = d.rows[0].txtItemBoxScale->geometry();
        EXPECT_GT(g.left(), d.rows[0].cmbItemDraw->geometry().right());
        EXPECT_LT(d.rows[0].lblItemBoxScaleUnit->mapTo(d.picItem, QPoint(0, 0)).x(),
                  d.vscItem->x());
        // Row 3 turns to boxes and shows its box; row 1 turns to text and hides it.
        Pick(d.rows[2].cmbItemDraw, kDrawPostcodeBoxes);
        EXPECT_TRUE(shown(2));
        EXPECT_EQ(d.rows[2].txtItemBoxScale->text(), QStringLiteral("50"));
        Pick(d.rows[0].cmbItemDraw, kDrawText);
        EXPECT_FALSE(shown(0));
        // Typed values: digits only, at most three; out of range brought in when left.
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        const struct {
            int row;
            const char* typed;
            const char* shownAfter;
        } typing[] = {
            {1, "120", "120"}, {2, "5", "20"}, {3, "999", "300"}, {4, "", "100"}, {5, "1a0", "20"}};
        for (const auto& t : typing) {
            QLineEdit* box = d.rows[t.row].txtItemBoxScale;
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QLatin1String(t.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->text(), QLatin1String(t.shownAfter)) << t.typed;
        }
        Click(d.cmdDecision);
    });
    // Row 1 went back to text and keeps its scale; 100 is stored as 0; "1a0" was typed as 10,
    // which is brought to 20.
    EXPECT_EQ(app.LabelSettings[0].ItemBoxScale,
              (std::array<int16_t, kItemMax>{75, 120, 20, 300, 0, 20}));
    EXPECT_EQ(app.LabelSettings[0].ItemDraw[0], kDrawText);
    EXPECT_EQ(app.LabelSettings[0].ItemDraw[2], kDrawPostcodeBoxes);
}
