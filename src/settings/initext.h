#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace yorimaru {

// The text of an INI file as QSettings (IniFormat) writes it, so that QSettings reads it back to
// the same keys and values: keys "section/key" (a key without a section goes to [General]), each
// section once with its keys in the map's order, keys and values escaped as QSettings escapes
// them, UTF-8, the platform's line ends. Built in memory, so that the file can be written whole
// or not at all.
QByteArray IniText(const QMap<QString, QVariant>& keys);

}  // namespace yorimaru
