// Arbitrary bytes as a label file. Reading must never crash or hang, must refuse or accept the
// file as a whole, and what it accepts must give a document that can be written again and reads
// back the same.
#include "document/app.h"
#include "files/labelfile.h"

#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const App blank;
    // The input's own bytes, not a copy of them.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    App app;
    const LabelFileRead r = ReadLabelFile(app, bytes);
    if (!r.ok()) {
        if (!(app.LabelTexts == blank.LabelTexts) || !app.LabelStyle.isEmpty()) std::abort();
        return 0;
    }
    for (const LabelText& t : app.LabelTexts)
        for (const QString& item : t.ItemText)
            if (item.size() != kItemTextLength) std::abort();
    const LabelFileBytes written = WriteLabelFile(app);
    if (written.error) return 0;  // a text the file cannot keep (bytes that were no CP932)
    App again;
    const LabelFileRead back = ReadLabelFile(again, written.bytes);
    // Version 4 exactly when the design has settings of its own (roles, entries of other names),
    // else version 3 exactly when an item is written vertically.
    bool vertical = false;
    for (const LabelSetting& s : app.LabelSettings)
        for (int16_t d : s.WritingDirection) vertical = vertical || IsVertical(d);
    const int version = !app.Design.IsDefault() ? 4 : vertical ? 3 : 2;
    if (back.version != version || !back.damagedLines.empty()) std::abort();
    if (!(again.Design == app.Design)) std::abort();
    if (WriteLabelFile(again).bytes != written.bytes) std::abort();
    return 0;
}
