#pragma once

#include "document/sheetstyle.h"
#include "render/recordingprinter.h"

#include <functional>

namespace yorimaru::test {

// A recording printer that fails when told: failWhen sees the lines recorded so far and says
// whether the printer has failed by then. Every line ("page", "end", "abort" included) is kept.
class ScriptedPrinter final : public RecordingPrinter {
public:
    bool Failed() const override { return failWhen && failWhen(Ops()); }
    std::function<bool(const QStringList& ops)> failWhen;

    // The papers asked for ("paper WIDTH HEIGHT" in twips), apart from the drawing calls.
    void UsePaperOf(const SheetStyle& style) override {
        papers << QStringLiteral("paper %1 %2").arg(style.paperWidth).arg(style.paperHeight);
    }
    QStringList papers;
    // The file it says the next job writes.
    QString OutputFile() const override { return outputFile; }
    QString outputFile;

    // The stages begun so far: each begins with an empty text line.
    static int Stages(const QStringList& ops) {
        int n = 0;
        for (const QString& op : ops)
            n += op.startsWith(QLatin1String("text ")) && op.endsWith(QLatin1String(" \"\"")) ? 1
                                                                                              : 0;
        return n;
    }
};

}  // namespace yorimaru::test
