#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace yorimaru {

QString NotARegularFileText(const QString& path) {
    const QFileInfo info(path);
    // A folder does not open as a file, and the system says so itself.
    if (!info.exists() || info.isFile() || info.isDir()) return {};
    return QStringLiteral("通常のファイルではないため、開くことができません.");
}

QString OpenRegularFile(QFile& file) {
    if (QString notAFile = NotARegularFileText(file.fileName()); !notAFile.isEmpty())
        return notAFile;
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return {};
}

}  // namespace yorimaru
