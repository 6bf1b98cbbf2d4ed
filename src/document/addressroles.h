#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace yorimaru {

// What an item of a design holds. Every label of a document gives its item n the same role, so
// that a list run and the honorifics know which item is the name, which the address. The values
// are the codes a label file stores.
enum class ItemRole : int16_t {
    None = 0,  // free text (the default)
    Postcode = 1,
    Address1 = 2,
    Address2 = 3,
    Address3 = 4,
    Company = 5,
    Department = 6,
    JobTitle = 7,
    Name = 8,
    JointName = 9,
    Sender = 10,
};
inline constexpr int kItemRoleCount = 11;

// The caption of a role, as the item settings show it: "なし", "郵便番号", "住所1" ...
QString ItemRoleName(ItemRole role);
// The role of a stored code, or nullopt for a code that is none.
std::optional<ItemRole> ItemRoleFromCode(int code);

// The honorific a design gives the 氏名 item (and each joint name). The values are the codes a
// label file stores.
enum class Honorific : int16_t {
    Sama = 0,    // 様, the default
    Dono = 1,    // 殿
    Sensei = 2,  // 先生
    Onchu = 3,   // 御中
    None = 4,    // no honorific
};
inline constexpr int kHonorificCount = 5;

// The text of an honorific ("様" ...; empty for None), and the captions of the choice, in code
// order, as the dialogs list them ("様", "殿", "先生", "御中", "なし").
QString HonorificText(Honorific honorific);
QString HonorificCaption(Honorific honorific);
std::optional<Honorific> HonorificFromCode(int code);

// Whether a name already ends with an honorific (様, 殿, 御中, 先生, 各位, or 行 after a blank),
// so that none is added to it. Blanks at the end do not count; 行 joined to the name is part of
// it (山田　正行, 株式会社みずほ銀行).
bool EndsWithHonorific(const QString& name);

}  // namespace yorimaru
