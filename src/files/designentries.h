#pragma once

#include "document/design.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace yorimaru {

// The named entries of a label file of version 4: after version 3's lines, one line per entry,
// its name and then its values, each followed by a comma, as the file's other lines are:
//   ItemRole,0,8,2,3,0,0,0,0,0,1,     the role code of items 1 to 10
//   NameHonorific,0,                  the honorific code
//   ListColumns,1,2+3,0,0,0,0,0,0,0,0,  the list columns of items 1 to 10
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

// Reads one entry line (without its line end) into the design. False when the line is damaged:
// no name, or a known name whose values it cannot hold; the entry then keeps its value.
bool ReadDesignEntryLine(DesignSettings& design, QStringView line);

}  // namespace yorimaru
