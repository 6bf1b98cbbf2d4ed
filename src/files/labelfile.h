#pragma once

#include "document/app.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace yorimaru {

// The label file (.dat): the whole document as CP932 text with CR LF line ends.
// Version 2 (62 lines) is written for a document without vertical items; version 3 (92 lines:
// version 2's lines 2 to 62, then one line per label of its ten items' writing directions, 0 横,
// 1 縦, 2 縦・漢数字, each followed by a comma) for a document with one. Version 4 (version 3's
// lines, then named entries to the end of the file, files/designentries.h) for a document whose
// design sets what versions 2 and 3 cannot hold: item roles, the honorific, the list columns, an
// item field kept among the named entries; an entry of a name this program does not know is kept
// and written back as read. Versions 1 (32 lines, one set of item settings for all labels) to 4
// are read. Which line holds which item field, and from which version, the item field list says
// (document/itemfields.h).
inline const QString kLabelFileHeaderV1 = QStringLiteral("yorimaru Ver1.01");
inline const QString kLabelFileHeaderV2 = QStringLiteral("yorimaru Ver2.01");
inline const QString kLabelFileHeaderV3 = QStringLiteral("yorimaru Ver3.00");
inline const QString kLabelFileHeaderV4 = QStringLiteral("yorimaru Ver4.00");

// Why a label file could not be written or read: a value, which LabelFileErrorText turns into the
// text of its message box, so every caller shows the same texts (the file commands show it).
struct LabelFileError {
    enum class Kind {
        None,
        CannotOpen,     // the file could not be opened (systemText says why)
        CannotWrite,    // opened, but writing or replacing the old file failed (systemText)
        NotALabelFile,  // the first line is neither header
        Unencodable,    // a text holds a character the file cannot keep (see below)
    };
    // Where an unencodable character sits.
    enum class Field { ItemText, FontName, LabelStyle };

    Kind kind = Kind::None;
    QString path;        // the file, for CannotOpen and CannotWrite
    QString systemText;  // the system's description of the error
    Field field = Field::ItemText;
    int label = -1;     // 0..29 for ItemText and FontName
    int item = -1;      // 0..9 for ItemText and FontName
    QString character;  // the first character that cannot be written (one or two UTF-16 units)

    explicit operator bool() const { return kind != Kind::None; }
};

// The text of the message box for an error; empty for Kind::None.
QString LabelFileErrorText(const LabelFileError& error);
// The notice after a file was read with missing or damaged lines (1-based, ascending), which
// names them, runs of lines as "21-62".
QString DamagedLinesText(const std::vector<int>& lines);

// --- on bytes, without files, widgets or message boxes

struct LabelFileBytes {
    QByteArray bytes;      // the whole file; empty when error is set
    LabelFileError error;  // Unencodable, or None
};

// The document in the version 2 layout, or in the version 3 layout when an item of any of the
// 30 labels is written vertically (WritingDirection 1 or 2), or in version 4 when the design has
// a named setting (see above). Every item text, font name and the
// style are checked
// first: one that CP932 cannot hold, or that holds a comma or a line break (which would split
// its field or line), gives an Unencodable error naming the first such place, and no bytes.
LabelFileBytes WriteLabelFile(const App& app);

struct LabelFileRead {
    int version = 0;       // 1 to 4; 0 when the file was refused
    LabelFileError error;  // NotALabelFile when refused
    // Lines (1-based) that were missing or damaged: stopped before their last field because a
    // field was missing, empty, no number, or too wide for its value (the fields before the stop
    // were stored; the rest kept their values); cut because they were too long; holding a CR or
    // LF that is not the file's line end (read as a blank); or giving a value bytes that are no
    // CP932 text (read as U+FFFD, which cannot be saved) or a name that was too long and was cut.
    std::vector<int> damagedLines;

    bool ok() const { return version != 0; }
};

// Reads a version 1 to 4 file into the document. The document is not cleared first: what the
// file does not supply keeps its value, except the fields off the settings lines and the design's
// named settings: every item is 横 unless a version 3 or 4 file's direction line says otherwise
// (a file without those lines, or with damaged ones, has no other vertical items), and the design
// has no roles unless a version 4 file's entries give them. At most 1,024 entry lines are read,
// and at most 256 entries of unknown names kept. A refused file (first line none of the headers)
// changes nothing. LabelCount, DataChanged, the caption and the preview are the caller's. CR LF
// ends a line, and so does a lone LF or a lone CR where the header ends with one. A line costs at
// most 64 KiB, however long it is; the lines after it are read all the same.
LabelFileRead ReadLabelFile(App& app, const QByteArray& bytes);

// --- on files, still without message boxes (the file commands, files/filecommands.h, show them)

// Writes through a save file: the old file stays whole unless the new one was written
// completely. Returns the error (CannotOpen, CannotWrite, Unencodable) or None.
LabelFileError WriteLabelFileTo(const App& app, const QString& path);
// Reads the file at path; CannotOpen when it cannot be read or is no regular file (a named
// pipe or a device would never end, or block the program until someone writes to it).
LabelFileRead ReadLabelFileFrom(App& app, const QString& path);

}  // namespace yorimaru
