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
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <algorithm>
#include <cstring>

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

// --- EUC-JIS-2004, line by line (Qt has no codec for it; the C library has).
class EucJis2004Decoder {
public:
    EucJis2004Decoder() {
#ifdef YORIMARU_HAVE_ICONV
        cd_ = iconv_open("UTF-8", "EUC-JISX0213");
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
    // False when the line holds a byte sequence that is no EUC-JIS-2004 character.
    bool Decode(QByteArrayView line, QString& out) {
#ifdef YORIMARU_HAVE_ICONV
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        buffer_.resize(size_t(line.size()) * 3 + 8);
        char* in = const_cast<char*>(line.data());
        size_t inLeft = size_t(line.size());
        char* o = buffer_.data();
        size_t outLeft = buffer_.size();
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == size_t(-1)) return false;
        if (iconv(cd_, nullptr, nullptr, &o, &outLeft) == size_t(-1)) return false;
        out = QString::fromUtf8(buffer_.data(), qsizetype(o - buffer_.data()));
        return true;
#else
        (void)line;
        (void)out;
        return false;
#endif
    }

private:
#ifdef YORIMARU_HAVE_ICONV
    iconv_t cd_ = iconv_t(-1);
#endif
    std::vector<char> buffer_;
};

void Skip(PostcodeReading& r, qsizetype line) {
    if (r.skippedLines++ == 0) r.firstSkippedLine = line;
}

bool SevenDigits(QStringView s) {
    return s.size() == 7 &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Splits a line of bytes at LF (a CR before it dropped), calling fn(lineNumber, line).
template <typename Fn>
void ForEachLine(QByteArrayView bytes, Fn fn) {
    qsizetype start = 0, number = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        fn(++number, line);
        start = end + 1;
    }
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
// entries begin with, and Japan Post gives it a code ending in 00.
void MarkSkkCatchAlls(std::vector<PostcodeRecordIn>& records) {
    auto cityLike = [](QChar c) { return c == u'市' || c == u'区' || c == u'町' || c == u'村'; };
    QSet<QString> candidates;  // the prefecture and rest of each possible catch-all
    for (const PostcodeRecordIn& r : records)
        if (r.postcode.endsWith(u"00") && !r.rest.isEmpty() && cityLike(r.rest.back()))
            candidates.insert(r.prefecture + r.rest);
    QSet<QString> begun;  // those that a longer address begins with
    for (const PostcodeRecordIn& r : records) {
        const QString address = r.prefecture + r.rest;
        for (qsizetype i = r.prefecture.size(); i + 1 < address.size(); ++i)
            if (cityLike(address[i]) && candidates.contains(address.left(i + 1)))
                begun.insert(address.left(i + 1));
    }
    for (PostcodeRecordIn& r : records)
        if (r.postcode.endsWith(u"00") && begun.contains(r.prefecture + r.rest)) r.catchAll = true;
}

QDate SkkDate(const QString& line) {
    // ";; Time-stamp: <04 May 2022>"
    const qsizetype open = line.indexOf(u'<'), close = line.indexOf(u'>');
    if (open < 0 || close <= open) return {};
    return QLocale::c().toDate(line.mid(open + 1, close - open - 1).simplified(),
                               QStringLiteral("dd MMM yyyy"));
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
    QByteArray out(reinterpret_cast<const char*>(&length), sizeof length);
    out += stamp;
    out += table.ToBytes();
    if (f.write(out) != out.size()) {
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
    std::vector<PostcodeRecordIn> all;
    QDate date;
    for (const auto& [path, offices] :
         {std::pair{where.skkTowns, false}, std::pair{where.skkOffices, true}}) {
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        PostcodeReading r = ReadSkkZipcode(ReadWhole(path), offices);
        if (r.date.isValid() && (!date.isValid() || r.date > date)) date = r.date;
        std::move(r.records.begin(), r.records.end(), std::back_inserter(all));
    }
    if (all.empty()) return nullptr;
    return std::make_shared<PostcodeTable>(std::move(all), date);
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
    PostcodeReading r;
    EucJis2004Decoder decoder;
    if (!decoder.Valid()) {
        r.error = QStringLiteral("EUC-JIS-2004 の文字を読む手段がありません");
        return r;
    }
    QString text;
    ForEachLine(bytes, [&](qsizetype number, QByteArrayView line) {
        if (line.isEmpty()) return;
        if (line.startsWith(";;")) {
            if (line.contains("Time-stamp:") && decoder.Decode(line, text)) r.date = SkkDate(text);
            return;
        }
        if (!decoder.Decode(line, text)) return Skip(r, number);
        const qsizetype blank = text.indexOf(u' ');
        const QStringView code = QStringView(text).left(blank);
        if (blank < 0 || !SevenDigits(code) || !text.endsWith(u'/') ||
            text.mid(blank + 1, 1) != u"/")
            return Skip(r, number);
        const QStringList entries =
            text.mid(blank + 2, text.size() - blank - 3).split(u'/', Qt::SkipEmptyParts);
        if (entries.isEmpty()) return Skip(r, number);
        bool damaged = false;
        for (const QString& entry : entries) {
            PostcodeRecordIn rec;
            rec.postcode = code.toString();
            QString address = entry;
            if (offices) {
                const qsizetype at = entry.indexOf(u" @ ");
                if (at <= 0) {
                    damaged = true;
                    continue;
                }
                rec.office = entry.left(at);
                address = entry.mid(at + 3);
            } else if (const qsizetype join = address.indexOf(u"）（"); join > 0) {
                // "名駅ミッドランドスクエア高層棟）（１階" is Japan Post's "...高層棟（１階）".
                address = address.left(join) + u'（' + address.mid(join + 2) + u'）';
            }
            const qsizetype pref = PrefectureLength(address);
            if (pref == 0) {
                damaged = true;
                continue;
            }
            rec.prefecture = address.left(pref);
            rec.rest = address.mid(pref);
            r.records.push_back(std::move(rec));
        }
        if (damaged) Skip(r, number);
    });
    if (!offices) MarkSkkCatchAlls(r.records);
    if (r.records.empty() && r.error.isEmpty()) r.error = QStringLiteral("郵便番号がありません");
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

PostcodeData OpenPostcodeTable(const PostcodeLocations& where) {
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
            if (table && !where.dataFolder.isEmpty()) WriteCache(cache, stamp, *table);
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
