#include "platform/regularfile.h"

#include <QFileInfo>

namespace yorimaru {

QString NotARegularFileText(const QString& path) {
    const QFileInfo info(path);
    // A folder does not open as a file, and the system says so itself.
    if (!info.exists() || info.isFile() || info.isDir()) return {};
    return QStringLiteral("通常のファイルではないため、開くことができません.");
}

}  // namespace yorimaru
