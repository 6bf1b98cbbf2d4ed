#include "postcode/postcodefiles.h"

#include "platform/cp932.h"
#include "platform/regularfile.h"
#include "postcode/postcodetext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if __has_include(<iconv.h>)
#include <iconv.h>
#define YORIMARU_HAVE_ICONV 1
#endif

namespace yorimaru {

namespace {

constexpr qint64 kLargestDataFile = 256ll << 20;  // Japan Post's files are about 20 MB

// --- EUC-JIS-2004 (Qt has no codec for it; the C library has), a whole file in one go.
// A line holding a byte sequence that is no EUC-JIS-2004 character comes out as
// kUnreadableLine alone (a comment line as ";;"), so every line keeps its number.
constexpr char16_t kUnreadableLine = u'\uffff';

class EucJis2004Decoder {
public:
    EucJis2004Decoder() {
#ifdef YORIMARU_HAVE_ICONV
        cd_ = iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE",
                         "EUC-JISX0213");
#endif
    }
    ~EucJis2004Decoder() {
#ifdef YORIMARU_HAVE_ICONV
        if (cd_ != iconv_t(-1)) iconv_close(cd_);
#endif
    }
    EucJis2004Decoder(const EucJis2004Decoder&) = delete;
    EucJis2004Decoder& operator=(const EucJis2004Decoder&) = delete;

    bool Valid() const {
#ifdef YORIMARU_HAVE_ICONV
        return cd_ != iconv_t(-1);
#else
        return false;
#endif
    }
    // The text of `bytes`; false only when the converter fails for another reason than a bad
    // sequence.
    bool DecodeLines(QByteArrayView bytes, QString& out) {
#ifdef YORIMARU_HAVE_ICONV
        // No character takes fewer bytes than UTF-16 units (a pair of units, a character
        // outside the BMP or a kana with its combining mark, comes from two or three bytes).
        out.resize(bytes.size() + 8);
        char16_t* const outBegin = reinterpret_cast<char16_t*>(out.data());
        const size_t outBytes = size_t(out.size()) * sizeof(char16_t);
        const char* const begin = bytes.data();
        const char* const end = begin + bytes.size();
        char* in = const_cast<char*>(begin);
        size_t inLeft = size_t(bytes.size());
        char* o = reinterpret_cast<char*>(outBegin);
        size_t outLeft = outBytes;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        for (;;) {
            size_t done = iconv(cd_, &in, &inLeft, &o, &outLeft);
            if (done != size_t(-1)) done = iconv(cd_, nullptr, nullptr, &o, &outLeft);
            if (done != size_t(-1)) break;
            if (errno != EILSEQ && errno != EINVAL) return false;
            // The bad sequence's line: what it gave so far goes, the marker stands for it and
            // the reading goes on at its end. Every line before it has given its text and its
            // LF (the converter holds back at most a character that may take a combining mark).
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            char16_t* lineOut = reinterpret_cast<char16_t*>(o);
            while (lineOut > outBegin && lineOut[-1] != u'\n') --lineOut;
            const char* lineIn = in;
            while (lineIn > begin && lineIn[-1] != '\n') --lineIn;
            const char* lineEnd = static_cast<const char*>(std::memchr(in, '\n', size_t(end - in)));
            if (!lineEnd) lineEnd = end;
            if (end - lineIn >= 2 && lineIn[0] == ';' && lineIn[1] == ';') {
                *lineOut++ = u';';
                *lineOut++ = u';';
            } else {
                *lineOut++ = kUnreadableLine;
            }
            o = reinterpret_cast<char*>(lineOut);
            outLeft = outBytes - size_t(o - reinterpret_cast<char*>(outBegin));
            in = const_cast<char*>(lineEnd);
            inLeft = size_t(end - lineEnd);
        }
        out.truncate(qsizetype((o - reinterpret_cast<char*>(outBegin)) / 2));
        return true;
#else
        (void)bytes;
        (void)out;
        return false;
#endif
    }

private:
#ifdef YORIMARU_HAVE_ICONV
    iconv_t cd_ = iconv_t(-1);
#endif
};

void Skip(PostcodeReading& r, qsizetype line) {
    if (r.skippedLines++ == 0) r.firstSkippedLine = line;
}

bool SevenDigits(QStringView s) {
    return s.size() == 7 &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "（１階）" stays (skyscrapers have a postcode per floor); other notes in brackets
// ("（次のビルを除く）", "（１～１９丁目）") are dropped.
QString TownWithoutNotes(const QString& town) {
    const qsizetype open = town.indexOf(u'（');
    if (open < 0) return town;
    const QStringView note = QStringView(town).mid(open);
    if (note.endsWith(u"階）") || note.contains(u"階層不明")) return town;
    return town.left(open);
}

// Japan Post's town field made into the town: "以下に掲載がない場合" is the whole city's
// catch-all, "...の次に番地がくる場合" a city whose addresses need no town.
void SetTown(PostcodeRecordIn& r, const QString& city, const QString& town) {
    if (town == u"以下に掲載がない場合") {
        r.rest = city;
        r.catchAll = true;
    } else if (town.endsWith(u"の次に番地がくる場合") ||
               (town.size() > 2 && town.endsWith(u"一円"))) {
        r.rest = city;
    } else {
        r.rest = city + TownWithoutNotes(town);
    }
}

// The fields of one CSV line: quoted or not, a doubled quote inside quotes is one.
QStringList CsvFields(QStringView line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

bool ValidPrefecture(const QString& p) { return !p.isEmpty() && PrefectureLength(p) == p.size(); }

// SKK's town data leaves out the catch-all town; its entry is then a whole city, which other
// entries begin with, and Japan Post gives it a code ending in 00. `prefectures` holds each
// record's index in Prefectures().
void MarkSkkCatchAlls(PostcodeRecordsPacked& records, const std::vector<uint8_t>& prefectures) {
    auto cityLike = [](QChar c) { return c == u'市' || c == u'区' || c == u'町' || c == u'村'; };
    auto view = [](QStringView s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
    };
    auto bit = [&](size_t i) { return uint64_t(1) << prefectures[i]; };
    std::vector<PostcodeRecordsPacked::Entry>& entries = records.entries;
    // The city and town of each possible catch-all, with the prefectures it is one in.
    std::unordered_map<std::u16string_view, uint64_t> candidates;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QStringView rest = records.Rest(entries[i]);
        if (entries[i].code % 100 == 0 && !rest.isEmpty() && cityLike(rest.back()))
            candidates[view(rest)] |= bit(i);
    }
    // Those that a longer address begins with.
    std::unordered_map<std::u16string_view, uint64_t> begun;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QStringView rest = records.Rest(entries[i]);
        for (qsizetype length = 1; length < rest.size(); ++length) {
            if (!cityLike(rest[length - 1])) continue;
            const auto it = candidates.find(view(rest.left(length)));
            if (it != candidates.end() && (it->second & bit(i))) begun[it->first] |= bit(i);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].code % 100 != 0) continue;
        const auto it = begun.find(view(records.Rest(entries[i])));
        if (it != begun.end() && (it->second & bit(i))) entries[i].catchAll = true;
    }
}

QDate SkkDate(const QString& line) {
    // ";; Time-stamp: <04 May 2022>"
    const qsizetype open = line.indexOf(u'<'), close = line.indexOf(u'>');
    if (open < 0 || close <= open) return {};
    return QLocale::c().toDate(line.mid(open + 1, close - open - 1).simplified(),
                               QStringLiteral("dd MMM yyyy"));
}

// What an SKK dictionary, or one stretch of its whole lines, gave (lines counted from the
// stretch's first).
struct SkkReading {
    PostcodeRecordsPacked records;
    std::vector<uint8_t> prefectures;  // each record's index in Prefectures()
    QDate date;
    bool dated = false;  // a Time-stamp line was seen (its date may still be invalid)
    int skippedLines = 0;
    qsizetype firstSkippedLine = 0;
    qsizetype lines = 0;
    QString error;
    void Skip(qsizetype line) {
        if (skippedLines++ == 0) firstSkippedLine = line;
    }
};

SkkReading ReadSkkStretch(QByteArrayView bytes, bool offices) {
    SkkReading r;
    EucJis2004Decoder decoder;
    QString text;
    if (!decoder.Valid() || !decoder.DecodeLines(bytes, text)) {
        r.error = QStringLiteral("EUC-JIS-2004 の文字を読む手段がありません");
        return r;
    }
    const std::vector<QString>& prefectureNames = Prefectures();
    const qsizetype lines = text.count(u'\n') + 1;
    r.records.entries.reserve(size_t(lines));
    r.records.text.reserve(size_t(text.size()));
    r.prefectures.reserve(size_t(lines));
    qsizetype number = 0;
    QString joined;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        ++number;
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty()) continue;
        if (line.startsWith(u";;")) {
            if (line.contains(u"Time-stamp:")) {
                r.date = SkkDate(line.toString());
                r.dated = true;
            }
            continue;
        }
        const qsizetype blank = line.indexOf(u' ');
        if (blank < 0 || !SevenDigits(line.left(blank)) || !line.endsWith(u'/') ||
            line.mid(blank + 1, 1) != u"/") {
            r.Skip(number);
            continue;
        }
        uint32_t code = 0;
        for (QChar c : line.left(blank)) code = code * 10 + uint32_t(c.unicode() - u'0');
        const qsizetype inner = line.size() - blank - 3;
        bool any = false, damaged = false;
        for (QStringView entry :
             QStringTokenizer(inner > 0 ? line.sliced(blank + 2, inner) : QStringView(), u'/',
                              Qt::SkipEmptyParts)) {
            any = true;
            QStringView address = entry, office;
            if (offices) {
                const qsizetype at = entry.indexOf(u" @ ");
                if (at <= 0) {
                    damaged = true;
                    continue;
                }
                office = entry.left(at);
                address = entry.sliced(at + 3);
            } else if (const qsizetype join = address.indexOf(u"）（"); join > 0) {
                // "名駅ミッドランドスクエア高層棟）（１階" is Japan Post's "...高層棟（１階）".
                joined.clear();
                joined.append(address.left(join)).append(u'（');
                joined.append(address.sliced(join + 2)).append(u'）');
                address = joined;
            }
            const int pref = PrefectureIndex(address);
            if (pref < 0) {
                damaged = true;
                continue;
            }
            const QString& prefecture = prefectureNames[size_t(pref)];
            r.records.Add(code, prefecture, address.sliced(prefecture.size()), office);
            r.prefectures.push_back(uint8_t(pref));
        }
        if (!any || damaged) r.Skip(number);
    }
    r.lines = text.endsWith(u'\n') ? number - 1 : number;  // no line after the last LF
    return r;
}

// The dictionaries are read in stretches of whole lines side by side; below this size a file
// is one stretch.
constexpr qsizetype kSkkStretchBytes = 512 << 10;

// An SKK dictionary read in stretches side by side.
SkkReading ReadSkk(const QByteArray& bytes, bool offices) {
    // Whole lines each: a stretch ends just after an LF.
    const qsizetype count = std::clamp<qsizetype>(
        bytes.size() / kSkkStretchBytes, 1,
        std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, 4));
    std::vector<QByteArrayView> stretches;
    qsizetype start = 0;
    for (qsizetype k = 1; k <= count && start < bytes.size(); ++k) {
        qsizetype end = bytes.size();
        if (k < count) {
            const qsizetype lf = bytes.indexOf('\n', std::max(start, bytes.size() * k / count));
            if (lf >= 0) end = lf + 1;
        }
        stretches.push_back(QByteArrayView(bytes).sliced(start, end - start));
        start = end;
    }
    if (stretches.empty()) stretches.push_back(QByteArrayView(bytes));
    std::vector<SkkReading> read(stretches.size());
    {
        std::vector<std::thread> others;
        others.reserve(stretches.size());
        for (size_t k = 1; k < stretches.size(); ++k) {
            try {
                others.emplace_back([&, k] { read[k] = ReadSkkStretch(stretches[k], offices); });
            } catch (const std::system_error&) {  // no thread to be had: read it here
                read[k] = ReadSkkStretch(stretches[k], offices);
            }
        }
        read[0] = ReadSkkStretch(stretches[0], offices);
        for (std::thread& t : others) t.join();
    }

    SkkReading r = std::move(read[0]);
    if (!r.error.isEmpty()) return r;
    for (size_t k = 1; k < read.size(); ++k) {
        SkkReading& part = read[k];
        if (!part.error.isEmpty()) return std::move(part);
        if (part.skippedLines > 0 && r.skippedLines == 0)
            r.firstSkippedLine = r.lines + part.firstSkippedLine;
        r.skippedLines += part.skippedLines;
        if (part.dated) {  // the last one counts
            r.date = part.date;
            r.dated = true;
        }
        r.records.Append(part.records);
        r.prefectures.insert(r.prefectures.end(), part.prefectures.begin(), part.prefectures.end());
        r.lines += part.lines;
    }
    if (!offices) MarkSkkCatchAlls(r.records, r.prefectures);
    if (r.records.entries.empty()) r.error = QStringLiteral("郵便番号がありません");
    return r;
}

// --- the compact copies

QByteArray ReadWhole(const QString& path, QString* why = nullptr) {
    QFile f(path);
    const QString error = OpenRegularFile(f);
    if (!error.isEmpty()) {
        if (why) *why = error;
        return {};
    }
    if (f.size() > kLargestDataFile) {
        if (why) *why = QStringLiteral("ファイルが大きすぎます");
        return {};
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError && why) *why = f.errorString();
    return bytes;
}

// What the copy was made from: each file's path, size and time, one a line.
QByteArray SourceStamp(const QString& kind, const QStringList& files) {
    QByteArray stamp = kind.toUtf8() + '\n';
    for (const QString& path : files) {
        const QFileInfo info(path);
        stamp += path.toUtf8() + '\t' + QByteArray::number(info.size()) + '\t' +
                 QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    return stamp;
}

bool WriteCache(const QString& path, const QByteArray& stamp, const PostcodeTable& table) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const uint32_t length = uint32_t(stamp.size());
    const QByteArray bytes = table.ToBytes();
    if (f.write(reinterpret_cast<const char*>(&length), sizeof length) != sizeof length ||
        f.write(stamp) != stamp.size() || f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// The table of a copy, or nothing when the copy is missing, damaged or (with `wantStamp`)
// made from other files. `stamp` receives the stamp it carries.
std::shared_ptr<PostcodeTable> ReadCache(const QString& path, const QByteArray* wantStamp,
                                         QByteArray* stamp = nullptr) {
    if (!QFileInfo::exists(path)) return nullptr;
    const QByteArray bytes = ReadWhole(path);
    uint32_t length = 0;
    if (bytes.size() < qsizetype(sizeof length)) return nullptr;
    std::memcpy(&length, bytes.constData(), sizeof length);
    if (length > uint64_t(bytes.size()) - sizeof length) return nullptr;
    const QByteArrayView view(bytes);
    const QByteArrayView carried = view.sliced(sizeof length, length);
    if (stamp) *stamp = carried.toByteArray();
    if (wantStamp && carried != QByteArrayView(*wantStamp)) return nullptr;
    auto table = std::make_shared<PostcodeTable>();
    if (!table->FromBytes(view.sliced(qsizetype(sizeof length) + length))) return nullptr;
    return table;
}

QString NoDataText() {
    return QStringLiteral(
        "郵便番号データがありません。\n"
        "skkdic-extra パッケージを入れるか、日本郵便の郵便番号データを読み込んでください。");
}

struct Built {
    std::shared_ptr<PostcodeTable> table;
    QString message;
    int readRecords = 0;
};

// Reads Japan Post's files into one table.
Built BuildFromJapanPost(const QStringList& files) {
    Built b;
    std::vector<PostcodeRecordIn> all;
    QDate newest;
    QStringList notes;
    for (const QString& path : files) {
        QString why;
        const QByteArray bytes = ReadWhole(path, &why);
        const QString name = QFileInfo(path).fileName();
        if (!why.isEmpty()) {
            b.message = QStringLiteral("%1 を読めません: %2").arg(name, why);
            return b;
        }
        PostcodeReading r = ReadJapanPostCsv(bytes);
        if (!r.error.isEmpty()) {
            b.message = QStringLiteral("%1 を読めません: %2").arg(name, r.error);
            return b;
        }
        if (r.skippedLines > 0)
            notes.append(QStringLiteral("%1 の %2 行を読み飛ばしました (最初は %3 行目)")
                             .arg(name)
                             .arg(r.skippedLines)
                             .arg(r.firstSkippedLine));
        const QDate date = QFileInfo(path).lastModified().date();
        if (!newest.isValid() || date > newest) newest = date;
        b.readRecords += int(r.records.size());
        std::move(r.records.begin(), r.records.end(), std::back_inserter(all));
    }
    // The towns replace the whole table: a business file alone would leave it without towns.
    if (std::none_of(all.begin(), all.end(),
                     [](const PostcodeRecordIn& r) { return r.office.isEmpty(); })) {
        b.message = QStringLiteral(
            "町域の郵便番号データ (utf_ken_all.csv または KEN_ALL.CSV) "
            "も一緒に読み込んでください。");
        return b;
    }
    b.table = std::make_shared<PostcodeTable>(std::move(all), newest);
    b.message = notes.join(u'\n');
    return b;
}

std::shared_ptr<PostcodeTable> BuildFromSkk(const PostcodeLocations& where) {
    auto read = [](const QString& path, bool offices) {
        if (path.isEmpty() || !QFileInfo::exists(path)) return SkkReading();
        return ReadSkk(ReadWhole(path), offices);
    };
    // The businesses are read beside the towns.
    SkkReading offices;
    std::thread reading;
    try {
        reading = std::thread([&] { offices = read(where.skkOffices, true); });
    } catch (const std::system_error&) {  // no thread to be had: read them here
        offices = read(where.skkOffices, true);
    }
    SkkReading towns = read(where.skkTowns, false);
    if (reading.joinable()) reading.join();
    QDate date;
    for (const SkkReading* r : {&towns, &offices})
        if (r->date.isValid() && (!date.isValid() || r->date > date)) date = r->date;
    towns.records.Append(offices.records);
    if (towns.records.entries.empty()) return nullptr;
    return std::make_shared<PostcodeTable>(towns.records, date);
}

// Which files the user loaded, one path a line, kept beside their copy.
QString ImportedSourcesName() { return QStringLiteral("postcodes-japanpost.sources"); }

bool WriteText(const QString& path, const QString& text) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

PostcodeReading ReadSkkZipcode(const QByteArray& bytes, bool offices) {
    SkkReading packed = ReadSkk(bytes, offices);
    PostcodeReading r;
    r.date = packed.date;
    r.skippedLines = packed.skippedLines;
    r.firstSkippedLine = packed.firstSkippedLine;
    r.error = packed.error;
    r.records.reserve(packed.records.entries.size());
    const std::u16string& text = packed.records.text;
    auto part = [&text](uint32_t offset, uint32_t length) {
        return QString::fromUtf16(text.data() + offset, qsizetype(length));
    };
    for (const PostcodeRecordsPacked::Entry& e : packed.records.entries) {
        PostcodeRecordIn rec;
        rec.postcode = QStringLiteral("%1").arg(e.code, 7, 10, QLatin1Char('0'));
        rec.prefecture = part(e.offset, e.prefLength);
        rec.rest = part(e.offset + e.prefLength, e.restLength);
        rec.office = part(e.offset + e.prefLength + e.restLength, e.officeLength);
        rec.catchAll = e.catchAll;
        r.records.push_back(std::move(rec));
    }
    return r;
}

PostcodeReading ReadJapanPostCsv(const QByteArray& bytes) {
    PostcodeReading r;
    // UTF-8 when every byte decodes as such (a byte order mark is dropped), else Shift_JIS.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString all = utf8.decode(bytes);
    if (utf8.hasError()) all = DecodeCp932(bytes);
    if (all.startsWith(QChar(0xfeff))) all.remove(0, 1);

    // A town of the older form that does not fit its line goes on over the next lines of the
    // same postcode until its bracket closes.
    PostcodeRecordIn pending;
    QString pendingCity, pendingTown;
    auto flush = [&] {
        if (pending.postcode.isEmpty()) return;
        if (pendingTown.count(u'（') > pendingTown.count(u'）')) pendingTown += u'）';
        SetTown(pending, pendingCity, pendingTown);
        r.records.push_back(std::move(pending));
        pending = {};
        pendingTown.clear();
    };
    qsizetype number = 0;
    for (QStringView line : QStringTokenizer(all, u'\n')) {
        ++number;
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const QStringList f = CsvFields(line);
        if (f.size() == 15) {  // 郵便番号データ: code in column 3, prefecture/city/town 7-9
            const QString& code = f[2];
            if (!SevenDigits(code) || !ValidPrefecture(f[6]) || f[7].isEmpty()) {
                Skip(r, number);
                continue;
            }
            if (!pending.postcode.isEmpty() && pending.postcode == code &&
                pendingTown.count(u'（') > pendingTown.count(u'）')) {
                pendingTown += f[8];
                continue;
            }
            flush();
            pending.postcode = code;
            pending.prefecture = f[6];
            pendingCity = f[7];
            pendingTown = f[8];
        } else if (f.size() ==
                   13) {  // 事業所: name 3, prefecture 4, city 5, town 6, rest 7, code 8
            flush();
            const QString& code = f[7];
            if (!SevenDigits(code) || !ValidPrefecture(f[3]) || f[2].trimmed().isEmpty()) {
                Skip(r, number);
                continue;
            }
            PostcodeRecordIn rec;
            rec.postcode = code;
            rec.prefecture = f[3];
            rec.rest = f[4] + f[5] + f[6];
            rec.office = f[2].trimmed();
            r.records.push_back(std::move(rec));
        } else {
            Skip(r, number);
        }
    }
    flush();
    if (r.records.empty()) r.error = QStringLiteral("日本郵便の郵便番号データの形ではありません");
    return r;
}

PostcodeLocations DefaultPostcodeLocations() {
    PostcodeLocations where;
    where.skkTowns = QStringLiteral("/usr/share/skk/SKK-JISYO.zipcode");
    where.skkOffices = QStringLiteral("/usr/share/skk/SKK-JISYO.office.zipcode");
    where.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return where;
}

QString SkkCacheName() { return QStringLiteral("postcodes-skk.cache"); }
QString ImportedCacheName() { return QStringLiteral("postcodes-japanpost.cache"); }

namespace {

// The copies being written after their table was handed out. The object lives until the
// program's end, which waits for them.
class CopyWriters {
public:
    CopyWriters() = default;
    CopyWriters(const CopyWriters&) = delete;
    CopyWriters& operator=(const CopyWriters&) = delete;
    ~CopyWriters() { Wait(); }
    void Start(const std::function<void()>& write) {
        const std::lock_guard lock(mutex_);
        try {
            threads_.emplace_back(write);
        } catch (const std::system_error&) {  // no thread to be had: written now
            write();
        }
    }
    void Wait() {
        std::vector<std::thread> running;
        {
            const std::lock_guard lock(mutex_);
            running.swap(threads_);
        }
        for (std::thread& t : running) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

CopyWriters& Writers() {
    static CopyWriters writers;
    return writers;
}

}  // namespace

void WaitForPostcodeCopies() { Writers().Wait(); }

PostcodeData OpenPostcodeTable(const PostcodeLocations& where, CopyWriting writing) {
    WaitForPostcodeCopies();
    PostcodeData data;
    const QDir folder(where.dataFolder);
    QString trouble;

    // The user's own Japan Post data comes first.
    const QString imported = folder.filePath(ImportedCacheName());
    if (!where.dataFolder.isEmpty() && QFileInfo::exists(imported)) {
        if (auto table = ReadCache(imported, nullptr)) {
            data.table = table;
            data.source = QStringLiteral("日本郵便の郵便番号データ");
            return data;
        }
        // Damaged: made again from the files it came from while they are still there.
        const QStringList files =
            QString::fromUtf8(ReadWhole(folder.filePath(ImportedSourcesName())))
                .split(u'\n', Qt::SkipEmptyParts);
        if (!files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QString& f) {
                return QFileInfo(f).isFile();
            })) {
            Built b = BuildFromJapanPost(files);
            if (b.table && !b.table->Empty()) {
                WriteCache(imported, SourceStamp(QStringLiteral("japanpost"), files), *b.table);
                data.table = b.table;
                data.source = QStringLiteral("日本郵便の郵便番号データ");
                return data;
            }
        }
        trouble = QStringLiteral(
            "読み込んだ郵便番号データの控えが壊れているため使えません。もう一度読み込んでください"
            "。");
    }

    QStringList skkFiles;
    for (const QString& f : {where.skkTowns, where.skkOffices})
        if (!f.isEmpty() && QFileInfo::exists(f)) skkFiles.append(f);
    if (!skkFiles.isEmpty()) {
        const QByteArray stamp = SourceStamp(QStringLiteral("skk"), skkFiles);
        const QString cache = folder.filePath(SkkCacheName());
        std::shared_ptr<PostcodeTable> table;
        if (!where.dataFolder.isEmpty()) table = ReadCache(cache, &stamp);
        if (!table) {
            table = BuildFromSkk(where);
            if (table && !where.dataFolder.isEmpty()) {
                if (writing == CopyWriting::InBackground) {
                    std::shared_ptr<const PostcodeTable> kept = table;
                    Writers().Start([cache, stamp, kept] { WriteCache(cache, stamp, *kept); });
                } else {
                    WriteCache(cache, stamp, *table);
                }
            }
#if defined(__GLIBC__)
            // Reading the dictionaries takes several times the table's memory for a moment;
            // it goes back to the system rather than staying with the process.
            malloc_trim(0);
#endif
        }
        if (table && !table->Empty()) {
            data.table = table;
            data.source = QStringLiteral("skkdic-extra の郵便番号辞書");
            data.message = trouble;
            return data;
        }
    }
    data.message = trouble.isEmpty() ? NoDataText() : trouble + u'\n' + NoDataText();
    return data;
}

PostcodeImport ImportJapanPostFiles(const QStringList& files, const PostcodeLocations& where) {
    WaitForPostcodeCopies();
    PostcodeImport result;
    if (files.isEmpty()) {
        result.message = QStringLiteral("読み込むファイルがありません。");
        return result;
    }
    QStringList absolute;
    for (const QString& f : files) absolute.append(QFileInfo(f).absoluteFilePath());
    Built b = BuildFromJapanPost(absolute);
    if (!b.table || b.table->Empty()) {
        result.message = b.message;
        return result;
    }
    const QString cache = QDir(where.dataFolder).filePath(ImportedCacheName());
    if (where.dataFolder.isEmpty() ||
        !WriteCache(cache, SourceStamp(QStringLiteral("japanpost"), absolute), *b.table)) {
        result.message = QStringLiteral("郵便番号データの控えを %1 に書けません。").arg(cache);
        return result;
    }
    WriteText(QDir(where.dataFolder).filePath(ImportedSourcesName()), absolute.join(u'\n') + u'\n');
    result.ok = true;
    result.data.table = b.table;
    result.data.source = QStringLiteral("日本郵便の郵便番号データ");
    QString text = QStringLiteral("%1 件の郵便番号を読み込みました (データの日付 %2)。")
                       .arg(b.readRecords)
                       .arg(b.table->DataDate().toString(QStringLiteral("yyyy-MM-dd")));
    if (!b.message.isEmpty()) text += u'\n' + b.message;
    result.message = text;
    return result;
}

SharedPostcodeTable::SharedPostcodeTable(std::function<PostcodeData()> open)
    : open_(std::move(open)) {}

std::shared_ptr<const PostcodeTable> SharedPostcodeTable::Table() {
    if (!table_) {
        PostcodeData data = open_ ? open_() : PostcodeData();
        table_ = data.table ? std::move(data.table) : std::make_shared<PostcodeTable>();
        message_ = std::move(data.message);
    }
    return table_;
}

QString SharedPostcodeTable::TakeNotice(const QString& otherwise) {
    const bool empty = Table()->Empty();
    if (told_) return {};
    const QString notice = !message_.isEmpty() ? message_ : empty ? otherwise : QString();
    if (!notice.isEmpty()) told_ = true;
    return notice;
}

void SharedPostcodeTable::Replace(PostcodeData data) {
    table_ = data.table ? std::move(data.table) : std::make_shared<PostcodeTable>();
    message_ = std::move(data.message);
    told_ = false;
}

}  // namespace yorimaru
