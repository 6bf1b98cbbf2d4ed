#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace yorimaru {

// Code page 932 (Windows-31J), the encoding of label files, of the older release's INI file and
// of many address lists. NEC and IBM extension characters (№, ①, ㈱, ㎜) are part of it. As on
// Windows, every byte below 0x80 is the character of the same code, 0x1A, 0x1C and 0x7F included.

// Decodes CP932 bytes. Each byte that is no CP932 character, a lead byte at the end included,
// becomes U+FFFD, which EncodeCp932 refuses: such a text cannot be written back as other bytes.
QString DecodeCp932(QByteArrayView bytes);
// The same into out, which is replaced; its capacity is kept, so that decoding line after line
// into one string needs no new one per line.
void DecodeCp932(QByteArrayView bytes, QString& out);
// Encodes a text, or nothing when one of its characters has no CP932 form.
// Characters that Japanese input methods outside Windows type for the ones CP932 holds
// (〜 U+301C for ～ U+FF5E, − U+2212 for － U+FF0D, and a few more) are written as those; they
// read back as the Windows characters, which look the same.
std::optional<QByteArray> EncodeCp932(QStringView text);
// The first character (one or two UTF-16 units) that CP932 cannot hold, or an empty string.
QString FirstNonCp932Char(QStringView text);
// Whether the platform's codec is there at all; the program refuses to start without it.
bool Cp932Available();

}  // namespace yorimaru
