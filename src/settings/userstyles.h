#pragma once

#include "document/sheetstyle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace yorimaru {

// The user's own sheet styles, kept in a text file of their own beside the settings file
// ("Yorimaru for Win styles.txt" in the folder of "Yorimaru for Win.ini"). UTF-8, one style to a
// "[style]" section, lines "key=value", every length in twips (56.7 a millimetre):
//
//   [style]
//   name=ラベル屋  Ａ４ ２１面
//   paper=11907,16840        width, height
//   label=3969,2268          width, height
//   grid=3,7,21              columns, rows, labels
//   origin=0,482             the first label's left and top edges
//   pitch=3969,2268          horizontal, vertical
//   radius=0                 corner radius
//   precut=1                 1 pre-cut, 0 cut by hand
//
// Lines starting with '#' or ';' and blank lines are passed over, as are keys this release does
// not know.
struct UserStylesRead {
    std::vector<SheetStyle> styles;  // the sound entries, in the file's order
    // One line for each entry that was passed over: its name (or its place in the file) and why.
    QStringList damaged;
};

UserStylesRead ParseUserStyles(const QByteArray& text);
QByteArray UserStylesText(const std::vector<SheetStyle>& styles);

// The file beside the settings store's INI file of `application`.
QString UserStylesPath(const QString& application);
// Reads the file; one that is not there holds no style. A file that cannot be read is one line
// of `damaged` naming it.
UserStylesRead LoadUserStyles(const QString& path);
// Writes every style through the settings store's checked save; false with `failure` set (the
// file and the system's reason) when it could not, the old file then whole.
bool SaveUserStyles(const QString& path, const std::vector<SheetStyle>& styles, QString* failure);

// Adds the sound entries to the sheet-style table. An entry whose name is a style there already
// is one more line of the returned damage.
QStringList AddUserStyles(const UserStylesRead& read);

class Messages;

// The user's styles as last read or saved this session (the rows of the table that came from the
// styles file), in their order.
const std::vector<SheetStyle>& UserStyles();

// Reads the file at start into the table. Damaged entries are passed over and told in one message
// box that names each of them; the sound ones are added.
void LoadUserStylesReporting(const QString& path, Messages& messages);
// Makes `styles` the user's: written to the file first, then the table's rows of the old list
// replaced by them. When the file cannot be written the user is told (the file as it was) and
// nothing changes. An empty path keeps the styles for this session only.
bool ReplaceUserStyles(const std::vector<SheetStyle>& styles, const QString& path,
                       Messages& messages);

}  // namespace yorimaru
