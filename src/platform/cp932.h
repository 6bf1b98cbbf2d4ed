#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace yorimaru {

// Code page 932 (Windows-31J), the encoding of label files and of the older release's INI file.
// NEC and IBM extension characters (№, ①, ㈱, ㎜) are part of it.

// Decodes CP932 bytes; bytes that are no CP932 character become U+FFFD.
QString DecodeCp932(QByteArrayView bytes);
// Encodes a text, or nothing when one of its characters has no CP932 form.
std::optional<QByteArray> EncodeCp932(QStringView text);
// The first character (one or two UTF-16 units) that CP932 cannot hold, or an empty string.
QString FirstNonCp932Char(QStringView text);
// Whether the platform's codec is there at all; the program refuses to start without it.
bool Cp932Available();

}  // namespace yorimaru
