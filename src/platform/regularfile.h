#pragma once

#include <QString>

class QFile;

namespace yorimaru {

// Files the program reads (label files, the older release's INI file) must be regular files:
// opening a named pipe waits until someone writes to it, and a device may never end. Returns the
// description of the error for a path that names something else (a pipe, a device), to be shown
// as the system's description of an open failure; empty for a regular file, a folder or a path
// that does not exist, whose opening fails and reports for itself.
QString NotARegularFileText(const QString& path);

// Opens the file (its name set) for reading when it is a regular file. Returns the description of
// the error when it is not one or does not open; empty once it is open.
QString OpenRegularFile(QFile& file);

}  // namespace yorimaru
