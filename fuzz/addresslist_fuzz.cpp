// Arbitrary bytes as an address list, read with each encoding choice and both delimiters. Reading
// must never crash or hang; a refused list has a place inside the file and no rows; an accepted
// one has rows whose lines rise, and a run over it of any start stays within its sheets.
#include "lists/addresslist.h"
#include "lists/mergeplan.h"

#include <cstdint>
#include <cstdlib>

using namespace yorimaru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    for (ListEncoding encoding : {ListEncoding::Auto, ListEncoding::Utf8, ListEncoding::Cp932}) {
        for (const char* name : {"list.csv", "list.tsv"}) {
            ListReadOptions o;
            o.encoding = encoding;
            o.fileName = QString::fromLatin1(name);
            const ListReadResult r = ReadAddressList(bytes, o);
            if (!r.ok()) {
                if (!r.list.rows.empty() || r.error.line < 1 || r.error.line > lines ||
                    r.error.column < 1)
                    std::abort();
                if (ListErrorText(r.error).isEmpty()) std::abort();
                continue;
            }
            int last = 0;
            for (int i = 0; i < int(r.list.rows.size()); ++i) {
                const ListRow& row = r.list.rows[size_t(i)];
                if (row.line <= last || row.line > lines ||
                    r.list.Fields(i).size() > r.list.columnCount)
                    std::abort();
                last = row.line;
            }
            for (int row : r.list.irregularRows)
                if (row < 0 || row >= int(r.list.rows.size())) std::abort();
            for (int k = 0; k < r.list.RecordCount(); ++k)
                for (int c = 0; c < r.list.columnCount && c < 4; ++c) {
                    bool cut = false;
                    const QString v = r.list.Value(k, c, &cut);
                    if (v.size() > kMaxValueChars || (r.list.ValueEmpty(k, c) && !v.isEmpty()))
                        std::abort();
                }
            MergeOptions m;
            m.mapping = DefaultMapping(r.list.columnCount);
            m.startPosition = int(size % 13);
            const MergePlan plan = PlanMerge(r.list, m, 12);
            for (int k = 0; k < plan.RecordCount(); ++k)
                if (plan.RecordAt(plan.SheetOf(k), plan.PositionOf(k)) != plan.Records()[size_t(k)])
                    std::abort();
            // The list's headings map a design with roles; the texts as printed stay bounded.
            ItemRoles roles{};
            for (int i = 0; i < kItemMax; ++i) roles[size_t(i)] = ItemRole((size + i) % 11);
            const QStringList headings = HeadingsOf(r.list);
            MergeOptions byHeadings = m;
            byHeadings.mapping = MappingFromHeadings(headings, roles);
            byHeadings.honorificColumn = HonorificColumnOf(headings);
            byHeadings.choice = RecordChoiceOf(headings);
            const MergePlan chosen = PlanMerge(r.list, byHeadings, 12);
            LabelRules rules;
            rules.roles = roles;
            rules.honorificColumn = byHeadings.honorificColumn;
            for (int k = 0; k < chosen.RecordCount() && k < 64; ++k) {
                const ItemTexts t = RecordTexts(r.list, chosen.Records()[size_t(k)],
                                                byHeadings.mapping, rules, nullptr);
                for (const QString& text : t)
                    if (text.size() > kMaxJoinedColumns * (kMaxValueChars + 4) + 8) std::abort();
            }
        }
    }
    return 0;
}
