/*
 * Runs the barcode and postcode commands: the first word picks a handler, which checks its
 * arguments, does the work and returns an exit code. The lookups share OpenTable, while --load
 * goes straight to the import and so needs no filled table first. Both take their folders from
 * Locations. Answers go to stdout and reasons to stderr, so a script can read the answers alone.
 */
#include "postcodecommands.h"

#include "report.h"

#include "document/app.h"
#include "postcode/customerbarcode.h"
#include "postcode/postcodefiles.h"
#include "postcode/postcodetext.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace yorimaru {

const char kPostcodeUsageText[] =
    "       yorimaru-render barcode POSTCODE ADDRESS\n"
    "       yorimaru-render postcode POSTCODE | --address TEXT | --load FILE... | --info\n"
    "\n"
    "  barcode   Japan Post's customer barcode of an address: its 20 symbols and check digit\n"
    "            (0-9, -, CC1-CC8); exit 1 with the reason when it cannot be made\n"
    "  postcode  the towns or business of a postcode, or (--address) the postcodes of the\n"
    "            town an address begins with, one \"100-0001 東京都千代田区千代田\" a line;\n"
    "            --load reads Japan Post's files (utf_ken_all.csv, KEN_ALL.CSV, JIGYOSYO.CSV)\n"
    "            into the user's postcode table, used from then on instead of skkdic-extra's\n";

namespace {

using tool::kFailed;
using tool::kOk;
using tool::kUsage;

void Out(const QString& line) { tool::WriteStdout(line + u'\n'); }

// Each line of a message as a line of its own.
void Err(const QString& text) {
    // tool::Err escapes line feeds, so a message handed over whole would show \x0a where its lines
    // break. Split first, each line gets its own prefix.
    for (const QString& line : text.split(u'\n')) tool::Err(line);
}

// Prints only the usage of these two commands, where tool::Usage would print kUsageText.
int UsageError(const QString& why) {
    Err(why);
    std::fputs("usage:\n", stderr);
    std::fputs(kPostcodeUsageText, stderr);
    return kUsage;
}

PostcodeLocations Locations() {
    // The same data folder as the program's.
    QCoreApplication::setApplicationName(kAppName);
    // Asked for only after the name is set, since Qt's per-application data paths contain it.
    return DefaultPostcodeLocations();
}

QString CandidateLine(const PostcodeCandidate& c) {
    QString line = DisplayPostcode(c.postcode) + u' ' + c.address;
    if (c.IsOffice()) line += u' ' + c.office;
    return line;
}

// The table, or an exit code after saying why there is none.
std::optional<PostcodeData> OpenTable() {
    // The message does not decide the outcome: with a filled table it is only passed on to stderr
    // and the command continues. An empty table is what stops the command, so callers get either
    // no value or a table with entries.
    PostcodeData data = OpenPostcodeTable(Locations());
    if (!data.message.isEmpty()) Err(data.message);
    if (data.table->Empty()) return std::nullopt;
    return data;
}

int Barcode(const QStringList& args) {
    // The count includes the word "barcode" itself. An address with blanks must be quoted in the
    // shell, or it arrives as several arguments and ends here.
    if (args.size() != 3)
        return UsageError(QStringLiteral("barcode takes a postcode and an address"));
    const std::optional<PostcodeData> data = OpenTable();
    if (!data) return kFailed;
    const CustomerBarcodeResult r = MakeCustomerBarcode(*data->table, args[1], args[2]);
    if (!r.barcode) {
        Err(QStringLiteral("no barcode: ") + r.why);
        return kFailed;
    }
    Out(r.barcode->Notation());
    return kOk;
}

int Postcode(const QStringList& args) {
    if (args.size() < 2)
        return UsageError(QStringLiteral("postcode needs a postcode or an option"));
    const QString& what = args[1];
    if (what == QLatin1String("--load")) {
        if (args.size() < 3) return UsageError(QStringLiteral("--load needs one file or more"));
        // mid(2) drops "postcode" and "--load": with "postcode --load a.csv b.csv" the import gets
        // a.csv and b.csv.
        const PostcodeImport r = ImportJapanPostFiles(args.mid(2), Locations());
        if (!r.ok) {
            Err(r.message);
            return kFailed;
        }
        Out(r.message);
        return kOk;
    }
    if (what == QLatin1String("--info")) {
        if (args.size() != 2) return UsageError(QStringLiteral("--info takes nothing more"));
        const std::optional<PostcodeData> data = OpenTable();
        if (!data) return kFailed;
        // A table may carry no valid date; the line then says 不明 (unknown) in its place.
        const QDate date = data->table->DataDate();
        Out(QStringLiteral("%1: %2 件, データの日付 %3")
                .arg(data->source)
                .arg(data->table->Size())
                .arg(date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd"))
                                    : QStringLiteral("不明")));
        return kOk;
    }
    if (what == QLatin1String("--address")) {
        if (args.size() != 3) return UsageError(QStringLiteral("--address takes one text"));
        const std::optional<PostcodeData> data = OpenTable();
        if (!data) return kFailed;
        const AddressMatch m = data->table->FindByAddress(args[2]);
        if (m.candidates.empty()) {
            Err(QStringLiteral("no town of the postcode table begins the address"));
            return kFailed;
        }
        for (const PostcodeCandidate& c : m.candidates) Out(CandidateLine(c));
        return kOk;
    }
    // The known options have returned above, so a leading '-' here is an unknown one. A postcode
    // typed as "100 0001" makes three arguments and is refused too.
    if (args.size() != 2 || what.startsWith(u'-'))
        return UsageError(QStringLiteral("unknown option or extra argument: %1").arg(what));
    // Tested before the table is opened, so that a mistyped postcode is told apart from one the
    // table lacks. Both give kFailed, not kUsage, because the form of the command was right.
    if (PostcodeDigits(what).isEmpty()) {
        Err(QStringLiteral("not a postcode of seven digits: %1").arg(what));
        return kFailed;
    }
    const std::optional<PostcodeData> data = OpenTable();
    if (!data) return kFailed;
    const std::vector<PostcodeCandidate> found = data->table->Find(what);
    if (found.empty()) {
        Err(QStringLiteral("postcode %1 is not in the table")
                .arg(DisplayPostcode(PostcodeDigits(what))));
        return kFailed;
    }
    for (const PostcodeCandidate& c : found) Out(CandidateLine(c));
    return kOk;
}

}  // namespace

// No value means "not one of these commands", which differs from kOk (0): the caller can still try
// the word as something else.
std::optional<int> RunPostcodeCommand(const QStringList& args) {
    if (args.isEmpty()) return std::nullopt;
    if (args[0] == QLatin1String("barcode")) return Barcode(args);
    if (args[0] == QLatin1String("postcode")) return Postcode(args);
    return std::nullopt;
}

}  // namespace yorimaru
