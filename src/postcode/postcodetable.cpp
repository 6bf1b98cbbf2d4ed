/*
 * Holds a postcode table in memory and answers lookups from postcode to address and from address
 * to postcode. The constructor sorts the records by code and lays their texts end to end in one
 * UTF-16 string; BuildKeys then makes a second sorted list over the town texts in match form.
 * Postcode lookups search the records by halves, address lookups search the keys, and a found key
 * leads back to its record by index. ToBytes and FromBytes carry both sorted lists as raw arrays,
 * so a stored copy opens without sorting but must be checked for order and ranges first.
 */
#include "postcode/postcodetable.h"

#include "postcode/postcodetext.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace yorimaru {

namespace {

constexpr char kMagic[8] = {'Y', 'R', 'M', 'P', 'O', 'S', 'T', '1'};
// Raise this when the layout of Record or Key, or what MatchForm gives, changes: a stored copy
// holds the raw structs and the finished keys, and FromBytes refuses another version.
constexpr uint32_t kFormatVersion = 1;

// 64-bit FNV-1a, used to notice a damaged copy. The cast to uint8_t keeps a byte above 0x7f from
// being sign-extended into the high bits where char is signed.
uint64_t Fnv1a(const char* data, size_t size) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= uint8_t(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Copies nothing: the view holds only while the string is neither changed nor destroyed. The
// caller keeps offset and length inside the string.
QStringView View(const std::u16string& s, size_t offset, size_t length) {
    return QStringView(s.data() + offset, qsizetype(length));
}

// Looks at a single character, so a 町 or 市 in the middle of a name counts as well; the callers
// therefore treat it as a possible end of a city and not as proof.
bool IsCityEnd(QChar c) {
    return c == u'市' || c == u'区' || c == u'町' || c == u'村' || c == u'郡';
}

template <typename T>
void Append(QByteArray& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Writes the elements as they lie in memory, so T must be trivially copyable and hold no pointers.
template <typename T>
void AppendVector(QByteArray& out, const std::vector<T>& v) {
    out.append(reinterpret_cast<const char*>(v.data()), qsizetype(v.size() * sizeof(T)));
}

// Reads what Append wrote, never past the end.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes), end_(bytes.size()) {}
    template <typename T>
    bool Read(T& value) {
        // Compares with what is left instead of adding to pos_, so the test cannot overflow.
        if (end_ - pos_ < qsizetype(sizeof(T))) return false;
        std::memcpy(&value, bytes_.constData() + pos_, sizeof(T));
        pos_ += qsizetype(sizeof(T));
        return true;
    }
    template <typename Container>
    bool ReadArray(Container& c, uint64_t count) {
        using T = typename Container::value_type;
        // The count comes from the bytes themselves. Dividing what is left avoids an overflowing
        // product, and testing before resize keeps a damaged count from asking for a huge
        // allocation.
        if (count > uint64_t(end_ - pos_) / sizeof(T)) return false;
        c.resize(size_t(count));
        // An empty container's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (count == 0) return true;
        std::memcpy(c.data(), bytes_.constData() + pos_, size_t(count) * sizeof(T));
        pos_ += qsizetype(count * sizeof(T));
        return true;
    }
    bool AtEnd() const { return pos_ == end_; }

private:
    QByteArrayView bytes_;
    qsizetype end_;
    qsizetype pos_ = 0;
};

}  // namespace

void PostcodeRecordsPacked::Add(uint32_t code, QStringView prefecture, QStringView rest,
                                QStringView office, bool catchAll) {
    // The offset is taken before the texts are appended. One offset serves all three: with text 20
    // long, a prefecture of 3 and a rest of 5, the rest starts at 23 and the office at 28.
    entries.push_back(Entry{code, uint32_t(text.size()), uint32_t(prefecture.size()),
                            uint32_t(rest.size()), uint32_t(office.size()), catchAll});
    for (QStringView part : {prefecture, rest, office})
        text.append(reinterpret_cast<const char16_t*>(part.utf16()), size_t(part.size()));
}

void PostcodeRecordsPacked::Append(const PostcodeRecordsPacked& more) {
    // Entries of `more` count from the start of its own text, which lands behind this one: with
    // 100 characters here, its offset 0 becomes 100. The size must be read before the texts are
    // joined.
    const uint32_t shift = uint32_t(text.size());
    entries.reserve(entries.size() + more.entries.size());
    for (Entry e : more.entries) {
        e.offset += shift;
        entries.push_back(e);
    }
    text += more.text;
}

namespace {

PostcodeRecordsPacked Packed(const std::vector<PostcodeRecordIn>& records) {
    PostcodeRecordsPacked packed;
    packed.entries.reserve(records.size());
    for (const PostcodeRecordIn& in : records) {
        const QString& p = in.postcode;
        // A postcode that is not exactly seven ASCII digits drops its record without a report.
        // "0010000" becomes the number 10000; Candidate puts the zeros back.
        if (p.size() != 7) continue;
        uint32_t code = 0;
        bool ok = true;
        for (QChar c : p) {
            ok = ok && c >= u'0' && c <= u'9';
            code = code * 10 + uint32_t(c.unicode() - u'0');
        }
        if (ok) packed.Add(code, in.prefecture, in.rest, in.office, in.catchAll);
    }
    return packed;
}

}  // namespace

PostcodeTable::PostcodeTable(const std::vector<PostcodeRecordIn>& records, QDate date)
    : PostcodeTable(Packed(records), date) {}

PostcodeTable::PostcodeTable(const PostcodeRecordsPacked& records, QDate date) : date_(date) {
    // By postcode, the data's order kept among the towns of one postcode.
    const std::vector<PostcodeRecordsPacked::Entry>& in = records.entries;
    // Indices are sorted instead of the entries, which stay as the caller gave them.
    std::vector<uint32_t> order(in.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(i);
    auto byCode = [&in](uint32_t a, uint32_t b) { return in[a].code < in[b].code; };
    // Input already in code order costs one pass and no sort.
    if (!std::is_sorted(order.begin(), order.end(), byCode))
        std::stable_sort(order.begin(), order.end(), byCode);
    // Each text is cut to what a record can hold.
    auto cut = [](uint32_t length) { return std::min<uint32_t>(length, 0xffff); };
    // The exact size after cutting, so the text is allocated once.
    size_t textSize = 0;
    for (const auto& e : in)
        textSize += cut(e.prefLength) + cut(e.restLength) + cut(e.officeLength);
    text_.reserve(textSize);
    records_.reserve(order.size());
    const char16_t* const from = records.text.data();
    for (const uint32_t index : order) {
        const PostcodeRecordsPacked::Entry& e = in[index];
        const uint32_t pref = cut(e.prefLength), rest = cut(e.restLength),
                       office = cut(e.officeLength);
        // The text offset is read before this record's texts are appended. The catch-all mark is
        // kept for towns and dropped for a record with an office.
        records_.push_back(Record{e.code, uint32_t(text_.size()), uint16_t(pref), uint16_t(rest),
                                  uint16_t(office),
                                  uint16_t(e.catchAll && e.officeLength == 0 ? kCatchAll : 0)});
        // Copies the cut lengths but steps through the source by the uncut ones: after a
        // prefecture of 70000 characters, 65535 are copied and the rest is still read from offset
        // + 70000.
        text_.append(from + e.offset, pref);
        text_.append(from + e.offset + e.prefLength, rest);
        text_.append(from + e.offset + e.prefLength + e.restLength, office);
    }
    BuildKeys();
}

// Makes a key from each town's text without its prefecture, so an address can be found with or
// without one; LongestTown compares the prefecture separately. Records with an office get no key
// and are found by postcode alone. Needs records_ and text_ complete, as keys refer to records by
// index.
void PostcodeTable::BuildKeys() {
    keys_.clear();
    keyText_.clear();
    longestKey_ = 0;
    size_t textSize = 0;
    for (const Record& r : records_)
        if (r.officeLength == 0) textSize += r.restLength;
    keyText_.reserve(textSize);  // MatchForm never lengthens a text
    std::vector<Key> keys;
    keys.reserve(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (r.officeLength != 0) continue;
        const size_t start = keyText_.size();
        AppendMatchForm(View(text_, r.textOffset + r.prefLength, r.restLength), keyText_);
        const uint32_t length = uint32_t(keyText_.size() - start);
        // A text of which MatchForm leaves nothing gets no key; LongestTown never searches for
        // length 0.
        if (length == 0) continue;
        keys.push_back(Key{uint32_t(start), length, uint32_t(i)});
        longestKey_ = std::max(longestKey_, length);
    }
    // In key text order, the records' order kept among equal keys. The first eight
    // characters, packed into two numbers, decide most comparisons (no key holds U+0000, so a
    // shorter key packed with zeros comes first, as it should).
    struct Sorting {
        uint64_t head[2];
        uint32_t key;
    };
    std::vector<Sorting> sorting;
    sorting.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        Sorting s{{0, 0}, uint32_t(k)};
        // Four UTF-16 units go into each number, the first one highest, so comparing numbers
        // compares texts. "AB" gives head[0] = 0x0041004200000000 and head[1] = 0.
        for (uint32_t c = 0; c < 8; ++c)
            s.head[c / 4] =
                (s.head[c / 4] << 16) | (c < keys[k].length ? keyText_[keys[k].offset + c] : 0u);
        sorting.push_back(s);
    }
    // This order must be the one QStringView's < gives, by UTF-16 unit, because LongestTown
    // searches and FromBytes checks with that operator.
    std::sort(sorting.begin(), sorting.end(), [&](const Sorting& a, const Sorting& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const Key& x = keys[a.key];
        const Key& y = keys[b.key];
        // The heads are equal here, so for two long keys only the part from the ninth character on
        // is left to compare.
        if (x.length > 8 && y.length > 8) {
            const int c =
                std::u16string_view(keyText_.data() + x.offset + 8, x.length - 8)
                    .compare(std::u16string_view(keyText_.data() + y.offset + 8, y.length - 8));
            if (c != 0) return c < 0;
        } else if (x.length != y.length) {
            return x.length < y.length;  // the same first eight: the shorter is a prefix
        }
        // Key numbers rise with the record index, so this tie-break keeps the records' order
        // although std::sort is not stable.
        return a.key < b.key;
    });
    keys_.reserve(keys.size());
    for (const Sorting& s : sorting) keys_.push_back(keys[s.key]);
    keyText_.shrink_to_fit();
}

QStringView PostcodeTable::KeyText(const Key& k) const {
    return View(keyText_, k.offset, k.length);
}

PostcodeCandidate PostcodeTable::Candidate(const Record& r) const {
    PostcodeCandidate c;
    // Padded to seven places: code 10000 gives "0010000".
    c.postcode = QStringLiteral("%1").arg(r.code, 7, 10, QLatin1Char('0'));
    // Prefecture and rest lie side by side in text_, so one view spans the whole address, in the
    // data's own spelling and not in match form.
    c.address = View(text_, r.textOffset, size_t(r.prefLength) + r.restLength).toString();
    c.office = View(text_, r.textOffset + r.prefLength + r.restLength, r.officeLength).toString();
    c.catchAll = (r.flags & kCatchAll) != 0;
    return c;
}

// Gives the candidates in the data's order, or none when PostcodeDigits finds no usable postcode.
// lower_bound lands on the first record of the code, and the records sharing it follow directly.
std::vector<PostcodeCandidate> PostcodeTable::Find(QStringView postcode) const {
    std::vector<PostcodeCandidate> out;
    const QString digits = PostcodeDigits(postcode);
    if (digits.isEmpty()) return out;
    const uint32_t code = digits.toUInt();
    auto it = std::lower_bound(records_.begin(), records_.end(), code,
                               [](const Record& r, uint32_t c) { return r.code < c; });
    for (; it != records_.end() && it->code == code; ++it) {
        PostcodeCandidate c = Candidate(*it);
        // Records that give equal candidates are listed once.
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(std::move(c));
    }
    return out;
}

// Finds the longest start of `q`, after its prefecture, that equals a whole key. `q` is in match
// form, and ends[i] tells how far into the address as written its character i reaches, so both
// must have the same length.
AddressMatch PostcodeTable::LongestTown(const QString& q,
                                        const std::vector<qsizetype>& ends) const {
    AddressMatch match;
    const qsizetype prefLength = PrefectureLength(q);
    const QStringView pref = QStringView(q).left(prefLength);
    const QStringView body = QStringView(q).mid(prefLength);
    // Goes from the longest possible text down, one binary search for each length, and stops at
    // the first length with a candidate. A length whose keys all belong to other prefectures does
    // not stop it.
    for (qsizetype length = std::min<qsizetype>(body.size(), longestKey_); length > 0; --length) {
        const QStringView want = body.left(length);
        auto it = std::lower_bound(keys_.begin(), keys_.end(), want,
                                   [this](const Key& k, QStringView w) { return KeyText(k) < w; });
        for (; it != keys_.end() && KeyText(*it) == want; ++it) {
            const Record& r = records_[it->record];
            // Towns of the same name exist in several prefectures. When the address names none,
            // all of them become candidates.
            if (!pref.isEmpty() && MatchForm(View(text_, r.textOffset, r.prefLength)) != pref)
                continue;
            PostcodeCandidate c = Candidate(r);
            if (std::find(match.candidates.begin(), match.candidates.end(), c) ==
                match.candidates.end())
                match.candidates.push_back(std::move(c));
        }
        if (!match.candidates.empty()) {
            // Turns the match back into a length in the address as written: a prefecture of 3 and
            // a town of 5 read ends[7].
            match.length = ends[size_t(prefLength + length - 1)];
            return match;
        }
    }
    return match;
}

AddressMatch PostcodeTable::FindByAddress(QStringView address) const {
    std::vector<qsizetype> ends;
    const QString q = MatchForm(address, &ends);
    AddressMatch match = LongestTown(q, ends);
    // Japan Post's data leaves out the 大字 or 字 that an address may write before its town:
    // the address is tried again without it.
    for (const char16_t* word : {u"大字", u"字"}) {
        const QString w = QString::fromUtf16(word);
        // Starts at 1 because a character must stand before the word for IsCityEnd to look at.
        for (qsizetype at = q.indexOf(w, 1); at > 0; at = q.indexOf(w, at + 1)) {
            // This also passes over the 字 inside 大字, since 大 ends no city; the two are removed
            // together or not at all.
            if (!IsCityEnd(q[at - 1])) continue;
            QString shorter = q;
            shorter.remove(at, w.size());
            std::vector<qsizetype> shorterEnds = ends;
            // The entries are removed along with the characters, while those left still point into
            // the full address: with 大字 at 5, what was ends[7] becomes shorterEnds[5].
            shorterEnds.erase(shorterEnds.begin() + at, shorterEnds.begin() + at + w.size());
            AddressMatch other = LongestTown(shorter, shorterEnds);
            // Both lengths are measured in the address as written, so they can be compared; on a
            // tie the earlier match stays.
            if (other.length > match.length) match = std::move(other);
            break;
        }
    }
    return match;
}

namespace {
// The length of the pieces one after the other when `text` begins with them; 0 when it does not.
qsizetype LengthOfStart(QStringView text, std::initializer_list<QStringView> pieces) {
    qsizetype at = 0;
    for (QStringView piece : pieces) {
        // The size is tested first because sliced must not reach past the end. An empty piece fits
        // anywhere and adds nothing.
        if (piece.size() > text.size() - at || text.sliced(at, piece.size()) != piece) return 0;
        at += piece.size();
    }
    return at;
}
}  // namespace

// Gives the position in `address`, as written, just after the town that `postcode` stands for, or
// -1 when the postcode is unusable, has no town, or the address does not begin with one of its
// towns.
qsizetype PostcodeTable::TownEnd(QStringView postcode, QStringView address) const {
    const QString digits = PostcodeDigits(postcode);
    if (digits.isEmpty()) return -1;
    const uint32_t code = digits.toUInt();
    std::vector<qsizetype> ends;
    const QString q = MatchForm(address, &ends);
    qsizetype best = 0;
    auto it = std::lower_bound(records_.begin(), records_.end(), code,
                               [](const Record& r, uint32_t c) { return r.code < c; });
    for (; it != records_.end() && it->code == code; ++it) {
        // Business records name an office, not a town to look for.
        if (it->officeLength != 0) continue;
        const QString pref = MatchForm(View(text_, it->textOffset, it->prefLength));
        const QString rest =
            MatchForm(View(text_, it->textOffset + it->prefLength, it->restLength));
        if (rest.isEmpty()) continue;
        // The town starts after any 市, 区, 町, 村 or 郡; the address may give the city and
        // town with or without the prefecture, or the town alone, and may write 大字 or 字
        // before the town, which Japan Post's data leaves out.
        for (qsizetype start = 0; start < rest.size(); ++start) {
            if (start > 0 && !IsCityEnd(rest[start - 1])) continue;
            const QStringView head = QStringView(rest).left(start);
            const QStringView town = QStringView(rest).mid(start);
            for (const char16_t* infix : {u"", u"大字", u"字"}) {
                const QStringView i(infix);
                // The longest fit over all records, splits and spellings wins, so a short town
                // name does not hide a longer one. A failed fit gives 0 and changes nothing.
                best = std::max({best, LengthOfStart(q, {pref, head, i, town}),
                                 LengthOfStart(q, {head, i, town}), LengthOfStart(q, {i, town})});
            }
        }
    }
    return best == 0 ? -1 : ends[size_t(best - 1)];
}

// Writes the header, the four counts and longestKey_, then the arrays, then the checksum.
// FromBytes reads in exactly this order, so the two must change together.
QByteArray PostcodeTable::ToBytes() const {
    QByteArray out;
    out.reserve(qsizetype(sizeof kMagic + sizeof kFormatVersion + sizeof(int64_t) +
                          4 * sizeof(uint64_t) + sizeof longestKey_ +
                          records_.size() * sizeof(Record) + text_.size() * 2 +
                          keys_.size() * sizeof(Key) + keyText_.size() * 2 + sizeof(uint64_t)));
    out.append(kMagic, sizeof kMagic);
    Append(out, kFormatVersion);
    // Day 0 stands for "no date" and is read back as an invalid QDate.
    Append(out, int64_t(date_.isValid() ? date_.toJulianDay() : 0));
    Append(out, uint64_t(records_.size()));
    Append(out, uint64_t(text_.size()));
    Append(out, uint64_t(keys_.size()));
    Append(out, uint64_t(keyText_.size()));
    Append(out, longestKey_);
    AppendVector(out, records_);
    out.append(reinterpret_cast<const char*>(text_.data()), qsizetype(text_.size() * 2));
    AppendVector(out, keys_);
    out.append(reinterpret_cast<const char*>(keyText_.data()), qsizetype(keyText_.size() * 2));
    // The sum is computed before Append adds it, so it covers all bytes in front of it and not
    // itself.
    Append(out, Fnv1a(out.constData(), size_t(out.size())));
    return out;
}

// Reads into locals and moves them into the table after the last check, so on false the table
// keeps what it had.
bool PostcodeTable::FromBytes(QByteArrayView bytes) {
    constexpr qsizetype kSum = sizeof(uint64_t);
    // Without this, `end` could be negative or the magic incomplete.
    if (bytes.size() < qsizetype(sizeof kMagic) + kSum) return false;
    const qsizetype end = bytes.size() - kSum;
    uint64_t sum = 0;  // as Append wrote it: the machine's byte order
    std::memcpy(&sum, bytes.sliced(end, kSum).data(), sizeof sum);
    if (sum != Fnv1a(bytes.constData(), size_t(end))) return false;
    if (std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) return false;
    // Leaves out the magic and the checksum, so AtEnd means that the arrays filled the space
    // exactly.
    Reader in(bytes.sliced(sizeof kMagic, end - qsizetype(sizeof kMagic)));
    uint32_t version = 0, longest = 0;
    int64_t julian = 0;
    uint64_t nRecords = 0, nText = 0, nKeys = 0, nKeyText = 0;
    std::vector<Record> records;
    std::u16string text, keyText;
    std::vector<Key> keys;
    if (!in.Read(version) || version != kFormatVersion || !in.Read(julian) || !in.Read(nRecords) ||
        !in.Read(nText) || !in.Read(nKeys) || !in.Read(nKeyText) || !in.Read(longest) ||
        !in.ReadArray(records, nRecords) || !in.ReadArray(text, nText) ||
        !in.ReadArray(keys, nKeys) || !in.ReadArray(keyText, nKeyText) || !in.AtEnd())
        return false;
    // Every range must lie inside its text, the records in postcode order, the keys in order.
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // Find and TownEnd rely on this order for their binary search; equal codes side by side
        // are allowed.
        if (r.code > 9999999 || (i > 0 && records[i - 1].code > r.code)) return false;
        // Added up in 64 bits, since an offset near the top of 32 bits would otherwise wrap round
        // and pass.
        if (uint64_t(r.textOffset) + r.prefLength + r.restLength + r.officeLength > text.size())
            return false;
    }
    uint32_t longestSeen = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        if (k.record >= records.size() || uint64_t(k.offset) + k.length > keyText.size())
            return false;
        if (i > 0 && View(keyText, keys[i - 1].offset, keys[i - 1].length) >
                         View(keyText, k.offset, k.length))
            return false;
        longestSeen = std::max(longestSeen, k.length);
    }
    // LongestTown starts from this length: too small a value would hide the longer keys.
    if (longestSeen != longest) return false;
    records_ = std::move(records);
    text_ = std::move(text);
    keys_ = std::move(keys);
    keyText_ = std::move(keyText);
    longestKey_ = longest;
    date_ = julian == 0 ? QDate() : QDate::fromJulianDay(julian);
    return true;
}

// Counts the capacity of the four arrays, not their size, and leaves out the object itself.
size_t PostcodeTable::MemoryBytes() const {
    return records_.capacity() * sizeof(Record) + text_.capacity() * 2 +
           keys_.capacity() * sizeof(Key) + keyText_.capacity() * 2;
}

}  // namespace yorimaru
