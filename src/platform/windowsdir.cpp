#include "platform/windowsdir.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
// Kept apart from the rest of the program: <windows.h> turns names such as MessageBox into macros.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>
#else
#include <QDir>
#endif

namespace yorimaru {

#ifdef Q_OS_WIN
QString SystemWindowsDirectory() {
    wchar_t buf[MAX_PATH + 1];
    const UINT n = GetWindowsDirectoryW(buf, UINT(std::size(buf)));
    // 0 is a failure; a count beyond the buffer is the size the call would have needed.
    if (n == 0 || n >= std::size(buf)) return {};
    return QString::fromWCharArray(buf, qsizetype(n));
}
#else
QString SystemWindowsDirectory() {
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.trimmed().isEmpty()) prefix = QDir::homePath() + QStringLiteral("/.wine");
    return QDir::cleanPath(prefix + QStringLiteral("/drive_c/windows"));
}
#endif

}  // namespace yorimaru
