#pragma once

#include <QStringList>

#include <optional>

namespace yorimaru {

// yorimaru-render's postcode commands:
//   barcode POSTCODE ADDRESS    the customer barcode's 20 symbols and check digit
//   postcode POSTCODE           the towns (or the business) of a postcode, one a line
//   postcode --address TEXT     the postcodes of the town the address begins with
//   postcode --load FILE...     reads Japan Post's files into the user's postcode table
//   postcode --info             where the table comes from and the date of its data
// Returns the exit code, or nothing when args (without the program's name) is none of them.
std::optional<int> RunPostcodeCommand(const QStringList& args);

// The lines of the usage text that tell of them.
extern const char kPostcodeUsageText[];

}  // namespace yorimaru
