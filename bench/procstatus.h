#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace yorimaru::bench {

// A line of /proc/self/status ("VmHWM", "VmRSS") in KiB; -1 where there is none.
inline long StatusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace yorimaru::bench
