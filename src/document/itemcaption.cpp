#include "document/itemcaption.h"

#include "document/app.h"

namespace yorimaru {

QString ItemCaption(int item) {
    if (item < 0 || item >= kItemMax) return {};
    // Two digits do not fit the captions' width in full-width forms: 10 is written half-width.
    if (item == 9) return QStringLiteral("項目10");
    return QStringLiteral("項目") + QChar(u'１' + item);
}

}  // namespace yorimaru
