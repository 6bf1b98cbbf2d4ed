// yorimaru-make-list N OUT.csv [SEED]: writes a made-up address list of N records (see
// addresslistgen.h) for the benchmarks and for trying the mailing by hand.
#include "addresslistgen.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool ok = args.size() == 2 || args.size() == 3;
    const int n = ok ? args[0].toInt(&ok) : 0;
    const uint seed = ok && args.size() == 3 ? args[2].toUInt(&ok) : 1;
    if (!ok || n < 0) {
        std::fputs("usage: yorimaru-make-list N OUT.csv [SEED]\n", stderr);
        return 2;
    }
    QSaveFile out(args[1]);
    const QByteArray bytes = yorimaru::bench::MakeAddressList(n, seed);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "yorimaru-make-list: %s\n",
                     out.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
