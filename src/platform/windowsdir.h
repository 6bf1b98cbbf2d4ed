#pragma once

#include <QString>

namespace yorimaru {

// The Windows directory, where the older 16-bit release kept its YORIMARU.INI. On Windows the
// system's own; elsewhere that of the user's Wine prefix: $WINEPREFIX/drive_c/windows, or
// ~/.wine/drive_c/windows without WINEPREFIX. Empty when the system reports none.
QString SystemWindowsDirectory();

}  // namespace yorimaru
