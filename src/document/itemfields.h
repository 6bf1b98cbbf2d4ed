#pragma once

#include "document/app.h"

#include <type_traits>

namespace yorimaru {

// How a field's values are written and read: whole numbers, names (text), or reals.
enum class ItemFieldKind { Integer, Name, Real };

inline constexpr int kItemFieldCount = 7;

// One of the seven fields of LabelSetting.
template <typename T>
struct ItemField {
    using Value = T;
    static constexpr ItemFieldKind kind = std::is_same_v<T, QString>    ? ItemFieldKind::Name
                                          : std::is_floating_point_v<T> ? ItemFieldKind::Real
                                                                        : ItemFieldKind::Integer;
    const char16_t* name;  // the member's name, "FontName"
    // The settings key, "SetFontName": per label in the settings store ("SetFontName(3)"), for
    // every label at once in the older release's INI file.
    const char16_t* storeKey;
    std::array<T, kItemMax> LabelSetting::*member;
    int index;   // 0..6, the field's place in the order
    int column;  // the first of its ten columns in a label file's settings line: index x 10
};

// Calls fn(field) for each of the seven fields in their order; field is an ItemField<T> of the
// field's element type.
template <typename Fn>
void ForEachItemField(Fn&& fn) {
    int index = 0;
#define YORIMARU_ITEM_FIELD_VISIT(member, type)                                   \
    fn(ItemField<type>{u"" #member, u"Set" #member, &LabelSetting::member, index, \
                       index * kItemMax});                                        \
    ++index;
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_VISIT)
#undef YORIMARU_ITEM_FIELD_VISIT
}

// Item i's settings (the seven fields and the writing direction) out of a label's, and into them.
ItemSetting ItemSettingOf(const LabelSetting& setting, int i);
void SetItemSetting(LabelSetting& setting, int i, const ItemSetting& value);

}  // namespace yorimaru
