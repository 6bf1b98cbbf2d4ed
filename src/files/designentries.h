#pragma once

#include "document/app.h"
#include "document/design.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace yorimaru {

// The named entries of a label file of version 4: after version 3's lines, one line per entry,
// its name and then its values, each followed by a comma, as the file's other lines are:
//   ItemRole,0,8,2,3,0,0,0,0,0,1,     the role code of items 1 to 10
//   NameHonorific,0,                  the honorific code
//   ListColumns,1,2+3,0,-,0,0,0,0,0,0,  the list columns of items 1 to 10 (0: the label's text,
//       -: nothing)
//   SheetStyleGeometry,NAME,11907,16840,3969,2268,3,7,21,482,0,3969,2268,113,1,
//       a sheet style that is not built in: its name, the paper's width and height, the label's
//       width and height, columns, rows, labels, the first label's top and left, the horizontal
//       and vertical pitch, the corner radius (twips) and 1 for pre-cut
// A later setting is a new name. An entry of a name this program does not know is kept and
// written back as it was read.

// The lines of the entries a design sets (those left at their defaults are not written). The
// entries of other names are written after every known entry (the item fields' too), in the order
// they were read: OtherEntryLines.
QStringList DesignEntryLines(const DesignSettings& design);
QStringList OtherEntryLines(const DesignSettings& design);

// An entry's line: the name and each value, each followed by a comma.
QString EntryLine(const QString& name, const QStringList& values);
// The name of an entry line: what comes before its first comma (empty for a line without one).
QStringView EntryName(QStringView line);

// The design as a file of `app` carries it: with the geometry of the document's style when that
// is an added one, without any for a built-in style (whose files stay as they always were).
DesignSettings DesignForFile(const App& app);

// When the document's style is in no row of the table and the file carried its geometry, adds
// that geometry as a row for this session and returns it; nullptr otherwise.
const SheetStyle* AddFileStyle(const App& app);

// Reads one entry line (without its line end) into the design. False when the line is damaged:
// no name, or a known name whose values it cannot hold; the entry then keeps its value.
bool ReadDesignEntryLine(DesignSettings& design, QStringView line);

}  // namespace yorimaru
