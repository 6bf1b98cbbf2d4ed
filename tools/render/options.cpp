/*
 * Turns the argument list into one CommandLine: help, version, a command ready to run, or the
 * reason why it is wrong. The first argument picks a row of kVerbs, then a Reader walks the rest
 * with one cursor, i_, which an option with a value moves past that value. The first failure puts
 * its text in why_ and ends the walk, and the half-filled Command is dropped. Rules that tie
 * several arguments together wait until the walk is over, so options may come in any order. File
 * names are only collected and counted here, not opened.
 */
#include "options.h"

#include "document/fitmode.h"

#include <algorithm>
#include <limits>

namespace yorimaru::tool {

// The option names, value sets and limits are repeated here by hand from the Reader below, so a
// new option needs its line here as well as its branch there and its name in OptionNames().
const char kUsageText[] =
    "usage: yorimaru-render pdf IN.dat OUT.pdf [--zoom 50|75|100|200] [--calibration]\n"
    "       yorimaru-render png IN.dat OUT.png [--zoom 50|75|100|200]\n"
    "       yorimaru-render ops IN.dat [--print] [--zoom 50|75|100|200] [--calibration]\n"
    "                              [--list LIST.csv LIST OPTIONS]\n"
    "       yorimaru-render resave IN.dat OUT.dat\n"
    "       yorimaru-render merge DESIGN.dat LIST.csv OUT.pdf [LIST OPTIONS] [--zoom "
    "50|75|100|200]\n"
    "                              [--check-postcodes]\n"
    "       yorimaru-render styles [--catalogue]\n"
    "       yorimaru-render --help | --version\n"
    "\n"
    "  pdf     the printed page, at true size on paper of the sheet's size\n"
    "  png     the preview picture at 96 dpi\n"
    "  ops     the drawing calls of the preview (with --print: of the printed page), in twips;\n"
    "          with --list, those of every sheet of the address list, each followed by \"page\"\n"
    "  resave  reads the file (version 1 to 4) and writes it as the program saves it: version 2,\n"
    "          3 when an item is written vertically, 4 when the design has item roles\n"
    "  merge   every record of an address list (an .xlsx or .ods spreadsheet, or CSV or\n"
    "          tab-separated text in UTF-8 or CP932) on the labels of the design, one printed\n"
    "          page per sheet, as one PDF\n"
    "  --check-postcodes  merge lists on stderr the records whose postcode (the column of the\n"
    "          item with the role 郵便番号) is malformed, not in the postcode table, or not the\n"
    "          one of their address (the 住所 items' columns); the PDF and exit code stay the "
    "same\n"
    "  --zoom  the preview's zoom in per cent (default 100); it also chooses the pen widths of\n"
    "          printed frames\n"
    "  styles  the sheet styles: built-in, the user's (from 用紙の登録) and, with --catalogue,\n"
    "          the label templates of the system (gLabels' files), one a line with the geometry\n"
    "  --style NAME  pdf, png, ops and merge draw the design on that sheet style (labels beyond\n"
    "          its count are dropped, with a warning)\n"
    "  --fit MODE  pdf, png, ops and merge fit every item's text that runs past its label as\n"
    "          MODE, in place of the design's choices: 何もしない (none), 縮める (condense) or\n"
    "          折り返す (wrap: an address item breaks into a second line)\n"
    "  --calibration  the calibration sheet of the position correction for the file's sheet\n"
    "          style and correction, in place of the sheet (ops: its printed page)\n"
    "\n"
    "list options:\n"
    "  --columns C1,C2,...  the list columns (1-based) each item 1 to 10 takes, joined by +\n"
    "                       (2+3: both, joined as the item's role joins them), 0 for the text\n"
    "                       of the design's label, - for nothing (default: the mapping kept\n"
    "                       with the design, else by the headings when the design has roles,\n"
    "                       else 1,2,...,10; an addressee's item without a column: -)\n"
    "  --start N            the position on the first sheet for the first record (default 1)\n"
    "  --from A, --to B     the first and last record printed (default all)\n"
    "  --no-headings        the first row is a record, not the headings of the columns\n"
    "  --encoding E         auto (default), utf-8 or cp932\n"
    "  --sheet N            the sheet of an .xlsx or .ods list (default 1)\n"
    "  --exclude 3,7-9      records (numbers and ranges) left out\n"
    "  --honorific H        様, 殿, 先生, 御中 or なし, in place of the design's honorific\n"
    "  --roles R1,R2,...    the role of each item 1 to 10 (a code 0-10 or a name: 郵便番号,\n"
    "                       住所1, 住所2, 住所3, 会社名, 部署, 役職, 氏名, 連名, 差出人, なし),\n"
    "                       in place of the design's roles\n"
    "\n"
    "After --, every argument is a file name, also one that begins with a minus sign.\n";

namespace {

struct VerbEntry {
    const char* name;
    Verb verb;
    int files;  // how many file names it takes
};
// A verb is known only through its row here. The count covers plain file names alone: ops takes
// its address list through --list and so counts 1, while merge takes the list as the second of its
// 3 names.
constexpr VerbEntry kVerbs[] = {{"pdf", Verb::Pdf, 2},     {"png", Verb::Png, 2},
                                {"ops", Verb::Ops, 1},     {"resave", Verb::Resave, 2},
                                {"merge", Verb::Merge, 3}, {"styles", Verb::Styles, 0}};

// A whole number of at least 1: the number, or why the text is none.
struct Number {
    int value = 0;
    // A default Number is 0 without a fault, a pair PositiveNumber never returns, so callers must
    // look at the fault before they use the value.
    enum class Fault { None, NotANumber, TooLarge } fault = Fault::None;
};
// The digits are checked first because toInt alone would also accept a sign or spaces around the
// number. "007" gives 7, "0" and "+3" are NotANumber, and 2147483648 is TooLarge because it has
// only digits but does not fit an int.
Number PositiveNumber(const QString& text) {
    bool digits = !text.isEmpty();
    for (QChar c : text) digits = digits && c >= u'0' && c <= u'9';
    if (!digits) return {0, Number::Fault::NotANumber};
    bool fits = false;
    const int n = text.toInt(&fits);
    if (!fits) return {0, Number::Fault::TooLarge};
    if (n < 1) return {0, Number::Fault::NotANumber};
    return {n, Number::Fault::None};
}

// Every option, for the check that none is given twice.
const QStringList& OptionNames() {
    // An option missing from this list is still read, but giving it twice goes unnoticed and the
    // later one replaces the earlier.
    static const QStringList names{
        QStringLiteral("--zoom"),        QStringLiteral("--print"),
        QStringLiteral("--calibration"), QStringLiteral("--list"),
        QStringLiteral("--columns"),     QStringLiteral("--start"),
        QStringLiteral("--from"),        QStringLiteral("--to"),
        QStringLiteral("--no-headings"), QStringLiteral("--encoding"),
        QStringLiteral("--sheet"),       QStringLiteral("--exclude"),
        QStringLiteral("--honorific"),   QStringLiteral("--roles"),
        QStringLiteral("--style"),       QStringLiteral("--catalogue"),
        QStringLiteral("--fit"),         QStringLiteral("--check-postcodes")};
    return names;
}

// Reads the arguments after the verb one by one; the first wrong one ends the reading with its
// reason in `why`.
class Reader {
public:
    // Keeps references to both arguments, so they must outlive the Reader. The verb is set at once
    // because Is() reads it from c_ to decide which options are allowed.
    Reader(const VerbEntry& verb, const QStringList& args) : entry_(verb), args_(args) {
        c_.verb = verb.verb;
    }

    // Starts at 1 because args_[0] is the verb. The fields are not reset, so one Reader serves for
    // one reading.
    std::optional<Command> Read(QString& why) {
        for (i_ = 1; i_ < args_.size(); ++i_) {
            if (!Argument(args_[i_])) {
                why = why_;
                return std::nullopt;
            }
        }
        if (!Complete()) {
            why = why_;
            return std::nullopt;
        }
        return c_;
    }

private:
    bool Is(Verb v) const { return c_.verb == v; }
    bool TakesListOptions() const { return Is(Verb::Merge) || Is(Verb::Ops); }
    QString VerbName() const { return QLatin1String(entry_.name); }

    // Returns false so that a caller can store the reason and leave in one statement. Where the
    // caller returns std::optional<bool>, that false becomes a filled optional, which means "mine,
    // but wrong" and not "not mine".
    bool Fail(const QString& why) {
        why_ = why;
        return false;
    }

    // Handles the argument at i_, and its value if it takes one. The verb is part of each option's
    // test, so an option of another verb falls through to the end: pdf with --print is reported as
    // unknown for pdf.
    bool Argument(const QString& a) {
        // Comes before everything else, so after "--" even a second "--" or a repeated option name
        // is a file name.
        if (filesOnly_) {
            c_.files << a;
            return true;
        }
        if (a == QLatin1String("--")) {
            filesOnly_ = true;
            return true;
        }
        // An option given twice is a mistake whichever of the two was meant.
        if (OptionNames().contains(a)) {
            // Only arguments in option position get here. A value has already been stepped over by
            // its option, so a value that looks like an option is not counted as given.
            if (given_.contains(a)) return Fail(QStringLiteral("%1 given twice").arg(a));
            given_ << a;
        }
        if (a == QLatin1String("--zoom") && !Is(Verb::Resave)) return Zoom();
        if (a == QLatin1String("--print") && Is(Verb::Ops)) {
            c_.print = true;
            return true;
        }
        if (a == QLatin1String("--check-postcodes") && Is(Verb::Merge)) {
            c_.checkPostcodes = true;
            return true;
        }
        if (a == QLatin1String("--calibration") && (Is(Verb::Pdf) || Is(Verb::Ops))) {
            c_.calibration = true;
            return true;
        }
        // The condition asks whether StyleOption knew the argument, not whether it succeeded. The
        // result inside may be false and must still be returned, or a wrong value would be
        // reported as an unknown option.
        if (const std::optional<bool> styled = StyleOption(a)) return *styled;
        if (TakesListOptions()) {
            if (const std::optional<bool> listed = ListOption(a)) return *listed;
        }
        // A lone "-" has size 1 and is kept as a file name. Other names that begin with a minus
        // sign need "--" before them.
        if (a.startsWith(u'-') && a.size() > 1)
            return Fail(QStringLiteral("unknown option \"%1\" for %2").arg(a, VerbName()));
        c_.files << a;
        return true;
    }

    bool Zoom() {
        if (i_ + 1 >= args_.size()) return Fail(QStringLiteral("--zoom needs 50, 75, 100 or 200"));
        const QString z = args_[++i_];
        static const char* zooms[] = {"50", "75", "100", "200"};
        // -1 stands for no match. What is stored is the position in zooms, not the per cent: "50"
        // gives 0 and "200" gives 3, so the order of the table matters. The text must match
        // exactly, so "050" is refused.
        int type = -1;
        for (int t = 0; t < 4; ++t)
            if (z == QLatin1String(zooms[t])) type = t;
        if (type < 0)
            return Fail(QStringLiteral("--zoom takes 50, 75, 100 or 200, not \"%1\"").arg(z));
        c_.zoomType = int16_t(type);
        return true;
    }

    // One option of an address list: true when read, false when it is one but wrong, nullopt
    // when `a` is no list option.
    std::optional<bool> ListOption(const QString& a) {
        // The names here take the next argument as their value, whatever it looks like. A new name
        // also needs its own branch below, or it ends in the number part and sets c_.to.
        static const QStringList withValue{
            QStringLiteral("--list"),  QStringLiteral("--columns"), QStringLiteral("--start"),
            QStringLiteral("--from"),  QStringLiteral("--to"),      QStringLiteral("--encoding"),
            QStringLiteral("--sheet"), QStringLiteral("--exclude"), QStringLiteral("--honorific"),
            QStringLiteral("--roles")};
        if (a == QLatin1String("--no-headings")) {
            c_.headings = false;
            listOptions_ = true;
            return true;
        }
        if (!withValue.contains(a)) return std::nullopt;
        if (i_ + 1 >= args_.size()) return Fail(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args_[++i_];
        // Returns before listOptions_ is set, since Complete() uses that flag to find list options
        // that came without a --list. For merge the list is a plain file name, so --list is
        // refused with its own message.
        if (a == QLatin1String("--list")) {
            if (!Is(Verb::Ops)) return Fail(QStringLiteral("--list is for ops"));
            c_.list = v;
            return true;
        }
        listOptions_ = true;
        if (a == QLatin1String("--columns")) {
            // An empty result means the text could not be read. It then sits in c_.columns, but
            // the failure ends the reading and the Command is not handed out.
            c_.columns = ParseMapping(v);
            if (!c_.columns)
                return Fail(QStringLiteral("--columns takes up to ten column numbers (0 for the "
                                           "label's text, - for nothing, 2+3 for two joined) "
                                           "joined by commas, not \"%1\"")
                                .arg(v));
            return true;
        }
        if (a == QLatin1String("--exclude")) return Exclude(v);
        if (a == QLatin1String("--honorific")) {
            // Tries each code against its caption, so the codes must run from 0 without gaps. The
            // captions named in the message below are written out by hand and do not follow the
            // enum.
            for (int code = 0; code < kHonorificCount; ++code)
                if (v == HonorificCaption(Honorific(code))) {
                    c_.honorific = Honorific(code);
                    return true;
                }
            return Fail(
                QStringLiteral("--honorific takes 様, 殿, 先生, 御中 or なし, not \"%1\"").arg(v));
        }
        if (a == QLatin1String("--roles")) return Roles(v);
        if (a == QLatin1String("--encoding")) {
            // "auto" must be in small letters, while the other two ignore case, so "UTF-8" is
            // accepted too.
            if (v == QLatin1String("auto"))
                c_.encoding = ListEncoding::Auto;
            else if (v.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
                c_.encoding = ListEncoding::Utf8;
            else if (v.compare(QLatin1String("cp932"), Qt::CaseInsensitive) == 0)
                c_.encoding = ListEncoding::Cp932;
            else
                return Fail(
                    QStringLiteral("--encoding takes auto, utf-8 or cp932, not \"%1\"").arg(v));
            return true;
        }
        // Only --start, --sheet, --from and --to are left here, and all four take a whole number
        // of at least 1.
        const Number n = PositiveNumber(v);
        if (n.fault == Number::Fault::TooLarge)
            return Fail(QStringLiteral("%1 %2 is too large (at most %3)")
                            .arg(a, v)
                            .arg(std::numeric_limits<int>::max()));
        // Both texts go in with a single arg() call, so a "%1" typed as the value is printed as it
        // stands and not filled in as a place marker.
        if (n.fault != Number::Fault::None)
            return Fail(
                QStringLiteral("%1 takes a whole number of 1 or more, not \"%2\"").arg(a, v));
        if (a == QLatin1String("--start"))
            c_.start = n.value;
        else if (a == QLatin1String("--sheet"))
            c_.sheet = n.value;
        else if (a == QLatin1String("--from"))
            c_.from = n.value;
        else
            c_.to = n.value;
        return true;
    }

    // Record numbers and ranges joined by commas: "3,7-9".
    bool Exclude(const QString& v) {
        std::vector<int> records;
        // split keeps empty parts, so "3,,5" or a comma at the end makes an empty part, which is
        // no number, and the whole value is refused.
        for (const QString& part : v.split(u',')) {
            const QStringList ends = part.trimmed().split(u'-');
            // A single number is a range of one: "5" gives 5 to 5, and "7-9" gives 7 to 9. "-5"
            // splits into an empty text and "5" and is refused. With three or more ends, first is
            // a faultless filler, so the test of ends.size() below has to catch "1-2-3".
            const Number first = ends.size() <= 2 ? PositiveNumber(ends[0]) : Number{};
            const Number last = ends.size() == 2 ? PositiveNumber(ends[1]) : first;
            // The width is tested before the range is written out, so a range of more than
            // kMaxListRows records is refused without storing one of them.
            if (ends.size() > 2 || first.fault != Number::Fault::None ||
                last.fault != Number::Fault::None || last.value < first.value ||
                last.value - first.value >= kMaxListRows)
                return Fail(QStringLiteral("--exclude takes record numbers and ranges joined by "
                                           "commas (3,7-9), not \"%1\"")
                                .arg(v));
            for (int r = first.value; r <= last.value; ++r) records.push_back(r);
            // Counts before duplicates are removed, so overlapping ranges count twice. As the test
            // follows each part, the vector holds at most twice kMaxListRows numbers.
            if (records.size() > size_t(kMaxListRows))
                return Fail(QStringLiteral("--exclude names too many records"));
        }
        // unique drops only equal neighbours, hence the sort first: "7-9,8,3" becomes 3,7,8,8,9
        // and then 3,7,8,9.
        std::sort(records.begin(), records.end());
        records.erase(std::unique(records.begin(), records.end()), records.end());
        c_.exclude = std::move(records);
        return true;
    }

    // Ten roles at most, by code or name; the items without one take なし.
    bool Roles(const QString& v) {
        const QStringList parts = v.split(u',');
        // Filled apart from c_ and copied there only when every part was understood. The position
        // of a part is the item's, and the same role may be given to several items.
        ItemRoles roles{};
        bool ok = parts.size() <= kItemMax;
        for (int i = 0; ok && i < parts.size(); ++i) {
            const QString part = parts[i].trimmed();
            // Reset for each part, so the loop stops at the first one that matches neither a name
            // nor a code. Codes are compared as text: "7" is a code, "07" is not.
            ok = false;
            for (int code = 0; code < kItemRoleCount; ++code)
                if (part == ItemRoleName(ItemRole(code)) || part == QString::number(code)) {
                    roles[size_t(i)] = ItemRole(code);
                    ok = true;
                }
        }
        if (!ok)
            return Fail(QStringLiteral("--roles takes up to ten roles (codes 0 to 10 or names such "
                                       "as 氏名, 住所1) joined by commas, not \"%1\"")
                            .arg(v));
        c_.roles = roles;
        return true;
    }

    // --style NAME and --catalogue; nullopt for any other argument.
    std::optional<bool> StyleOption(const QString& a) {
        if (a == QLatin1String("--catalogue") && Is(Verb::Styles)) {
            c_.catalogue = true;
            return true;
        }
        // These verbs draw no design, so --style and --fit are left to the caller, which reports
        // them as unknown options.
        if (Is(Verb::Resave) || Is(Verb::Styles)) return std::nullopt;
        if (a == QLatin1String("--fit")) return Fit();
        if (a != QLatin1String("--style")) return std::nullopt;
        // The value is checked before the cursor moves. An empty name is refused here like a
        // missing one.
        if (i_ + 1 >= args_.size() || args_[i_ + 1].isEmpty())
            return Fail(QStringLiteral("--style needs the name of a sheet style"));
        c_.style = args_[++i_];
        return true;
    }

    bool Fit() {
        static const struct {
            const char16_t* japanese;
            const char* english;
            int16_t mode;
        } kModes[] = {{u"何もしない", "none", kFitNone},
                      {u"縮める", "condense", kFitCondense},
                      {u"折り返す", "wrap", kFitWrap}};
        // A missing value becomes an empty text, which matches no mode, so it needs no message of
        // its own.
        const QString v = i_ + 1 < args_.size() ? args_[++i_] : QString();
        for (const auto& m : kModes) {
            if (v == QStringView(m.japanese) || v == QLatin1String(m.english)) {
                c_.fit = m.mode;
                return true;
            }
        }
        return Fail(QStringLiteral("--fit takes 何もしない, 縮める or 折り返す (none, condense, "
                                   "wrap), not \"%1\"")
                        .arg(v));
    }

    // What holds only for the whole command line.
    bool Complete() {
        // Can only be judged at the end, because --columns may stand before the --list it belongs
        // to. Merge is left out, as its list is among the file names.
        if (Is(Verb::Ops) && listOptions_ && c_.list.isEmpty())
            return Fail(QStringLiteral("the list options of ops need --list"));
        // Each is valid for ops alone, but both choose what is drawn in place of the single sheet.
        if (c_.calibration && !c_.list.isEmpty())
            return Fail(QStringLiteral("--calibration and --list do not go together"));
        // A --to that was read is at least 1, so the comparison is skipped while to is 0. Equal
        // numbers pass and print one record.
        if (c_.to > 0 && c_.from > c_.to)
            return Fail(QStringLiteral("--from %1 lies after --to %2").arg(c_.from).arg(c_.to));
        // Catches missing and surplus names alike. For styles, with a count of 0, a single name is
        // already too many.
        if (c_.files.size() != entry_.files)
            return Fail(QStringLiteral("%1 takes %2 file name%3")
                            .arg(VerbName())
                            .arg(entry_.files)
                            .arg(entry_.files == 1 ? QString() : QStringLiteral("s")));
        return true;
    }

    const VerbEntry& entry_;
    const QStringList& args_;
    // The argument being read. Methods that take a value leave it on that value, and the loop in
    // Read() then steps to the next argument.
    qsizetype i_ = 0;
    Command c_;
    QStringList given_;         // the options read so far
    bool filesOnly_ = false;    // after "--": every argument is a file name
    bool listOptions_ = false;  // any option of the address list but --list given
    // Set only by Fail(), and meaningful only after a method has returned false.
    QString why_;
};

}  // namespace

// line.ask is changed only on success; every other way out leaves its initial value, with the
// reason in line.why. Help and version count only as the first argument: pdf --help is an unknown
// option for pdf.
CommandLine ParseCommandLine(const QStringList& args) {
    CommandLine line;
    // No arguments at all: returned with no reason set.
    if (args.isEmpty()) return line;
    const bool help = args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help");
    if (help || args[0] == QLatin1String("--version")) {
        if (args.size() > 1)
            line.why = QStringLiteral("%1 takes nothing after it").arg(args[0]);
        else
            line.ask = help ? CommandLine::Ask::Help : CommandLine::Ask::Version;
        return line;
    }
    for (const VerbEntry& entry : kVerbs) {
        if (args[0] != QLatin1String(entry.name)) continue;
        // Read() writes its reason straight into line.why. It returns the Command by value, so
        // nothing refers to the temporary Reader after this statement.
        if (std::optional<Command> c = Reader(entry, args).Read(line.why)) {
            line.ask = CommandLine::Ask::Run;
            line.command = std::move(*c);
        }
        return line;
    }
    // Reached only when no row of kVerbs matched, since a matching verb returns from inside the
    // loop whether its arguments were right or wrong.
    line.why = QStringLiteral("unknown command \"%1\"").arg(args[0]);
    return line;
}

}  // namespace yorimaru::tool
