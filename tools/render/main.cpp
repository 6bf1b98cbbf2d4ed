// yorimaru-render: turns a label file into the printed page (PDF), the preview picture (PNG),
// the drawing calls of either (ops), or a label file as the program writes it (resave). It
// needs no display, shows no message boxes, writes its errors to stderr and exits 1 on any
// failure, 2 on a wrong command line. The command line is read in options.cpp, each command
// runs in commands.cpp.
#include "commands.h"
#include "options.h"
#include "report.h"

#include "platform/cp932.h"
#include "platform/filesizesignal.h"
#include "postcodecommands.h"
#include "render/fonts.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

using namespace yorimaru;
using namespace yorimaru::tool;

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every argument is the tool's: Qt would take "--style NAME" (its widget style) for itself.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QGuiApplication qapp(argc, argv);
    if (const std::optional<int> code = RunPostcodeCommand(args)) return *code;
    const CommandLine line = ParseCommandLine(args);
    switch (line.ask) {
        case CommandLine::Ask::Help:
            std::fputs(kUsageText, stdout);
            std::fputs(kPostcodeUsageText, stdout);
            return kOk;
        case CommandLine::Ask::Version:
            std::fputs("yorimaru-render (Yorimaru for Win) " YORIMARU_VERSION "\n", stdout);
            return kOk;
        case CommandLine::Ask::Wrong:
            return Usage(line.why);
        case CommandLine::Ask::Run:
            break;
    }

    if (!Cp932Available()) {
        Err(QStringLiteral("the codec windows-31j (CP932) is missing"));
        return kFailed;
    }
    RegisterFontSubstitutions();
    if (!JapaneseFontAvailable()) Err(OneLine(MissingJapaneseFontText()));
    return RunCommand(line.command);
}
