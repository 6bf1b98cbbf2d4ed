// The memory and time of reading a settings store as the program starts: the INI file in the
// folder given on the command line is read through the store of the platform (the version check,
// then every stored value into memory), and the process's peak resident set (VmHWM) is printed
// before and after. Used on hand-made stores (a value of millions of commas, a file of 50 MB).
#include "document/app.h"
#include "platform/busypointer.h"
#include "procstatus.h"
#include "settings/settingsops.h"
#include "settings/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>

using namespace yorimaru;
using bench::StatusKiB;

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: yorimaru_storemem FOLDER   (FOLDER holds \"Yorimaru for Win.ini\")\n");
        return 2;
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    std::printf("before reading          VmHWM %8ld KiB\n", StatusKiB("VmHWM"));
    QElapsedTimer timer;
    timer.start();
    {
        App app;
        QSettingsStore store;
        NoBusyPointer busy;
        ResetDocument(app);
        CheckAppVersion(app, store, busy, ScreenTwips{15360, 11520});
        LoadAllSettings(app, store, ScreenTwips{15360, 11520});
        std::printf("style \"%s\", label 0 item 0 font \"%s\"\n", qPrintable(app.LabelStyle),
                    qPrintable(app.LabelSettings[0].FontName[0]));
    }
    std::printf("after reading (%5lld ms) VmHWM %8ld KiB\n",
                static_cast<long long>(timer.elapsed()), StatusKiB("VmHWM"));
    return 0;
}
