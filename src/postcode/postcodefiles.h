#pragma once

#include "postcode/postcodetable.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace yorimaru {

// What a reader of postcode data made of its bytes. Lines it could not read are passed over and
// counted (the first one's number is kept), so one damaged line loses only itself.
struct PostcodeReading {
    std::vector<PostcodeRecordIn> records;
    QDate date;  // the date the data itself gives, if any
    int skippedLines = 0;
    qsizetype firstSkippedLine = 0;  // 1-based
    QString error;                   // set when nothing could be read
};

// Debian's skkdic-extra zipcode dictionaries (EUC-JIS-2004 text, "0010000 /北海道札幌市北区/"):
// SKK-JISYO.zipcode (towns) and SKK-JISYO.office.zipcode ("/name @ address/").
PostcodeReading ReadSkkZipcode(const QByteArray& bytes, bool offices);
// Japan Post's files: the CSV of every postcode in its UTF-8 one-record-a-line form
// (utf_ken_all.csv) or its older Shift_JIS form (KEN_ALL.CSV, long towns split over lines), and
// the business postcodes (JIGYOSYO.CSV). Which one it is comes from its columns, the encoding
// from its bytes.
PostcodeReading ReadJapanPostCsv(const QByteArray& bytes);

// Where the table comes from and where its compact copies are kept.
struct PostcodeLocations {
    QString skkTowns;    // SKK-JISYO.zipcode
    QString skkOffices;  // SKK-JISYO.office.zipcode
    QString dataFolder;  // the user's data folder: the cached tables
};
// /usr/share/skk and QStandardPaths::AppLocalDataLocation.
PostcodeLocations DefaultPostcodeLocations();

// The table the program uses, where it came from, and what to tell the user (empty when
// nothing needs saying).
struct PostcodeData {
    std::shared_ptr<const PostcodeTable> table = std::make_shared<PostcodeTable>();
    QString source;   // "Japan Post" files loaded by the user, or the skkdic-extra files
    QString message;  // e.g. that there is no data at all
};

// How OpenPostcodeTable keeps a copy it had to make: written before it returns, or on a thread
// of its own after the table is handed out, so that the first lookup need not wait for it.
// A copy is written whole or not at all (QSaveFile) either way.
enum class CopyWriting { BeforeReturning, InBackground };

// Opens the table: the user's loaded Japan Post data if there is one, else the skkdic-extra
// files. Each is read from its compact copy in the data folder when that copy is whole and
// belongs to the same source files; a missing, damaged or stale copy is made again. Without any
// data the table is empty and `message` says so. It first waits for the copies still being
// written.
PostcodeData OpenPostcodeTable(const PostcodeLocations& where,
                               CopyWriting writing = CopyWriting::BeforeReturning);
// Returns when the copies that OpenPostcodeTable left to be written are written; the program's
// end waits for them too.
void WaitForPostcodeCopies();

// The program's one postcode table, shared by its windows: opened through `open` the first time
// one of them needs it (so a start without postcode items never reads the data) and kept until
// Replace puts another in its place. What the opening has to tell the user is told once in the
// program's run, by whichever window asks first.
class SharedPostcodeTable {
public:
    explicit SharedPostcodeTable(std::function<PostcodeData()> open);

    // The table, opened at the first call; never null (empty without data).
    std::shared_ptr<const PostcodeTable> Table();
    bool Opened() const { return bool(table_); }
    // The opening's message (e.g. that there is no data), or `otherwise` when the table is empty
    // and the opening said nothing; empty when there is nothing to say or it has been said.
    // Opens the table if it is not open yet.
    QString TakeNotice(const QString& otherwise = {});
    // The data the user loaded: every later Table() gives it, and its opening is told afresh.
    void Replace(PostcodeData data);

private:
    std::function<PostcodeData()> open_;
    std::shared_ptr<const PostcodeTable> table_;
    QString message_;
    bool told_ = false;
};

// Reads Japan Post's files (the towns, and the businesses if given) into one table and keeps its
// compact copy in the data folder, where OpenPostcodeTable will find it from now on. The date
// of the data is the newest file's. False with `message` when nothing could be read or kept, or
// when no file holds towns (the table would lose them).
struct PostcodeImport {
    bool ok = false;
    QString message;  // what was read (counts, skipped lines) or why it failed
    PostcodeData data;
};
PostcodeImport ImportJapanPostFiles(const QStringList& files, const PostcodeLocations& where);

// The file names of the compact copies in the data folder.
QString SkkCacheName();
QString ImportedCacheName();

}  // namespace yorimaru
