#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <vector>

namespace yorimaru {

// One postcode's town (or business) as the table gives it.
struct PostcodeCandidate {
    QString postcode;  // seven digits
    QString address;   // prefecture, city and town, as written in the data
    QString office;    // a business postcode's office name; empty for a town
    // The postcode of a whole city for the towns the data does not list (Japan Post's
    // "以下に掲載がない場合"): a letter is sorted by it, but it carries no customer barcode.
    bool catchAll = false;

    bool IsOffice() const { return !office.isEmpty(); }
    bool operator==(const PostcodeCandidate&) const = default;
};

// The postcodes of the towns that an address begins with, and how many characters of the
// address (as given) the town covers.
struct AddressMatch {
    std::vector<PostcodeCandidate> candidates;
    qsizetype length = 0;
};

// One entry of Japan Post's data as a reader hands it to the table.
struct PostcodeRecordIn {
    QString postcode;  // seven digits
    QString prefecture;
    QString rest;    // city and town (a business: city, town and the rest of its address)
    QString office;  // a business's name
    bool catchAll = false;
};

// Many records in one piece, as a reader of large data gathers them: their texts one after
// another in one buffer. A table made from them is the one that the same records given as
// PostcodeRecordIn make.
struct PostcodeRecordsPacked {
    struct Entry {
        uint32_t code;    // the seven digits as a number
        uint32_t offset;  // into text: the prefecture, the rest, the office's name
        uint32_t prefLength, restLength, officeLength;
        bool catchAll;
    };
    std::vector<Entry> entries;
    std::u16string text;

    void Add(uint32_t code, QStringView prefecture, QStringView rest, QStringView office = {},
             bool catchAll = false);
    // `more`'s records after these.
    void Append(const PostcodeRecordsPacked& more);
    QStringView Rest(const Entry& e) const {
        return QStringView(text.data() + e.offset + e.prefLength, qsizetype(e.restLength));
    }
};

// The postcode table: every postcode to its towns or its business, and every town to its
// postcodes. Made once from the data and then only read; a table without data answers every
// lookup with nothing and says so through Empty().
class PostcodeTable {
public:
    PostcodeTable() = default;
    // Records whose postcode is not seven digits are left out.
    explicit PostcodeTable(const std::vector<PostcodeRecordIn>& records, QDate date = {});
    explicit PostcodeTable(const PostcodeRecordsPacked& records, QDate date = {});

    bool Empty() const { return records_.empty(); }
    size_t Size() const { return records_.size(); }
    // How old the data is: the date its maker gave it (or its file's date); invalid if unknown.
    QDate DataDate() const { return date_; }

    // The towns or the business of a postcode ("1000001", "100-0001", full-width digits).
    std::vector<PostcodeCandidate> Find(QStringView postcode) const;
    // The postcodes of the longest town name that the address begins with, with or without
    // its prefecture (a prefecture that is given must be the town's); none when no town fits.
    AddressMatch FindByAddress(QStringView address) const;
    // The length of the address (as given) up to and including the town of one of the
    // postcode's candidates, with or without the prefecture and city; -1 when it begins with
    // none of them.
    qsizetype TownEnd(QStringView postcode, QStringView address) const;

    // The stored form, for the cache (see postcodefiles.h); FromBytes refuses anything that is
    // not exactly such a form and says false.
    QByteArray ToBytes() const;
    bool FromBytes(QByteArrayView bytes);
    // Memory the table holds, in bytes.
    size_t MemoryBytes() const;

private:
    struct Record {
        uint32_t code;
        uint32_t textOffset;  // prefecture + rest, then the office's name
        uint16_t prefLength;
        uint16_t restLength;
        uint16_t officeLength;
        uint16_t flags;
    };
    struct Key {
        uint32_t offset;  // into keys_: the town's address without its prefecture, MatchForm
        uint32_t length;
        uint32_t record;
    };
    static constexpr uint16_t kCatchAll = 1;

    PostcodeCandidate Candidate(const Record& r) const;
    // The longest town that `q` (in MatchForm, `ends` its map back) begins with.
    AddressMatch LongestTown(const QString& q, const std::vector<qsizetype>& ends) const;
    QStringView KeyText(const Key& k) const;
    void BuildKeys();

    std::vector<Record> records_;  // by postcode
    std::u16string text_;
    std::vector<Key> keys_;  // by key text, towns only
    std::u16string keyText_;
    uint32_t longestKey_ = 0;
    QDate date_;
};

}  // namespace yorimaru
