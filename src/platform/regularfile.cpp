#include "platform/regularfile.h"

#include <QFileInfo>

namespace yorimaru {

QString NotARegularFileText(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return {};
    return QStringLiteral("通常のファイルではないため、開くことができません.");
}

}  // namespace yorimaru
