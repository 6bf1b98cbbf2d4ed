// The label catalogue: a template file of gLabels' form read into sheet styles, and the
// templates this program cannot use refused with their reason.

#include "settings/labelcatalogue.h"

#include <QFile>

#include <iostream>

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

// Three of the tests parse one small template file into catalogue entries and pick them out by
// position, so the order of templates in that file matters to them. The entries they check hold
// either a style or a refusal text, and the refusal is printed when an expected style is missing.
// Layouts are compared in whole twips through one formatted string. The last test reads the
// templates installed on the system instead, and is skipped where no folder is found.
std::vector<CatalogueEntry> Fixture() {
    QFile f(QStringLiteral(YORIMARU_FIXTURES "/catalogue/test-templates.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ReadCatalogue(f.readAll());
}

// Puts twelve numbers into one string, so a single comparison covers the layout and a failure
// prints them together. Each arg() call fills the lowest-numbered marker left, so the calls must
// keep the order of the markers. The name and preCut are not in it and need their own checks.
QString Geometry(const SheetStyle& s) {
    return QStringLiteral("%1x%2 label %3x%4 r%5 grid %6x%7=%8 at %9,%10 pitch %11,%12")
        .arg(s.paperWidth)
        .arg(s.paperHeight)
        .arg(s.labelWidth)
        .arg(s.labelHeight)
        .arg(s.cornerRadius)
        .arg(s.columns)
        .arg(s.rows)
        .arg(s.labelCount)
        .arg(s.originX)
        .arg(s.originY)
        .arg(s.columnPitch)
        .arg(s.rowPitch);
}

}  // namespace

TEST(LabelCatalogue, RectangularAndRoundedTemplatesBecomeStyles) {
    const std::vector<CatalogueEntry> all = Fixture();
    // A fatal check, because the indexes below go up to 7 and would run past the end of a shorter
    // list.
    ASSERT_EQ(all.size(), 8u);
    // 84 x 42.3 mm at 56.7 twips a millimetre, A4 at 210 x 297 mm.
    ASSERT_TRUE(all[0].style) << all[0].refusal.toStdString();
    EXPECT_EQ(all[0].style->name, QStringLiteral("試験紙工 TL-12"));
    // Sizes are rounded to whole twips: 84 x 56.7 = 4762.8 gives 4763, and 42.3 x 56.7 = 2398.41
    // gives 2398. The pitch equals the label size, so neighbouring labels touch.
    EXPECT_EQ(
        Geometry(*all[0].style),
        QStringLiteral("11907x16840 label 4763x2398 r0 grid 2x6=12 at 1191,1219 pitch 4763,2398"));
    EXPECT_TRUE(all[0].style->preCut);
    // Points are 20 twips.
    ASSERT_TRUE(all[1].style) << all[1].refusal.toStdString();
    // The label is 180 x 108 points. A column pitch of 3700 leaves 100 twips, or 5 points, between
    // columns, while the rows touch.
    EXPECT_EQ(
        Geometry(*all[1].style),
        QStringLiteral("11907x16840 label 3600x2160 r180 grid 3x7=21 at 553,864 pitch 3700,2160"));
    // An equivalent part takes its twin's label and layout under its own name.
    ASSERT_TRUE(all[2].style);
    EXPECT_EQ(all[2].style->name, QStringLiteral("試験紙工 TL-21C"));
    EXPECT_EQ(Geometry(*all[2].style), Geometry(*all[1].style));
    // A paper of its own size.
    ASSERT_TRUE(all[7].style) << all[7].refusal.toStdString();
    // 5670 x 8392 is 100 x 148 mm. A single label has no neighbour to measure to, so both pitches
    // are 0.
    EXPECT_EQ(Geometry(*all[7].style),
              QStringLiteral("5670x8392 label 5103x3402 r170 grid 1x1=1 at 284,567 pitch 0,0"));
}

TEST(LabelCatalogue, TemplatesThatCannotBeUsedAreListedWithTheReason) {
    const std::vector<CatalogueEntry> all = Fixture();
    ASSERT_EQ(all.size(), 8u);
    const struct {
        size_t at;
        const char* reason;
    } refused[] = {{3, "丸いラベル"}, {4, "CD ラベル"}, {5, "並びが複数"}, {6, "44 面"}};
    // Positions 3 to 6 are the entries the test above leaves out. Matching part of the text leaves
    // the rest of the wording free to change.
    for (const auto& r : refused) {
        EXPECT_FALSE(all[r.at].style) << all[r.at].part.toStdString();
        EXPECT_TRUE(all[r.at].refusal.contains(QString::fromUtf8(r.reason)))
            << all[r.at].refusal.toStdString();
    }
}

TEST(LabelCatalogue, SearchTakesMakerPartAndDescriptionWordsInAnyWidth) {
    const std::vector<CatalogueEntry> all = Fixture();
    EXPECT_EQ(SearchCatalogue(all, QStringLiteral("試験紙工 ２１")).size(), 2u);  // full width
    EXPECT_EQ(SearchCatalogue(all, QStringLiteral("testing cd")).size(), 1u);
    EXPECT_EQ(SearchCatalogue(all, QStringLiteral("tl-12")).front().part, QStringLiteral("TL-12"));
    // An empty query filters nothing out, while a word found nowhere gives an empty list.
    EXPECT_EQ(SearchCatalogue(all, QString()).size(), all.size());
    EXPECT_TRUE(SearchCatalogue(all, QStringLiteral("nothing")).empty());
    // Not XML at all: no templates, no crash.
    EXPECT_TRUE(ReadCatalogue("<Glabels-templates><Template").empty() ||
                !ReadCatalogue("<Glabels-templates><Template").front().style);
}

TEST(LabelCatalogue, TheSystemsTemplatesReadWhenThereAreAny) {
    const QStringList folders = SystemCatalogueFolders();
    if (folders.isEmpty()) GTEST_SKIP() << "no glabels-data on this system";
    std::vector<CatalogueEntry> all;
    for (const QString& f : folders) {
        std::vector<CatalogueEntry> some = ReadCatalogueFolder(f);
        all.insert(all.end(), some.begin(), some.end());
    }
    size_t usable = 0;
    // has_value() adds 1 for an entry with a style and 0 for a refused one.
    for (const CatalogueEntry& e : all) usable += e.style.has_value();
    EXPECT_GT(all.size(), 1000u);
    EXPECT_GT(usable, 300u);
    const std::vector<CatalogueEntry> hisago = SearchCatalogue(all, QStringLiteral("hisago"));
    EXPECT_GT(hisago.size(), 100u);
    std::cerr << all.size() << " templates, " << usable << " usable, " << hisago.size()
              << " Hisago\n";
}
