#pragma once

#include "document/app.h"
#include "lists/addressing.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace yorimaru {

class AddressList;

// A mailing: the records of an address list printed onto as many sheets as they need, each
// record on one label, starting at a chosen position of the first sheet.

// Column n to item n, for the columns the list has; the items beyond take none.
ItemMapping DefaultMapping(int columnCount);
// The written form: ten parts joined by commas, each the column numbers (1-based) of its item
// joined by "+", 0 for none (the label's text) or "-" for a blank item: "1,2+3,0,-,0,0,0,0,0,0".
QString MappingText(const ItemMapping& mapping);
// Reads the written form strictly: one to ten parts, each 0, "-" or one to kMaxJoinedColumns
// whole numbers of 1 or more joined by "+", blanks allowed around them; the items without a part
// take none. The form of one column per item ("1,2,0") reads as it always did. nullopt for anything
// else.
std::optional<ItemMapping> ParseMapping(const QString& text);
// Columns the list does not have are dropped, and those of an item past kMaxJoinedColumns; blank
// items stay blank.
ItemMapping ClampMapping(ItemMapping mapping, int columnCount);

// Which records a column of the list chooses: one headed 印刷 or 送付 prints the records it
// marks, one headed 除外 leaves out those it marks.
struct RecordChoice {
    int column = kNoColumn;
    bool excludes = false;  // the column marks the records left out (除外)
    bool operator==(const RecordChoice&) const = default;
};
// The first column whose heading names a choice of records; none for a list without one.
RecordChoice RecordChoiceOf(const QStringList& headings);
// Whether a value of such a column marks its record: ○ (or ◯, 〇), 1, する, はい, yes, TRUE (a
// spreadsheet's tick box), ✓ or ✔, and for a print column also 済. Full- and half-width forms,
// letter case and blanks around do not matter.
bool MarksRecord(const QString& value, bool excludes);

// The first column headed 敬称, or kNoColumn.
int HonorificColumnOf(const QStringList& headings);
// The headings of a list's columns (empty texts for a list without headings).
QStringList HeadingsOf(const AddressList& list);

// How the values of a record become the texts of its label, beyond the mapping.
struct LabelRules {
    ItemRoles roles{};  // the design's; all なし: no honorifics, no postcode forms
    Honorific honorific = Honorific::Sama;
    int honorificColumn = kNoColumn;  // the record's own honorific (敬称)
    // Six-digit postcodes lost their leading zero (the list's others are seven digits long).
    bool restorePostcodeZero = false;
};

// A postcode as printed: seven digits (half- or full-width, with or without a hyphen or 〒) as
// 123-4567, after 〒 when `mark`; six digits, when `restoreZero`, take the leading zero back.
// Any other value is printed as it is.
QString PostcodeShown(const QString& value, bool mark, bool restoreZero);
// Whether the six-digit postcodes of a column lost their leading zero: the column holds seven-
// digit postcodes and none of another length but six. Only values of digits (with or without 〒,
// hyphens, blanks) count: empty and malformed ones are passed over.
bool PostcodesLostZero(const AddressList& list, int column);

// What to print of a list and where.
struct MergeOptions {
    ItemMapping mapping;
    int startPosition = 1;  // the position (1-based) on the first sheet where the first record goes
    int from = 1;           // the first record printed (1-based, after the headings)
    int to = 0;             // the last record printed; 0 or less: to the end of the list
    int honorificColumn = kNoColumn;  // the column of the records' own honorifics (敬称)
    RecordChoice choice;              // the column that chooses the records, if any
    std::vector<int> excluded;        // record numbers (1-based) left out, ascending
};

// The run worked out: which records are printed, in order, and on which sheets.
// Record r of the run (0-based) goes onto sheet (r + s) / n at position (r + s) mod n, where n is
// the style's LabelCount and s the start position less one.
class MergePlan {
public:
    MergePlan() = default;
    MergePlan(std::vector<int> records, int labelCount, int startPosition);

    // Indexes of AddressList::Records(), in the order they are printed.
    const std::vector<int>& Records() const { return records_; }
    int RecordCount() const { return int(records_.size()); }
    int LabelCount() const { return labelCount_; }
    // 0-based.
    int StartOffset() const { return start_; }
    // Sheets the run needs: 0 for no records.
    int SheetCount() const;
    // The record (index into AddressList::Records()) at a position (0-based) of a sheet
    // (0-based), or -1 where the sheet holds none (before the start, after the last record).
    int RecordAt(int sheet, int position) const;
    // Where record r of the run (0-based) is printed.
    int SheetOf(int r) const { return (r + start_) / labelCount_; }
    int PositionOf(int r) const { return (r + start_) % labelCount_; }

private:
    std::vector<int> records_;
    int labelCount_ = 1;
    int start_ = 0;
};

// The run for a list on a sheet of labelCount labels: the records from..to (clamped to the
// list) whose mapped values are not all empty, that the choice column does not leave out and
// that are not excluded. A start position outside 1..labelCount is taken
// as the nearest one. A labelCount below 1 gives an empty run.
MergePlan PlanMerge(const AddressList& list, const MergeOptions& options, int labelCount);

// Whether all values of a record that the mapping takes are empty.
bool MappedValuesEmpty(const AddressList& list, int record, const ItemMapping& mapping);

// The ten texts of one label as printed, trimmed and of any length.
using ItemTexts = std::array<QString, kItemMax>;

// The texts of one record's label: each mapped item takes the record's values, joined (empty
// values left out; nothing when all are empty), each unmapped item the text of `design` (the
// design's label at the record's position; blank when null), each blank item nothing. The 連名
// item's names each take their honorific and follow each other with a full-width blank between; the
// 郵便番号 item's value takes the form the design's own text of it shows (〒 when that starts with
// one); then ApplyHonorifics with the record's honorific. cut (when given) tells for each item
// whether one of its fields was longer than a label shows.
ItemTexts RecordTexts(const AddressList& list, int record, const ItemMapping& mapping,
                      const LabelRules& rules, const LabelText* design,
                      std::array<bool, kItemMax>* cut = nullptr);

// The texts of the labels of one sheet of the run, position 0 .. LabelCount - 1: RecordTexts at a
// position that holds a record; a position that holds no record is blank. A sheet outside the
// run gives blank labels.
std::vector<ItemTexts> MergedSheetTexts(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelRules& rules,
                                        const LabelTextArray& design, int sheet);

}  // namespace yorimaru
