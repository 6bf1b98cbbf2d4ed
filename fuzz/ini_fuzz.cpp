// The older release's INI file as arbitrary bytes: the recognition of its version line, and every
// line taken over into a document. Nothing may crash, hang or leave a value the program cannot
// show.
#include "document/app.h"
#include "settings/iniimport.h"

#include <QBuffer>

#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        (void)IsOldIniFile(in);
    }
    App app;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    (void)ReadIniInto(app, in);
    for (const LabelSetting& s : app.LabelSettings)
        for (int i = 0; i < kItemMax; ++i)
            if (!std::isfinite(s.FontSize[i]) || !std::isfinite(s.LeftLineStartPoi[i]))
                std::abort();
    return 0;
}
