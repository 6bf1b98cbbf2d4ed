#pragma once

#include "document/app.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace yorimaru {

class AddressList;

// A mailing: the records of an address list printed onto as many sheets as they need, each
// record on one label, starting at a chosen position of the first sheet.

inline constexpr int kNoColumn = -1;

// Which column of the list each of the ten items of a label takes (0-based), or kNoColumn: the
// item then keeps the text the design's own label holds there.
struct ItemMapping {
    std::array<int, kItemMax> column{};
    bool operator==(const ItemMapping&) const = default;
};

// Column n to item n, for the columns the list has; the items beyond take none.
ItemMapping DefaultMapping(int columnCount);
// The written form: ten numbers joined by commas, each the column number (1-based) or 0 for none.
QString MappingText(const ItemMapping& mapping);
// Reads the written form strictly: one to ten whole numbers of 0 or more, blanks allowed around
// them; the items without a number take none. nullopt for anything else.
std::optional<ItemMapping> ParseMapping(const QString& text);
// Items whose column the list does not have take none.
ItemMapping ClampMapping(ItemMapping mapping, int columnCount);

// What to print of a list and where.
struct MergeOptions {
    ItemMapping mapping;
    int startPosition = 1;  // the position (1-based) on the first sheet where the first record goes
    int from = 1;           // the first record printed (1-based, after the headings)
    int to = 0;             // the last record printed; 0 or less: to the end of the list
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
// list) whose mapped values are not all empty. A start position outside 1..labelCount is taken
// as the nearest one. A labelCount below 1 gives an empty run.
MergePlan PlanMerge(const AddressList& list, const MergeOptions& options, int labelCount);

// Whether all values of a record that the mapping takes are empty.
bool MappedValuesEmpty(const AddressList& list, int record, const ItemMapping& mapping);

// The ten texts of one label as printed, trimmed and of any length.
using ItemTexts = std::array<QString, kItemMax>;

// The texts of the labels of one sheet of the run, position 0 .. LabelCount - 1: at a position
// that holds a record, each mapped item takes the record's value (an empty value prints
// nothing) and each unmapped item the text of the design's label at that position; a position
// that holds no record is blank. A sheet outside the run gives blank labels.
std::vector<ItemTexts> MergedSheetTexts(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelTextArray& design,
                                        int sheet);

}  // namespace yorimaru
