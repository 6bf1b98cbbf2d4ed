/*
 * Checks how numbers and comma-separated lists are turned into text and back. FormatReal has two
 * forms that differ only in the zero before the point: the store leaves it out, the file keeps it.
 * The lenient readers take whatever number the text begins with and give no value when it does not
 * fit the target type. The last test repeats some of this under a locale with a decimal comma,
 * which is process-wide state and therefore set and restored by a guard object.
 */
#include "document/textforms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace yorimaru;

TEST(TextForms, RealsAsTheStoreWritesThem) {
    struct Case {
        double v;
        const char* store;
        const char* file;
    };
    // Results keep seven significant digits, which also hides the noise of a float widened to
    // double: 56.7f is about 56.7000008 and comes out as 56.7. Large and small values are written
    // in full, without an exponent, and negative zero loses its sign.
    const Case cases[] = {
        {102.5, "102.5", "102.5"},
        {12, "12", "12"},
        {0.5, ".5", "0.5"},
        {-0.5, "-.5", "-0.5"},
        {10.5f, "10.5", "10.5"},
        {0, "0", "0"},
        {2.0f / 3.0f, ".6666667", "0.6666667"},
        {1234567.8, "1234568", "1234568"},
        {1e10, "10000000000", "10000000000"},
        {0.0001, ".0001", "0.0001"},
        {56.7f, "56.7", "56.7"},
        {-30, "-30", "-30"},
        // Whole numbers of up to seven digits are written as they are; longer ones keep seven.
        {9999999, "9999999", "9999999"},
        {12345678, "12345680", "12345680"},
        {-0.0, "0", "0"},
        {-1234567, "-1234567", "-1234567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReal(c.v, false), QLatin1String(c.store)) << c.v;
        EXPECT_EQ(FormatReal(c.v, true), QLatin1String(c.file)) << c.v;
    }
}

TEST(TextForms, LenientReading) {
    struct Case {
        const char* text;
        double number;
        std::optional<int16_t> integer;
    };
    // Halves round to the even neighbour, so 1.5 and 2.5 both give 2, and 10.5 gives 10. Blanks
    // are skipped even between digits, reading stops at the first character that does not fit, and
    // text without a number is 0. Only a number outside the 16-bit range gives no value.
    const Case cases[] = {
        {"12", 12, 12},
        {"10.5", 10.5, 10},
        {".5", 0.5, 0},
        {"-.5", -0.5, 0},
        {"1.5", 1.5, 2},
        {"2.5", 2.5, 2},
        {"-2.5", -2.5, -2},
        {" 1 2 ", 12, 12},
        {"3abc", 3, 3},
        {"abc", 0, 0},
        {"", 0, 0},
        {"- 7", -7, -7},
        {"32767", 32767, 32767},
        {"32768", 32768, std::nullopt},
        {"-32769", -32769, std::nullopt},
        {"1e3", 1000, 1000},
        {"1e", 1, 1},
        {"+4", 4, 4},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(LenientNumber(t), c.number) << c.text;
        EXPECT_EQ(LenientInt16(t), c.integer) << c.text;
    }
    EXPECT_EQ(LenientFloat(QStringLiteral("10.5")), 10.5f);
    // Valid as a double but too large for a float, so there is no value rather than infinity.
    EXPECT_EQ(LenientFloat(QStringLiteral("1e300")), std::nullopt);
    EXPECT_EQ(LenientInt32(QStringLiteral("16777215")), 16777215);
}

TEST(TextForms, ListSplitLeftToRight) {
    EXPECT_EQ(SplitList(QStringLiteral("1,0,1")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    // There is one part more than there are commas, so an empty text still gives one empty part
    // and two commas give three.
    EXPECT_EQ(SplitList(QString()), QStringList{QString()});
    EXPECT_EQ(SplitList(QStringLiteral("a,")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(SplitList(QStringLiteral(",,")).size(), 3);
}

// Under a desktop locale with a decimal comma (the program's C locale follows the desktop's on
// Unix) numbers are still written and read with ".", and no comma reaches a list or a file.
#ifdef Q_OS_UNIX
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {
// Switches LC_NUMERIC to a locale with a decimal comma, made with localedef when none is
// installed, and back at the end.
class DecimalCommaLocale {
public:
    // Copied into a string, because a later setlocale call may overwrite the text it returned.
    DecimalCommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name)) return;
        }
        // Every early return without a locale leaves the point in force; active() then reports
        // false and the test is skipped.
        if (!dir_.isValid()) return;
        // The output name contains a path, so localedef writes into the temporary folder and not
        // among the system's locales.
        const QString made = dir_.filePath(QStringLiteral("de_DE.UTF-8"));
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), made}) != 0)
            return;
        const char* old = std::getenv("LOCPATH");
        if (old) oldLocPath_ = old;
        hadLocPath_ = old != nullptr;
        // Makes setlocale search the temporary folder, so this must come before the call that
        // names the new locale.
        setenv("LOCPATH", dir_.path().toLocal8Bit().constData(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, before_.c_str());
        if (hadLocPath_)
            setenv("LOCPATH", oldLocPath_.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    // Asks the C library for the separator in force, so one answer covers an installed locale, a
    // made one and a failure.
    bool active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string before_;
    QTemporaryDir dir_;
    std::string oldLocPath_;
    bool hadLocPath_ = false;
};
}  // namespace

TEST(TextForms, ADecimalCommaLocaleChangesNoNumber) {
    DecimalCommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    EXPECT_EQ(FormatReal(10.5, true), QLatin1String("10.5"));
    EXPECT_EQ(FormatReal(0.5, false), QLatin1String(".5"));
    EXPECT_EQ(FormatReal(-2.25, false), QLatin1String("-2.25"));
    EXPECT_DOUBLE_EQ(LenientNumber(QStringLiteral("10.5")), 10.5);
    EXPECT_DOUBLE_EQ(LenientNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(LenientInt16(QStringLiteral("2.5")), 2);
    // A reader that stopped at the point would give 3 here; 2.5 alone could not show that, as it
    // rounds to 2 anyway.
    EXPECT_EQ(LenientInt16(QStringLiteral("3.5")), 4);
}
#endif
