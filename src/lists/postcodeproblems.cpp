/*
 * Collects the postcode and address columns from the mapping, then walks the run in order, joins
 * each record's values and hands both texts to CheckPostcode, keeping the verdicts it lists. Both
 * early returns come before a record is read, so they leave the list empty and found at 0.
 */
#include "lists/postcodeproblems.h"

#include "lists/addresslist.h"
#include "lists/mergeplan.h"
#include "postcode/postcodetable.h"

namespace yorimaru {

bool ChecksPostcodes(const ItemMapping& mapping, const ItemRoles& roles) {
    for (int i = 0; i < kItemMax; ++i)
        if (roles[size_t(i)] == ItemRole::Postcode && mapping.Mapped(i)) return true;
    return false;
}

PostcodeProblems FindPostcodeProblems(const AddressList& list, const MergePlan& plan,
                                      const ItemMapping& mapping, const ItemRoles& roles,
                                      const PostcodeTable* table, int limit) {
    PostcodeProblems out;
    // The columns of the 郵便番号 item and those of the address items, 住所1 first.
    std::vector<int> postcodeColumns, addressColumns;
    for (const ItemRole role :
         {ItemRole::Postcode, ItemRole::Address1, ItemRole::Address2, ItemRole::Address3})
        for (int i = 0; i < kItemMax; ++i) {
            if (roles[size_t(i)] != role) continue;
            const std::vector<int>& columns = mapping.columns[size_t(i)];
            // Address columns add up over the three roles, while the postcode takes one item only:
            // once postcodeColumns is filled, later items of that role are passed over. An item
            // without columns leaves it empty, so the next one gets its turn.
            if (role != ItemRole::Postcode)
                addressColumns.insert(addressColumns.end(), columns.begin(), columns.end());
            else if (postcodeColumns.empty())
                postcodeColumns = columns;
        }
    if (postcodeColumns.empty()) {
        out.state = PostcodeProblems::State::NoPostcode;
        return out;
    }
    if (!table || table->Empty()) {
        out.state = PostcodeProblems::State::NoData;
        return out;
    }
    const auto joined = [&list](int record, const std::vector<int>& columns) {
        QString text;
        for (const int column : columns) text += list.Value(record, column);
        return text;
    };
    const std::vector<int>& planned = plan.Records();
    for (size_t r = 0; r < planned.size(); ++r) {
        const int record = planned[r];
        QString postcode = joined(record, postcodeColumns);
        PostcodeCheck check = CheckPostcode(*table, postcode, joined(record, addressColumns));
        if (!check.Listed()) continue;
        // Counted before the limit is tested, so a limit of 0 lists nothing but still gives the
        // full count.
        ++out.found;
        if (limit < 0 || int(out.listed.size()) < limit)
            out.listed.push_back({int(r), record, std::move(postcode), std::move(check)});
    }
    return out;
}

}  // namespace yorimaru
