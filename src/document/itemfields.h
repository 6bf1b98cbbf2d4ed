#pragma once

#include "document/app.h"
#include "document/textforms.h"

#include <optional>
#include <type_traits>

namespace yorimaru {

// The list of item fields (YORIMARU_ITEM_FIELDS in document/app.h) as values that the shared
// code walks: the label file (files/labelfile.cpp), the store (settings/settingsops.cpp) and the
// older release's INI file (settings/iniimport.cpp) handle every field through it, so that a new
// per-item setting is its entry in the list and the code that uses the value (a row of the item
// settings dialog, the drawing).

// How a field's values are written and read: whole numbers, names (text), or reals.
enum class ItemFieldKind { Integer, Name, Real };

// Where a label file keeps a field.
enum class ItemFieldPlace {
    // On the label's settings line, ten values each followed by a comma, after those of the
    // fields before it (version 1: the one settings line of every label).
    SettingsLine,
    // On lines of their own after the document line: one line per label of the ten values, each
    // followed by a comma; the fields of this place follow each other in the list's order. A file
    // without them leaves every item at the field's zero value (for the writing direction 横).
    OwnLines,
    // Among the named entries that follow version 3's lines (from version 4): one entry per label
    // whose values are not all zero, named by the field and the label (0-based),
    // "FitMode(3),0,1,0,0,0,0,0,0,0,0,". A file without the entry leaves the label's items at zero.
    NamedEntries,
    // A later version that keeps its fields another way adds its place here; the label file's
    // reader and writer handle it once, and each field of that version names it in its entry.
};

// Which store keys a field has: "Set<member>(n)" per label, and "Set<member>" in the older
// release's INI file.
enum class ItemFieldKey {
    // A key of the older release: written at the first run and with every save of the default
    // item settings, and taken over from its INI file (the same ten values for every label).
    Original,
    // Added since: written only when the user registers the dialog's settings as the defaults
    // ("ﾃﾞｨﾌｫﾙﾄ値として登録する"), so that the first run and the INI import write the keys they
    // always did; absent, every item has the field's built-in value.
    Added,
};

// The values column of the list: every value is one, or only those of a predicate. A value that
// is none is not read from a file or the store (a file's line stops there, as at damage; the store
// gives the built-in value) and is written to a label file as the field's zero value.
inline constexpr auto AnyValue = [](const auto&) { return true; };

// One entry of the list.
template <typename T>
struct ItemField {
    using Value = T;
    static constexpr ItemFieldKind kind = std::is_same_v<T, QString>    ? ItemFieldKind::Name
                                          : std::is_floating_point_v<T> ? ItemFieldKind::Real
                                                                        : ItemFieldKind::Integer;
    const char16_t* name;      // the member's name, "FontName"
    const char16_t* storeKey;  // "SetFontName"
    std::array<T, kItemMax> LabelSetting::*member;
    int index;             // the field's place in the list, 0 .. kItemFieldCount - 1
    ItemFieldPlace place;  // where a label file keeps it
    int version;           // the first label-file version that holds it
    ItemFieldKey key;
    bool (*accepts)(const T&);  // whether a value is one the field can take

    // The value as a label file writes it: the value itself when the field takes it, else zero.
    T Written(const T& v) const { return accepts(v) ? v : T{}; }
};

// The number of fields in the list.
inline constexpr int kItemFieldCount = 0
#define YORIMARU_ITEM_FIELD_ONE(...) +1
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_ONE)
#undef YORIMARU_ITEM_FIELD_ONE
    ;

// Calls fn(field) for each field in the list's order; field is an ItemField<T> of the field's
// element type.
template <typename Fn>
void ForEachItemField(Fn&& fn) {
    int index = 0;
#define YORIMARU_ITEM_FIELD_VISIT(member, type, place, version, key, values)      \
    fn(ItemField<type>{u"" #member, u"Set" #member, &LabelSetting::member, index, \
                       ItemFieldPlace::place, version, ItemFieldKey::key,         \
                       [](const type& v) -> bool { return values(v); }});         \
    ++index;
    YORIMARU_ITEM_FIELDS(YORIMARU_ITEM_FIELD_VISIT)
#undef YORIMARU_ITEM_FIELD_VISIT
}

// A field's value from the text of a store key or of the older release's INI file, read leniently
// (LenientValue); nothing when it does not fit or is none the field takes.
template <typename T>
std::optional<T> LenientFieldValue(const ItemField<T>& field, const QString& text) {
    std::optional<T> v = LenientValue<T>(text);
    if (v && !field.accepts(*v)) v.reset();
    return v;
}

// Item i's settings (one value of every field) out of a label's, and into them.
ItemSetting ItemSettingOf(const LabelSetting& setting, int i);
void SetItemSetting(LabelSetting& setting, int i, const ItemSetting& value);

}  // namespace yorimaru
