#include "lists/mergerender.h"

#include "files/filetestsupport.h"
#include "lists/addresslist.h"
#include "render/pagedprinter.h"
#include "settings/settingsops.h"

#include <gtest/gtest.h>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace yorimaru;

namespace {

#ifdef Q_OS_UNIX
// A merge into a PDF on a full disk stops at the first sheet after the first failed write (when
// the file's buffer of 16 KiB is written), instead of drawing every sheet left for a file that
// cannot be written.
TEST(MergeRender, AFullDiskStopsTheRunAtTheFirstFailedWrite) {
    QByteArray csv("name,address\n");
    for (int i = 1; i <= 2400; ++i)
        csv += (u"山田 太郎"_qs + QString::number(i) + u",東京都千代田区千代田1-"_qs +
                QString::number(i) + u"\n"_qs)
                   .toUtf8();
    const ListReadResult r = ReadAddressList(csv, {});
    ASSERT_TRUE(r.ok());
    App design;
    SetBuiltInItemDefaults(design);
    SetLabelCountFromStyle(design, design.LabelStyle);
    MergeOptions o;
    o.mapping = DefaultMapping(r.list.columnCount);
    const MergeRun run = MakeMergeRun(design, r.list, o);
    ASSERT_EQ(run.SheetCount(), 200);

    QTemporaryDir dir;
    QSaveFile file(dir.filePath(QStringLiteral("run.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    int drawn = 0;
    RunOutcome outcome;
    {
        const test::FileSizeLimit full(16 * 1024);
        QPdfWriter writer(&file);
        PagedPrinter printer(writer);
        outcome = PrintMergedSheets(run, &printer, 0, run.SheetCount() - 1,
                                    StopAtWriteFailure(file, [&](int, int, int) {
                                        ++drawn;
                                        return true;
                                    }));
    }
    EXPECT_NE(outcome, RunOutcome::Printed);
    EXPECT_NE(file.error(), QFileDevice::NoError);
    // The first 16 KiB hold some 25 sheets.
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn, 50);
}
#endif

}  // namespace
