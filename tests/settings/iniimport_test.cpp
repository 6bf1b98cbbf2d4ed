/*
 * Checks how the settings of an older release are taken over from its INI file: finding the file,
 * recognising it by its version line, asking the user, reading the lines and copying the values to
 * the document and the store. The fixture tests use an in-memory store, scripted answers and a
 * temporary folder as the Windows directory; the others feed paths, bytes or single lines to the
 * lower steps. MainIniSetup carries the outcome: -1 leaves the question open, 0 settles it. A
 * failed or cancelled import has to leave the settings untouched and the busy pointer's depth at
 * 0.
 */
#include "settings/iniimport.h"

#include "files/filetestsupport.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

using namespace yorimaru;

namespace {

const QString kQuestion = QStringLiteral(
    "ウインドウズのフォルダに Yorimaru for Win "
    "の古いバージョン(16Bit版)の環境ファイルが見つかりました.\n\n"
    "この環境ファイルの情報を引き継ぎますか？");
const QString kTitle = QStringLiteral("Yorimaru for Win");

// Sets the title and the 0 that the expected boxes have in common. The tests compare whole boxes,
// so a change of wording, buttons or icon makes them fail.
MessageBox Box(const QString& text, MsgButtons buttons, MsgIcon icon) {
    return MessageBox{text, buttons, icon, 0, kTitle};
}
// Namespace constants of one file are initialised from top to bottom. kOffer reads kQuestion and,
// through Box, kTitle, so both have to stay above it.
const MessageBox kOffer = Box(kQuestion, MsgButtons::YesNoCancel, MsgIcon::Question);
const MessageBox kTaken = Box(QStringLiteral("環境ファイルの情報を引き継ぎました."), MsgButtons::Ok,
                              MsgIcon::Exclamation);
const MessageBox kNotTaken =
    Box(QStringLiteral("環境ファイルの情報を引き継ぐことができませんでした."), MsgButtons::Ok,
        MsgIcon::Exclamation);
const MessageBox kNew =
    Box(QStringLiteral("新規に作成しました."), MsgButtons::Ok, MsgIcon::Exclamation);

QString Fixture(const char* name) {
    return QStringLiteral(YORIMARU_FIXTURES "/ini/") + QLatin1String(name);
}

// Messages that run a step of the test before answering, as the user could act while a box waits.
class ActingMessages final : public Messages {
public:
    // Records the box before running the step, so that the order in shown is the order of display.
    // Only the three-button question runs onQuestion; other boxes, and the question when no step
    // is set, get Ok.
    MsgAnswer Show(const MessageBox& box) override {
        shown.push_back(box);
        if (box.buttons == MsgButtons::YesNoCancel && onQuestion) return onQuestion();
        return MsgAnswer::Ok;
    }
    std::function<MsgAnswer()> onQuestion;
    std::vector<MessageBox> shown;
};

// A device that hands out some bytes and then fails, as a disk that goes bad.
class FailingDevice final : public QIODevice {
public:
    explicit FailingDevice(QByteArray head) : head_(std::move(head)) {
        open(QIODevice::ReadOnly);
        setErrorString(QStringLiteral("Input/output error"));
    }

protected:
    // Gives at most maxSize bytes and drops them from head_, so each call goes on where the last
    // one stopped. When nothing is left it returns -1, which is an error to QIODevice, and not 0,
    // so that the data does not merely seem to end.
    qint64 readData(char* data, qint64 maxSize) override {
        if (head_.isEmpty()) return -1;
        const qint64 n = std::min<qint64>(maxSize, head_.size());
        std::memcpy(data, head_.constData(), size_t(n));
        head_.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    QByteArray head_;
};

// A first start: the store and the application hold the built-in defaults.
struct IniFixture : ::testing::Test {
    App app;
    MemorySettingsStore store;
    test::ScriptedMessages messages;
    test::CountingBusyPointer busy;
    QTemporaryDir windows;  // the Windows directory of the test
    int savesBefore = 0;

    // The order matters: the defaults go into the store, the document is loaded from it, and only
    // then are the saves counted. Otherwise writes of the set-up could pass for writes of the
    // import.
    IniFixture() {
        CheckAppVersion(app, store, busy, ScreenTwips{19200, 14400});
        LoadAppVersion(app, store);
        savesBefore = store.SaveCount();
    }
    QString Got(const QString& k) { return store.Get(kAppName, kSettingsSection, k); }
    // The name can differ from the fixture's, to try other spellings. QFile::copy does not
    // overwrite, so placing a second file under the same name fails. The ASSERT leaves only this
    // helper; the test that called it goes on.
    void Place(const char* fixture, const QString& name = QStringLiteral("YORIMARU.INI")) {
        ASSERT_TRUE(QFile::copy(Fixture(fixture), windows.filePath(name)));
    }
    bool Offer(const QString& dir) { return OfferIniImport(app, store, messages, busy, dir); }
    bool Offer() { return Offer(windows.path()); }
};

}  // namespace

TEST(IniPath, TheFileNameFollowsTheDirectoryWithOneSeparator) {
    struct Case {
        const char* dir;
        char sep;
        const char* path;
    };
    // The separator is added only where the directory does not end in one. A final slash counts
    // even when the separator is a backslash, so C:/WINDOWS/ gets nothing in between.
    const Case cases[] = {
        {"C:\\WINDOWS", '\\', "C:\\WINDOWS\\YORIMARU.INI"},
        {"C:\\", '\\', "C:\\YORIMARU.INI"},
        {"D:\\WIN95\\", '\\', "D:\\WIN95\\YORIMARU.INI"},
        {"C:/WINDOWS/", '\\', "C:/WINDOWS/YORIMARU.INI"},
        {"/home/u/.wine/drive_c/windows", '/', "/home/u/.wine/drive_c/windows/YORIMARU.INI"},
        {"/home/u/.wine/drive_c/windows/", '/', "/home/u/.wine/drive_c/windows/YORIMARU.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniFilePath(QLatin1String(c.dir), QLatin1Char(c.sep)), QLatin1String(c.path))
            << c.dir;
}

TEST_F(IniFixture, TheOfferComesOnlyForTheOlderReleasesVersions) {
    struct Case {
        const char* fixture;
        bool offered;
    };
    const Case cases[] = {
        {"old101.ini", true},  {"old102.ini", true},       {"ver103.ini", false},
        {"blanks.ini", false}, {"firstcounts.ini", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        ASSERT_TRUE(QFile::copy(Fixture(c.fixture), dir.filePath(QStringLiteral("YORIMARU.INI"))));
        messages.shown.clear();
        messages.script = {MsgAnswer::No};
        // The round before left 0 here. Set back to -1, the check for 0 below proves that this
        // call changed it.
        app.MainIniSetup = -1;
        const App before = app;
        EXPECT_TRUE(Offer(dir.path()));
        if (c.offered) {
            EXPECT_EQ(messages.shown, (std::vector<MessageBox>{kOffer, kNew}));
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
        // Offered or not, it is not offered again; No keeps the values from the store.
        EXPECT_EQ(app.MainIniSetup, 0);
        EXPECT_EQ(app.MainViewZoomType, before.MainViewZoomType);
        EXPECT_EQ(store.SaveCount(), savesBefore);
        EXPECT_EQ(busy.depth, 0);
    }
}

TEST_F(IniFixture, TheDirectoryIsFoundWithAndWithoutItsFinalSeparatorAndTheNameInAnyCase) {
    Place("old102.ini", QStringLiteral("yorimaru.Ini"));
    // MainIniSetup is 0 after the first round and is not set back, yet the second round is asked
    // as well: OfferIniImport does not go by the value itself, so asking just once is up to its
    // caller.
    for (const QString& dir : {windows.path(), windows.path() + QLatin1Char('/')}) {
        SCOPED_TRACE(dir.toStdString());
        messages.shown.clear();
        messages.script = {MsgAnswer::No};
        EXPECT_TRUE(Offer(dir));
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(messages.shown[0], kOffer);
    }
    // The path found carries the spelling on disk, which a file system that tells upper and lower
    // case apart needs to open it.
    EXPECT_EQ(FindIniFile(windows.path()), windows.filePath(QStringLiteral("yorimaru.Ini")));
}

// Without a directory nothing was searched, so the question stays open at -1. A search in vain
// settles it at 0, as the next test shows.
TEST_F(IniFixture, NoWindowsDirectoryLooksForNothingAndAsksAgainNextTime) {
    for (const QString& dir : {QString(), QStringLiteral("   ")}) {
        EXPECT_TRUE(Offer(dir));
        EXPECT_EQ(app.MainIniSetup, -1);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(IniFixture, NoFileOrAFolderOfThatNameIsNeverOfferedAgain) {
    EXPECT_TRUE(Offer(windows.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(app.MainIniSetup, 0);
    app.MainIniSetup = -1;
    ASSERT_TRUE(QDir(windows.path()).mkdir(QStringLiteral("YORIMARU.INI")));
    EXPECT_TRUE(Offer());
    EXPECT_EQ(app.MainIniSetup, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(IniFixture, YesTakesOverEveryKeyIntoAllThirtyLabelsAndTheStore) {
    Place("old101.ini");
    const float itemSettingLeft = app.ItemSettingPosLeft, itemSettingTop = app.ItemSettingPosTop;
    messages.script = {MsgAnswer::Yes};
    EXPECT_TRUE(Offer());
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{kOffer, kTaken}));
    EXPECT_EQ(busy.depth, 0);

    // MainPos lists left, top, height and width: the height comes before the width, here and in
    // the store.
    EXPECT_EQ(app.MainPosLeft, 1500);
    EXPECT_EQ(app.MainPosTop, 1200);
    EXPECT_EQ(app.MainPosHeight, 6000);
    EXPECT_EQ(app.MainPosWidth, 7000);
    EXPECT_EQ(app.TextEditPosLeft, 300);
    EXPECT_EQ(app.TextEditPosTop, 450);
    EXPECT_EQ(app.ItemSettingPosLeft, itemSettingLeft);  // the file has no key for it
    EXPECT_EQ(app.ItemSettingPosTop, itemSettingTop);
    EXPECT_EQ(app.MainWindowState, 0);
    EXPECT_EQ(app.MainViewZoomType, 3);  // the later of its two lines
    EXPECT_EQ(app.LabelStyle, QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"));
    EXPECT_EQ(app.CuttingLine, 1);
    EXPECT_EQ(app.CuttingLineType, 4);
    EXPECT_EQ(app.RuledLine, 1);
    EXPECT_EQ(app.RuledLineLen, 3);
    EXPECT_EQ(app.PosCorrectX, -2);
    EXPECT_EQ(app.PosCorrectY, 3);
    EXPECT_EQ(app.MainIniSetup, 0);
    // The version line that made the file recognisable is not taken over; the document keeps the
    // running program's version.
    EXPECT_EQ(app.AboutAppVersion, QStringLiteral("Ver 2.01"));

    // The file has one line of ten items per setting, with no label number. Label 0 is checked
    // value by value; the loop then holds the thirty labels against it.
    const LabelSetting& s = app.LabelSettings[0];
    EXPECT_EQ(s.Item, (std::array<int16_t, 10>{1, 1, 0, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(s.FontName[0], QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(s.FontName[1], QStringLiteral("ＭＳ ゴシック"));  // blanks around it removed
    EXPECT_EQ(s.FontName[2], QStringLiteral("ＭＳ Ｐ明朝"));
    EXPECT_EQ(s.FontName[9], QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(s.FontStyle, (std::array<int16_t, 10>{0, 2, 3, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(s.FontColor[0], 255);
    EXPECT_EQ(s.FontColor[9], 16711680);
    EXPECT_EQ(s.UpperLineStartPoi[1], 8.5f);
    EXPECT_EQ(s.LeftLineStartPoi[9], 20.5f);
    for (int n = 0; n < kLabelMax; ++n) {
        SCOPED_TRACE(n);
        for (int i = 0; i < kItemMax; ++i)
            EXPECT_EQ(app.LabelSettings[n].FontSize[i], i < 2 ? 10.5f : 12.f);
        EXPECT_EQ(app.LabelSettings[n], s);
    }

    // The store holds it all at once; MainIniSetup reaches it only when the main window closes.
    EXPECT_EQ(Got(key::MainPos), QStringLiteral("1500,1200,6000,7000"));
    EXPECT_EQ(Got(key::TextEditPos), QStringLiteral("300,450"));
    EXPECT_EQ(Got(key::MainViewZoomType), QStringLiteral("3"));
    EXPECT_EQ(Got(key::MainIniSetup), QStringLiteral("-1"));
    EXPECT_EQ(Got(key::SetLabelStyle),
              QStringLiteral("ヒサゴ社製品    ＧＢ８６１     (Ａ４タック１２面)"));
    EXPECT_EQ(Got(QStringLiteral("SetFontSize(0)")),
              QStringLiteral("10.5,10.5,12,12,12,12,12,12,12,12"));
    EXPECT_EQ(Got(QStringLiteral("SetFontSize(29)")),
              QStringLiteral("10.5,10.5,12,12,12,12,12,12,12,12"));
    EXPECT_EQ(
        Got(QStringLiteral("SetFontName(17)")),
        QStringLiteral(
            "ＭＳ 明朝,ＭＳ ゴシック,ＭＳ Ｐ明朝,ＭＳ Ｐゴシック,ＭＳ Ｐゴシック,ＭＳ Ｐゴシック,"
            "ＭＳ Ｐゴシック,ＭＳ Ｐゴシック,ＭＳ Ｐゴシック,ＭＳ Ｐゴシック"));
    EXPECT_EQ(Got(QStringLiteral("SetItem(29)")), QStringLiteral("1,1,0,1,1,1,1,1,1,0"));
    EXPECT_EQ(Got(key::SetCuttingLineType), QStringLiteral("4"));
    EXPECT_EQ(Got(key::PosCorrect), QStringLiteral("-2,3"));
    EXPECT_EQ(Got(key::AboutAppVersion), QStringLiteral("Ver 2.01"));
    EXPECT_EQ(store.Section(kAppName, kSettingsSection).size(), 223);
}

TEST_F(IniFixture, ShortLinesAndOddValuesTakeWhatTheyHold) {
    Place("shortlines.ini");
    const App before = app;
    messages.script = {MsgAnswer::Yes};
    EXPECT_TRUE(Offer());
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{kOffer, kTaken}));
    for (int n = 0; n < kLabelMax; ++n) {
        SCOPED_TRACE(n);
        // Three fields where ten are needed: a per-item line is taken whole or not at all, unlike
        // the positions below, which take the fields they have.
        EXPECT_EQ(app.LabelSettings[n].Item, before.LabelSettings[n].Item);  // SetItem=1,1,1
        EXPECT_EQ(app.LabelSettings[n].FontSize,
                  (std::array<float, 10>{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    }
    // "mainpos" is no key of the file; "MainPos=450,600" gives left and top only.
    EXPECT_EQ(app.MainPosLeft, 450);
    EXPECT_EQ(app.MainPosTop, 600);
    EXPECT_EQ(app.MainPosHeight, before.MainPosHeight);
    EXPECT_EQ(app.MainPosWidth, before.MainPosWidth);
    // Text without a number counts as 0 and replaces the old value, whereas a number too large for
    // the field leaves it alone, as with CuttingLineType.
    EXPECT_EQ(app.MainWindowState, 0);  // "abc" holds no number
    EXPECT_EQ(app.PosCorrectX, 4);
    EXPECT_EQ(app.PosCorrectY, before.PosCorrectY);
    EXPECT_EQ(app.CuttingLineType, before.CuttingLineType);  // 99999 is beyond 16 bits
    EXPECT_EQ(app.TextEditPosLeft, 12.5f);
    EXPECT_EQ(app.TextEditPosTop, 0);
    EXPECT_EQ(Got(key::MainPos), QStringLiteral("450,600,6000,7000"));
    EXPECT_EQ(Got(QStringLiteral("SetItem(5)")), QStringLiteral("1,1,1,1,1,1,1,1,1,1"));
}

// Cancel is the answer that returns false. Unlike No it settles nothing: MainIniSetup stays at -1
// and no second box follows.
TEST_F(IniFixture, CancelEndsWithoutWritingAndLeavesTheOfferForNextTime) {
    Place("old101.ini");
    const App before = app;
    messages.script = {MsgAnswer::Cancel};
    EXPECT_FALSE(Offer());
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{kOffer}));
    EXPECT_EQ(store.SaveCount(), savesBefore);
    EXPECT_EQ(app.MainIniSetup, -1);
    EXPECT_EQ(app.LabelSettings, before.LabelSettings);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(IniFixture, AFileThatCannotBeOpenedAtImportIsReportedAndNothingIsTaken) {
    Place("old101.ini");
    const App before = app;
    ActingMessages acting;
    const QString path = windows.filePath(QStringLiteral("YORIMARU.INI"));
    // The file is recognised first and then vanishes while the question waits, so it is the second
    // opening, for the import, that fails.
    acting.onQuestion = [&] {
        QFile::remove(path);
        return MsgAnswer::Yes;
    };
    QFile gone(path);
    EXPECT_TRUE(OfferIniImport(app, store, acting, busy, windows.path()));
    ASSERT_EQ(acting.shown.size(), 3u);
    EXPECT_EQ(acting.shown[0], kOffer);
    // Opening the removed file here as well yields the system's own error text to compare with.
    // errorString() is set by this failed attempt, so the line has to come before the next.
    EXPECT_FALSE(gone.open(QIODevice::ReadOnly));
    EXPECT_EQ(acting.shown[1], Box(gone.errorString(), MsgButtons::Ok, MsgIcon::Critical));
    EXPECT_EQ(acting.shown[2], kNotTaken);
    EXPECT_EQ(store.SaveCount(), savesBefore);
    EXPECT_EQ(app.LabelSettings, before.LabelSettings);
    EXPECT_EQ(app.MainPosLeft, before.MainPosLeft);
    EXPECT_EQ(app.MainIniSetup, 0);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(IniFixture, AFileThatCannotBeOpenedIsNotRecognised) {
    const QString folder = windows.path();  // a folder opens as no file
    QFile f(folder);
    ASSERT_FALSE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(IsOldIniFile(folder, messages, busy));
    EXPECT_EQ(messages.shown,
              (std::vector<MessageBox>{Box(f.errorString(), MsgButtons::Ok, MsgIcon::Critical)}));
    // Guards against two empty texts comparing as equal.
    EXPECT_FALSE(f.errorString().isEmpty());
    EXPECT_EQ(busy.depth, 0);
}

#ifdef Q_OS_UNIX
TEST_F(IniFixture, APipeInPlaceOfTheFileIsNotOpened) {
    const QString path = QDir(windows.path()).filePath(QStringLiteral("YORIMARU.INI"));
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a plain
    // open could hang the test. Both the recognition and the import have to look at the kind of
    // file first, hence two boxes.
    yorimaru::test::NamedPipe pipe(path);
    ASSERT_TRUE(pipe.ok());
    const App before = app;
    EXPECT_FALSE(IsOldIniFile(path, messages, busy));
    EXPECT_FALSE(ImportIniFile(app, store, messages, busy, path));
    const MessageBox box = Box(QStringLiteral("通常のファイルではないため、開くことができません."),
                               MsgButtons::Ok, MsgIcon::Critical);
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{box, box}));
    EXPECT_EQ(app.LabelSettings, before.LabelSettings);
    EXPECT_EQ(busy.depth, 0);
}
#endif

TEST_F(IniFixture, AReadFailureHalfWayChangesNeitherTheDocumentNorTheStore) {
    const App before = app;
    // Both lines are complete and valid, so a reader that applied them as they came would leave
    // zoom 3 and ten items at 0 behind. The values have to wait until the whole file has been
    // read.
    FailingDevice device(
        QByteArrayLiteral("MainViewZoomType=3\r\nSetItem=0,0,0,0,0,0,0,0,0,0\r\n"));
    EXPECT_FALSE(ImportIniData(app, store, messages, busy, device));
    EXPECT_EQ(messages.shown, (std::vector<MessageBox>{Box(QStringLiteral("Input/output error"),
                                                           MsgButtons::Ok, MsgIcon::Critical)}));
    EXPECT_EQ(app.MainViewZoomType, before.MainViewZoomType);
    EXPECT_EQ(app.LabelSettings, before.LabelSettings);
    EXPECT_EQ(store.SaveCount(), savesBefore);
    EXPECT_EQ(busy.depth, 0);
}

TEST(IniLines, OnlyTheExactVersionLineIsRecognised) {
    struct Case {
        const char* bytes;
        bool old;
    };
    // Key and value have to match to the letter: a blank on either side of the sign, a trailing
    // blank or another case is enough to refuse the line. It need not be the first line of the
    // file.
    const Case cases[] = {
        {"[Yorimaru]\r\nAboutAppVersion=Ver 1.02", true},  // the last line needs no line end
        {"AboutAppVersion =Ver 1.01\r\n", false},
        {"AboutAppVersion= Ver 1.01\r\n", false},
        {"AboutAppVersion=Ver 1.01 \r\n", false},
        {"aboutappversion=Ver 1.01\r\n", false},
        {"AboutAppVersion=ver 1.01\r\n", false},
        {"AboutAppVersion=Ver 2.01\r\n", false},
        {"AboutAppVersion\r\nAboutAppVersion=Ver 1.01\r\n", true},  // a line without "=" has no key
        {"", false},
    };
    for (const Case& c : cases) {
        QByteArray bytes(c.bytes);
        // QBuffer works on bytes without copying it, so the array has to outlive the buffer.
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        EXPECT_EQ(IsOldIniFile(buffer), c.old) << c.bytes;
    }
}

TEST(IniLines, EveryKindOfLineEndEndsALine) {
    App app;
    // A lone carriage return, a lone line feed and the pair of them each end a line, and the empty
    // lines in between are passed over. The last line has no end at all.
    QByteArray bytes = QByteArrayLiteral(
        "MainViewZoomType=2\rMainWindowState=1\nSetRuledLine=1\r\n\r\n\rSetRuledLineLen=4");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ReadIniInto(app, buffer));
    EXPECT_EQ(app.MainViewZoomType, 2);
    EXPECT_EQ(app.MainWindowState, 1);
    EXPECT_EQ(app.RuledLine, 1);
    EXPECT_EQ(app.RuledLineLen, 4);
}

TEST(IniLines, AnOverlongLineIsPassedOverAndTheNextOneTaken) {
    App app;
    // The first line starts like a valid version line and the second like a valid zoom, so neither
    // may be cut short and used. Reading has to resume after their line ends, where two plain
    // lines follow.
    QByteArray bytes = "AboutAppVersion=Ver 1.01" + QByteArray(200000, ' ') +
                       "\r\nMainViewZoomType=" + QByteArray(100000, '1') +
                       "\r\nAboutAppVersion=Ver 1.02\r\nMainWindowState=2\r\n";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsOldIniFile(buffer));
    // The recognition has already read from the buffer; without going back, ReadIniInto would miss
    // the lines before that place.
    buffer.seek(0);
    EXPECT_TRUE(ReadIniInto(app, buffer));
    EXPECT_EQ(app.MainViewZoomType, 0);
    EXPECT_EQ(app.MainWindowState, 2);
}

TEST(IniLines, TheFilesEncodingIsCp932) {
    App app;
    // "SetLabelStyle=ヒサゴ社製品    ＧＢ９５６     (あて名ラベル)" as the older release wrote it.
    QByteArray bytes = QByteArray::fromHex(
        "5365744c6162656c5374796c653d8371835483538ed090bb9569202020208266826182588254825520202020"
        "202882a082c496bc83898378838b290d0a");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ReadIniInto(app, buffer));
    // The decoded text has to agree with the built-in name to the character, wide letters and
    // blanks included.
    EXPECT_EQ(app.LabelStyle, SheetStyles()[3].name);
}

TEST(IniLine, DamagedLinesTakeNothingThatDoesNotFit) {
    struct Case {
        const char* line;
        int16_t zoom;
        int16_t item9;
        float left;
    };
    // Starting from zoom 1, item 9 printed (1) and MainPosLeft 7.
    const Case cases[] = {
        {"MainViewZoomType=70000", 1, 1, 7},  // beyond 16 bits
        {"MainViewZoomType=-2.5", -2, 1, 7},  // halves to even
        {"MainViewZoomType", 1, 1, 7},        // no "="
        {"MainViewZoomType =3", 1, 1, 7},     // the key is "MainViewZoomType "
        {"=3", 1, 1, 7},
        {"MainViewZoomType==3", 0, 1, 7},  // the value "=3" holds no number
        {"SetItem=1,1,1,1,1,1,1,1,1,99999", 1, 1, 7},
        {"SetItem=0,0,0,0,0,0,0,0,0,0,junk,", 1, 0, 7},  // fields after the tenth do not matter
        {"SetItem=", 1, 1, 7},
        {"MainPos=1e39,5,5,5", 1, 1, 7},    // beyond a single-precision value
        {"MainPos=", 1, 1, 0},              // one empty field, no number: 0
        {"MainPos=\xef\xbc\x93", 1, 1, 0},  // a full-width digit is no number
        {"SETITEM=0,0,0,0,0,0,0,0,0,0", 1, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        App app;
        app.MainViewZoomType = 1;
        app.MainPosLeft = 7;
        for (LabelSetting& s : app.LabelSettings) s.Item.fill(1);
        ApplyIniLine(app, QString::fromUtf8(c.line));
        EXPECT_EQ(app.MainViewZoomType, c.zoom);
        EXPECT_EQ(app.MainPosLeft, c.left);
        for (const LabelSetting& s : app.LabelSettings) EXPECT_EQ(s.Item[9], c.item9);
    }
}

TEST(IniLines, ArbitraryBytesLeaveTheThirtyLabelsAlike) {
    // Pieces of real lines, cut and joined at random: the import must end, and whatever it took,
    // it took for every label alike.
    const QByteArray pieces[] = {"SetItem=",
                                 "SetFontSize=",
                                 "SetFontName=",
                                 "SetFontColor=",
                                 "MainPos=",
                                 "PosCorrect=",
                                 "AboutAppVersion=Ver 1.01",
                                 "=",
                                 ",",
                                 "\r\n",
                                 "\r",
                                 "\n",
                                 "1",
                                 "-",
                                 ".",
                                 "e",
                                 "99999999999",
                                 " ",
                                 "\x82",
                                 "\xff",
                                 "\0"};
    // The fixed seed gives the same 300 inputs in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int n = int(random() % 80);
        for (int i = 0; i < n; ++i) {
            if (random() % 4 == 0)
                bytes.append(char(random() % 256));
            else
                bytes.append(pieces[random() % std::size(pieces)]);
        }
        App app;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        IsOldIniFile(buffer);
        buffer.seek(0);
        ASSERT_TRUE(ReadIniInto(app, buffer));
        for (const LabelSetting& s : app.LabelSettings)
            ASSERT_EQ(s, app.LabelSettings[0]) << bytes.toHex().constData();
    }
}
