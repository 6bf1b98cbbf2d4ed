/*
 * Copies one item's settings between a label's per-field arrays and a single ItemSetting,
 * expanding the field list into one assignment per field.
 */
#include "document/itemfields.h"

namespace yorimaru {

ItemSetting ItemSettingOf(const LabelSetting& s, int i) {
    ItemSetting v;
// operator[] does no range check, so i must be 0 to kItemMax - 1.
#define YORIMARU_ITEM_FIELD_GET(member, ...) v.member = s.member[i];
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_GET)
#undef YORIMARU_ITEM_FIELD_GET
    return v;
}

void SetItemSetting(LabelSetting& s, int i, const ItemSetting& v) {
#define YORIMARU_ITEM_FIELD_SET(member, ...) s.member[i] = v.member;
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_SET)
#undef YORIMARU_ITEM_FIELD_SET
}

}  // namespace yorimaru
