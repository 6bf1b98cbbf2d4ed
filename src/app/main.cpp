/*
 * Takes the program from the command line to the event loop. The raw arguments are first searched
 * for requests that need no window; what Qt leaves of them then yields at most one label file.
 * After that the services are built as locals of main and handed by pointer or callback to the
 * main window, which works on the one document. The window has to load before it is shown, and the
 * label file is opened last.
 */
#include "document/app.h"
#include "platform/cp932.h"
#include "platform/filesizesignal.h"
#include "platform/help.h"
#include "platform/services.h"
#include "platform/windowsdir.h"
#include "render/fonts.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "settings/userstyles.h"
#include "ui/main/mainwindow.h"
#include "ui/services/qtbusypointer.h"
#include "ui/services/qtcommondialog.h"
#include "ui/services/qthelp.h"
#include "ui/services/qtmessages.h"
#include "ui/services/qtmodalrunner.h"
#include "ui/services/qtprinter.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QTranslator>

#include <cstdio>
#include <memory>
#include <optional>

using namespace yorimaru;

namespace {

const char kHelpText[] =
    "使い方: yorimaru [FILE.dat]\n"
    "宛名ラベルをレイアウトして、ラベル用紙に印刷します。\n"
    "\n"
    "  FILE.dat   起動時に開くラベルファイル\n"
    "  --help     この説明を表示して終了します\n"
    "  --version  バージョンを表示して終了します\n";

// --help and --version, answered on stdout before anything needs a display. Qt's own options
// are not read here; "--" ends the options.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
    // The first match wins, wherever it stands: "a.dat --version --help" prints the version only.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            std::fputs(kHelpText, stdout);
            return 0;
        }
        if (a == "--version") {
            std::fputs("Yorimaru for Win " YORIMARU_VERSION "\n", stdout);
            return 0;
        }
    }
    // No value means that the start goes on; 0 would already be an exit code.
    return std::nullopt;
}

// The label file named on the command line (empty for none) from the arguments Qt has left, or
// the reason why the command line is wrong.
struct StartFile {
    // Empty whenever wrong is set, so callers test wrong first.
    QString path;
    QString wrong;
};

StartFile ReadStartFile(QStringList args) {
    // Drops the program's name, so the list must hold at least that.
    args.removeFirst();
    StartFile start;
    QStringList files;
    bool options = true;
    for (const QString& a : args) {
        if (options && a == QLatin1String("--")) {
            // Only the first "--" is swallowed: "-- -a.dat" gives the file "-a.dat", and a second
            // "--" would count as a file name.
            options = false;
        } else if (options && a.startsWith(u'-') && a.size() > 1) {
            start.wrong = QStringLiteral("%1 というオプションはありません.").arg(a);
            return start;
        } else {
            // A lone "-" also lands here, as a file name.
            files << a;
        }
    }
    // An empty argument is refused here because an empty path already stands for no file.
    if (files.size() > 1)
        start.wrong = QStringLiteral("開くラベルファイルは 1 つだけ指定してください.");
    else if (files.size() == 1 && files[0].isEmpty())
        start.wrong = QStringLiteral("ラベルファイルの名前が空です.");
    else if (files.size() == 1)
        start.path = files[0];
    return start;
}

}  // namespace

// Returns 2 for a wrong command line, 1 without CP932, 0 after help, version or a refused load,
// and otherwise the event loop's code.
int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv)) return *answered;
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(kAppName);
    // Qt adds a display name to window titles on some platforms; an empty one adds nothing.
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/yorimaru-64.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("yorimaru"));

    // The platform's own texts (standard buttons, file and print dialogs) in Japanese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    // Has to follow the construction of QApplication, which takes out Qt's own options; before it,
    // "-platform" would be refused as unknown.
    const StartFile start = ReadStartFile(QApplication::arguments());
    if (!start.wrong.isEmpty()) {
        std::fputs((QStringLiteral("yorimaru: ") + start.wrong + u'\n').toLocal8Bit().constData(),
                   stderr);
        std::fputs(kHelpText, stderr);
        return 2;
    }
    RegisterFontSubstitutions();

    if (!Cp932Available()) {
        QMessageBox box(
            QMessageBox::Critical, kAppName,
            QStringLiteral("文字コード windows-31j (CP932) を扱えないため起動できません。"));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    // Locals are destroyed in reverse order, so the window, declared last, goes before the
    // document, services and printer it was given. Keep it below them.
    App app;
    QtMessages messages;
    QtBusyPointer busy;
    QSettingsStore settings;
    Services services;
    services.messages = &messages;
    services.busy = &busy;
    QtModalRunner modals;
    services.modals = &modals;
    services.settings = &settings;
    services.windowsDirectory = SystemWindowsDirectory;
    services.userStylesPath = [] { return UserStylesPath(kAppName); };
    QtHelp help;
    services.help = &help;
    // The one printer of the program: the printer set-up of every dialog object changes it, and
    // printing prints on it.
    QPrinter printer(QPrinter::HighResolution);
    services.makeCommonDialog = [&printer] { return std::make_unique<QtCommonDialog>(&printer); };
    QtPrinter qtPrinter(printer);
    // The title is worked out on each call, so it follows the document as it changes.
    qtPrinter.SetTitle([&app] { return DocumentTitle(app); });
    services.printer = &qtPrinter;
    if (!JapaneseFontAvailable())
        ShowMessage(messages, MissingJapaneseFontText(), MsgButtons::Ok, MsgIcon::Exclamation);

    MainWindow window(app, services);
    if (!window.Load()) return 0;
    UseRememberedPrinter(printer, LoadPrinterName(settings));
    window.ShowLoaded();
    if (!start.path.isEmpty()) window.OpenFileGivenAtStart(start.path);
    const int rc = QApplication::exec();
    // Comes after the event loop so that settings saved during the session are covered.
    settings.Flush();
    return rc;
}
