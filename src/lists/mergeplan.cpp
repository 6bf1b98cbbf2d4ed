#include "lists/mergeplan.h"

#include "lists/addresslist.h"

#include <QStringList>

#include <algorithm>

namespace yorimaru {

ItemMapping DefaultMapping(int columnCount) {
    ItemMapping m;
    for (int i = 0; i < kItemMax; ++i) m.column[size_t(i)] = i < columnCount ? i : kNoColumn;
    return m;
}

QString MappingText(const ItemMapping& mapping) {
    QStringList parts;
    for (int c : mapping.column) parts << QString::number(c < 0 ? 0 : c + 1);
    return parts.join(u',');
}

std::optional<ItemMapping> ParseMapping(const QString& text) {
    ItemMapping m;
    m.column.fill(kNoColumn);
    const QStringList parts = text.split(u',');
    if (parts.size() > kItemMax) return std::nullopt;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = !part.isEmpty();
        for (QChar c : part) ok = ok && c >= u'0' && c <= u'9';
        const int n = ok ? part.toInt(&ok) : 0;
        if (!ok) return std::nullopt;
        m.column[size_t(i)] = n >= 1 ? n - 1 : kNoColumn;
    }
    return m;
}

ItemMapping ClampMapping(ItemMapping mapping, int columnCount) {
    for (int& c : mapping.column)
        if (c >= columnCount) c = kNoColumn;
    return mapping;
}

MergePlan::MergePlan(std::vector<int> records, int labelCount, int startPosition)
    : records_(std::move(records)),
      labelCount_(std::max(1, labelCount)),
      start_(std::clamp(startPosition, 1, std::max(1, labelCount)) - 1) {}

int MergePlan::SheetCount() const {
    if (records_.empty()) return 0;
    return (RecordCount() + start_ + labelCount_ - 1) / labelCount_;
}

int MergePlan::RecordAt(int sheet, int position) const {
    if (sheet < 0 || position < 0 || position >= labelCount_) return -1;
    const long long r = (long long)sheet * labelCount_ + position - start_;
    if (r < 0 || r >= RecordCount()) return -1;
    return records_[size_t(r)];
}

bool MappedValuesEmpty(const AddressList& list, int record, const ItemMapping& mapping) {
    for (int c : mapping.column)
        if (c >= 0 && !list.ValueEmpty(record, c)) return false;
    return true;
}

MergePlan PlanMerge(const AddressList& list, const MergeOptions& options, int labelCount) {
    if (labelCount < 1) return {};
    const int count = list.RecordCount();
    const int first = std::max(1, options.from);
    const int last = options.to <= 0 ? count : std::min(count, options.to);
    std::vector<int> records;
    if (first <= last) records.reserve(size_t(last - first + 1));
    for (int r = first - 1; r < last; ++r)
        if (!MappedValuesEmpty(list, r, options.mapping)) records.push_back(r);
    return MergePlan(std::move(records), labelCount, options.startPosition);
}

std::vector<ItemTexts> MergedSheetTexts(const AddressList& list, const MergePlan& plan,
                                        const ItemMapping& mapping, const LabelTextArray& design,
                                        int sheet) {
    std::vector<ItemTexts> labels(size_t(plan.LabelCount()));
    for (int p = 0; p < plan.LabelCount(); ++p) {
        const int record = plan.RecordAt(sheet, p);
        if (record < 0) continue;
        ItemTexts& texts = labels[size_t(p)];
        for (int i = 0; i < kItemMax; ++i) {
            const int c = mapping.column[size_t(i)];
            if (c >= 0)
                texts[size_t(i)] = list.Value(record, c);
            else if (p < kLabelMax)
                texts[size_t(i)] = TrimBlanks(design[size_t(p)].ItemText[size_t(i)]);
        }
    }
    return labels;
}

}  // namespace yorimaru
