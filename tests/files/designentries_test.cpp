#include "files/designentries.h"

#include <gtest/gtest.h>

using namespace yorimaru;

namespace {

TEST(DesignEntries, ADefaultDesignWritesNoEntry) {
    EXPECT_TRUE(DesignEntryLines(DesignSettings{}).isEmpty());
}

TEST(DesignEntries, SetEntriesAreWrittenAndReadBack) {
    DesignSettings d;
    d.Roles[0] = ItemRole::Postcode;
    d.Roles[1] = ItemRole::Address1;
    d.Roles[9] = ItemRole::Sender;
    d.NameHonorific = Honorific::Onchu;
    d.ListColumns = QStringLiteral("3,4+5,0,1");
    d.OtherEntries.push_back({QStringLiteral("FutureThing(2)"), {QStringLiteral("x"), QString()}});
    const QStringList lines = DesignEntryLines(d) + OtherEntryLines(d);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ItemRole,1,2,0,0,0,0,0,0,0,10,"),
                                  QStringLiteral("NameHonorific,3,"),
                                  QStringLiteral("ListColumns,3,4+5,0,1,"),
                                  QStringLiteral("FutureThing(2),x,,")}));
    DesignSettings back;
    for (const QString& l : lines) EXPECT_TRUE(ReadDesignEntryLine(back, l)) << l.toStdString();
    EXPECT_EQ(back, d);
}

// An item that prints nothing in a list run is written "-".
TEST(DesignEntries, ABlankListColumnIsReadAndWrittenBack) {
    DesignSettings d;
    ASSERT_TRUE(ReadDesignEntryLine(d, QStringLiteral("ListColumns,2,3,-,1,-,0,0,0,0,0,")));
    EXPECT_EQ(d.ListColumns, QStringLiteral("2,3,-,1,-,0,0,0,0,0"));
    EXPECT_EQ(DesignEntryLines(d), QStringList{QStringLiteral("ListColumns,2,3,-,1,-,0,0,0,0,0,")});
}

// A damaged known entry keeps its value and is reported; the others are read all the same.
TEST(DesignEntries, DamagedLinesKeepTheValue) {
    const char16_t* damaged[] = {
        u"ItemRole,1,2,3,",                 // too few
        u"ItemRole,1,2,0,0,0,0,0,0,0,11,",  // no such role
        u"ItemRole,1,2,0,0,0,0,0,0,0,-1,",  // a sign
        u"ItemRole,1,2,0,0,0,0,0,0,0,1",    // no comma at the end
        u"NameHonorific,5,",                // no such honorific
        u"NameHonorific, 1,",               // a blank
        u"ListColumns,1,2+,0,",             // a join without its column
        u"ListColumns,1,-+2,0,",            // a blank item joins nothing
        u"ListColumns,1,--,0,",
        u",1,",  // no name
        u"",
    };
    for (const char16_t* line : damaged) {
        DesignSettings d;
        d.Roles[0] = ItemRole::Name;
        const DesignSettings before = d;
        EXPECT_FALSE(ReadDesignEntryLine(d, QString::fromUtf16(line)))
            << QString::fromUtf16(line).toStdString();
        EXPECT_EQ(d, before) << QString::fromUtf16(line).toStdString();
    }
}

}  // namespace
