/*
 * Checks the list of per-item settings that ForEachItemField walks, and the copying and comparing
 * of items built on it. The visitor is a generic lambda, called once per field with a descriptor
 * that carries the member pointer, names, place, version and the rule for accepted values. Because
 * the fields hold whole numbers, reals or strings, the lambda is compiled for each type, and code
 * that suits one type stands behind if constexpr. The tests go through the descriptors rather than
 * naming members, so a field added to the list is copied and compared here without new code.
 */
#include "document/itemfields.h"

#include <gtest/gtest.h>

#include <vector>

using namespace yorimaru;

namespace {

// A value of a field's type that differs from `v`.
template <typename T>
T Other(const T& v) {
    // Adding 1 to an int16_t gives an int, hence the cast back to T in the other branch.
    if constexpr (std::is_same_v<T, QString>)
        return v + QStringLiteral("明朝");
    else
        return T(v + 1);
}

// A label whose every value of every field differs from the next, so that a copy that takes a
// value from the wrong item or field shows.
LabelSetting Distinct() {
    LabelSetting s;
    // Runs on across fields and is not reset for each, so no number or name occurs twice in the
    // label. Some fields thereby get values they would refuse, such as a WritingDirection far
    // above 3; copying does not check values.
    int n = 0;
    ForEachItemField([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Value;
        for (T& v : s.*f.member) {
            if constexpr (std::is_same_v<T, QString>)
                v = QStringLiteral("書体%1").arg(++n);
            else
                v = T(++n);
        }
    });
    return s;
}

}  // namespace

TEST(ItemFields, TheListInItsOrderWithItsKeysAndPlaces) {
    struct Entry {
        QString name, storeKey;
        int index;
        ItemFieldKind kind;
        ItemFieldPlace place;
        int version;
        ItemFieldKey key;
    };
    std::vector<Entry> seen;
    ForEachItemField([&](const auto& f) {
        using F = std::decay_t<decltype(f)>;
        // The kind belongs to the descriptor's type, while the other entries are read from the
        // descriptor object.
        seen.push_back({QString::fromUtf16(f.name), QString::fromUtf16(f.storeKey), f.index,
                        F::kind, f.place, f.version, f.key});
    });
    using K = ItemFieldKind;
    using P = ItemFieldPlace;
    const P line = P::SettingsLine;
    const ItemFieldKey original = ItemFieldKey::Original;
    // The order counts: each field's index must equal its position here, so a field put in the
    // middle shifts the ones after it.
    const std::vector<std::tuple<const char*, K, P, int, ItemFieldKey>> expected{
        {"Item", K::Integer, line, 1, original},
        {"FontName", K::Name, line, 1, original},
        {"FontSize", K::Real, line, 1, original},
        {"FontStyle", K::Integer, line, 1, original},
        {"FontColor", K::Integer, line, 1, original},
        {"UpperLineStartPoi", K::Real, line, 1, original},
        {"LeftLineStartPoi", K::Real, line, 1, original},
        {"WritingDirection", K::Integer, P::OwnLines, 3, ItemFieldKey::Added},
        {"FitMode", K::Integer, P::NamedEntries, 4, ItemFieldKey::Added},
        {"ItemDraw", K::Integer, P::NamedEntries, 4, ItemFieldKey::Added},
        {"ItemBoxScale", K::Integer, P::NamedEntries, 4, ItemFieldKey::Added},
    };
    // Both lists are indexed together below, so a difference in length has to end the test first.
    ASSERT_EQ(seen.size(), expected.size());
    EXPECT_EQ(kItemFieldCount, int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, kind, place, version, key] = expected[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(seen[i].name, QLatin1String(name));
        // For example, FontSize is stored under SetFontSize.
        EXPECT_EQ(seen[i].storeKey, QStringLiteral("Set") + QLatin1String(name));
        EXPECT_EQ(seen[i].index, int(i));
        EXPECT_EQ(seen[i].kind, kind);
        EXPECT_EQ(seen[i].place, place);
        EXPECT_EQ(seen[i].version, version);
        EXPECT_EQ(seen[i].key, key);
    }
}

TEST(ItemFields, OnlyTheDirectionAndTheFitModeRefuseValuesAndAsWrittenTheyAreZero) {
    ForEachItemField([&](const auto& f) {
        using T = typename std::decay_t<decltype(f)>::Value;
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        const QStringView name(f.name);
        // A return in this lambda ends the visit of one field only; the walk goes on with the
        // next.
        if (name == u"ItemDraw" || name == u"ItemBoxScale")
            return;  // their values: ItemDrawAndBoxScaleTakeTheirValuesAndWriteOthersAsZero
        if (name != u"WritingDirection" && name != u"FitMode") {
            EXPECT_TRUE(f.accepts(T{}));
            EXPECT_TRUE(f.accepts(Other(T{})));
            EXPECT_EQ(f.Written(Other(T{})), Other(T{}));
            return;
        }
        // The name was tested at run time, but this body is still compiled for the string and real
        // fields, where passing an int16_t would not fit.
        if constexpr (std::is_same_v<T, int16_t>) {
            const bool direction = name == u"WritingDirection";
            const std::vector<int16_t> taken =
                direction ? std::vector<int16_t>{kHorizontal, kVertical, kVerticalKanjiDigits,
                                                 kVerticalTateChuYoko}
                          : std::vector<int16_t>{kFitNone, kFitCondense, kFitWrap};
            for (int16_t d : taken) {
                EXPECT_TRUE(f.accepts(d));
                EXPECT_EQ(f.Written(d), d);
            }
            // The accepted values run from 0 without a gap, so their number is also the first
            // refused value: 4 for the direction, 3 for the fit mode.
            const int16_t first = int16_t(taken.size());
            for (int16_t d : {int16_t(-1), first, int16_t(first + 1), int16_t(32767)}) {
                EXPECT_FALSE(f.accepts(d)) << d;
                EXPECT_EQ(f.Written(d), 0) << d;
            }
            // Reading and writing treat a bad value differently: text that holds a refused number
            // reads as no value, while Written turns that number into 0. Blanks around a good
            // number are ignored.
            EXPECT_EQ(LenientFieldValue(f, QStringLiteral(" 2 ")), std::optional<int16_t>(2));
            EXPECT_EQ(LenientFieldValue(f, QString::number(first)), std::nullopt);
        }
    });
}

TEST(ItemFields, ItemDrawAndBoxScaleTakeTheirValuesAndWriteOthersAsZero) {
    struct Case {
        const char16_t* field;
        std::vector<int16_t> taken, refused;
    };
    // The scale takes 0 or 20 to 300, so 19 and 301 test the edges and 1 the gap above 0.
    const Case cases[] = {
        {u"ItemDraw", {0, 1, 2, 3}, {-1, 4, 32767}},
        {u"ItemBoxScale", {0, 20, 75, 100, 300}, {-100, 1, 19, 301, 32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        // Without this count a misspelt field name would match nothing and the case would pass
        // unchecked.
        int found = 0;
        ForEachItemField([&](const auto& f) {
            using T = typename std::decay_t<decltype(f)>::Value;
            if (QStringView(f.name) != c.field) return;
            ++found;
            if constexpr (std::is_same_v<T, int16_t>) {
                for (int16_t v : c.taken) {
                    EXPECT_TRUE(f.accepts(v)) << v;
                    EXPECT_EQ(f.Written(v), v);
                }
                for (int16_t v : c.refused) {
                    EXPECT_FALSE(f.accepts(v)) << v;
                    EXPECT_EQ(f.Written(v), 0) << v;
                }
            } else {
                ADD_FAILURE() << "not a whole number";
            }
        });
        EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(BoxScaleFactor(0), 1.0);
    EXPECT_EQ(BoxScaleFactor(75), 0.75);
    // 5 falls in the gap between 0 and 20, so the factor is 1 and not 0.05.
    EXPECT_EQ(BoxScaleFactor(5), 1.0);
}

TEST(ItemFields, AnItemIsCopiedAndComparedByEveryField) {
    const LabelSetting from = Distinct();
    LabelSetting to;
    // Source and target positions differ, so a copy that uses one index for both sides is caught.
    SetItemSetting(to, 7, ItemSettingOf(from, 3));
    ForEachItemField([&](const auto& f) {
        SCOPED_TRACE(QString::fromUtf16(f.name).toStdString());
        EXPECT_EQ((to.*f.member)[7], (from.*f.member)[3]);
        // Nothing but item 7 was written.
        for (int i = 0; i < kItemMax; ++i) {
            if (i == 7) continue;
            // The other items are compared with a fresh label, since the target started as one.
            EXPECT_EQ((to.*f.member)[i], (LabelSetting{}.*f.member)[i]) << i;
        }

        // One field that differs makes the item differ.
        LabelSetting changed = from;
        (changed.*f.member)[3] = Other((from.*f.member)[3]);
        // Run once per field, so a comparison that leaves a field out fails under that field's
        // name. Item 4 has to stay equal, because only item 3 was changed.
        EXPECT_NE(ItemSettingOf(changed, 3), ItemSettingOf(from, 3));
        EXPECT_EQ(ItemSettingOf(changed, 4), ItemSettingOf(from, 4));
    });
}
