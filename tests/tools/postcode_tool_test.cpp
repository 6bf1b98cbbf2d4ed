// yorimaru-render's postcode and barcode commands as a user runs them, over Japan Post files of
// our own loaded into a data folder of the test's.
#include "document/app.h"
#include "document/itemdraw.h"
#include "files/labelfile.h"
#include "settings/settingsops.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs the built yorimaru-render in a separate process for each command and compares exit code,
// stdout and stderr, mostly with exact text. The fixture hands its temporary folder over as
// XDG_DATA_HOME, so the table stored by a --load run is found by the later runs of the same test;
// that folder is the only state passed between runs. Tests that need known data therefore call
// Load() before they ask anything. The mailing test also builds a design in process, saves it as a
// label file and gives the tool that file with a list.
struct ToolResult {
    // Stays -1 when the tool did not start or end in time, and becomes -2 after a crash, so
    // neither is mistaken for an exit code of 0, 1 or 2.
    int exitCode = -1;
    QString out, err;
};

struct PostcodeTool : ::testing::Test {
    // Googletest makes a new fixture object for each test, so a test begins with an empty data
    // folder and never sees a table loaded by another.
    QTemporaryDir home;

    // The tool with its data folder (XDG_DATA_HOME) in the test's folder, and no skkdic-extra
    // data unless the machine has it: tests that need data load the fixtures first.
    ToolResult Tool(const QStringList& args) {
        QProcess p;
        // setProcessEnvironment replaces the whole environment, so the copy of the system's is
        // what keeps PATH, the locale and the rest for the tool.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(e);
        // Built from the test program's own folder, so the tests can be started from elsewhere.
        p.start(QDir(QCoreApplication::applicationDirPath())
                    .filePath(QStringLiteral("../tools/render/yorimaru-render")),
                args);
        ToolResult r;
        if (!p.waitForStarted(30000) || !p.waitForFinished(60000)) return r;
        // QProcess gives a meaningful exitCode() only after a normal exit.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // A file of the test's folder with these bytes; its path.
    QString Write(const char* name, const QByteArray& bytes) {
        QFile f(home.filePath(QLatin1String(name)));
        // EXPECT_ and not ASSERT_, which cannot be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // f is closed and flushed as the function returns, before the caller can start the tool on
        // the file.
        return f.fileName();
    }
    static QString Fixture(const char* name) {
        return QDir(QStringLiteral(YORIMARU_FIXTURES "/postcode")).filePath(QLatin1String(name));
    }
    // An ASSERT_ in here leaves only Load() and not the test that called it, so a failed load is
    // followed by the test's own failures.
    void Load() {
        const ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("--load"),
                                   Fixture("utf_ken_all.csv"), Fixture("JIGYOSYO.CSV")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Nine postcodes is the count for both files together. Only the beginning is compared,
        // which leaves the rest of the message free.
        ASSERT_TRUE(r.out.startsWith(QStringLiteral("9 件の郵便番号を読み込みました")))
            << r.out.toStdString();
    }
};

TEST_F(PostcodeTool, PostcodeToItsTownsAndBusiness) {
    Load();
    // A postcode is accepted with or without its hyphen and answered with it: 1000013 comes back
    // as 100-0013.
    ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("1000013")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("100-0013 東京都千代田区霞が関\n"));
    r = Tool({QStringLiteral("postcode"), QStringLiteral("100-8792")});
    EXPECT_EQ(r.out,
              QStringLiteral("100-8792 東京都千代田区大手町２丁目３－１ 日本郵便　株式会社\n"));
    // A well-formed number that is absent is echoed with its hyphen. The malformed one below is
    // echoed just as typed. Both end with 1 and not 2, the code for a wrong command line.
    r = Tool({QStringLiteral("postcode"), QStringLiteral("9999999")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("yorimaru-render: postcode 999-9999 is not in the table\n"));
    r = Tool({QStringLiteral("postcode"), QStringLiteral("12345")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("yorimaru-render: not a postcode of seven digits: 12345\n"));
}

TEST_F(PostcodeTool, AddressToItsPostcodes) {
    Load();
    // A town can have several postcodes: the answer has one line for each, here in ascending
    // order, and the 4丁目 after the town's name does not narrow them down.
    ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("--address"),
                         QStringLiteral("北海道札幌市東区北六条東4丁目")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral(
                         "060-0906 北海道札幌市東区北六条東\n065-0006 北海道札幌市東区北六条東\n"));
    // The prefecture may be left out and ヶ may stand for が; the answer gives the table's spelling
    // with the prefecture added.
    r = Tool({QStringLiteral("postcode"), QStringLiteral("--address"),
              QStringLiteral("千代田区霞ヶ関1-3-2")});
    EXPECT_EQ(r.out, QStringLiteral("100-0013 東京都千代田区霞が関\n"));
    // A city and ward without a town match nothing, and no list of the ward's towns is offered
    // instead.
    r = Tool({QStringLiteral("postcode"), QStringLiteral("--address"),
              QStringLiteral("大阪府大阪市北区")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral(
                         "yorimaru-render: no town of the postcode table begins the address\n"));
}

TEST_F(PostcodeTool, BarcodeSymbolsOrWhyNot) {
    Load();
    // The seven postcode digits are followed by the address numbers 1-3-2-503, 16 symbols, which
    // CC4 fills up to 20. The last symbol is the check: with a hyphen as 10 and CC4 as 14 the sum
    // is 105, and 9 brings it to 114, a multiple of 19.
    ToolResult r = Tool({QStringLiteral("barcode"), QStringLiteral("100-0013"),
                         QStringLiteral("東京都千代田区霞が関1丁目3番2号　郵便プラザ503室")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("1 0 0 0 0 1 3 1 - 3 - 2 - 5 0 3 CC4 CC4 CC4 CC4 9\n"));
    // A number in kanji counts as digits, 第二十一地割 giving 21. Here 13 symbols and seven CC4 add up
    // to 137, so the check is 15, written CC5, for 152 = 8 x 19.
    r = Tool({QStringLiteral("barcode"), QStringLiteral("0270203"),
              QStringLiteral("岩手県宮古市大字津軽石第二十一地割大淵川480")});
    EXPECT_EQ(r.out, QStringLiteral("0 2 7 0 2 0 3 2 1 - 4 8 0 CC4 CC4 CC4 CC4 CC4 CC4 CC4 CC5\n"));
    // A refusal leaves stdout empty, so a caller reading the symbols from there gets none and
    // finds the reason on stderr.
    r = Tool({QStringLiteral("barcode"), QStringLiteral("1000000"),
              QStringLiteral("東京都千代田区永田町1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, QStringLiteral(
                         "yorimaru-render: no barcode: 郵便番号 100-0000 は市区町村の代表の郵便番号"
                         "のため、カスタマバーコードを付けません\n"));
    // A missing address is a wrong command line and ends with 2, while a barcode that cannot be
    // made ends with 1.
    r = Tool({QStringLiteral("barcode"), QStringLiteral("1000013")});
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(PostcodeTool, InfoSaysWhereTheDataComesFromAndItsDate) {
    Load();
    // The date comes from the loaded data, so only its shape is checked and not a fixed day.
    const ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("--info")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^日本郵便の郵便番号データ: 9 件, データの日付 \\d{4}-\\d{2}-\\d{2}\n$"))
            .match(r.out)
            .hasMatch())
        << r.out.toStdString();
}

TEST_F(PostcodeTool, LoadingSomethingElseKeepsTheTable) {
    Load();
    QFile f(home.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,address\r\n");
    // Closed before the tool runs, so that the bytes are on disk when it reads them.
    f.close();
    ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("--load"), f.fileName()});
    EXPECT_EQ(r.exitCode, 1);
    // The message names the file without its folder, though the whole path was given.
    EXPECT_EQ(r.err, QStringLiteral("yorimaru-render: list.csv を読めません: "
                                    "日本郵便の郵便番号データの形ではありません\n"));
    // The answer from the first load shows that the refused file did not replace or empty the
    // stored table.
    r = Tool({QStringLiteral("postcode"), QStringLiteral("1000013")});
    EXPECT_EQ(r.out, QStringLiteral("100-0013 東京都千代田区霞が関\n"));
}

TEST_F(PostcodeTool, SkkdicExtraServesWhenNothingIsLoaded) {
    // Load() is not called here, so the answers can come only from the system's dictionary;
    // without it the test is skipped, not failed.
    if (!QFile::exists(QStringLiteral("/usr/share/skk/SKK-JISYO.zipcode")))
        GTEST_SKIP() << "skkdic-extra is not installed";
    ToolResult r = Tool({QStringLiteral("postcode"), QStringLiteral("1000001")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("100-0001 東京都千代田区千代田\n"));
    // The B of B604 takes two symbols, CC1 and 1, while the A and b in the building's name leave
    // none. The sum before the check is 95 = 5 x 19, so the check is 0.
    r = Tool({QStringLiteral("barcode"), QStringLiteral("2730102"),
              QStringLiteral("千葉県鎌ヶ谷市右京塚　東3丁目-20-5　郵便・A&bコーポB604号")});
    EXPECT_EQ(r.out, QStringLiteral("2 7 3 0 1 0 2 3 - 2 0 - 5 CC1 1 6 0 4 CC4 CC4 0\n"));
}

// A mailing whose design has roles and an empty barcode item: the item takes no column and
// draws each record's bars from its 郵便番号 and 住所 columns; --check-postcodes lists the
// records whose postcode does not fit, on stderr, and changes neither the PDF nor the exit code.
TEST_F(PostcodeTool, MergeDrawsEachRecordsBarcodeAndChecksThePostcodes) {
    Load();
    using namespace yorimaru;
    App app;
    SetBuiltInItemDefaults(app);
    SetLabelCountFromStyle(app, app.LabelStyle);
    // The roles are on items 0 to 3; item 4, switched on below for every label, has none and so
    // gets no column.
    app.Design.Roles = {ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2, ItemRole::Name};
    for (LabelSetting& s : app.LabelSettings) {
        s.Item[4] = 1;
        s.ItemDraw[4] = kDrawCustomerBarcode;
        s.FontSize[4] = 10;
    }
    const QString design = home.filePath(QStringLiteral("design.dat"));
    // WriteLabelFileTo returns something that tests true on failure, so ASSERT_FALSE means the
    // file was written.
    ASSERT_FALSE(WriteLabelFileTo(app, design));
    const QString list =
        Write("list.csv", QStringLiteral("郵便番号,住所1,住所2,氏名\r\n"
                                         "100-0013,東京都千代田区霞が関1丁目3番2号,郵便プラザ503室,"
                                         "山田\r\n"
                                         "100-001,東京都千代田区霞が関1,,佐藤\r\n"
                                         "0270203,岩手県宮古市大字津軽石第二十一地割大淵川480,,"
                                         "鈴木\r\n"
                                         "1000013,東京都港区芝公園4,,中村\r\n")
                              .toUtf8());
    // Records 1 and 3 have bars; 2 (malformed) and 4 (another town) none.
    const auto fills = [](const QString& ops) { return ops.count(QStringLiteral("\nfill ")); };
    ToolResult r = Tool({QStringLiteral("ops"), design, QStringLiteral("--list"), list});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const int withBars = fills(r.out);
    // The second design differs from the first only in how item 4 is drawn, so the difference in
    // fills is the bars alone.
    for (LabelSetting& s : app.LabelSettings) s.ItemDraw[4] = kDrawText;
    const QString plain = home.filePath(QStringLiteral("plain.dat"));
    ASSERT_FALSE(WriteLabelFileTo(app, plain));
    r = Tool({QStringLiteral("ops"), plain, QStringLiteral("--list"), list});
    // A barcode has 67 bars: 21 symbols of three bars make 63, and the start and stop marks add
    // two each. Two records with bars give 134.
    EXPECT_EQ(withBars - fills(r.out), 2 * 67);

    const QString pdf = home.filePath(QStringLiteral("run.pdf"));
    r = Tool({QStringLiteral("merge"), design, list, pdf});
    EXPECT_EQ(r.exitCode, 0);
    // Without --check-postcodes the two records that get no bars pass in silence.
    EXPECT_EQ(r.err, QString());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Kept for the comparison after the second merge, which writes over this PDF.
    const qint64 size = file.size();
    // The bars are glyphs of the bars font, standing for no text: the PDF's text is the labels'.
    EXPECT_TRUE(file.readAll().contains("YorimaruBars-Regular"));
    file.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // This is false also when the program cannot be started, hence the hint about the package.
    ASSERT_TRUE(text.waitForFinished(60000))
        << "pdftotext (poppler-utils, scripts/setup) is needed";
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(QStringLiteral("東京都千代田区霞が関1丁目3番2号")))
        << shown.toStdString();
    // Symbol fonts commonly keep their glyphs in the private use area, U+E000 to U+F8FF, so bars
    // that leaked into the text would show up there.
    for (const QChar c : shown)
        EXPECT_FALSE(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) << shown.toStdString();

    r = Tool({QStringLiteral("merge"), design, list, pdf, QStringLiteral("--check-postcodes")});
    EXPECT_EQ(r.exitCode, 0);
    const QString where = QDir::toNativeSeparators(list);
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("yorimaru-render: %1:3: record 2 \"100-001\": "
                             "郵便番号が7桁の数字ではありません\n"
                             "yorimaru-render: %1:5: record 4 \"1000013\": "
                             "住所が郵便番号 100-0013 の町名 (東京都千代田区霞が関) で"
                             "始まっていません\n"
                             "yorimaru-render: %1: 2 records whose postcode does not fit\n")
                  .arg(where)
                  .toStdString());
    // Sizes are compared and not bytes, because a PDF written by Qt carries its time of creation.
    EXPECT_EQ(QFileInfo(pdf).size(), size);

    // A file name with %2 in it and a postcode with a control character are told as they are.
    const QString odd = Write("a%2.csv", QStringLiteral("郵便番号,住所1,住所2,氏名\r\n"
                                                        "\x1b[31m,東京都千代田区霞が関1,,佐藤\r\n")
                                             .toUtf8());
    r = Tool({QStringLiteral("merge"), design, odd, pdf, QStringLiteral("--check-postcodes")});
    EXPECT_EQ(r.exitCode, 0);
    // A message filled by arg() calls one after another would replace the %2 of the path. The
    // expected text takes a single arg(), which leaves it alone.
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("yorimaru-render: %1:2: record 1 \"\\x1b[31m\": "
                             "郵便番号が7桁の数字ではありません\n"
                             "yorimaru-render: %1: 1 record whose postcode does not fit\n")
                  .arg(QDir::toNativeSeparators(odd))
                  .toStdString());

    // Without a 郵便番号 column nothing is checked, and stderr says so.
    r = Tool({QStringLiteral("merge"), design, list, pdf, QStringLiteral("--check-postcodes"),
              QStringLiteral("--columns"), QStringLiteral("0,2,3,4")});
    EXPECT_EQ(r.exitCode, 0);
    // The 0 in --columns leaves the 郵便番号 item with the label's own text, so no column is there to
    // check.
    EXPECT_EQ(r.err.toStdString(),
              QStringLiteral("yorimaru-render: %1: postcodes not checked: no item with the "
                             "role 郵便番号 takes a column\n")
                  .arg(where)
                  .toStdString());
}

}  // namespace
