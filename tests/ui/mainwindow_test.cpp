/*
 * Opens the main window on in-memory services and checks what it makes of its settings: preview
 * size, zoom, window place and the values stored on closing. A test seeds the store with Put() if
 * it needs stored values, calls Open(), drives the window through its actions or its methods, and
 * then reads the widgets, the shared App and the fakes. Stored values must be in place before
 * Open(), because Load() reads them there. Lengths in the settings and in the expected values are
 * twips, while widgets are measured in pixels, so nearly every size check goes through the
 * twips-per-pixel factor.
 */
#include "ui/main/mainwindow.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "support/pictures.h"
#include "support/testservices.h"
#include "ui/widgets/paperwidget.h"
#include "ui/widgets/twips.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace yorimaru;

namespace {

// The fakes are a base class and App is a member, so the fakes are built first and destroyed last.
// A window held in a test's local pointer goes before both of them, which it needs because it
// works on app and services until it is gone.
struct MainFixture : ::testing::Test, test::FakeServices {
    App app;

    MainFixture() {}
    void Put(const QString& k, const QString& v) { store.Save(kAppName, kSettingsSection, k, v); }
    QString Got(const QString& k) { return store.Get(kAppName, kSettingsSection, k); }
    // A failed Load() is recorded but does not stop the test, since EXPECT_TRUE lets the function
    // return the window anyway. The caller owns the window.
    std::unique_ptr<MainWindow> Open() {
        auto w = std::make_unique<MainWindow>(app, services);
        EXPECT_TRUE(w->Load());
        return w;
    }
};

// Pixel sizes in twips, with the rounding of one pixel.
void ExpectTwips(int px, double twips, double tpp) {
    // Half a pixel is the most that rounding to whole pixels can lose. At 15 twips per pixel a
    // width of 8930.25 twips is 595.35 pixels, drawn as 595; that is 8925 twips, 5.25 off and
    // within the 7.5 allowed. The small extra absorbs floating-point error at exactly half a
    // pixel.
    EXPECT_NEAR(px * tpp, twips, tpp / 2 + 1e-6) << twips;
}

}  // namespace

TEST_F(MainFixture, FirstStartShowsTheEmptyA4PaperAt75PerCent) {
    auto w = Open();
    // No value is put in beforehand, so these entries come from the first start itself. The count
    // changes with any setting added to or taken from the built-in ones.
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 223);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("無題 - Yorimaru for Win"));
    EXPECT_EQ(app.LabelCount, 12);
    EXPECT_EQ(app.ViewZoom, 0.75);
    EXPECT_EQ(app.DataChanged, 0);
    EXPECT_EQ(app.ResizeEnabled, -1);
    EXPECT_EQ(busy.depth, 0);
    auto* zoom = w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_1"));
    ASSERT_TRUE(zoom);
    EXPECT_TRUE(zoom->isChecked());
    EXPECT_EQ(zoom->shortcut(), QKeySequence(Qt::Key_F6));
    // Item indexes start at 0 but the mnemonics at 1, so the item with index 1 carries the 2.
    EXPECT_EQ(zoom->text(), QStringLiteral(" 75㌫(&2)"));
    const QImage& img = w->paper()->Image();
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(w->form()->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xE0));
}

// The zoom items are drawn with a tick, as menu items that are ticked, not with the round bullet
// of a choice among options; clicking the ticked one again leaves it ticked.
TEST_F(MainFixture, TheZoomItemsShowATick) {
    auto w = Open();
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuOtherZoom"));
    ASSERT_TRUE(menu);
    for (QAction* a : menu->actions()) {
        // A menu draws the round bullet for a checkable action of an exclusive group, the tick
        // for any other checkable action.
        EXPECT_TRUE(a->isCheckable()) << a->objectName().toStdString();
        EXPECT_TRUE(!a->actionGroup() || !a->actionGroup()->isExclusive())
            << a->objectName().toStdString();
    }
    QAction* ticked = w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_1"));
    // Qt unticks a ticked checkable action when it is triggered outside an exclusive group, so the
    // window has to put the tick back itself. For the same reason it has to clear the old tick
    // when another item is chosen.
    ticked->trigger();
    EXPECT_TRUE(ticked->isChecked());
    w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_3"))->trigger();
    EXPECT_FALSE(ticked->isChecked());
    EXPECT_EQ(app.MainViewZoomType, 3);
}

TEST_F(MainFixture, PaperAndFormSizesForEveryStyleAndZoom) {
    struct Case {
        int style;
        int zoom;
        double paperW, paperH, formW, formH;
    };
    // Each paper size is the sheet at 100 per cent times 0.5, 0.75, 1 or 2 for zoom 0 to 3. Style
    // 0 is 11907 by 16840 twips, so zoom 3 gives 23814 by 33680. The form adds a margin of 630
    // twips on each side, 1260 in total: 23814 + 1260 = 25074.
    const Case cases[] = {
        {0, 3, 23814, 33680, 25074, 34940},      {1, 2, 11907, 16840, 13167, 18100},
        {2, 1, 8930.25, 12630, 10190.25, 13890}, {0, 0, 5953.5, 8420, 7213.5, 9680},
        {3, 0, 2835, 4196, 4095, 5456},          {3, 3, 11340, 16784, 12600, 18044},
        {3, 1, 4252.5, 6294, 5512.5, 7554},      {3, 2, 5670, 8392, 6930, 9652},
    };
    Put(key::AboutAppVersion, kAppVersion);
    auto w = Open();
    const double tpp = TwipsPerPixelX(w.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " zoom " << c.zoom);
        // Style and zoom are written straight into App, past the menu, so nothing is redrawn until
        // RefreshPreview() is called.
        app.LabelStyle = SheetStyles()[c.style].name;
        app.MainViewZoomType = int16_t(c.zoom);
        w->RefreshPreview();
        const QSizeF t = MainWindow::PaperSizeTwips(app);
        EXPECT_DOUBLE_EQ(t.width(), c.paperW);
        EXPECT_DOUBLE_EQ(t.height(), c.paperH);
        ExpectTwips(w->paper()->width(), c.paperW, tpp);
        ExpectTwips(w->paper()->height(), c.paperH, tpp);
        ExpectTwips(w->form()->width(), c.formW, tpp);
        ExpectTwips(w->form()->height(), c.formH, tpp);
        EXPECT_EQ(w->paper()->pos(), QPoint(qRound(630 / tpp), qRound(630 / tpp)));
        EXPECT_EQ(w->paper()->Image().size(), w->paper()->size());
    }
}

TEST_F(MainFixture, AnUnknownStyleKeepsThePictures) {
    auto w = Open();
    const QSize before = w->form()->size();
    app.LabelStyle = QStringLiteral("汎用 Ａ４");
    // The zoom changes along with the style, so that a preview drawn in spite of the unknown name
    // would be larger than the one at 75 per cent and fail the comparison.
    app.MainViewZoomType = 3;
    w->RefreshPreview();
    EXPECT_EQ(w->form()->size(), before);
}

TEST_F(MainFixture, TheTickedZoomDoesNotRedrawAnotherDoes) {
    auto w = Open();
    const int draws = w->DrawCount();
    // The window opens with item 1 ticked, so this click asks for the zoom already shown and must
    // cost no redraw.
    w->ZoomItemClicked(1);
    EXPECT_EQ(w->DrawCount(), draws);
    const int busyBefore = busy.begins;
    w->ZoomItemClicked(3);
    EXPECT_EQ(w->DrawCount(), draws + 1);
    EXPECT_EQ(busy.begins, busyBefore + 1);  // the redraw shows the busy pointer
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(app.MainViewZoomType, 3);
    EXPECT_EQ(app.PrevViewZoomType, 3);
    EXPECT_EQ(app.ViewZoom, 2);
    w->ZoomItemClicked(7);  // no such item: nothing changes
    EXPECT_EQ(app.MainViewZoomType, 3);
    int ticked = 0;
    // isChecked() counts as 0 or 1, so the sum is the number of ticked items. It must still be 1
    // after the index that matches no item.
    for (int i = 0; i < 4; ++i)
        ticked += w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_%1").arg(i))->isChecked();
    EXPECT_EQ(ticked, 1);
}

TEST_F(MainFixture, At200PerCentTheWholePageScrolls) {
    auto w = Open();
    w->ZoomItemClicked(3);
    // The window is made much smaller than the form at 200 per cent, so that both scroll bars have
    // a range to test.
    w->resize(600, 400);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* v = w->findChild<QScrollBar*>(QStringLiteral("vscView"));
    auto* h = w->findChild<QScrollBar*>(QStringLiteral("hscView"));
    ASSERT_TRUE(v && h);
    const double tpp = TwipsPerPixelY(w.get());
    // The scroll range plus the visible part covers all of picForm.
    v->setValue(v->maximum());
    h->setValue(h->maximum());
    // The point lies just past the form's last pixel. With both bars at their maximum it must have
    // come inside the central widget, otherwise the far edge of the form could never be scrolled
    // into view.
    const QPoint bottomRight =
        w->form()->mapTo(w->centralWidget(), QPoint(w->form()->width(), w->form()->height()));
    EXPECT_LE(bottomRight.y(), w->centralWidget()->height());
    EXPECT_LE(bottomRight.x(), w->centralWidget()->width());
    // Steps are fixed in twips and rounded to pixels: at 15 twips per pixel, 100 twips become 7
    // pixels and 1000 twips become 67.
    EXPECT_EQ(v->singleStep(), qRound(100 / tpp));
    EXPECT_EQ(v->pageStep(), qRound(1000 / tpp));
    // The range and the visible part together cover all of picForm, although its 34940 twips
    // are beyond a 16-bit scroll range.
    auto* area = w->findChild<QAbstractScrollArea*>(QStringLiteral("previewArea"));
    EXPECT_EQ(v->maximum() + area->viewport()->height(), w->form()->height());
    EXPECT_EQ(h->maximum() + area->viewport()->width(), w->form()->width());
    EXPECT_GT(w->form()->height() * tpp, 32767);
}

TEST_F(MainFixture, ClosingStoresPlaceStateAndZoom) {
    auto w = Open();
    w->ZoomItemClicked(2);
    w->setGeometry(100, 120, 700, 500);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->close();
    // The window is still read after close(), so closing must hide it and not delete it.
    const double tpp = TwipsPerPixelX(w.get());
    EXPECT_EQ(Got(key::MainViewZoomType), QStringLiteral("2"));
    EXPECT_EQ(Got(key::MainWindowState), QStringLiteral("0"));
    const QStringList pos = Got(key::MainPos).split(u',');
    ASSERT_EQ(pos.size(), 4);
    // The stored place has the height third and the width fourth, the reverse of the order in
    // which setGeometry() takes them.
    EXPECT_DOUBLE_EQ(pos[2].toDouble(), w->normalGeometry().height() * tpp);
    EXPECT_DOUBLE_EQ(pos[3].toDouble(), w->normalGeometry().width() * tpp);
    EXPECT_EQ(help.calls.back(), "quit");
}

TEST_F(MainFixture, AStoreThatCannotBeWrittenIsReportedOnceASession) {
    // A first start on a full disk: the built-in settings cannot be kept.
    store.FailFlushes(
        QStringLiteral("/home/u/.config/Yorimaru for Win.ini\n\nNo space left on device"));
    auto w = Open();
    // The failed write has to be reported by the time Open() returns. The check is fatal because
    // the next lines index the first message.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("設定ファイルに書き込むことができませんでした.")));
    EXPECT_TRUE(messages.shown[0].text.contains(
        QStringLiteral("Yorimaru for Win.ini\n\nNo space left on device")));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    // Closing writes again, and fails again, without a second box.
    const int flushes = store.FlushCount();
    w->close();
    EXPECT_GT(store.FlushCount(), flushes);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(MainFixture, ClosedMaximisedStoresTheRestoredPlace) {
    auto w = Open();
    w->setGeometry(50, 60, 640, 480);
    w->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->close();
    EXPECT_EQ(Got(key::MainWindowState), QStringLiteral("2"));
    const QStringList pos = Got(key::MainPos).split(u',');
    ASSERT_EQ(pos.size(), 4);
    const double tpp = TwipsPerPixelX(w.get());
    // The size set before maximising is what must be stored, not the size of the screen. At 15
    // twips per pixel, 640 by 480 becomes 9600 by 7200.
    EXPECT_DOUBLE_EQ(pos[3].toDouble(), 640 * tpp);
    EXPECT_DOUBLE_EQ(pos[2].toDouble(), 480 * tpp);
}

TEST_F(MainFixture, AStoredPlaceOffEveryScreenOpensOnThePrimaryScreen) {
    Put(key::AboutAppVersion, kAppVersion);
    Put(key::MainPos, QStringLiteral("-900000,5000000,6000,7000"));
    auto w = Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the centre is tested, since a window may be larger than a small test screen. The stored
    // width, 7000 twips, must survive the move.
    EXPECT_TRUE(screen.contains(w->geometry().center()));
    EXPECT_EQ(w->geometry().width(), TwipsToPxX(7000, w.get()));
}

TEST_F(MainFixture, AStoredPlaceOnScreenIsKept) {
    Put(key::AboutAppVersion, kAppVersion);
    Put(key::MainPos, QStringLiteral("1500,1500,6000,9000"));
    auto w = Open();
    // Height comes before width in the setting, so 6000,9000 opens 9000 twips wide and 6000 high.
    EXPECT_EQ(w->geometry(), TwipsToPx(1500, 1500, 9000, 6000, w.get()));
}

TEST_F(MainFixture, ThePictureSurvivesTheResizesOfShowingAndDragging) {
    auto w = Open();
    // Fetches the image anew on each call, so a picture replaced or cleared by a resize shows up
    // in the count.
    auto ink = [&] { return test::DarkPixels(w->paper()->Image()); };
    const int drawn = ink();
    ASSERT_GT(drawn, 0);  // the built-in sheet has frames and cutting lines
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->resize(w->width() + 40, w->height() + 30);
    // Lets layout work posted by the resize run before the pixels are counted again.
    QCoreApplication::processEvents();
    EXPECT_EQ(ink(), drawn);
}

TEST_F(MainFixture, AStoredZoomOfNoMenuItemOpensAt75PerCent) {
    Put(key::AboutAppVersion, kAppVersion);
    Put(key::SetLabelStyle, GenericStyleName());
    Put(key::MainViewZoomType, QStringLiteral("99"));
    auto w = Open();
    EXPECT_EQ(app.ViewZoom, 0.75);
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("mnuOtherZoomItem_1"))->isChecked());
    EXPECT_EQ(w->paper()->size(), QSize(TwipsToPxX(8930.25, w.get()), TwipsToPxY(12630, w.get())));
    // Closing writes the zoom in use, so the value 99 is replaced in the store and does not come
    // back at the next start.
    w->close();
    EXPECT_EQ(Got(key::MainViewZoomType), QStringLiteral("1"));
}

// A stored default style that is none of the four leaves the document without labels; the
// preview still shows the cleared paper, at the size of the built-in sheet.
TEST_F(MainFixture, AStoredStyleOfNoSheetShowsTheClearedPaper) {
    Put(key::AboutAppVersion, kAppVersion);
    Put(key::SetLabelStyle, QString(200, QLatin1Char(' ')));
    auto w = Open();
    EXPECT_EQ(app.LabelCount, 0);
    EXPECT_EQ(w->paper()->size(), QSize(TwipsToPxX(8930.25, w.get()), TwipsToPxY(12630, w.get())));
    EXPECT_EQ(w->form()->size(), QSize(TwipsToPxX(10190.25, w.get()), TwipsToPxY(13890, w.get())));
    const QImage& img = w->paper()->Image();
    // The size is checked fatally first, because reading a pixel of a null image would be out of
    // range.
    ASSERT_EQ(img.size(), w->paper()->size());
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2), qRgb(255, 255, 255));
}
