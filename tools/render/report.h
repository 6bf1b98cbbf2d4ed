#pragma once

// What yorimaru-render tells its user: the exit codes, the lines on stderr and the bytes it
// writes. Everything it prints has its control characters escaped, so that a file's texts
// cannot drive the terminal.

#include <QByteArray>
#include <QString>

namespace yorimaru::tool {

inline constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// The text with its control characters (C0 but the line feeds that keepLineFeeds allows, DEL,
// C1) written as \x1b.
QString Printable(const QString& text, bool keepLineFeeds);

// "yorimaru-render: <text>" as one line on stderr.
void Err(const QString& text);

// The reason (when there is one) and the usage on stderr; returns kUsage.
int Usage(const QString& why);

// A message box's text as one line: the line breaks become ": " after a heading such as a file
// name, and a blank after a part that ends its sentence.
QString OneLine(const QString& text);

// Writes the file whole or not at all (an old file stays as it was); false with the system's
// reason written.
bool WriteOut(const QString& path, const QByteArray& bytes);

// Drawing calls on stdout, their control characters escaped; false when they could not all be
// written.
bool WriteStdout(const QString& text);

}  // namespace yorimaru::tool
