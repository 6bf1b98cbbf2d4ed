#pragma once

#include "lists/addressing.h"
#include "postcode/postcodecheck.h"

#include <QString>

#include <vector>

namespace yorimaru {

class AddressList;
class MergePlan;
class PostcodeTable;

// The postcode check of a mailing: the records of a run whose postcode is malformed, unknown to
// the table, or not the one of their address (CheckPostcode).

// A record the check lists.
struct PostcodeProblem {
    int r = 0;            // the record's place in the run (index into MergePlan::Records())
    int record = 0;       // index into AddressList::Records()
    QString postcode;     // the record's postcode as the list gives it
    PostcodeCheck check;  // the verdict and why
};

struct PostcodeProblems {
    enum class State {
        Checked,     // every record of the run was checked
        NoData,      // the table holds no data: nothing was checked
        NoPostcode,  // no item with the role 郵便番号 takes a column: nothing to check (told
                     // before NoData, so that the table is needed only for a check)
    };
    State state = State::Checked;
    std::vector<PostcodeProblem> listed;  // in the order of the run, at most the limit
    int found = 0;                        // every record the check lists, also past the limit
};

// Whether a run of this mapping has postcodes to check: an item whose role is 郵便番号 takes a
// column. Only then does FindPostcodeProblems need the table.
bool ChecksPostcodes(const ItemMapping& mapping, const ItemRoles& roles);

// Checks each record of the run: its postcode is the value of the columns of the first item
// whose role is 郵便番号 (joined, as the list gives them), its address the values of the
// columns of the 住所1, 住所2 and 住所3 items, in that order, joined with nothing between. A
// record without a postcode is not listed. At most `limit` records are listed (all when
// limit < 0); `found` counts them all. A null table counts as one without data.
PostcodeProblems FindPostcodeProblems(const AddressList& list, const MergePlan& plan,
                                      const ItemMapping& mapping, const ItemRoles& roles,
                                      const PostcodeTable* table, int limit = -1);

}  // namespace yorimaru
