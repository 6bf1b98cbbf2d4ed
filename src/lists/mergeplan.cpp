/*
 * Decides which records of an address list are printed, on which label of which sheet, and with
 * what texts. An ItemMapping ties each label item to zero-based columns, while its text form
 * counts from 1. PlanMerge filters the records into a MergePlan, which only does the arithmetic
 * between sheet positions and record indexes. MergedSheetTexts then asks the plan for the record
 * at each position and has RecordTexts build its items. Record indexes leave out the heading row,
 * so they go to Value and ValueEmpty, not to Fields.
 */
#include "lists/mergeplan.h"

#include "lists/addresslist.h"

#include <QStringList>

#include <algorithm>

namespace yorimaru {

// Item i takes column i; items past the last column stay unmapped. Three columns map the first
// three items only.
ItemMapping DefaultMapping(int columnCount) {
    ItemMapping m;
    for (int i = 0; i < kItemMax && i < columnCount; ++i) m.columns[size_t(i)] = {i};
    return m;
}

// Writes kItemMax parts, whatever is mapped, so a part's place names its item. Columns win over
// the blank flag, and negative columns are dropped: columns 0 and 2 give "1+3".
QString MappingText(const ItemMapping& mapping) {
    QStringList parts;
    for (int i = 0; i < kItemMax; ++i) {
        QStringList joined;
        for (int c : mapping.columns[size_t(i)])
            if (c >= 0) joined << QString::number(c + 1);
        parts << (!joined.isEmpty()          ? joined.join(u'+')
                  : mapping.blank[size_t(i)] ? QStringLiteral("-")
                                             : QStringLiteral("0"));
    }
    return parts.join(u',');
}

namespace {
// A whole number of digits 0-9 only, blanks allowed around it; nullopt for anything else.
std::optional<int> WholeNumber(const QString& text) {
    const QString part = text.trimmed();
    bool ok = !part.isEmpty();
    for (QChar c : part) ok = ok && c >= u'0' && c <= u'9';
    // toInt clears ok when the digits overflow an int, so such a number is refused too.
    const int n = ok ? part.toInt(&ok) : 0;
    return ok ? std::optional(n) : std::nullopt;
}
}  // namespace

// Stricter than LoadListSettings: one bad part refuses the whole text. Fewer parts than kItemMax
// are accepted and leave the other items unmapped, but an empty text or a trailing comma makes an
// empty part, which is no number.
std::optional<ItemMapping> ParseMapping(const QString& text) {
    ItemMapping m;
    const QStringList parts = text.split(u',');
    if (parts.size() > kItemMax) return std::nullopt;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).trimmed() == u"-") {
            m.blank[size_t(i)] = true;
            continue;
        }
        const QStringList joined = parts.at(i).split(u'+');
        if (joined.size() > kMaxJoinedColumns) return std::nullopt;
        std::vector<int>& columns = m.columns[size_t(i)];
        for (const QString& one : joined) {
            const std::optional<int> n = WholeNumber(one);
            if (!n) return std::nullopt;
            // 0 is none, and joins nothing.
            if (*n == 0 && joined.size() > 1) return std::nullopt;
            if (*n >= 1) columns.push_back(*n - 1);
        }
    }
    return m;
}

ItemMapping ClampMapping(ItemMapping mapping, int columnCount) {
    for (std::vector<int>& columns : mapping.columns) {
        // Columns the list lacks go first, so that they take no place from valid ones when the
        // rest is cut to kMaxJoinedColumns.
        std::erase_if(columns, [columnCount](int c) { return c < 0 || c >= columnCount; });
        if (columns.size() > size_t(kMaxJoinedColumns)) columns.resize(size_t(kMaxJoinedColumns));
    }
    return mapping;
}

QStringList HeadingsOf(const AddressList& list) {
    QStringList headings;
    const QStringList first =
        list.firstRowHeadings && !list.rows.empty() ? list.Fields(0) : QStringList();
    // Gives one entry for each column, empty where the heading row is short or absent, so that an
    // index here is also a column number.
    for (int c = 0; c < list.columnCount; ++c)
        headings << (c < first.size() ? first.at(c).trimmed() : QString());
    return headings;
}

// The leftmost column recognised as either kind of flag decides; later ones are not looked at.
RecordChoice RecordChoiceOf(const QStringList& headings) {
    for (int c = 0; c < headings.size(); ++c) {
        const HeadingKind::Kind kind = RecogniseHeading(headings.at(c)).kind;
        if (kind == HeadingKind::Kind::PrintFlag) return {c, false};
        if (kind == HeadingKind::Kind::ExcludeFlag) return {c, true};
    }
    return {};
}

bool MarksRecord(const QString& value, bool excludes) {
    // NFKC turns full-width letters and digits into plain ones, so "ＹＥＳ" matches "yes" once
    // lowered.
    const QString v = value.normalized(QString::NormalizationForm_KC).trimmed().toLower();
    // 〇 is the kanji zero that a Japanese input method often gives for a circle; TRUE is a
    // spreadsheet's tick box as the list reader gives it.
    static const char16_t* const marks[] = {u"○",    u"◯",   u"〇",   u"1", u"する",
                                            u"はい", u"yes", u"true", u"✓", u"✔"};
    for (const char16_t* mark : marks)
        if (v == QStringView(mark)) return true;
    // 済 marks a record in a print column only; in an exclude column it leaves the record in.
    return !excludes && v == u"済";
}

int HonorificColumnOf(const QStringList& headings) {
    for (int c = 0; c < headings.size(); ++c)
        if (RecogniseHeading(headings.at(c)).kind == HeadingKind::Kind::Honorific) return c;
    return kNoColumn;
}

namespace {
// The digits of a postcode written with or without 〒, a hyphen or blanks, half- or full-width;
// empty when it holds anything else.
QString PostcodeDigits(const QString& value) {
    QString digits;
    for (QChar c : value.normalized(QString::NormalizationForm_KC)) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (!(c == u'〒' || c == u'-' || c == u'ー' || c == u'−' || c == u'‐' || c.isSpace()))
            return {};
    }
    return digits;
}
}  // namespace

// Only a value that comes to seven digits is rewritten; anything else is returned as it was. With
// restoreZero, "600001" becomes "0600001" and then "060-0001".
QString PostcodeShown(const QString& value, bool mark, bool restoreZero) {
    QString digits = PostcodeDigits(value);
    if (digits.size() == 6 && restoreZero) digits.prepend(u'0');
    if (digits.size() != 7) return value;
    return (mark ? QStringLiteral("〒") : QString()) + digits.left(3) + u'-' + digits.mid(3);
}

// True needs at least one seven-digit value and no postcode of a length other than six or seven.
// Six-digit values alone give false, since nothing in the column then shows the full length.
bool PostcodesLostZero(const AddressList& list, int column) {
    if (column < 0 || column >= list.columnCount) return false;
    bool seven = false;
    for (int r = 0; r < list.RecordCount(); ++r) {
        if (list.ValueEmpty(r, column)) continue;
        const qsizetype n = PostcodeDigits(list.Value(r, column)).size();
        // A value that is no postcode at all (a note, a typing slip) says nothing of the others.
        if (n == 0) continue;
        if (n == 7)
            seven = true;
        else if (n != 6)
            return false;
    }
    return seven;
}

// At least one label is kept so that SheetCount can divide. start_ is zero-based, and a start
// position past the sheet falls on its last label.
MergePlan::MergePlan(std::vector<int> records, int labelCount, int startPosition)
    : records_(std::move(records)),
      labelCount_(std::max(1, labelCount)),
      start_(std::clamp(startPosition, 1, std::max(1, labelCount)) - 1) {}

int MergePlan::SheetCount() const {
    if (records_.empty()) return 0;
    // Rounds up, counting the labels skipped on the first sheet. With 12 labels and start_ 2, 10
    // records fill one sheet and 11 need a second.
    return (RecordCount() + start_ + labelCount_ - 1) / labelCount_;
}

int MergePlan::RecordAt(int sheet, int position) const {
    if (sheet < 0 || position < 0 || position >= labelCount_) return -1;
    // Widened before multiplying so that a large sheet number cannot overflow. The result is
    // negative for the labels before the start on sheet 0; with 12 labels and start_ 2, sheet 1
    // position 0 is entry 10.
    const long long r = (long long)sheet * labelCount_ + position - start_;
    if (r < 0 || r >= RecordCount()) return -1;
    return records_[size_t(r)];
}

// A mapping without columns makes every record empty, so PlanMerge then plans nothing.
bool MappedValuesEmpty(const AddressList& list, int record, const ItemMapping& mapping) {
    for (const std::vector<int>& columns : mapping.columns)
        for (int c : columns)
            if (c >= 0 && !list.ValueEmpty(record, c)) return false;
    return true;
}

MergePlan PlanMerge(const AddressList& list, const MergeOptions& options, int labelCount) {
    if (labelCount < 1) return {};
    const int count = list.RecordCount();
    // from and to are 1-based and inclusive; a to of 0 or less means the last record.
    const int first = std::max(1, options.from);
    const int last = options.to <= 0 ? count : std::min(count, options.to);
    std::vector<int> records;
    // If from lies past the end, the difference can be negative and would become a huge size,
    // hence the test.
    if (first <= last) records.reserve(size_t(last - first + 1));
    const RecordChoice& choice = options.choice;
    const bool choosing = choice.column >= 0 && choice.column < list.columnCount;
    for (int r = first - 1; r < last; ++r) {
        if (MappedValuesEmpty(list, r, options.mapping)) continue;
        // binary_search needs options.excluded in ascending order; it holds record numbers from 1,
        // hence r + 1.
        if (std::binary_search(options.excluded.begin(), options.excluded.end(), r + 1)) continue;
        // A print column drops the records without a mark, an exclude column those with one. A
        // choice column outside the list drops none.
        if (choosing &&
            MarksRecord(list.Value(r, choice.column), choice.excludes) == choice.excludes)
            continue;
        records.push_back(r);
    }
    return MergePlan(std::move(records), labelCount, options.startPosition);
}

ItemTexts RecordTexts(const AddressList& list, int record, const ItemMapping& mapping,
                      const LabelRules& rules, const LabelText* design,
                      std::array<bool, kItemMax>* cut) {
    ItemTexts texts;
    if (cut) cut->fill(false);
    const QString recordHonorific =
        rules.honorificColumn >= 0 ? list.Value(record, rules.honorificColumn) : QString();
    for (int i = 0; i < kItemMax; ++i) {
        const ItemRole role = rules.roles[size_t(i)];
        QString& text = texts[size_t(i)];
        const QString own = design ? TrimBlanks(design->ItemText[size_t(i)]) : QString();
        if (!mapping.Mapped(i)) {
            // An unmapped item keeps the design's own text, and a blank one stays empty. A mapped
            // item whose values are all empty does not fall back to the design.
            if (!mapping.Blank(i)) text = own;
            continue;
        }
        const QString joiner = JoinerOf(role);
        const QString honorific = role == ItemRole::JointName
                                      ? HonorificFor(rules.honorific, recordHonorific)
                                      : QString();
        const std::vector<int>& columns = mapping.columns[size_t(i)];
        for (size_t k = 0; k < columns.size() && k < size_t(kMaxJoinedColumns); ++k) {
            const int c = columns[k];
            bool longer = false;
            QString value = list.Value(record, c, &longer);
            if (cut && longer) (*cut)[size_t(i)] = true;
            // Skipped before the joiner is added, so an empty column leaves no stray joiner.
            if (value.isEmpty()) continue;
            // Each joint name gets its honorific before joining; added afterwards it would follow
            // only the last name.
            if (role == ItemRole::JointName) value = WithHonorific(value, honorific);
            if (!text.isEmpty()) text += joiner;
            text += value;
        }
        // Done on the joined text, because PostcodeShown needs all the digits at once. The
        // design's text only decides whether 〒 is put in front.
        if (role == ItemRole::Postcode)
            text = PostcodeShown(text, own.startsWith(u'〒'), rules.restorePostcodeZero);
    }
    ApplyHonorifics(texts, rules.roles, rules.honorific, recordHonorific);
    return texts;
}

std::vector<ItemTexts> MergedSheetTexts(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelRules& rules,
                                        const LabelTextArray& design, int sheet) {
    std::vector<ItemTexts> labels(size_t(plan.LabelCount()));
    for (int p = 0; p < plan.LabelCount(); ++p) {
        const int record = plan.RecordAt(sheet, p);
        // Labels without a record stay empty; they do not show the design's texts.
        if (record < 0) continue;
        labels[size_t(p)] =
            RecordTexts(list, record, mapping, rules, p < kLabelMax ? &design[size_t(p)] : nullptr);
    }
    return labels;
}

}  // namespace yorimaru
