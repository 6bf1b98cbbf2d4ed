// yorimaru-render as a user runs it: the built program, its exit codes, its output.
#include "document/app.h"
#include "document/fitmode.h"
#include "files/filetestsupport.h"
#include "files/labelfile.h"
#include "settings/settingsops.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

// Starts the built renderer through Render(), which gathers exit code, stdout and stderr in one
// ToolRun, and judges the result from outside: by the drawing calls printed by ops, by image
// pixels, by PDF bytes or by what the poppler tools read from a PDF. The inputs are kept fixtures
// or files written into the test's temporary folder, among them designs built in process with App
// and saved by WriteLabelFileTo. The tests expect 0 for success, 1 when files or data fail and 2
// for a wrong command line. Most failure tests also check that no output is left behind, neither a
// file nor drawing calls.
struct ToolRun {
    // Stays -1 when the tool could not be started and becomes -2 after a crash, so a killed tool
    // is told apart from one that reported a failure with 1.
    int exitCode = -1;
    QString out, err;
    // Stdout before decoding. Byte comparisons need it, since decoding as UTF-8 replaces malformed
    // bytes and could hide a difference.
    QByteArray outBytes;
};

// An absolute path made from the test program's folder, so that it still leads to the tool when
// Render() is given another working folder.
QString Tool() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../tools/render/yorimaru-render"));
}

// YORIMARU_FIXTURES is a string literal set by the build. The name may hold a subfolder, as in
// ops/worked_example_50_print.ops.
QString Fixture(const char* name) {
    return QDir(QStringLiteral(YORIMARU_FIXTURES)).filePath(QLatin1String(name));
}

// maxFileBytes > 0: the tool may write no file larger than that (ulimit -f). env: variables
// added to the tool's environment. workDir: the folder it runs in, when not this one.
ToolRun Render(const QStringList& args, long maxFileBytes = 0, const QStringList& env = {},
               int timeoutMs = 60000, const QString& workDir = {}) {
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    // Without additions the tool simply inherits the environment. With them the list starts from a
    // copy of the system's, because setProcessEnvironment replaces everything.
    if (!env.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Split at the first equals sign only: section 0 is the name and everything from section 1
        // on is the value, so a value may itself contain equals signs.
        for (const QString& v : env) e.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        p.setProcessEnvironment(e);
    }
#ifdef Q_OS_UNIX
    // The modifier runs in the child between fork and exec, so the limit holds for the tool alone
    // and the test process can go on writing larger files.
    if (maxFileBytes > 0) {
        p.setChildProcessModifier([maxFileBytes] {
            rlimit r{};
            // Read first to keep the hard limit as it is; only the soft limit is lowered. With r
            // left at zero, setrlimit would set the hard limit to 0 too.
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = rlim_t(maxFileBytes);
            setrlimit(RLIMIT_FSIZE, &r);
        });
    }
#endif
    p.start(Tool(), args);
    ToolRun r;
    if (!p.waitForStarted(30000)) {
        // Puts the path into err, where the failed checks print it, so that a tool that was not
        // built is recognised at once.
        r.err = QStringLiteral("cannot start ") + Tool();
        return r;
    }
    p.waitForFinished(timeoutMs);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Reading empties the process's buffer, so the bytes are taken once and the text is decoded
    // from that copy.
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// An unreadable file gives an empty array and no failure of its own; the caller's check on the
// contents is what fails.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test gets a new temporary folder, removed with the fixture. Out() only forms a path in it
// and creates nothing, which is why tests can use it to check that no file appeared.
struct RenderTool : ::testing::Test {
    QTemporaryDir dir;
    QString Out(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

}  // namespace

TEST_F(RenderTool, AMissingFileFailsWithItsNameAndTheSystemsReason) {
    const QString missing = Out("nowhere.dat");
    for (const char* verb : {"ops", "png", "pdf", "resave"}) {
        SCOPED_TRACE(verb);
        // ops writes to stdout and takes one name. The other three need an output name too, or the
        // run would end with 2 for the command line before the missing file mattered.
        QStringList args{QLatin1String(verb), missing};
        if (QLatin1String(verb) != QLatin1String("ops")) args << Out("out");
        const ToolRun r = Render(args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // The system's reason after the second colon is not compared, since its words depend on
        // the system and its language.
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("yorimaru-render: ") + missing + QStringLiteral(": ")))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // The input is found missing before an output file is left behind.
        EXPECT_FALSE(QFile::exists(Out("out")));
    }
}

TEST_F(RenderTool, AFileWithAnotherHeaderIsRefused) {
    QFile f(Out("other.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file can be opened and has a header of the right form, but with a version the tool does
    // not know. That counts as a failure of the file, 1, and not of the command line.
    f.write("yorimaru Ver9.00\r\nsomething\r\n");
    f.close();
    const ToolRun r = Render({QStringLiteral("png"), Out("other.dat"), Out("other.png")});
    EXPECT_EQ(r.exitCode, 1);
    // The two sentences of the message box read as two sentences on one line.
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("other.dat: 選択したファイルを読むことができません. "
                                      "古いバージョンのファイルか")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(Out("other.dat")));
    EXPECT_FALSE(QFile::exists(Out("other.png")));
}

TEST_F(RenderTool, AWrongCommandLineShowsTheUsage) {
    // In order: no command, an unknown one, an output name missing, a file name too many, a zoom
    // that is not offered, a zoom without its value, and two options that the command does not
    // take. 150 is a number, yet it is refused; the zooms used with success in these tests are 50,
    // 75, 100 and 200.
    const QStringList cases[] = {
        {},
        {QStringLiteral("print"), Fixture("worked_example.dat")},
        {QStringLiteral("png"), Fixture("worked_example.dat")},
        {QStringLiteral("ops"), Fixture("worked_example.dat"), QStringLiteral("extra")},
        {QStringLiteral("ops"), Fixture("worked_example.dat"), QStringLiteral("--zoom"),
         QStringLiteral("150")},
        {QStringLiteral("ops"), Fixture("worked_example.dat"), QStringLiteral("--zoom")},
        {QStringLiteral("png"), Fixture("worked_example.dat"), Out("a.png"),
         QStringLiteral("--print")},
        {QStringLiteral("resave"), Fixture("worked_example.dat"), Out("a.dat"),
         QStringLiteral("--zoom"), QStringLiteral("50")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun r = Render(args);
        EXPECT_EQ(r.exitCode, 2);
        // Looked for anywhere in stderr, since a line with the reason can come before the usage.
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: yorimaru-render pdf IN.dat OUT.pdf")));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(RenderTool, OpsOfThePreviewAndOfThePrintedPage) {
    const ToolRun preview = Render({QStringLiteral("ops"), Fixture("worked_example.dat")});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    // SkipEmptyParts drops the empty piece behind the last newline, so first() and last() are real
    // lines.
    const QStringList lines = preview.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // A preview begins with clear and has no page line. A printed page, further down, has no clear
    // and closes with page and end. These marks tell the two outputs apart.
    EXPECT_EQ(lines.first(), QStringLiteral("clear"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("text 213.4 213.4 12 0 1 0 \"ＭＳ Ｐゴシック\" \"〒100-0001\"")));
    EXPECT_FALSE(lines.contains(QStringLiteral("page")));

    // Zoom scales positions and font size alike: at 50 the text at 213.4 in size 12 comes out at
    // 106.7 in size 6. The option stands before the file name here, which is accepted as well.
    const ToolRun half = Render({QStringLiteral("ops"), QStringLiteral("--zoom"),
                                 QStringLiteral("50"), Fixture("worked_example.dat")});
    ASSERT_EQ(half.exitCode, 0);
    EXPECT_TRUE(half.out.contains(
        QStringLiteral("text 106.7 106.7 6 0 1 0 \"ＭＳ Ｐゴシック\" \"〒100-0001\"\n")));

    const ToolRun printed =
        Render({QStringLiteral("ops"), Fixture("worked_example.dat"), QStringLiteral("--print")});
    ASSERT_EQ(printed.exitCode, 0);
    const QStringList p = printed.out.split(u'\n', Qt::SkipEmptyParts);
    // Guards first() and the last two lines taken below: an output too short ends the test here.
    ASSERT_GE(p.size(), 3);
    // The printed page opens with a text at 0 0, ahead of what the labels draw.
    EXPECT_TRUE(p.first().startsWith(QStringLiteral("text 0 0 ")));
    EXPECT_EQ(p.mid(p.size() - 2), (QStringList{QStringLiteral("page"), QStringLiteral("end")}));
    EXPECT_FALSE(p.contains(QStringLiteral("clear")));
}

TEST_F(RenderTool, PngIsThePreviewAt96DotsPerInch) {
    // At 96 dots per inch a pixel is 15 twips, so A4 of 11907 x 16840 twips is 793.8 x 1122.7
    // pixels. At 200 it is 1587.6 x 2245.3. The size is rounded after scaling, which is why 2245
    // is not twice 1123.
    for (auto [zoom, w, h] : {std::tuple{"100", 794, 1123}, std::tuple{"200", 1588, 2245}}) {
        const ToolRun r = Render({QStringLiteral("png"), Fixture("worked_example.dat"),
                                  Out("sheet.png"), QStringLiteral("--zoom"), QLatin1String(zoom)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage img(Out("sheet.png"));
        EXPECT_EQ(img.size(), QSize(w, h));
        // Every second pixel in both directions is sampled. More than a hundred dark ones show
        // that something was drawn, which the image size alone would not tell.
        int dark = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) dark += qGray(img.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100);
    }
}

TEST_F(RenderTool, PdfIsOnePageOfTheSheetsPaper) {
    const ToolRun r =
        Render({QStringLiteral("pdf"), Fixture("worked_example.dat"), Out("sheet.pdf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Latin-1 turns each byte into one character, so the partly binary PDF can be searched as text
    // without loss.
    const QString pdf = QString::fromLatin1(Bytes(Out("sheet.pdf")));
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("%PDF-")));
    // The word boundary keeps /Pages, the node above the pages, out of the count.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    // A4 in points.
    EXPECT_TRUE(pdf.contains(
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 595(\\.\\d*)? 84[12](\\.\\d*)?\\]"))))
        << pdf.left(2000).toStdString();
}

// --calibration makes the calibration sheet of the file's style: one page, and its drawing calls
// are those of the program's print command (the outlines and the two crosses of scales).
TEST_F(RenderTool, CalibrationSheetAsPdfAndDrawingCalls) {
    const ToolRun pdf = Render({QStringLiteral("pdf"), QStringLiteral("--calibration"),
                                Fixture("worked_example.dat"), Out("calibration.pdf")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    EXPECT_EQ(QString::fromLatin1(Bytes(Out("calibration.pdf")))
                  .count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))),
              1);

    const ToolRun ops = Render(
        {QStringLiteral("ops"), Fixture("worked_example.dat"), QStringLiteral("--calibration")});
    ASSERT_EQ(ops.exitCode, 0) << ops.err.toStdString();
    const QStringList lines = ops.out.split(u'\n', Qt::SkipEmptyParts);
    // One outline for each of the sheet's twelve labels.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^box "))).size(), 12);
    // The generic sheet's label 1 lies 1.8 mm from the paper's corner: its scales are drawn in
    // halves (4 scale lines), the last label's as a cross (2); 20 ticks on each scale.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^line "))).size(), 4 + 2 + 4 * 20);
    // The sheet's explaining text must appear once, not once for each label.
    EXPECT_TRUE(lines.filter(QStringLiteral("補正用の試し印刷")).size() == 1);
    EXPECT_EQ(lines.last(), QStringLiteral("end"));

    // A calibration sheet is made as PDF or as drawing calls; asking for it as PNG is a wrong
    // command line.
    const ToolRun wrong = Render({QStringLiteral("png"), QStringLiteral("--calibration"),
                                  Fixture("worked_example.dat"), Out("x.png")});
    EXPECT_EQ(wrong.exitCode, 2);
}

TEST_F(RenderTool, ResaveWritesVersion2) {
    const ToolRun r = Render({QStringLiteral("resave"), Fixture("version1.dat"), Out("v2.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray once = Bytes(Out("v2.dat"));
    // The version 1 file comes out with the version 2 header: saving does not keep the old format.
    EXPECT_TRUE(once.startsWith("yorimaru Ver2.01\r\n"));
    // Counting pairs of CR and LF fixes both the number of lines and the kind of line end.
    EXPECT_EQ(once.count("\r\n"), 62);
    // Reading the new file and saving it again must give the same bytes, so nothing is lost or
    // changed between the writer and the reader of version 2.
    ASSERT_EQ(Render({QStringLiteral("resave"), Out("v2.dat"), Out("again.dat")}).exitCode, 0);
    EXPECT_EQ(Bytes(Out("again.dat")), once);
}

// A version 3 file is not brought down to version 2 as a version 1 file is brought up to it: the
// copy equals the fixture byte for byte.
TEST_F(RenderTool, ResaveKeepsAVersion3FileAsItIs) {
    const ToolRun r = Render({QStringLiteral("resave"), Fixture("version3.dat"), Out("v3.dat")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile fixture(Fixture("version3.dat"));
    // Asserted, so that a fixture that cannot be read does not pass for an empty one in the
    // comparison.
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(Bytes(Out("v3.dat")), fixture.readAll());
}

TEST_F(RenderTool, AnUnwritableOutputFails) {
    // The folders do not exist and the tool does not make them. ops is not among the commands
    // below because it writes no file.
    const QString out = Out("no/such/folder/sheet.png");
    for (const char* verb : {"png", "pdf", "resave"}) {
        SCOPED_TRACE(verb);
        const ToolRun r = Render({QLatin1String(verb), Fixture("worked_example.dat"), out});
        EXPECT_EQ(r.exitCode, 1);
        // The message must name the output and not the design, which was read without trouble.
        EXPECT_TRUE(r.err.contains(out)) << r.err.toStdString();
    }
}

#ifdef Q_OS_UNIX
TEST_F(RenderTool, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    // A version 2 file that differs from what the resave would write, so the last check can tell
    // the old content from the new.
    const QByteArray old = Bytes(Fixture("worked_example.dat"));
    QFile f(Out("kept.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();
    // Smaller than a version 2 file: the write stops short, as on a full disk.
    const ToolRun r =
        Render({QStringLiteral("resave"), Fixture("version1.dat"), Out("kept.dat")}, 1024);
    // Passing the size limit raises SIGXFSZ, which ends a process that does not deal with it;
    // Render() would report that as -2. Exit code 1 means that the tool met the error on its write
    // and reported it.
    EXPECT_EQ(r.exitCode, 1) << "the tool was killed, not told: " << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(Out("kept.dat"))) << r.err.toStdString();
    // This holds only when the target is left untouched until the new content is completely
    // written. Writing straight into it would have cut the old file short.
    EXPECT_EQ(Bytes(Out("kept.dat")), old);
}
#endif

TEST_F(RenderTool, WithoutAJapaneseFontItSaysWhichPackagesBringOne) {
    // A font configuration that knows no fonts at all.
    QFile conf(Out("fonts.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The cache folder lies in the test's folder too, so the user's own font cache is neither used
    // nor changed.
    conf.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + Out("cache").toUtf8() +
               "</cachedir></fontconfig>\n");
    conf.close();
    const ToolRun r =
        Render({QStringLiteral("png"), Fixture("worked_example.dat"), Out("boxes.png")}, 0,
               {QStringLiteral("FONTCONFIG_FILE=") + Out("fonts.conf")});
    // A missing font is a warning and not a failure: the command ends with 0 and the hint goes to
    // stderr.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("yorimaru-render: 日本語を表示できるフォントが見つかりません.")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("fonts-ipafont-gothic"))) << r.err.toStdString();
    // With the fonts of the system nothing is said.
    const ToolRun ok =
        Render({QStringLiteral("png"), Fixture("worked_example.dat"), Out("kanji.png")});
    // This needs a Japanese font on the machine that runs the tests. Without one the hint would
    // rightly appear here too.
    EXPECT_FALSE(ok.err.contains(QStringLiteral("フォント"))) << ok.err.toStdString();
}

TEST_F(RenderTool, TheAddressSheetPrintsOnItsOwnPaperWithTheCorrection) {
    using namespace yorimaru;
    App app;
    // Takes the name from the program's own table of styles, so the test follows that table if the
    // style is renamed.
    app.LabelStyle = SheetStyles()[3].name;
    app.RuledLine = 0;
    app.CuttingLine = 0;
    // Millimetres: 2 moves the print to the right and -1 moves it up, as the numbers below show.
    app.PosCorrectX = 2;
    app.PosCorrectY = -1;
    // Index 1 is the second label, so the expected height also includes the distance from one
    // label to the next.
    app.LabelTexts[1].ItemText[0] = PadItemText(QStringLiteral("山田 太郎 様"));
    LabelSetting& s = app.LabelSettings[1];
    s.Item[0] = 1;
    s.FontName[0] = QStringLiteral("ＭＳ 明朝");
    s.FontSize[0] = 14;
    s.UpperLineStartPoi[0] = 10;
    s.LeftLineStartPoi[0] = 5;
    ASSERT_FALSE(WriteLabelFileTo(app, Out("gb956.dat")));

    const ToolRun ops =
        Render({QStringLiteral("ops"), Out("gb956.dat"), QStringLiteral("--print")});
    // A millimetre is 56.7 twips. Across, 431 + 7 x 56.7 = 827.9. Down, 1803 + 2398 + 9 x 56.7 =
    // 4711.3.
    ASSERT_EQ(ops.exitCode, 0) << ops.err.toStdString();
    // 431 + 5 mm + 2 mm, 1803 + 2398 + 10 mm - 1 mm; no outlines on paper.
    EXPECT_TRUE(ops.out.contains(
        QStringLiteral("\ntext 827.9 4711.3 14 0 0 0 \"ＭＳ 明朝\" \"山田 太郎 様\"\n")))
        << ops.out.toStdString();
    EXPECT_FALSE(ops.out.contains(QStringLiteral("arc ")));
    const ToolRun preview = Render({QStringLiteral("ops"), Out("gb956.dat")});
    // The preview leaves the correction out: 431 + 5 x 56.7 = 714.5 across and 4201 + 10 x 56.7 =
    // 4768 down. It also shows the label outlines, the arcs that the printed page must not have.
    EXPECT_TRUE(preview.out.contains(QStringLiteral("\ntext 714.5 4768 14 0 0 0 ")));
    EXPECT_TRUE(preview.out.contains(QStringLiteral("\narc ")));

    const ToolRun pdf = Render({QStringLiteral("pdf"), Out("gb956.dat"), Out("gb956.pdf")});
    // The size is 283.5 x 419.5 points, halfway between whole numbers, so the pattern takes the
    // value on either side.
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    // 100 x 148 mm in points.
    EXPECT_TRUE(QString::fromLatin1(Bytes(Out("gb956.pdf")))
                    .contains(QRegularExpression(QStringLiteral(
                        "/MediaBox \\[0 0 28[34](\\.\\d*)? 4(19|20)(\\.\\d*)?\\]"))));
}

#ifdef Q_OS_UNIX
TEST_F(RenderTool, APipeIsRefusedWithoutWaitingForAWriter) {
    const QString pipe = Out("pipe.dat");
    // Opening a named pipe for reading blocks until some process opens it for writing, and none
    // does here. The tool has to look at the kind of file before it opens it in the ordinary way.
    yorimaru::test::NamedPipe fifo(pipe);
    ASSERT_TRUE(fifo.ok());
    // 20 seconds in place of the usual 60 keep the wait short should the tool block after all.
    const ToolRun r = Render({QStringLiteral("ops"), pipe}, 0, {}, 20000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("yorimaru-render: ") + pipe +
                       QStringLiteral(": 通常のファイルではないため、開くことができません.\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(RenderTool, AFullDiskIsReportedWithTheSystemsWords) {
    // A write past the size limit fails with EFBIG, while a full disk gives ENOSPC. The limit
    // stands in for the disk, so the expected words are those of EFBIG, taken from the system in
    // its own language.
    const QString expected = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const char* verb : {"png", "pdf", "resave"}) {
        SCOPED_TRACE(verb);
        const QString out = Out("out");
        // Declared outside the block, so that the result outlives the limit, which is needed only
        // while the tool runs.
        ToolRun r;
        {
            yorimaru::test::FileSizeLimit full(2048);  // the child inherits it
            r = Render({QLatin1String(verb), Fixture("worked_example.dat"), out});
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(out + QStringLiteral(": ") + expected)) << r.err.toStdString();
        // The half-written output must be gone, and for a new file there is no older version to
        // keep.
        EXPECT_FALSE(QFile::exists(out));
    }
}
#endif

// A style name or an item text cannot send escape sequences to the terminal: control characters
// come out as \x1b.
TEST_F(RenderTool, ControlCharactersAreWrittenEscaped) {
    using namespace yorimaru;
    App app;
    SetBuiltInItemDefaults(app);
    // A bell and the sequence that clears a terminal's screen, inside an ordinary text. The kanji
    // around them must come through unescaped.
    app.LabelTexts[0].ItemText[0] = PadItemText(QStringLiteral("山田\a\x1b[2J様"));
    ASSERT_FALSE(WriteLabelFileTo(app, Out("text.dat")));
    const ToolRun ops = Render({QStringLiteral("ops"), Out("text.dat")});
    ASSERT_EQ(ops.exitCode, 0) << ops.err.toStdString();
    // A control character becomes a backslash, x and two small hexadecimal digits, so the bell,
    // character 7, reads \x07. The harmless rest of the sequence, [2J, stays as it is.
    EXPECT_TRUE(ops.out.contains(QStringLiteral(" \"山田\\x07\\x1b[2J様\"\n")))
        << ops.out.toStdString();
    // Checked on the raw bytes, since those are what a terminal would act on.
    EXPECT_FALSE(ops.outBytes.contains('\x1b'));
    EXPECT_FALSE(ops.outBytes.contains('\a'));

    // No sheet style has this name, so the run fails with a message that quotes it. That brings
    // the control characters to stderr, while the first half of the test looked at stdout.
    app.LabelStyle = QStringLiteral("\x1b]0;title\a\x7f");
    ASSERT_FALSE(WriteLabelFileTo(app, Out("style.dat")));
    const ToolRun png = Render({QStringLiteral("png"), Out("style.dat"), Out("style.png")});
    EXPECT_EQ(png.exitCode, 1);
    // The delete character may come back from the label file as \x7f or as \x1a. Either is
    // accepted as long as it is written escaped.
    EXPECT_TRUE(png.err.contains(QStringLiteral("\"\\x1b]0;title\\x07\\x1a\"")) ||
                png.err.contains(QStringLiteral("\"\\x1b]0;title\\x07\\x7f\"")))
        << png.err.toStdString();
    EXPECT_FALSE(png.err.contains(QLatin1Char('\x1b')));
    EXPECT_FALSE(png.err.contains(QLatin1Char('\a')));
}

// The same holds for the texts of an address list.
TEST_F(RenderTool, ControlCharactersOfAListAreWrittenEscaped) {
    QFile list(Out("escape.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The bytes before the escape sequence are 山田 in UTF-8. The heading line is not drawn as a
    // record.
    list.write("name\r\n\xe5\xb1\xb1\xe7\x94\xb0\x1b[2J\r\n");
    list.close();
    const ToolRun ops = Render({QStringLiteral("ops"), Fixture("worked_example.dat"),
                                QStringLiteral("--list"), Out("escape.csv")});
    ASSERT_EQ(ops.exitCode, 0) << ops.err.toStdString();
    EXPECT_TRUE(ops.out.contains(QStringLiteral("\"山田\\x1b[2J\"\n"))) << ops.out.toStdString();
    EXPECT_FALSE(ops.outBytes.contains('\x1b'));
}

// The drawing calls of every label file of the fixtures, preview and printed page at every zoom,
// byte for byte as kept in fixtures/ops/<file>_<zoom>[_print].ops. After a deliberate change of
// the drawing they are made again with
//   for f in *.dat; do for z in 50 75 100 200; do
//     yorimaru-render ops $f --zoom $z > ops/${f%.dat}_$z.ops
//     yorimaru-render ops $f --print --zoom $z > ops/${f%.dat}_${z}_print.ops; done; done
TEST_F(RenderTool, OpsOfEveryFixtureStayAsKept) {
    const QDir fixtures(QStringLiteral(YORIMARU_FIXTURES));
    const QStringList files =
        fixtures.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    // An empty or wrong folder would otherwise let the loops pass without comparing anything.
    ASSERT_GE(files.size(), 6);
    int compared = 0;
    for (const QString& file : files) {
        for (const char* zoom : {"50", "75", "100", "200"}) {
            for (bool print : {false, true}) {
                // For worked_example.dat at 50, printed, this gives
                // ops/worked_example_50_print.ops.
                const QString golden =
                    QStringLiteral("ops/%1_%2%3.ops")
                        .arg(QFileInfo(file).completeBaseName(), QLatin1String(zoom),
                             print ? QStringLiteral("_print") : QString());
                SCOPED_TRACE(golden.toStdString());
                QStringList args{QStringLiteral("ops"), fixtures.filePath(file),
                                 QStringLiteral("--zoom"), QLatin1String(zoom)};
                if (print) args << QStringLiteral("--print");
                const ToolRun r = Render(args);
                // A failing run or a missing kept file ends the whole test, while a difference in
                // the bytes is noted and the other combinations still run.
                ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
                QFile kept(fixtures.filePath(golden));
                // A label file added to the fixtures needs its eight kept files, or the test stops
                // here.
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(r.outBytes, kept.readAll());
                ++compared;
            }
        }
    }
    // Four zooms, each as preview and as printed page, make eight comparisons for a file.
    EXPECT_EQ(compared, files.size() * 8);
}

namespace {
// The path for lists/ keeps its slash at the end, so the name can simply be appended.
QString ListFixture(const char* name) { return Fixture("lists/") + QLatin1String(name); }
}  // namespace

// Three records of an address sheet of two labels from position 2: record 1 on the first page,
// records 2 and 3 on the second (an empty record passed over), each label in the design's own
// settings with the position correction, the design's 様 and 御中 where no column goes, and
// whole values past 60 characters.
TEST_F(RenderTool, OpsOfATwoSheetRunAreTheGoldenOnes) {
    // Columns are given in the order of the design's items: with 2,1 the first item takes the
    // list's second column and the second item its first. --start 2 leaves the first label of the
    // first sheet blank.
    const ToolRun r = Render(
        {QStringLiteral("ops"), ListFixture("two_sheets/design.dat"), QStringLiteral("--list"),
         ListFixture("two_sheets/list.csv"), QStringLiteral("--columns"), QStringLiteral("2,1"),
         QStringLiteral("--start"), QStringLiteral("2"), QStringLiteral("--print")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8(Bytes(ListFixture("two_sheets/print.ops"))));

    // The preview of each sheet, each followed by "page".
    const ToolRun preview = Render({QStringLiteral("ops"), ListFixture("two_sheets/design.dat"),
                                    QStringLiteral("--list"), ListFixture("two_sheets/list.csv"),
                                    QStringLiteral("--start"), QStringLiteral("2")});
    // This run goes without --print and --columns, so only the frame of the sheets is checked and
    // not their texts.
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    const QStringList lines = preview.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.count(QStringLiteral("clear")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("page")), 2);
    // A preview over a list ends with the page line of its last sheet; the end line belongs to
    // printed output.
    EXPECT_EQ(lines.last(), QStringLiteral("page"));
}

// The sample postcard holds a typed address (a building, a joint name) that no heading of the
// list names: every card prints the record's address and name and nothing of the typed ones,
// while the sender block stays.
TEST_F(RenderTool, TheSamplesTypedAddresseeIsNotPrintedOverAList) {
    const QString sample = QStringLiteral(YORIMARU_FIXTURES "/../../data/samples/nengajo.dat");
    const ToolRun r = Render({QStringLiteral("ops"), sample, QStringLiteral("--list"),
                              ListFixture("list.xlsx"), QStringLiteral("--print")});
    // No --columns is given, so the list's headings decide which item gets which column. The typed
    // items that no heading names must come out empty, not with the sample's text.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"\"山田　太郎　様\""_qs)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"\"東京都千代田区千代田1-1\""_qs));
    EXPECT_FALSE(r.out.contains(u"郵便ビル503号"_qs));
    EXPECT_FALSE(r.out.contains(u"\"花子　様\""_qs));   // the typed joint name
    EXPECT_TRUE(r.out.contains(u"\"鈴木　一郎\""_qs));  // the sender
    // Given the label's text (0), the typed building prints again.
    const ToolRun kept =
        Render({QStringLiteral("ops"), sample, QStringLiteral("--list"), ListFixture("list.xlsx"),
                QStringLiteral("--columns"), QStringLiteral("2,3,0,1"), QStringLiteral("--print")});
    // The 0 stands third and so concerns the third item. An explicit 0 asks for the label's own
    // text, while an item that the headings merely fail to match stays empty.
    ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_TRUE(kept.out.contains(u"郵便ビル503号"_qs));
}

TEST_F(RenderTool, MergeWritesOnePdfPagePerSheet) {
    QFile list(Out("list.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("name\r\n");
    for (int k = 1; k <= 30; ++k)
        list.write(QByteArray("person ") + QByteArray::number(k) + "\r\n");
    list.close();
    const ToolRun r =
        Render({QStringLiteral("merge"), Fixture("worked_example.dat"), Out("list.csv"),
                Out("run.pdf"), QStringLiteral("--start"), QStringLiteral("5")});
    // The sheet has twelve labels. Starting at the fifth, the first page takes 8 of the 30
    // records, the second 12 and the third the last 10.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString pdf = QString::fromLatin1(Bytes(Out("run.pdf")));
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("%PDF-")));
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 3);

    const ToolRun part =
        Render({QStringLiteral("merge"), Fixture("worked_example.dat"), Out("list.csv"),
                Out("part.pdf"), QStringLiteral("--from"), QStringLiteral("13"),
                QStringLiteral("--to"), QStringLiteral("25"), QStringLiteral("--no-headings")});
    // Records 13 to 25, both ends included, are 13: twelve fill the first page and one goes on a
    // second. With --no-headings the line that says name is itself record 1.
    ASSERT_EQ(part.exitCode, 0) << part.err.toStdString();
    EXPECT_EQ(QString::fromLatin1(Bytes(Out("part.pdf")))
                  .count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))),
              2);
}

TEST_F(RenderTool, ABadListFailsWithFileLineAndColumn) {
    // The place is given as file, line and column, here 2:6, in the form that compilers use and
    // editors understand.
    const ToolRun r = Render({QStringLiteral("merge"), Fixture("worked_example.dat"),
                              ListFixture("bad_byte.csv"), Out("x.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("yorimaru-render: ") + ListFixture("bad_byte.csv") +
                               QStringLiteral(":2:6: ")))
        << r.err.toStdString();
    // The offending byte is named by its value, and the message goes on to say which encodings a
    // list may have.
    EXPECT_TRUE(r.err.contains(QStringLiteral("0xFF")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("なりません. 住所録は UTF-8 かシフトJIS")))
        << r.err.toStdString();
    // The list is checked before a PDF is left behind.
    EXPECT_FALSE(QFile::exists(Out("x.pdf")));

    const ToolRun quote = Render({QStringLiteral("ops"), Fixture("worked_example.dat"),
                                  QStringLiteral("--list"), ListFixture("open_quote.csv")});
    EXPECT_EQ(quote.exitCode, 1);
    EXPECT_TRUE(quote.err.contains(ListFixture("open_quote.csv") + QStringLiteral(":2:3: ")))
        << quote.err.toStdString();
    // The drawing calls go to stdout, so its being empty shows that the list was read to the fault
    // before the first call was written.
    EXPECT_TRUE(quote.out.isEmpty());

    // Every record empty: nothing to print is a failure, not an empty file.
    const ToolRun none =
        Render({QStringLiteral("merge"), Fixture("worked_example.dat"),
                ListFixture("utf8_plain.csv"), Out("x.pdf"), QStringLiteral("--columns"),
                QStringLiteral("0,0,4"), QStringLiteral("--to"), QStringLiteral("1")});
    // The command line itself is in order and only the data leaves nothing to print, hence 1 and
    // not 2.
    EXPECT_EQ(none.exitCode, 1) << none.err.toStdString();
    EXPECT_FALSE(QFile::exists(Out("x.pdf")));
}

TEST_F(RenderTool, AWrongListCommandLineShowsTheUsage) {
    const QString design = Fixture("worked_example.dat"), list = ListFixture("utf8_bom.csv");
    // The refusals cover a missing output, a column that is no number, column 5 and label 13,
    // which do not exist, label 0, a range that ends before it begins, and an unknown encoding.
    // The others are options on a command that does not take them: merge gets its list as a file
    // name, and ops takes --start only together with --list.
    const QStringList cases[] = {
        {QStringLiteral("merge"), design, list},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--columns"),
         QStringLiteral("1,a")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--columns"),
         QStringLiteral("5")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--start"),
         QStringLiteral("13")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--start"),
         QStringLiteral("0")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--from"),
         QStringLiteral("3"), QStringLiteral("--to"), QStringLiteral("2")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--print")},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--list"), list},
        {QStringLiteral("merge"), design, list, Out("a.pdf"), QStringLiteral("--encoding"),
         QStringLiteral("latin1")},
        {QStringLiteral("ops"), design, QStringLiteral("--start"), QStringLiteral("2")},
        {QStringLiteral("pdf"), design, Out("a.pdf"), QStringLiteral("--list"), list},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun r = Render(args);
        // Column 5 and label 13 can be judged only with the list and the design at hand, yet they
        // count as mistakes of the command line, 2, like the rest.
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: yorimaru-render pdf IN.dat OUT.pdf")));
        EXPECT_FALSE(QFile::exists(Out("a.pdf")));
    }
}

// Every option is read once: a second one is a wrong command line whichever option it is, and
// the message names it. A number past what the tool can count is called too large, not "not a
// whole number".
TEST_F(RenderTool, AnOptionGivenTwiceOrANumberTooLargeIsNamed) {
    const QString design = Fixture("worked_example.dat"), list = ListFixture("utf8_bom.csv");
    const QString ops = QStringLiteral("ops"), merge = QStringLiteral("merge");
    // Two beginnings that are valid by themselves, so the options appended in a case are its only
    // fault.
    const QStringList onList{ops, design, QStringLiteral("--list"), list};
    const QStringList merged{merge, design, list, Out("a.pdf")};
    // Repeating an option is refused even with the same value, as with --from 1 twice. 2147483647
    // is the largest signed 32-bit number, so 2147483648 is the first one too large; the number of
    // twenty digits would not fit 64 bits either. A zero or a negative number gets the other
    // message.
    const struct {
        QStringList args;
        QString reason;
    } cases[] = {
        {onList + QStringList{QStringLiteral("--start"), QStringLiteral("2"),
                              QStringLiteral("--start"), QStringLiteral("3")},
         QStringLiteral("--start given twice")},
        {merged + QStringList{QStringLiteral("--columns"), QStringLiteral("1"),
                              QStringLiteral("--columns"), QStringLiteral("2")},
         QStringLiteral("--columns given twice")},
        {merged + QStringList{QStringLiteral("--encoding"), QStringLiteral("auto"),
                              QStringLiteral("--encoding"), QStringLiteral("cp932")},
         QStringLiteral("--encoding given twice")},
        {onList + QStringList{QStringLiteral("--from"), QStringLiteral("1"),
                              QStringLiteral("--from"), QStringLiteral("1")},
         QStringLiteral("--from given twice")},
        {merged + QStringList{QStringLiteral("--to"), QStringLiteral("3"), QStringLiteral("--to"),
                              QStringLiteral("4")},
         QStringLiteral("--to given twice")},
        {merged + QStringList{QStringLiteral("--no-headings"), QStringLiteral("--no-headings")},
         QStringLiteral("--no-headings given twice")},
        {onList + QStringList{QStringLiteral("--list"), list},
         QStringLiteral("--list given twice")},
        {merged + QStringList{QStringLiteral("--zoom"), QStringLiteral("50"),
                              QStringLiteral("--zoom"), QStringLiteral("50")},
         QStringLiteral("--zoom given twice")},
        {QStringList{ops, design, QStringLiteral("--print"), QStringLiteral("--print")},
         QStringLiteral("--print given twice")},
        {QStringList{QStringLiteral("pdf"), design, Out("a.pdf"), QStringLiteral("--calibration"),
                     QStringLiteral("--calibration")},
         QStringLiteral("--calibration given twice")},
        {merged + QStringList{QStringLiteral("--from"), QStringLiteral("99999999999")},
         QStringLiteral("--from 99999999999 is too large (at most 2147483647)")},
        {onList + QStringList{QStringLiteral("--to"), QStringLiteral("2147483648")},
         QStringLiteral("--to 2147483648 is too large (at most 2147483647)")},
        {merged + QStringList{QStringLiteral("--start"), QStringLiteral("99999999999999999999")},
         QStringLiteral("--start 99999999999999999999 is too large (at most 2147483647)")},
        // What is not too large stays as it was.
        {merged + QStringList{QStringLiteral("--from"), QStringLiteral("-1")},
         QStringLiteral("--from takes a whole number of 1 or more, not \"-1\"")},
        {merged + QStringList{QStringLiteral("--to"), QStringLiteral("0")},
         QStringLiteral("--to takes a whole number of 1 or more, not \"0\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ToolRun r = Render(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        // The usage has to follow directly after the reason, so a second complaint in between
        // would fail the check.
        EXPECT_TRUE(r.err.contains(QStringLiteral("yorimaru-render: ") + c.reason +
                                   QStringLiteral("\nusage: yorimaru-render pdf IN.dat")))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(Out("a.pdf")));
    }
    // A large number that fits is read, and then measured against the list.
    const ToolRun fits =
        Render(onList + QStringList{QStringLiteral("--from"), QStringLiteral("2147483647")});
    // The same limit from the other side: 2147483647 is accepted as a number, and the run fails
    // with 1 because the list has no such record.
    EXPECT_EQ(fits.exitCode, 1) << fits.err.toStdString();
    EXPECT_TRUE(fits.err.contains(QStringLiteral("no record to print"))) << fits.err.toStdString();
}

// --help and --version answer on stdout and succeed, as every command line tool's do.
TEST_F(RenderTool, HelpAndVersionGoToStdout) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolRun r = Render({QLatin1String(option)});
        EXPECT_EQ(r.exitCode, 0);
        // Help that was asked for goes to stdout with 0. After a wrong command line the same text
        // goes to stderr with 2.
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: yorimaru-render pdf IN.dat OUT.pdf")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("  --encoding E ")));
        // merge names every kind of list it reads, and the mapping's choices.
        EXPECT_TRUE(r.out.contains(QStringLiteral("an .xlsx or .ods spreadsheet")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("- for nothing")));
        EXPECT_FALSE(r.err.contains(QStringLiteral("usage:")));
    }
    const ToolRun version = Render({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("yorimaru-render (Yorimaru for Win) %1\n")
                               .arg(QStringLiteral(YORIMARU_VERSION)));
    EXPECT_FALSE(version.err.contains(QStringLiteral("usage:")));

    // --version has to stand alone: with a word after it the version is not printed at all.
    const ToolRun more = Render({QStringLiteral("--version"), QStringLiteral("x")});
    EXPECT_EQ(more.exitCode, 2);
    EXPECT_TRUE(
        more.err.contains(QStringLiteral("yorimaru-render: --version takes nothing after it\n")));
    EXPECT_TRUE(more.out.isEmpty());
}

// A file name that begins with a minus sign is read as an option, unless it comes after "--".
TEST_F(RenderTool, AfterTwoMinusSignsEveryArgumentIsAFileName) {
    // The tool is run inside this folder, so that the bare name can be given. A full path would
    // begin with a slash and never look like an option.
    ASSERT_TRUE(QFile::copy(Fixture("worked_example.dat"), Out("-dash.dat")));
    const ToolRun asOption =
        Render({QStringLiteral("ops"), QStringLiteral("-dash.dat")}, 0, {}, 60000, dir.path());
    EXPECT_EQ(asOption.exitCode, 2);
    EXPECT_TRUE(asOption.err.contains(
        QStringLiteral("yorimaru-render: unknown option \"-dash.dat\" for ops\n")))
        << asOption.err.toStdString();

    // The two minus signs count only for what follows them: --zoom 50 in front is still read as an
    // option.
    const ToolRun asFile =
        Render({QStringLiteral("ops"), QStringLiteral("--zoom"), QStringLiteral("50"),
                QStringLiteral("--"), QStringLiteral("-dash.dat"), QStringLiteral("--print")},
               0, {}, 60000, dir.path());
    EXPECT_EQ(asFile.exitCode, 2);  // "--print" is a second file name now
    EXPECT_TRUE(asFile.err.contains(QStringLiteral("yorimaru-render: ops takes 1 file name\n")))
        << asFile.err.toStdString();

    // The same arguments with --print moved before the two minus signs, which makes it an option
    // again.
    const ToolRun read =
        Render({QStringLiteral("ops"), QStringLiteral("--zoom"), QStringLiteral("50"),
                QStringLiteral("--print"), QStringLiteral("--"), QStringLiteral("-dash.dat")},
               0, {}, 60000, dir.path());
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    // The copy has the same content as the fixture, so the kept drawing calls of the fixture show
    // that the file was really read and both options took effect.
    QFile kept(Fixture("ops/worked_example_50_print.ops"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.outBytes, kept.readAll());
}

namespace {

// What a poppler tool (poppler-utils) says of a PDF: its standard output, and its complaints.
struct Poppler {
    // True only after a normal exit with 0. A tool that is not installed, hangs, crashes or fails
    // leaves it false, and the tests assert it before they trust the output.
    bool ran = false;
    QString out, err;
};
// The tool is named without a path and looked up on the PATH.
Poppler RunPoppler(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    Poppler r;
    if (!p.waitForStarted(30000) || !p.waitForFinished(60000)) return r;
    r.ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString WithoutBlanks(QString s) {
    // The ideographic space U+3000 is named separately, because \s matches only the ASCII blanks
    // unless Unicode properties are switched on.
    s.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
    return s;
}

// A font set-up of fontconfig in which the IPA fonts do not exist, so that the Windows font
// names of a design are drawn in Noto Sans CJK, their other substitute.
QString NotoOnlyFontconfig(const QString& path) {
    QFile f(path);
    // On failure the path is empty, and so is the variable made from it.
    if (!f.open(QIODevice::WriteOnly)) return {};
    // Takes in the system's own set-up first, which keeps the substitution rules and the other
    // fonts, and then rejects the IPA fonts by the folders and file names they are installed
    // under.
    f.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont>
    <glob>/usr/share/fonts/opentype/ipafont-*</glob>
    <glob>/usr/share/fonts/truetype/ipafont-*</glob>
    <glob>/usr/share/fonts/truetype/fonts-japanese-*</glob>
  </rejectfont></selectfont>
</fontconfig>
)");
    return path;
}

}  // namespace

// Kanji whose glyphs Noto Sans CJK shares with Kangxi radicals (田 and ⽥), and a character beyond
// the Basic Multilingual Plane (𠮷), read back from the merged PDF as they were drawn, across
// and down the label, in Noto and in IPA fonts. The fonts carry subset tags; the PDF its title
// (the list's name) and the program as its creator.
TEST_F(RenderTool, TheTextOfAMergedPdfReadsBackAsDrawnInNotoAndInIpaFonts) {
    // One list for labels written across and one for labels written down. Neither has a heading
    // line, so the runs below need --no-headings or the only record would be taken for headings.
    QFile across(Out("across.csv")), down(Out("down.csv"));
    ASSERT_TRUE(across.open(QIODevice::WriteOnly) && down.open(QIODevice::WriteOnly));
    across.write("𠮷野 山田 太郎,西,一 大 子,木 目 𠮷\r\n");
    across.close();
    // Label 1 of version3.dat writes items 2 and 3 down with kanji digits, item 4 down.
    down.write("〒100-0001,山田 太郎,西 一,大 子 𠮷 木目\r\n");
    down.close();
    struct Case {
        // Only names the case in failure messages; env is what decides which fonts the tool finds.
        const char* fonts;
        QStringList env;
        QString font;  // a font the PDF must embed
    };
    // The font configuration for Noto is written while this table is built, before the first run
    // needs it. The IPA cases have no additions and use the system's fonts. The names to find
    // begin with the plus sign that ends a subset tag.
    const Case cases[] = {
        {"Noto",
         {QStringLiteral("FONTCONFIG_FILE=") + NotoOnlyFontconfig(Out("noto.conf"))},
         QStringLiteral("+NotoSansCJKjp-Regular")},
        // IPA lacks 𠮷: Noto Sans CJK draws it in the first line drawn. The order in which Qt
        // gives the glyph runs of a line's two fonts follows its hashing, seeded anew in each
        // process, so the run is made a few times.
        {"IPA", {}, QStringLiteral("+IPAPGothic")},
        {"IPA", {}, QStringLiteral("+IPAPGothic")},
        {"IPA", {}, QStringLiteral("+IPAPGothic")},
        {"IPA", {}, QStringLiteral("+IPAPGothic")},
        {"IPA", {}, QStringLiteral("+IPAPGothic")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fonts);
        const QString pdf = Out("across.pdf"), column = Out("down.pdf");
        // The 0 leaves the file size unlimited and is there only to reach the environment
        // parameter.
        const ToolRun a = Render({QStringLiteral("merge"), Fixture("worked_example.dat"),
                                  Out("across.csv"), pdf, QStringLiteral("--no-headings")},
                                 0, c.env);
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        const ToolRun d = Render({QStringLiteral("merge"), Fixture("version3.dat"), Out("down.csv"),
                                  column, QStringLiteral("--no-headings")},
                                 0, c.env);
        ASSERT_EQ(d.exitCode, 0) << d.err.toStdString();

        const Poppler text =
            RunPoppler(QStringLiteral("pdftotext"),
                       {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        // The PDF is written to stdout as text by the last argument, the minus sign.
        ASSERT_TRUE(text.ran) << "pdftotext (poppler-utils, scripts/setup) is needed";
        // A reader that complains on stderr found a fault in the PDF even when it managed to
        // extract the text.
        EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
        const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
        // The characters must come back as ordinary kanji. A font's glyph shared with a radical
        // could be read back as ⽥ in place of 田, which looks the same and fails here.
        EXPECT_TRUE(lines.contains(QStringLiteral("𠮷野 山田 太郎"))) << text.out.toStdString();
        for (const char* item : {"西", "一大子", "木目𠮷"})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(item))) << text.out.toStdString();

        // Down the label: every character drawn, as drawn (the columns' order is the reader's).
        const Poppler columns = RunPoppler(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), column, QStringLiteral("-")});
        ASSERT_TRUE(columns.ran);
        EXPECT_TRUE(columns.err.isEmpty()) << columns.err.toStdString();
        // Split into whole code points: 𠮷 takes two UTF-16 units, and sorting single units would
        // tear it apart.
        QList<uint> got = WithoutBlanks(columns.out).toUcs4();
        QList<uint> drawn =
            WithoutBlanks(QStringLiteral("〒100-0001山田太郎西一大子𠮷木目")).toUcs4();
        // Sorting both sides takes the reading order out of the comparison. A character that is
        // missing, doubled or replaced still makes the lists differ.
        std::sort(got.begin(), got.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(got, drawn) << columns.out.toStdString();

        for (const QString& file : {pdf, column}) {
            const Poppler fonts = RunPoppler(QStringLiteral("pdffonts"), {file});
            ASSERT_TRUE(fonts.ran);
            EXPECT_TRUE(fonts.err.isEmpty()) << fonts.err.toStdString();
            // pdffonts begins with two lines of table heading, which mid(2) passes over. Asserting
            // that rows remain keeps the loop from passing on an empty table.
            const QStringList rows = fonts.out.split(u'\n', Qt::SkipEmptyParts).mid(2);
            ASSERT_FALSE(rows.isEmpty());
            // A subset tag is six capital letters and a plus sign before the font's name. A row
            // without it would be a font that is embedded whole or not embedded.
            for (const QString& row : rows)
                EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+\\S+ "))))
                    << row.toStdString();
        }
        EXPECT_TRUE(RunPoppler(QStringLiteral("pdffonts"), {pdf}).out.contains(c.font));

        // The title is the list's file name without its ending, so across.csv gives across.
        const Poppler info = RunPoppler(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.ran);
        EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Title:\\s+across\\n"))))
            << info.out.toStdString();
        EXPECT_TRUE(info.out.contains(
            QRegularExpression(QStringLiteral("Creator:\\s+Yorimaru for Win Ver 2\\.01\\n"))))
            << info.out.toStdString();
    }
}

// The list options of the roles: joined columns, the roles and honorific in place of the
// design's, records left out, the sheet of a spreadsheet.
TEST_F(RenderTool, TheRolesOptionsShowInTheTextsAsDrawn) {
    QFile list(Out("roles.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The records differ on purpose: the first has a joint name and a postcode of six digits whose
    // leading zero is lost, the second an honorific of its own, and the third is there to be left
    // out.
    list.write(QStringLiteral("姓,名,郵便番号,連名,敬称\r\n山田,太郎,600906,花子,\r\n"
                              "鈴木,一郎,1000001,,先生\r\n佐藤,三郎,1500001,,\r\n")
                   .toUtf8());
    list.close();
    const QString design = Fixture("worked_example.dat");
    // Collects the drawn texts in order. A text line quotes first the font and then the text, so
    // cutting at the quotes puts the text in piece 3; lines that end in an empty text are passed
    // over.
    const auto texts = [](const QString& ops) {
        QStringList shown;
        for (const QString& line : ops.split(u'\n'))
            if (line.startsWith(u"text ") && !line.endsWith(u"\"\""))
                shown << line.section(u'"', 3, 3);
        return shown;
    };
    // Roles and columns are matched by position. The first item is the 氏名 and takes columns 1 and
    // 2 joined with a wide space, the second is the postcode from column 3, and the third has its
    // role given by number and takes column 4. --honorific replaces the 様 that would otherwise be
    // added.
    const ToolRun r =
        Render({QStringLiteral("ops"), design, QStringLiteral("--list"), Out("roles.csv"),
                QStringLiteral("--roles"), QStringLiteral("氏名,郵便番号,9"),
                QStringLiteral("--columns"), QStringLiteral("1+2,3,4"), QStringLiteral("--exclude"),
                QStringLiteral("3"), QStringLiteral("--honorific"), QStringLiteral("殿")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList shown = texts(r.out);
    // The design's own 10th item is typed text without a role. The joint name is drawn with the
    // 氏名, under it, before the next item.
    EXPECT_EQ(shown.mid(0, 3), (QStringList{u"山田　太郎　殿"_qs, u"花子　殿"_qs, u"060-0906"_qs}));
    // The second record's own 先生 wins over the 殿 of the command line, although --columns does not
    // name the 敬称 column.
    EXPECT_TRUE(shown.contains(u"鈴木　一郎　先生"_qs)) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.join(u'|').contains(u"佐藤"_qs));  // record 3 left out
    // The two records left fit on one sheet. The second term covers a page line at the very start,
    // which has no newline before it.
    EXPECT_EQ(r.out.count(u"\npage"_qs) + (r.out.startsWith(u"page") ? 1 : 0), 1);

    // Without --columns, a design given roles maps the list by its headings.
    const ToolRun byHeadings =
        Render({QStringLiteral("ops"), design, QStringLiteral("--list"), Out("roles.csv"),
                QStringLiteral("--roles"), QStringLiteral("氏名,郵便番号,連名")});
    // The same first record without --honorific: 姓 and 名 are still joined, 様 is added to both
    // names, and 600906 still becomes 060-0906.
    ASSERT_EQ(byHeadings.exitCode, 0) << byHeadings.err.toStdString();
    EXPECT_EQ(texts(byHeadings.out).mid(0, 3),
              (QStringList{u"山田　太郎　様"_qs, u"花子　様"_qs, u"060-0906"_qs}));

    // Sheets are counted from 1. With --no-headings the first row of the second sheet is a record,
    // so its text is drawn.
    const ToolRun sheet =
        Render({QStringLiteral("ops"), design, QStringLiteral("--list"), ListFixture("list.xlsx"),
                QStringLiteral("--sheet"), QStringLiteral("2"), QStringLiteral("--no-headings")});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();
    EXPECT_TRUE(texts(sheet.out).contains(u"二枚目"_qs));

    // Refused in order: an honorific not on offer, an unknown role name, a role number past the
    // last, a range running backwards, an empty entry, and the 0 for the label's own text joined
    // to a column.
    const QStringList wrong[] = {
        {QStringLiteral("--honorific"), QStringLiteral("さん")},
        {QStringLiteral("--roles"), QStringLiteral("氏名,宛先")},
        {QStringLiteral("--roles"), QStringLiteral("11")},
        {QStringLiteral("--exclude"), QStringLiteral("5-3")},
        {QStringLiteral("--exclude"), QStringLiteral("1,,2")},
        {QStringLiteral("--columns"), QStringLiteral("1+0")},
        {QStringLiteral("--sheet"), QStringLiteral("2")},  // a CSV has no second sheet
    };
    for (const QStringList& options : wrong) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const ToolRun bad = Render(
            QStringList{QStringLiteral("ops"), design, QStringLiteral("--list"), Out("roles.csv")} +
            options);
        EXPECT_EQ(bad.exitCode, 2) << bad.err.toStdString();
        // The option is the first element of each case, so the message has to name the very option
        // that was wrong.
        EXPECT_TRUE(bad.err.contains(options[0])) << bad.err.toStdString();
    }
    // A text list is said to have no sheets, not "0 sheets".
    const ToolRun csvSheet =
        Render({QStringLiteral("ops"), design, QStringLiteral("--list"), Out("roles.csv"),
                QStringLiteral("--sheet"), QStringLiteral("2")});
    EXPECT_TRUE(csvSheet.err.contains(u"is a text list, which has no sheets"_qs))
        << csvSheet.err.toStdString();
    EXPECT_FALSE(csvSheet.err.contains(u"0 sheets"_qs));
}

TEST_F(RenderTool, TheFitOptionOverridesEveryItemsChoice) {
    using namespace yorimaru;
    App app;
    app.LabelStyle = SheetStyles()[3].name;
    // Too long for the label in size 14, so each way of fitting gives a different result.
    const QString address = QStringLiteral("東京都千代田区千代田一丁目一番一号 霞が関ビル三十六階");
    app.LabelTexts[0].ItemText[0] = PadItemText(address);
    LabelSetting& s = app.LabelSettings[0];
    s.Item[0] = 1;
    s.FontName[0] = QStringLiteral("ＭＳ 明朝");
    s.FontSize[0] = 14;
    s.UpperLineStartPoi[0] = 10;
    s.LeftLineStartPoi[0] = 5;
    s.FitMode[0] = kFitCondense;               // the design's own choice, which --fit replaces
    app.Design.Roles[0] = ItemRole::Address1;  // what 折り返す breaks
    ASSERT_FALSE(WriteLabelFileTo(app, Out("long.dat")));

    // The address item's drawn texts: each line's text and its stretch (100 when none).
    const auto drawn = [](const QString& ops) {
        QStringList shown;
        for (const QString& line : ops.split(u'\n')) {
            if (!line.startsWith(u"text ") || line.endsWith(u"\"\"")) continue;
            // The stretch is written after the closing quote of the text, and only when there is
            // one. A line ending in "山田" stretch 80 would give 山田@80, and one without the word
            // gives 山田@100.
            const QString stretch = line.section(QStringLiteral("\" stretch "), 1, 1);
            shown << line.section(u'"', 3, 3) + u'@' +
                         (stretch.isEmpty() ? QStringLiteral("100") : stretch);
        }
        return shown;
    };
    // The empty mode stands for a run without --fit, where the design's own condensing applies.
    // The other six are three ways, each under its Japanese and its English name, and both names
    // must give the same result.
    const struct {
        const char16_t* mode;
        bool condensed;
        int lines;
    } cases[] = {{u"", true, 1},       {u"何もしない", false, 1}, {u"none", false, 1},
                 {u"縮める", true, 1}, {u"condense", true, 1},    {u"折り返す", false, 2},
                 {u"wrap", false, 2}};
    for (const auto& c : cases) {
        const QString mode = QString::fromUtf16(c.mode);
        QStringList args{QStringLiteral("ops"), Out("long.dat")};
        if (!mode.isEmpty()) args << QStringLiteral("--fit") << mode;
        const ToolRun r = Render(args);
        ASSERT_EQ(r.exitCode, 0) << mode.toStdString() << r.err.toStdString();
        const QStringList shown = drawn(r.out);
        // Asserted, because the checks below take the first element.
        ASSERT_EQ(shown.size(), c.lines) << mode.toStdString() << shown.join(u'|').toStdString();
        if (c.lines == 1) {
            EXPECT_TRUE(shown[0].startsWith(address + u'@')) << shown[0].toStdString();
            // Condensing and leaving alone both give one line with the whole text; only the
            // stretch tells them apart, below 100 or exactly 100.
            EXPECT_EQ(shown[0].endsWith(u"@100"_qs), !c.condensed) << shown[0].toStdString();
        } else {
            // Broken after 丁目, each line at its natural width.
            EXPECT_EQ(shown, (QStringList{u"東京都千代田区千代田一丁目@100"_qs,
                                          u"一番一号 霞が関ビル三十六階@100"_qs}));
        }
    }

    // A near synonym, the English name in capitals and an empty value. The names must match
    // exactly, and an empty value is not the same as leaving the option out.
    for (const char16_t* wrong : {u"縮小", u"NONE", u""}) {
        const ToolRun r = Render({QStringLiteral("ops"), Out("long.dat"), QStringLiteral("--fit"),
                                  QString::fromUtf16(wrong)});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(u"--fit takes 何もしない, 縮める or 折り返す"_qs))
            << r.err.toStdString();
    }
    // --fit changes how a design is drawn and not the design, so resave does not take it.
    const ToolRun resave = Render({QStringLiteral("resave"), Out("long.dat"), Out("again.dat"),
                                   QStringLiteral("--fit"), QStringLiteral("none")});
    EXPECT_NE(resave.exitCode, 0);
}
