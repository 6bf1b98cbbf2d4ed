/*
 * Checks how an item's text is condensed, shrunk or wrapped to stay on its label, and where joint
 * names stand beside the name they belong to. Most tests build a document, draw label 0 into a
 * recording surface, parse the recorded lines and compare them with widths and pitches that a
 * TextMeter measures for the same font. Two others go through the painter, one to pixels and one
 * to a PDF whose text must stay readable as characters. The last checks that meters sharing a
 * scope give the same measures as a meter alone.
 */
#include "render/itemfit.h"
#include "documents.h"
#include "render/paintersurface.h"
#include "render/pdftext.h"
#include "render/recordingsurface.h"
#include "render/sheet.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace yorimaru;
using yorimaru::test::BlankDocument;
using yorimaru::test::OpsStarting;
using yorimaru::test::PutItem;

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// A drawn text or column read back from its recorded line.
struct Drawn {
    // Position in twips and font size in points, as recorded. The stretch is a percentage that
    // stays at 100 when the line names none.
    double x = 0, y = 0, points = 0;
    int stretch = 100;
    QString text;
};

Drawn Parse(const QString& op) {
    // The optional digit before the text is the writing direction, which vtext lines carry and
    // text lines do not. The raw string needs its own delimiter because the pattern itself
    // contains a parenthesis followed by a quote.
    static const QRegularExpression line(QStringLiteral(
        R"re(^v?text (\S+) (\S+) (\S+) \d \d -?\d+ "[^"]*" (?:\d )?"(.*)"(?: stretch (\d+))?$)re"));
    const QRegularExpressionMatch m = line.match(op);
    // A line that does not match fails the test but does not stop it: the captures are then empty,
    // the numbers read as 0 and the caller goes on.
    EXPECT_TRUE(m.hasMatch()) << op.toStdString();
    Drawn d;
    d.x = m.captured(1).toDouble();
    d.y = m.captured(2).toDouble();
    d.points = m.captured(3).toDouble();
    d.text = m.captured(4);
    // Without this check a line that has no stretch would be read as 0 %, and each width computed
    // from it would be zero.
    if (!m.captured(5).isEmpty()) d.stretch = m.captured(5).toInt();
    return d;
}

// The texts drawn for label 0 of the generic sheet, whose top-left corner is at 100, 100 twips
// (DrawLabelItems at 100 %).
std::vector<Drawn> DrawnItems(const App& app, const QString& prefix = QStringLiteral("text")) {
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    std::vector<Drawn> out;
    // The blank after the prefix ends the operation's name. Columns are recorded as "vtext", so
    // the default prefix passes them over.
    for (const QString& op : OpsStarting(s.Ops(), prefix + u' ')) out.push_back(Parse(op));
    return out;
}

constexpr double kLabelLeft = 100, kLabelTop = 100;

}  // namespace

// The natural width against the room decides between three outcomes. At 70 mm the room is about
// 782 twips and a 12 point full-width character takes 240: three characters (720) fit, six (1440)
// are condensed to 54 %, and ten (2400) would still take 1200 at half width, so their size drops
// to about 7.8 points.
TEST(ItemFit, CondensedNeverPastTheEdgeAndSmallerOnlyBelowHalfItsWidth) {
    TextMeter meter;
    struct Case {
        const char16_t* text;
        float leftMm;
        float points;
    };
    const Case cases[] = {
        {u"東京都", 70, 12},                                  // fits: as it is
        {u"東京都千代田", 70, 12},                            // condensed
        {u"東京都千代田区丸の内", 70, 12},                    // below half: smaller
        {u"Marunouchi 1-1-1, Chiyoda-ku, Tokyo", 40, 10.5f},  // half-width, condensed
        {u"東京都千代田区丸の内一丁目一番一号　丸の内ビルディング十階", 10, 14},
        {u"ｱｲｳｴｵ ABC 123", 80, 9},
    };
    for (const Case& c : cases) {
        App app = BlankDocument(0, 2);
        const QString text = QString::fromUtf16(c.text);
        PutItem(app, 0, 0, text, 5, c.leftMm, c.points, 0, 0, kGothic);
        app.LabelSettings[0].FitMode[0] = kFitCondense;
        // The room runs from the item's own left edge to the label's right edge, so moving an item
        // right leaves it less.
        const double room = kLabelWidth - double(c.leftMm) * kTwipsPerMm;
        const double natural = meter.Width(text, kGothic, c.points, 0);
        const std::vector<Drawn> drawn = DrawnItems(app);
        ASSERT_EQ(drawn.size(), 1u) << text.toStdString();
        const Drawn& d = drawn[0];
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(d.text, text);
        EXPECT_NEAR(d.x, kLabelLeft + double(c.leftMm) * kTwipsPerMm, 1e-3);
        // Measured at the size actually drawn, which may be below the one asked for, then scaled
        // by the stretch.
        const double width = meter.Width(text, kGothic, d.points, 0) * d.stretch / 100;
        EXPECT_LE(d.x + width, kLabelLeft + kLabelWidth);  // never past the label's edge
        if (natural <= room) {
            EXPECT_EQ(d.stretch, 100);
            EXPECT_EQ(d.points, c.points);
        } else if (natural * kLeastStretch / 100 <= room) {
            // Condensed to the whole percent that fits, at its own size.
            EXPECT_EQ(d.points, c.points);
            // Rounded down, since rounding up could cross the edge: 782 / 1440 is 54.3 %, and 55 %
            // would already take 792 twips.
            EXPECT_EQ(d.stretch, int(std::floor(100 * room / natural)));
        } else {
            // At the least width, and no smaller than it must be (within a hundredth of a
            // point and a percent).
            EXPECT_LT(d.points, c.points);
            // A bound and not an equality: after the size has been reduced, a stretch slightly
            // above the least one may still fit.
            EXPECT_GE(d.stretch, kLeastStretch);
            // The edge check alone would accept a text made far too small. This one fails if more
            // than 3 % of the room is left unused.
            EXPECT_GT(width, room * 0.97);
        }
    }
}

TEST(ItemFit, ACondensedLineIsRecordedWithItsStretchAndAnUnfittedOneAsBefore) {
    App app = BlankDocument(0, 2);
    // 6 full-width characters of 12 points (240 twips each) in 782.1 twips: 54 %.
    PutItem(app, 0, 0, QStringLiteral("東京都千代田"), 5, 70, 12, 0, 0, kGothic);
    // Same text, font and left edge as item 0, but its FitMode keeps the default, so it runs past
    // the edge and its line must carry no stretch.
    PutItem(app, 0, 1, QStringLiteral("東京都千代田"), 10, 70, 12, 0, 0, kGothic);
    app.LabelSettings[0].FitMode[0] = kFitCondense;
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    EXPECT_EQ(OpsStarting(s.Ops(), QStringLiteral("text ")),
              (QStringList{QStringLiteral("text 4069 383.5 12 0 0 0 \"ＭＳ ゴシック\" "
                                          "\"東京都千代田\" stretch 54"),
                           QStringLiteral("text 4069 667 12 0 0 0 \"ＭＳ ゴシック\" "
                                          "\"東京都千代田\"")}));
}

// The limit here is the label's height: 2398 - 20 x 56.7 leaves 1264 twips. Seven characters
// (1680) fit at 75 %, while seventeen (4080) are too long even at half length and also get a
// smaller size.
TEST(ItemFit, AVerticalItemIsCondensedDownItsColumnToTheBottomEdge) {
    TextMeter meter;
    for (const char16_t* t : {u"東京都千代田区", u"東京都千代田区丸の内一丁目一番一号"}) {
        App app = BlankDocument(0, 2);
        const QString text = QString::fromUtf16(t);
        PutItem(app, 0, 0, text, 20, 70, 12, 0, 0, kGothic);
        app.LabelSettings[0].WritingDirection[0] = kVertical;
        app.LabelSettings[0].FitMode[0] = kFitCondense;
        const std::vector<Drawn> drawn = DrawnItems(app, QStringLiteral("vtext"));
        ASSERT_EQ(drawn.size(), 1u);
        const Drawn& d = drawn[0];
        const double room = kLabelHeight - 20 * kTwipsPerMm;
        const double length =
            meter.ColumnLength(text, kGothic, d.points, 0, kVertical) * d.stretch / 100;
        EXPECT_LE(d.y + length, kLabelTop + kLabelHeight) << d.stretch;
        EXPECT_GT(length, room * 0.97);
        EXPECT_LT(d.stretch, 100);
    }
}

// The break taken is the last allowed one within the first eight characters. In 一番地二号三号四五六 that is
// after the second 号, not after 番地. A blank at the break belongs to neither line, and half-width
// characters count as half, so 大手町 1-1-1 takes only 5.5 ems... and fits.
TEST(ItemFit, AnAddressWrapsAtABlankOrAfterChomeBanchiGo) {
    TextMeter meter;
    // Eight full-width characters of 12 points fit in the room (8.5 em).
    const float leftMm = float((kLabelWidth - 8.5 * 240) / kTwipsPerMm);
    struct Case {
        const char16_t* text;
        const char16_t* first;
        const char16_t* second;
    };
    const Case cases[] = {
        {u"丸の内一丁目二番三号", u"丸の内一丁目", u"二番三号"},
        {u"大手町１－１　大手町ビル", u"大手町１－１", u"大手町ビル"},
        {u"一番地二号三号四五六", u"一番地二号三号", u"四五六"},
        {u"千代田区大手町一丁目一番地", u"千代田区大手町一", u"丁目一番地"},  // none: at the edge
        {u"大手町 1-1-1 大手町ビル", u"大手町 1-1-1", u"大手町ビル"},
    };
    for (const Case& c : cases) {
        App app = BlankDocument(0, 2);
        app.Design.Roles[0] = ItemRole::Address1;
        app.Design.NameHonorific = Honorific::None;  // the names as typed
        PutItem(app, 0, 0, QString::fromUtf16(c.text), 5, leftMm, 12, 0, 0, kGothic);
        app.LabelSettings[0].FitMode[0] = kFitWrap;
        const std::vector<Drawn> drawn = DrawnItems(app);
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].text, QString::fromUtf16(c.first));
        EXPECT_EQ(drawn[1].text, QString::fromUtf16(c.second));
        EXPECT_EQ(drawn[0].x, drawn[1].x);
        // The next line position: one line height of the font lower.
        EXPECT_NEAR(drawn[1].y - drawn[0].y, meter.LineHeight(kGothic, 12, 0), 1e-3);
        // Each line fits once the text is broken, so neither may be condensed as well.
        for (const Drawn& d : drawn) {
            EXPECT_EQ(d.stretch, 100);
            EXPECT_LE(d.x + meter.Width(d.text, kGothic, 12, 0), kLabelLeft + kLabelWidth);
        }
    }
}

// At 60 mm only five full-width characters of 12 points fit, so the 21 characters cannot fit on
// two lines at full width. The same mode is tried on an item without a role, a name and an
// address, and only the address may wrap.
TEST(ItemFit, WrappingIsForAddressItemsAndASecondLineTooLongIsCondensed) {
    TextMeter meter;
    const QString text = QStringLiteral("丸の内一丁目二番三号丸の内ビルディング十階");
    for (ItemRole role : {ItemRole::None, ItemRole::Name, ItemRole::Address3}) {
        App app = BlankDocument(0, 2);
        app.Design.Roles[0] = role;
        app.Design.NameHonorific = Honorific::None;  // the names as typed
        PutItem(app, 0, 0, text, 5, 60, 12, 0, 0, kGothic);
        app.LabelSettings[0].FitMode[0] = kFitWrap;
        const std::vector<Drawn> drawn = DrawnItems(app);
        // Roles that do not wrap end here, because the checks below expect two lines inside the
        // label and this text is left to run past the edge.
        if (role != ItemRole::Address3) {
            // As 何もしない: one line, past the edge.
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].text, text);
            EXPECT_EQ(drawn[0].stretch, 100);
            continue;
        }
        ASSERT_EQ(drawn.size(), 2u);
        // The text has no blank that a break could swallow, so the two lines joined must give back
        // every character.
        EXPECT_EQ(drawn[0].text + drawn[1].text, text);
        EXPECT_LT(drawn[1].stretch, 100);
        for (const Drawn& d : drawn)
            EXPECT_LE(d.x + meter.Width(d.text, kGothic, d.points, 0) * d.stretch / 100,
                      kLabelLeft + kLabelWidth);
    }
}

// At 10 points a character takes 200 twips and the column has about 2114, room for ten. 千代田区丸の内一丁目
// is exactly ten and ends at 丁目, so the break falls there. The second column starts at the same
// height, one line height to the left.
TEST(ItemFit, AVerticalAddressWrapsIntoTheNextColumnToTheLeft) {
    TextMeter meter;
    App app = BlankDocument(0, 2);
    app.Design.Roles[2] = ItemRole::Address2;
    app.Design.NameHonorific = Honorific::None;  // the names as typed
    PutItem(app, 0, 2, QStringLiteral("千代田区丸の内一丁目二番三号"), 5, 70, 10, 0, 0, kGothic);
    app.LabelSettings[0].WritingDirection[2] = kVertical;
    app.LabelSettings[0].FitMode[2] = kFitWrap;
    const std::vector<Drawn> drawn = DrawnItems(app, QStringLiteral("vtext"));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, QStringLiteral("千代田区丸の内一丁目"));
    EXPECT_EQ(drawn[1].text, QStringLiteral("二番三号"));
    EXPECT_EQ(drawn[0].y, drawn[1].y);
    EXPECT_NEAR(drawn[0].x - drawn[1].x, meter.LineHeight(kGothic, 10, 0), 1e-3);
    EXPECT_LE(drawn[0].y + meter.ColumnLength(drawn[0].text, kGothic, 10, 0, kVertical),
              kLabelTop + kLabelHeight);
}

namespace {
// Smallest rectangle around the pixels darker than mid-grey, which leaves out faint smoothed
// edges. An image without ink gives a null rectangle.
QRect Ink(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) r |= QRect(x, y, 1, 1);
    return r;
}
}  // namespace

// One pixel is 15 twips, so the start at 150 twips is pixel 10. Seven characters of 16 pixels span
// about 112, or 56 at half stretch. The margins of 2 and 3 pixels allow for the blank space inside
// the glyphs' cells.
TEST(ItemFit, ThePainterDrawsACondensedLineAndA縦中横CellWhereTheTwipsSay) {
    // 12 points at 96 dpi: an em is 16 pixels.
    QImage wide(400, 60, QImage::Format_RGB32), narrow = wide;
    QImage column(60, 200, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so without the fill Ink could find marks that nobody
    // drew.
    for (QImage* img : {&wide, &narrow, &column}) img->fill(Qt::white);
    for (int stretch : {100, 50}) {
        PainterSurface s(stretch == 100 ? wide : narrow, 15, 15);
        s.SetFontName(kGothic);
        s.SetFontSize(12);
        s.SetFontStretch(stretch);
        s.SetCurrentX(150);
        s.SetCurrentY(150);
        s.Print(QStringLiteral("東京都千代田区"));
        s.End();
    }
    const QRect a = Ink(wide), b = Ink(narrow);
    EXPECT_NEAR(a.left(), 10, 2);
    EXPECT_NEAR(b.left(), 10, 2);
    EXPECT_NEAR(b.width(), a.width() / 2.0, 3);
    // The stretch acts across only, so the height at which the ink begins may not move at all.
    EXPECT_EQ(b.top(), a.top());
    {
        PainterSurface s(column, 15, 15);
        s.SetFontName(kGothic);
        s.SetFontSize(12);
        s.SetCurrentX(300);
        s.SetCurrentY(150);
        // Three cells for five characters: 101 is set sideways within a single cell between 棟 and
        // 号. Were each digit given its own cell, the column would be 80 pixels long and fail the
        // bottom check.
        s.PrintVertical(QStringLiteral("棟101号"), kVerticalTateChuYoko);
        s.End();
    }
    // Kept in the working directory for looking at; no check reads it back.
    column.save(QDir::current().filePath(QStringLiteral("tatechuyoko_column.png")));
    const QRect c = Ink(column);
    // Inside its column of one em from pixel 20, three cells from pixel row 10.
    EXPECT_GE(c.left(), 20);
    // QRect's right and bottom are the last pixels inside, so an exact column would end at 35 and
    // this allows one pixel more.
    EXPECT_LE(c.right(), 36);
    EXPECT_GE(c.top(), 10);
    EXPECT_LE(c.bottom(), 10 + 48);
}

// A joint name without a family name is indented by the width of the family name and its blank:
// 720 twips for 山田, 960 for the three characters of 佐々木. One that brings its own family name
// starts level with the name. Both 、 and a double blank separate names, while a single blank
// before 様 keeps the honorific with its name.
TEST(JointNames, UnderTheNameEachGivenNameUnderItsGivenNameAndAFullNameAtItsStart) {
    TextMeter meter;
    const double pitch = meter.LineHeight(kGothic, 12, 0);
    struct Case {
        const char16_t* name;
        const char16_t* joint;
        std::vector<std::pair<const char16_t*, double>> expected;  // text, twips right of 氏名
    };
    // 12 points: an em is 240 twips; "山田　" is three ems.
    const std::vector<Case> cases{
        {u"山田　太郎", u"花子、山田　次郎", {{u"花子", 720}, {u"山田　次郎", 0}}},
        {u"山田　太郎", u"花子　　次郎", {{u"花子", 720}, {u"次郎", 720}}},
        {u"山田　太郎　様", u"花子　様", {{u"花子　様", 720}}},
        {u"佐々木　一郎", u"二郎", {{u"二郎", 960}}},
        {u"山田太郎", u"花子", {{u"花子", 0}}},  // no family name to go by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.joint).toStdString());
        App app = BlankDocument(0, 2);
        app.Design.Roles[2] = ItemRole::Name;
        app.Design.NameHonorific = Honorific::None;  // the names as typed
        app.Design.Roles[3] = ItemRole::JointName;
        // Style 2 and colour 255 differ from what item 3 is given below, so the expected lines
        // show that joint names take the name's settings.
        PutItem(app, 0, 2, QString::fromUtf16(c.name), 10, 20, 12, 2, 255, kGothic);
        // Its own font, size and place are not the ones its names take.
        PutItem(app, 0, 3, QString::fromUtf16(c.joint), 30, 50, 9, 0, 0,
                QStringLiteral("ＭＳ 明朝"));
        RecordingSurface s;
        DrawLabelItems(SheetViewOf(app), s, 1);
        const QStringList ops = OpsStarting(s.Ops(), QStringLiteral("text "));
        // One line for the name and one for each joint name. A larger count would mean the joint
        // item was also drawn at its own place.
        ASSERT_EQ(ops.size(), qsizetype(1 + c.expected.size()));
        const double x = kLabelLeft + 20 * kTwipsPerMm, y = kLabelTop + 10 * kTwipsPerMm;
        EXPECT_EQ(ops[0], QStringLiteral("text %1 %2 12 1 0 255 \"ＭＳ ゴシック\" \"%3\"")
                              .arg(FormatTwips(x), FormatTwips(y), QString::fromUtf16(c.name)));
        // The joint names are stacked in order, the first one pitch below the name and the second
        // two.
        for (size_t j = 0; j < c.expected.size(); ++j)
            EXPECT_EQ(ops[qsizetype(j + 1)],
                      QStringLiteral("text %1 %2 12 1 0 255 \"ＭＳ ゴシック\" \"%3\"")
                          .arg(FormatTwips(x + c.expected[j].second),
                               FormatTwips(y + pitch * double(j + 1)),
                               QString::fromUtf16(c.expected[j].first)));
    }
}

TEST(JointNames, LeftOfAVerticalNameEachGivenNameLevelWithItsGivenName) {
    TextMeter meter;
    App app = BlankDocument(0, 2);
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.NameHonorific = Honorific::None;  // the names as typed
    app.Design.Roles[1] = ItemRole::JointName;
    PutItem(app, 0, 0, QStringLiteral("山田　太郎"), 5, 70, 12, 0, 0, kGothic);
    PutItem(app, 0, 1, QStringLiteral("花子、鈴木　三郎"), 5, 10, 12, 0, 0, kGothic);
    // Only the name is set vertical. The joint item keeps the default direction, and its names
    // must still come out as columns, with no horizontal text left.
    app.LabelSettings[0].WritingDirection[0] = kVertical;
    RecordingSurface s;
    DrawLabelItems(SheetViewOf(app), s, 1);
    const double x = kLabelLeft + 70 * kTwipsPerMm, y = kLabelTop + 5 * kTwipsPerMm;
    const double pitch = meter.LineHeight(kGothic, 12, 0);
    const double given = meter.ColumnLength(QStringLiteral("山田　"), kGothic, 12, 0, kVertical);
    EXPECT_NEAR(given, 720, 1e-3);
    auto column = [](double cx, double cy, const QString& t) {
        return QStringLiteral("vtext %1 %2 12 0 0 0 \"ＭＳ ゴシック\" 1 \"%3\"")
            .arg(FormatTwips(cx), FormatTwips(cy), t);
    };
    EXPECT_EQ(OpsStarting(s.Ops(), QStringLiteral("vtext")),
              (QStringList{column(x, y, QStringLiteral("山田　太郎")),
                           column(x - pitch, y + given, QStringLiteral("花子")),
                           column(x - 2 * pitch, y, QStringLiteral("鈴木　三郎"))}));
    EXPECT_TRUE(OpsStarting(s.Ops(), QStringLiteral("text ")).isEmpty());
}

// Variant 0 gives the items no roles; variant 1 gives them roles but switches the name's printing
// off. With no printed name to stand under, the joint text stays whole, 、 included, at its own
// place and size.
TEST(JointNames, WithoutRolesOrWithoutAPrintedNameThe連名ItemIsAnItemOfItsOwn) {
    for (int variant = 0; variant < 2; ++variant) {
        App app = BlankDocument(0, 2);
        if (variant == 1) {
            app.Design.Roles[0] = ItemRole::Name;
            app.Design.NameHonorific = Honorific::None;  // the names as typed
            app.Design.Roles[1] = ItemRole::JointName;
        }
        PutItem(app, 0, 0, QStringLiteral("山田　太郎"), 5, 20, 12, 0, 0, kGothic);
        PutItem(app, 0, 1, QStringLiteral("花子、次郎"), 30, 50, 9, 0, 0, kGothic);
        if (variant == 1) app.LabelSettings[0].Item[0] = 0;
        RecordingSurface s;
        DrawLabelItems(SheetViewOf(app), s, 1);
        const QStringList ops = OpsStarting(s.Ops(), QStringLiteral("text "));
        // The last line is the joint item in both variants: variant 0 draws the name before it,
        // variant 1 does not draw the name.
        EXPECT_EQ(ops.last(), QStringLiteral("text %1 %2 9 0 0 0 \"ＭＳ ゴシック\" \"花子、次郎\"")
                                  .arg(FormatTwips(kLabelLeft + 50 * kTwipsPerMm),
                                       FormatTwips(kLabelTop + 30 * kTwipsPerMm)));
    }
}

// The name's 1200 twips in a room of about 782 give 65 %, so the indent shrinks with it from 720
// to 468 twips. 花子 then has only about 314 twips left for its 480 and must be condensed too.
TEST(JointNames, ACondensed氏名CondensesItsNamesIntoTheRoomLeft) {
    TextMeter meter;
    App app = BlankDocument(0, 2);
    app.Design.Roles[0] = ItemRole::Name;
    app.Design.NameHonorific = Honorific::None;  // the names as typed
    app.Design.Roles[1] = ItemRole::JointName;
    PutItem(app, 0, 0, QStringLiteral("山田　太郎"), 5, 70, 12, 0, 0, kGothic);
    PutItem(app, 0, 1, QStringLiteral("花子、山田　次郎"), 5, 10, 12, 0, 0, kGothic);
    app.LabelSettings[0].FitMode[0] = kFitCondense;
    const std::vector<Drawn> drawn = DrawnItems(app);
    ASSERT_EQ(drawn.size(), 3u);
    // The given name starts where the condensed 氏名's does.
    EXPECT_NEAR(drawn[1].x - drawn[0].x, 720.0 * drawn[0].stretch / 100, 1e-3);
    for (const Drawn& d : drawn) {
        EXPECT_LT(d.stretch, 100);
        EXPECT_LE(d.x + meter.Width(d.text, kGothic, d.points, 0) * d.stretch / 100,
                  kLabelLeft + kLabelWidth);
    }
}

TEST(ItemFit, APdfKeepsACondensedLineAndA縦中横CellAsText) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Declared outside the block because it is used after the surface is gone.
    DrawnText drawn;
    {
        PainterSurface page(writer);
        // Switched on before the first Print, so that the record covers both the line and the
        // column.
        page.RecordDrawnText(true);
        page.SetFontName(QStringLiteral("Noto Sans CJK JP"));
        page.SetFontSize(12);
        page.SetFontStretch(60);
        page.SetCurrentX(1440);
        page.SetCurrentY(1440);
        page.Print(QStringLiteral("東京"));
        page.SetFontStretch(100);
        page.SetCurrentX(1440);
        page.SetCurrentY(2880);
        page.PrintVertical(QStringLiteral("棟12号"), kVerticalTateChuYoko);
        // The page is ended before the block closes, and the buffer's bytes are used only after
        // that.
        page.End();
        drawn = page.Drawn();
    }
    const std::optional<QByteArray> fixed = PdfWithDrawnText(bytes, 0, drawn);
    ASSERT_TRUE(fixed);
    // The entries are the UTF-16 codes of 東, 京, 棟, 1, 2 and 号. The digits share one cell of the
    // column but must remain two separate characters in the text.
    for (const char* entry :
         {"> <6771>", "> <4EAC>", "> <68DF>", "> <0031>", "> <0032>", "> <53F7>"})
        EXPECT_TRUE(fixed->contains(entry)) << entry;
}

// Meters of a shared scope measure as a meter of their own does, inside a scope inside another
// and after the scope has ended, across more texts than a font keeps.
TEST(ItemFit, MetersOfASharedScopeMeasureAsAMeterAlone) {
    TextMeter alone;
    // The numbers wrap at 9000, so with 10000 texts the last thousand repeat the first ones, after
    // thousands of others have been measured. The column and the other size and style are added so
    // that more than one font is in use.
    auto widths = [](TextMeter& m, int n) {
        std::vector<double> w;
        for (int k = 0; k < n; ++k)
            w.push_back(
                m.Width(QStringLiteral("東京都若葉市%1番地").arg(k % 9000), kGothic, 12, 1));
        w.push_back(m.ColumnLength(QStringLiteral("山田 太郎 様"), kGothic, 12, 0, 1));
        w.push_back(m.LineHeight(kGothic, 10.5, 2));
        return w;
    };
    const std::vector<double> expected = widths(alone, 10000);
    // Comparing lists of zeros would pass without proving anything, so the first width must be a
    // real one.
    ASSERT_GT(expected.front(), 0);
    // Made before the scope opens but first used inside it, then again after it has ended.
    TextMeter later;
    {
        const TextMeter::SharedScope scope;
        TextMeter first;
        EXPECT_EQ(widths(first, 10000), expected);
        {
            const TextMeter::SharedScope inner;
            TextMeter second;
            EXPECT_EQ(widths(second, 200), widths(alone, 200));
        }
        // Made after the inner scope has closed: that must not end or disturb the sharing of the
        // outer one.
        TextMeter third;
        EXPECT_EQ(widths(third, 10000), expected);
        EXPECT_EQ(widths(later, 100), widths(alone, 100));
    }
    EXPECT_EQ(widths(later, 100), widths(alone, 100));
}
