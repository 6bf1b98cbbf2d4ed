#pragma once

#include "document/app.h"

#include <QChar>
#include <QDir>
#include <QString>
#include <QStringView>

class QIODevice;

namespace yorimaru {

class BusyPointer;
class Messages;
class SettingsStore;

// The older 16-bit release kept its settings in YORIMARU.INI in the Windows directory: CP932 text,
// lines of key "=" value. Keys and values are compared exactly as they stand: every blank and the
// letter case count. At start-up the program offers once to take those settings over.

inline const QString kIniFileName = QStringLiteral("YORIMARU.INI");

// Lines longer than this (in bytes) are no settings of the older release and are passed over.
inline constexpr qsizetype kMaxIniLineBytes = 64 * 1024;

// The path of the INI file in a Windows directory: the directory, a separator unless it already
// ends in one ("\" or "/" with the separator "\", "/" with "/"), and "YORIMARU.INI".
// "C:\WINDOWS" gives "C:\WINDOWS\YORIMARU.INI" and the drive root "C:\" gives "C:\YORIMARU.INI".
QString IniFilePath(const QString& windowsDirectory, QChar separator = QDir::separator());

// The INI file in a Windows directory, its name matched without regard to letter case (on a file
// system that tells "yorimaru.ini" from "YORIMARU.INI"); only a regular file counts.
// Empty when there is none.
QString FindIniFile(const QString& windowsDirectory);

// Start-up, while MainIniSetup is -1: looks for the INI file in `windowsDirectory` (as the system
// reports it; blank when there is none, and then nothing is looked for and MainIniSetup stays -1),
// offers to take its settings over, imports them into `app` and the store on Yes, reports, and
// sets MainIniSetup to 0. Returns false when the user cancelled: the program must end at once,
// without writing anything more to the store.
[[nodiscard]] bool OfferIniImport(App& app, SettingsStore& store, Messages& messages,
                                  BusyPointer& busy, const QString& windowsDirectory);

// Whether the file is a settings file of the older release: its first "AboutAppVersion" line
// holds exactly "Ver 1.01" or "Ver 1.02". A file that cannot be opened or read is reported in a
// critical-stop box and counts as not recognised.
bool IsOldIniFile(const QString& path, Messages& messages, BusyPointer& busy);
// The same recognition on any device open for reading (false when reading fails).
bool IsOldIniFile(QIODevice& in);

// Takes over every known key of the file into `app`, a later line overriding an earlier one, and
// writes the window places, view state, default item settings, position correction and version to
// the store. False, with the system's description of the error in a critical-stop box, when the
// file cannot be opened or read; then neither `app` nor the store is changed.
bool ImportIniFile(App& app, SettingsStore& store, Messages& messages, BusyPointer& busy,
                   const QString& path);
// The same on any device open for reading; a read failure is reported with the device's
// errorString().
bool ImportIniData(App& app, SettingsStore& store, Messages& messages, BusyPointer& busy,
                   QIODevice& in);

// Hands every line of `in` to ApplyIniLine, in order. False when reading failed; `app` then holds
// the lines read before the failure.
bool ReadIniInto(App& app, QIODevice& in);

// Takes over one line of the INI file, given without its line end. A line without "=", with an
// unknown or ignored key, is left alone. A list with too few fields stores the fields before the
// missing one ("MainPos", "TextEditPos", "PosCorrect") or nothing (the item lists); a number
// that does not fit its value counts as a missing field, and a single value that does not fit
// is not taken. Any text is safe.
void ApplyIniLine(App& app, QStringView line);

}  // namespace yorimaru
