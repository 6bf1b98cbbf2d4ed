#pragma once

#include "document/sheetstyle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace yorimaru {

// The label catalogue: sheet templates in the XML form gLabels uses (Debian's glabels-data puts
// them in libglabels-3.0/templates of the system's shared data; the user may choose another
// file). Each <Template brand part size description> holds one <Label-rectangle> with one
// <Layout nx ny x0 y0 dx dy>; lengths carry their unit (pt, mm, cm, in; none is pt).
struct CatalogueEntry {
    QString brand;        // the maker
    QString part;         // the part number
    QString description;  // in the template's words
    // The style the template gives, named "brand part"; empty when it is of no use here.
    std::optional<SheetStyle> style;
    QString refusal;  // why not, when there is no style: round labels, several layouts, ...
};

// The templates of one file's text, in its order. A file that is not such XML gives none.
std::vector<CatalogueEntry> ReadCatalogue(const QByteArray& xml);
// Every *.xml file of a folder, in the order of their names (paper-sizes.xml and the other
// files without templates give none).
std::vector<CatalogueEntry> ReadCatalogueFolder(const QString& folder);
// The system's template folders that exist (libglabels-3.0/templates in the shared data).
QStringList SystemCatalogueFolders();
// The entries whose maker, part number or description contain every word of `query` (blanks
// part the words; case and full or half width do not count).
std::vector<CatalogueEntry> SearchCatalogue(const std::vector<CatalogueEntry>& entries,
                                            const QString& query);

}  // namespace yorimaru
