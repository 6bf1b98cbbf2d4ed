/*
 * Matches the columns of an address list to the items of a label and completes the label's texts
 * with an honorific. Headings are first reduced to kinds by a lookup table, and the mapping then
 * deals the columns of each kind out to the items by role. Items left without a column may be
 * marked blank, so that the design's own text does not print there. The honorific functions work
 * separately, on texts already filled in. The table is the only lasting state, built at the first
 * lookup.
 */
#include "lists/addressing.h"

#include <QHash>

#include <algorithm>

namespace yorimaru {

namespace {

using Kind = HeadingKind::Kind;

// The heading as compared: full-width letters and digits made half-width, lower case, without
// blanks and the punctuation that exports put between words.
QString NormalisedHeading(const QString& heading) {
    QString s = heading.normalized(QString::NormalizationForm_KC).toLower();
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace() && c != u'-' && c != u'_' && c != u'・' && c != u'.' && c != u':')
            out += c;
    return out;
}

const QHash<QString, Kind>& HeadingTable() {
    static const QHash<QString, Kind> table = [] {
        QHash<QString, Kind> t;
        const auto add = [&t](Kind kind, std::initializer_list<const char16_t*> names) {
            // The names go through the same normalisation as the headings looked up, so both sides
            // agree however a name is written here.
            for (const char16_t* n : names)
                t.insert(NormalisedHeading(QString::fromUtf16(n)), kind);
        };
        add(Kind::Postcode, {u"郵便番号", u"〒", u"郵便", u"zip", u"zipcode", u"postalcode",
                             u"postcode", u"homepostalcode", u"businesspostalcode"});
        add(Kind::Address1, {u"住所", u"住所1", u"address", u"address1", u"street", u"homeaddress",
                             u"homestreet", u"businessstreet"});
        add(Kind::Address2, {u"住所2", u"番地", u"address2", u"street2"});
        add(Kind::Address3, {u"住所3", u"建物", u"建物名", u"address3", u"street3"});
        add(Kind::Company, {u"会社", u"会社名", u"法人名", u"企業名", u"勤務先", u"company",
                            u"companyname", u"organization", u"organisation"});
        add(Kind::Department, {u"部署", u"部署名", u"所属", u"department"});
        add(Kind::JobTitle, {u"役職", u"肩書", u"肩書き", u"title", u"jobtitle"});
        add(Kind::Name,
            {u"氏名", u"名前", u"お名前", u"宛名", u"name", u"fullname", u"displayname"});
        add(Kind::FamilyName, {u"姓", u"苗字", u"名字", u"familyname", u"lastname", u"surname"});
        add(Kind::GivenName, {u"名", u"givenname", u"firstname"});
        // One kind for all of them: the order of joint names follows the list's columns, not the
        // number in the heading.
        add(Kind::JointName, {u"連名", u"連名1", u"連名2", u"連名3"});
        // MappingFromHeadings gives no item the columns of this kind or of the two flags below.
        add(Kind::Honorific, {u"敬称"});
        add(Kind::PrintFlag, {u"印刷", u"送付"});
        add(Kind::ExcludeFlag, {u"除外"});
        return t;
    }();
    return table;
}

std::vector<int> ColumnsOf(const std::vector<HeadingKind>& kinds, Kind kind) {
    std::vector<int> columns;
    for (size_t c = 0; c < kinds.size(); ++c)
        if (kinds[c].kind == kind) columns.push_back(int(c));
    return columns;
}

bool HasRole(const ItemRoles& roles, ItemRole role) {
    for (ItemRole r : roles)
        if (r == role) return true;
    return false;
}

}  // namespace

// The whole normalised heading must match an entry; one that merely contains a known name gets
// Kind::None.
HeadingKind RecogniseHeading(const QString& heading) {
    const auto it = HeadingTable().constFind(NormalisedHeading(heading));
    return it == HeadingTable().constEnd() ? HeadingKind{} : HeadingKind{it.value()};
}

// Stated by exclusion, so a role added to ItemRole counts as the addressee's unless it is excluded
// here.
bool IsAddresseeRole(ItemRole role) { return role != ItemRole::None && role != ItemRole::Sender; }

// Only sets flags and clears none; a flag on an item that gains a column later has no effect,
// since ItemMapping::Blank checks the columns first.
void BlankUnmappedAddressees(ItemMapping& mapping, const ItemRoles& roles) {
    for (int i = 0; i < kItemMax; ++i)
        if (IsAddresseeRole(roles[size_t(i)]) && !mapping.Mapped(i))
            mapping.blank[size_t(i)] = true;
}

ItemMapping MappingFromHeadings(const QStringList& headings, const ItemRoles& roles) {
    std::vector<HeadingKind> kinds;
    kinds.reserve(size_t(headings.size()));
    for (const QString& h : headings) kinds.push_back(RecogniseHeading(h));

    // An address part the design has no item for joins the part before it.
    const bool has2 = HasRole(roles, ItemRole::Address2);
    const bool has3 = HasRole(roles, ItemRole::Address3);
    std::array<std::vector<int>, 3> address = {ColumnsOf(kinds, Kind::Address1),
                                               ColumnsOf(kinds, Kind::Address2),
                                               ColumnsOf(kinds, Kind::Address3)};
    // Part 3 moves before part 2, into part 2 only if an item holds it. With parts 1, 2 and 3 in
    // columns 1, 2 and 3 and only an Address1 item, address[0] grows to {1, 3}, then {1, 3, 2},
    // and the sort makes it {1, 2, 3}.
    if (!has3) {
        auto& into = has2 ? address[1] : address[0];
        into.insert(into.end(), address[2].begin(), address[2].end());
        address[2].clear();
    }
    if (!has2) {
        address[0].insert(address[0].end(), address[1].begin(), address[1].end());
        address[1].clear();
    }
    // Joined parts follow each other as the list's columns do.
    for (auto& a : address) std::sort(a.begin(), a.end());
    // The first column of a kind, or none.
    const auto first = [&kinds](Kind kind) {
        std::vector<int> c;
        for (size_t i = 0; i < kinds.size() && c.empty(); ++i)
            if (kinds[i].kind == kind) c.push_back(int(i));
        return c;
    };
    // A whole-name column wins over the separate parts. The family name goes first wherever its
    // column stands: headings 名, 姓 give {1, 0}, which is why this list is not sorted as the
    // addresses are.
    std::vector<int> name = first(Kind::Name);
    if (name.empty()) {
        name = first(Kind::FamilyName);
        for (int given : first(Kind::GivenName)) name.push_back(given);
    }

    ItemMapping found;
    ItemColumns& mapping = found.columns;
    std::array<bool, kItemRoleCount> taken{};
    for (int i = 0; i < kItemMax; ++i) {
        const ItemRole role = roles[size_t(i)];
        // A role given to several items: the first takes the columns.
        if (role == ItemRole::None || role == ItemRole::Sender || taken[size_t(role)]) continue;
        // Marked even if no column turns up, so a second item of the same role gets no columns.
        taken[size_t(role)] = true;
        std::vector<int>& m = mapping[size_t(i)];
        switch (role) {
            case ItemRole::Postcode:
                m = first(Kind::Postcode);
                break;
            case ItemRole::Address1:
                m = address[0];
                break;
            case ItemRole::Address2:
                m = address[1];
                break;
            case ItemRole::Address3:
                m = address[2];
                break;
            case ItemRole::Company:
                m = first(Kind::Company);
                break;
            case ItemRole::Department:
                m = first(Kind::Department);
                break;
            case ItemRole::JobTitle:
                m = first(Kind::JobTitle);
                break;
            case ItemRole::Name:
                m = name;
                break;
            case ItemRole::JointName: {
                m = ColumnsOf(kinds, Kind::JointName);
                // Columns are in list order, so the three leftmost stay.
                if (m.size() > 3) m.resize(3);
                break;
            }
            case ItemRole::None:
            case ItemRole::Sender:
                break;
        }
    }
    // A list whose headings name nothing the design holds is mapped otherwise.
    if (found == ItemMapping{}) return found;
    // Must follow the comparison above: blank flags would make a mapping without columns differ
    // from the empty one.
    BlankUnmappedAddressees(found, roles);
    return found;
}

QString JoinerOf(ItemRole role) {
    if (role == ItemRole::JointName) return QStringLiteral("、");
    return role == ItemRole::Name ? QStringLiteral("\u3000") : QString();
}

QString WithHonorific(const QString& text, const QString& honorific) {
    if (text.isEmpty() || honorific.isEmpty() || EndsWithHonorific(text)) return text;
    return text + u'\u3000' + honorific;
}

// A cell of blanks alone counts as empty and falls back to the design's honorific.
QString HonorificFor(Honorific design, const QString& recordHonorific) {
    const QString own = recordHonorific.trimmed();
    return own.isEmpty() ? HonorificText(design) : own;
}

void ApplyHonorifics(std::array<QString, kItemMax>& texts, const ItemRoles& roles, Honorific design,
                     const QString& recordHonorific) {
    for (int i = 0; i < kItemMax; ++i) {
        if (roles[size_t(i)] != ItemRole::Name || texts[size_t(i)].isEmpty()) continue;
        texts[size_t(i)] = WithHonorific(texts[size_t(i)], HonorificFor(design, recordHonorific));
        // Leaving at the first name with text keeps the company step below from adding a second
        // honorific.
        return;
    }
    // Reached only when no name item holds text. A record's own honorific lifts the design's None,
    // but the text added below is still that of Onchu.
    if (design == Honorific::None && recordHonorific.trimmed().isEmpty()) return;
    int last = -1;
    // Departments are searched last, so one with text wins even if its item comes before the
    // company's; within a role the highest item wins.
    for (ItemRole role : {ItemRole::Company, ItemRole::Department})
        for (int i = 0; i < kItemMax; ++i)
            if (roles[size_t(i)] == role && !texts[size_t(i)].isEmpty()) last = i;
    if (last >= 0)
        texts[size_t(last)] = WithHonorific(texts[size_t(last)], HonorificText(Honorific::Onchu));
}

}  // namespace yorimaru
