#pragma once

// The command line of yorimaru-render, read into a Command. Reading runs nothing and prints
// nothing: a wrong command line comes back as its reason.

#include "lists/addresslist.h"
#include "lists/mergeplan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace yorimaru::tool {

extern const char kUsageText[];

enum class Verb { Pdf, Png, Ops, Resave, Merge, Styles };

struct Command {
    Verb verb = Verb::Ops;
    QStringList files;     // in the order given: the label file first
    int16_t zoomType = 2;  // 100 %
    bool print = false;    // ops: the printed page, not the preview
    bool calibration = false;
    // The address list of merge (files[1]) and of ops --list (list).
    QString list;
    std::optional<ItemMapping> columns;
    int start = 1, from = 1, to = 0;  // to 0: to the last record
    bool headings = true;
    ListEncoding encoding = ListEncoding::Auto;
    int sheet = 1;                       // the sheet of a spreadsheet list (1-based)
    std::vector<int> exclude;            // record numbers left out, ascending, each once
    std::optional<Honorific> honorific;  // in place of the design's
    std::optional<ItemRoles> roles;      // in place of the design's
    // The sheet style to draw the design on in place of the file's (pdf, png, ops, merge).
    QString style;
    // The fit mode of every item in place of the design's (pdf, png, ops, merge): kFitNone,
    // kFitCondense or kFitWrap.
    std::optional<int16_t> fit;
    bool catalogue = false;  // styles: the system's label templates too
    // merge: the records whose postcode does not fit their address are listed on stderr.
    bool checkPostcodes = false;
};

// What a command line asks for: a command to run, the usage, the version, or a reason why it
// is wrong.
struct CommandLine {
    enum class Ask { Run, Help, Version, Wrong };
    Ask ask = Ask::Wrong;
    Command command;  // with Run
    QString why;      // with Wrong; empty when nothing at all was given
};

CommandLine ParseCommandLine(const QStringList& args);

}  // namespace yorimaru::tool
