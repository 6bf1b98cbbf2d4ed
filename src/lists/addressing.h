#pragma once

#include "document/addressroles.h"
#include "document/app.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace yorimaru {

// What a design and a list know of an address: the roles of the items, the honorifics, and the
// headings of a list's columns.

using ItemRoles = std::array<ItemRole, kItemMax>;

// What the heading of a list's column says it holds.
struct HeadingKind {
    enum class Kind {
        None,  // nothing the program knows
        Postcode,
        Address1,
        Address2,
        Address3,
        Company,
        Department,
        JobTitle,
        Name,         // the whole name
        FamilyName,   // 姓: joined with the given name into the 氏名
        GivenName,    // 名
        JointName,    // 連名, 連名1 ... 連名3: a further name of the household
        Honorific,    // 敬称: the record's own honorific
        PrintFlag,    // 印刷, 送付: whether the record is printed
        ExcludeFlag,  // 除外: whether the record is left out
    };
    Kind kind = Kind::None;
    bool operator==(const HeadingKind&) const = default;
};

// The kind of a heading, told from its usual Japanese names and synonyms (郵便番号, 〒, 住所2,
// 番地, 会社名, 法人名, 氏名, 宛名, 姓, 名, 連名1 ...) and the English headings of common
// address-book exports (Postal Code, Address, Company, Given Name, Family Name ...). Full- and
// half-width forms, letter case and blanks do not matter.
HeadingKind RecogniseHeading(const QString& heading);

// Which columns (0-based) each item takes: none, one, or several joined. The 連名 item's columns
// are not joined: each is a name of its own.
using ItemColumns = std::array<std::vector<int>, kItemMax>;

inline constexpr int kNoColumn = -1;

// Which columns of the list (0-based) each of the ten items of a label takes. An item without a
// column keeps the text the design's own label holds there, unless it is blank: then it prints
// nothing in a list run (an addressee's item without a column of the list). An item of several
// columns prints their values joined (JoinerOf its role: 姓 + 名 with a full-width blank, 住所1 +
// 住所2 directly), except the 連名 item, whose columns are names of their own.
struct ItemMapping {
    ItemColumns columns{};
    // Per item: prints nothing when it takes no column (a column taken comes first).
    std::array<bool, kItemMax> blank{};

    bool Mapped(int item) const { return !columns[size_t(item)].empty(); }
    // The item takes no column and prints nothing.
    bool Blank(int item) const { return !Mapped(item) && blank[size_t(item)]; }
    // The item's first column, or kNoColumn.
    int FirstColumn(int item) const {
        return Mapped(item) ? columns[size_t(item)].front() : kNoColumn;
    }
    bool operator==(const ItemMapping&) const = default;
};

// The most columns one item joins: a mapping by headings may name more, which are not printed.
inline constexpr int kMaxJoinedColumns = 8;

// The roles of the addressee (郵便番号, 住所1-3, 会社名, 部署, 役職, 氏名, 連名): in a list run
// such an item holds the record's values, never the text typed into the design's label, which
// belongs to another address. 差出人 and なし items keep the label's text.
bool IsAddresseeRole(ItemRole role);

// Makes every item of an addressee role that takes no column blank.
void BlankUnmappedAddressees(ItemMapping& mapping, const ItemRoles& roles);

// The columns each item takes by the headings of a list, for a design whose items have roles:
// the 氏名 item takes the name column, or the family and given names joined; an address item
// takes its columns, and those of an address part the design has no item for (住所2 joins 住所1
// when no item is 住所2); the 連名 item takes the joint-name columns. Items without a role, or
// of the role 差出人, take none and keep the label's text; an item of an addressee role that no
// heading names (or whose role an item before it took) is blank. Empty (no column, no blank
// item) for a list without known headings.
ItemMapping MappingFromHeadings(const QStringList& headings, const ItemRoles& roles);

// What joins the columns of an item: a full-width blank between the parts of a name (姓 + 名),
// nothing between the parts of an address (住所1 + 住所2), "、" between joint names (the drawing
// puts each under the 氏名 item on a line of its own).
QString JoinerOf(ItemRole role);

// The text with an honorific after it (a full-width blank between them), or the text as it is
// when it is empty, the honorific is empty, or it already ends with an honorific.
QString WithHonorific(const QString& text, const QString& honorific);

// Gives a label's texts their honorifics, as printed: the first non-empty 氏名 item takes the
// record's honorific (recordHonorific, from a 敬称 column) or, when that is empty, the design's.
// A label without a name takes 御中 after the last of its company and department items that
// holds text (the department when both do), unless the design asks for no honorific. Never both
// a 様 and a 御中 on one label. texts are trimmed.
void ApplyHonorifics(std::array<QString, kItemMax>& texts, const ItemRoles& roles, Honorific design,
                     const QString& recordHonorific = {});

// The honorific a record's name takes: recordHonorific when it is not blank, else the design's.
QString HonorificFor(Honorific design, const QString& recordHonorific);

}  // namespace yorimaru
