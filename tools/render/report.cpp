/*
 * Escapes and writes the tool's output. Err and WriteStdout both pass their text through
 * Printable, but Err also escapes line feeds, to stay on one line, and encodes for the locale
 * instead of as UTF-8. Usage and WriteOut give their reasons through Err.
 */
#include "report.h"

#include "options.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace yorimaru::tool {

QString Printable(const QString& text, bool keepLineFeeds) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // A tab becomes \x09 and DEL \x7f; from 0xa0 on, characters pass unchanged.
        if ((u < 0x20 && !(keepLineFeeds && u == u'\n')) || (u >= 0x7f && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

void Err(const QString& text) {
    std::fputs((QStringLiteral("yorimaru-render: ") + Printable(text, false) + u'\n')
                   .toLocal8Bit()
                   .constData(),
               stderr);
}

int Usage(const QString& why) {
    if (!why.isEmpty()) Err(why);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

QString OneLine(const QString& text) {
    QString line;
    for (const QString& part : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty()) continue;
        if (!line.isEmpty()) {
            const QChar last = line.back();
            // "a.csv", "cannot open." and "Try again" on three lines give "a.csv: cannot open. Try
            // again".
            const bool sentenceEnds = QStringView(u".。?？!！").contains(last);
            line += sentenceEnds ? QStringLiteral(" ") : QStringLiteral(": ");
        }
        line += p;
    }
    return line;
}

bool WriteOut(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) is seen, with the system's words, at the
    // write itself and not lost in the flush of commit().
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qint64 written = 0; ok && written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        // Zero counts as failure like -1, or the loop might never end. Empty bytes skip the loop
        // and commit an empty file.
        ok = n > 0;
        written += n;
    }
    // After a failed write commit() is not reached, and QSaveFile discards its temporary file.
    if (!ok || !file.commit()) {
        Err(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

bool WriteStdout(const QString& text) {
    const QByteArray bytes = Printable(text, true).toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

}  // namespace yorimaru::tool
