#include "document/app.h"
#include "platform/cp932.h"
#include "platform/filesizesignal.h"
#include "platform/help.h"
#include "platform/services.h"
#include "platform/windowsdir.h"
#include "render/fonts.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"
#include "ui/main/mainwindow.h"
#include "ui/services/qtcommondialog.h"
#include "ui/services/qthelp.h"
#include "ui/services/qtmessages.h"
#include "ui/services/qtprinter.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrinter>
#include <QTranslator>

#include <memory>

using namespace yorimaru;

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(kAppName);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/yorimaru-64.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("yorimaru"));

    // The platform's own texts (standard buttons, file and print dialogs) in Japanese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    RegisterFontSubstitutions();

    if (!Cp932Available()) {
        QMessageBox box(
            QMessageBox::Critical, kAppName,
            QStringLiteral("文字コード windows-31j (CP932) を扱えないため起動できません。"));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }

    App app;
    QtMessages messages;
    QtBusyPointer busy;
    QSettingsStore settings;
    Services services;
    services.messages = &messages;
    services.busy = &busy;
    services.settings = &settings;
    services.windowsDirectory = SystemWindowsDirectory;
    QtHelp help;
    services.help = &help;
    // The one printer of the program: the printer set-up of every dialog object changes it, and
    // printing prints on it.
    QPrinter printer(QPrinter::HighResolution);
    services.makeCommonDialog = [&printer] { return std::make_unique<QtCommonDialog>(&printer); };
    QtPrinter qtPrinter(printer);
    qtPrinter.SetTitle([&app] { return DocumentTitle(app); });
    services.printer = &qtPrinter;
    if (!JapaneseFontAvailable())
        ShowMessage(messages, MissingJapaneseFontText(), MsgButtons::Ok, MsgIcon::Exclamation);

    MainWindow window(app, services);
    if (!window.Load()) return 0;
    UseRememberedPrinter(printer, LoadPrinterName(settings));
    window.ShowLoaded();
    const int rc = QApplication::exec();
    settings.Flush();
    return rc;
}
