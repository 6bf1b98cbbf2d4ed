#pragma once

#include <QString>
#include <QStringView>

namespace yorimaru {

class PostcodeTable;

// The postcode check of an address list's record: whether its postcode is one that the table
// knows and that belongs to its address.
enum class PostcodeVerdict {
    Fits,       // a postcode of the table whose city and town begin the address
    Missing,    // no postcode given (nothing to check)
    Malformed,  // not seven digits ("100-001", "1OO-0001")
    Unknown,    // seven digits the table does not hold
    Mismatch,   // the address does not begin (after an optional prefecture) with its town
};

struct PostcodeCheck {
    PostcodeVerdict verdict = PostcodeVerdict::Fits;
    QString why;  // for the list of the records that do not fit; empty when it fits or is missing
    bool Listed() const {
        return verdict != PostcodeVerdict::Fits && verdict != PostcodeVerdict::Missing;
    }
};

// Checks a record's postcode against its address (both as the list gives them; the address is
// 住所1 or the joined address items). The address fits a town's postcode when, after an optional
// prefecture (which must then be the town's), it begins with the town's city and town, compared
// in MatchForm (大字 or 字 may stand before the town, as addresses write it); a city's catch-all
// postcode fits any address of the city, a business postcode an address that begins with the city
// and town of the business. A table without data finds every postcode unknown.
PostcodeCheck CheckPostcode(const PostcodeTable& table, QStringView postcode, QStringView address);

}  // namespace yorimaru
