// The first postcode lookup of a fresh process, as the program makes it at start: the time from
// nothing to the answer (the table read from its compact copy, made first if there is none) and
// the memory the table adds to the process.
#include "postcode/postcodefiles.h"
#include "procstatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace yorimaru;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    PostcodeLocations where = DefaultPostcodeLocations();
    where.dataFolder = dir.path();
    if (argc > 1) where.dataFolder = QString::fromLocal8Bit(argv[1]);  // a folder with a copy
    const long before = bench::StatusKiB("VmRSS");
    const long peakBefore = bench::StatusKiB("VmHWM");
    QElapsedTimer t;
    t.start();
    const PostcodeData data = OpenPostcodeTable(where);
    const size_t found = data.table->Find(u"1000001").size();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const long after = bench::StatusKiB("VmRSS");
    const long peakAfter = bench::StatusKiB("VmHWM");
    std::printf(
        "first lookup %.1f ms (%zu found, %zu entries), table %.1f MiB, resident +%.1f MiB "
        "(peak +%.1f MiB)\n",
        ms, found, data.table->Size(), double(data.table->MemoryBytes()) / (1 << 20),
        double(after - before) / 1024, double(peakAfter - peakBefore) / 1024);
    return data.table->Empty() ? 1 : 0;
}
