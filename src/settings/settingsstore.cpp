#include "settings/settingsstore.h"

#include "platform/regularfile.h"
#include "settings/initext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

namespace yorimaru {

namespace {
QString FullKey(const QString& a, const QString& s, const QString& k) {
    return a + QLatin1Char('\n') + s + QLatin1Char('\n') + k;
}
}  // namespace

QString MemorySettingsStore::Get(const QString& a, const QString& s, const QString& k) {
    return values_.value(FullKey(a, s, k));
}

void MemorySettingsStore::Save(const QString& a, const QString& s, const QString& k,
                               const QString& v) {
    values_.insert(FullKey(a, s, k), v);
    ++saves_;
}

QMap<QString, QString> MemorySettingsStore::Section(const QString& a, const QString& s) const {
    QMap<QString, QString> out;
    const QString prefix = a + QLatin1Char('\n') + s + QLatin1Char('\n');
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        if (it.key().startsWith(prefix)) out.insert(it.key().mid(prefix.size()), it.value());
    }
    return out;
}

bool MemorySettingsStore::Flush() {
    ++flushes_;
    return failure_.isEmpty();
}

struct QSettingsStore::File {
    QString path;                          // the INI file
    std::unique_ptr<QTemporaryFile> copy;  // the bounded copy read in place of an oversized file
    std::unique_ptr<QSettings> reader;     // what the file held when it was read or written
    QMap<QString, QString> saved;          // "section/key": every value saved this session
    bool dirty = false;                    // saved values not yet written
};

namespace {

// The lines of the file at `path` of at most maxLine bytes, up to maxTotal bytes in all, in a
// temporary file; none when the copy cannot be made.
std::unique_ptr<QTemporaryFile> BoundedCopy(const QString& path, qint64 maxLine, qint64 maxTotal) {
    QFile in(path);
    auto out = std::make_unique<QTemporaryFile>();
    if (!in.open(QIODevice::ReadOnly) || !out->open()) return nullptr;
    qint64 total = 0;
    bool overlong = false;  // within a line that is left out
    while (!in.atEnd()) {
        const QByteArray part = in.readLine(maxLine + 2);
        if (part.isEmpty()) break;
        const bool ends = part.endsWith('\n');
        if (overlong || (!ends && !in.atEnd())) {
            overlong = !ends;
            continue;
        }
        if (total + part.size() > maxTotal) break;
        if (out->write(part) != part.size()) return nullptr;
        total += part.size();
    }
    if (!out->flush()) return nullptr;
    return out;
}

QString FailureOf(const QString& path, const QString& why) {
    return QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + why;
}

}  // namespace

bool WriteFileChecked(const QString& path, const QByteArray& text, QString* failure) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    // Unbuffered, so that a short write (a full disk) shows at the write itself and the save
    // file is cancelled, never committed cut short.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *failure = FailureOf(path, out.errorString());
        return false;
    }
    for (qint64 written = 0; written < text.size();) {
        const qint64 n = out.write(text.constData() + written, text.size() - written);
        if (n <= 0) {
            *failure = FailureOf(path, out.errorString());
            out.cancelWriting();
            return false;
        }
        written += n;
    }
    if (!out.commit()) {
        *failure = FailureOf(path, out.errorString());
        return false;
    }
    return true;
}

QSettingsStore::QSettingsStore() = default;
QSettingsStore::~QSettingsStore() { Flush(); }

QString QSettingsStore::FilePath(const QString& a) {
    // Where QSettings keeps the user's INI files (its own folder, or one set by setPath): the
    // folder of a file that does not exist, so that nothing is read to find it.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope,
                          a + QStringLiteral(".folder"));
    return QFileInfo(probe.fileName()).absolutePath() + QLatin1Char('/') + a +
           QStringLiteral(".ini");
}

QSettingsStore::File& QSettingsStore::For(const QString& a) {
    auto& file = files_[a];
    if (!file) {
        file = std::make_unique<File>();
        file->path = FilePath(a);
        const QFileInfo info(file->path);
        if (!NotARegularFileText(file->path).isEmpty()) {
            // A pipe or a device in place of the file: reading it could wait for ever. Nothing
            // is read, and Write refuses to touch it.
        } else if (info.isFile() && info.size() > kMaxStoreBytes) {
            file->copy = BoundedCopy(file->path, kMaxStoreLineBytes, kMaxStoreBytes);
            if (file->copy)
                file->reader =
                    std::make_unique<QSettings>(file->copy->fileName(), QSettings::IniFormat);
        } else {
            file->reader = std::make_unique<QSettings>(file->path, QSettings::IniFormat);
        }
    }
    return *file;
}

bool QSettingsStore::Flush() {
    bool ok = true;
    for (auto& [name, file] : files_) {
        if (!file->dirty) continue;
        if (Write(*file))
            file->dirty = false;
        else
            ok = false;
    }
    return ok;
}

bool QSettingsStore::Write(File& f) {
    // A file that is there but cannot be read and written (made read-only, or a folder in its
    // place) is left alone rather than replaced by what this store knows of it.
    if (const QString notAFile = NotARegularFileText(f.path); !notAFile.isEmpty()) {
        failure_ = FailureOf(f.path, notAFile);
        return false;
    }
    QFile old(f.path);
    if (old.exists() && !old.open(QIODevice::ReadWrite)) {
        failure_ = FailureOf(f.path, old.errorString());
        return false;
    }
    old.close();

    QMap<QString, QVariant> all;
    if (f.reader) {
        f.reader->sync();  // another instance of the program may have written the file since
        for (const QString& k : f.reader->allKeys()) all.insert(k, f.reader->value(k));
    }
    for (auto it = f.saved.cbegin(); it != f.saved.cend(); ++it) all.insert(it.key(), it.value());
    const QByteArray text = IniText(all);

    if (!WriteFileChecked(f.path, text, &failure_)) return false;
    if (f.copy) {
        // The file is a sound one now: read it from here on.
        f.copy.reset();
        f.reader = std::make_unique<QSettings>(f.path, QSettings::IniFormat);
    }
    return true;
}

QString QSettingsStore::Get(const QString& a, const QString& s, const QString& k) {
    File& f = For(a);
    const QString key = s + QLatin1Char('/') + k;
    const auto saved = f.saved.constFind(key);
    if (saved != f.saved.cend()) return *saved;
    if (!f.reader) return {};
    const QVariant v = f.reader->value(key);
    // A value edited by hand without quotes comes back as a list: join it again.
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList parts = v.toStringList();
        QString joined;
        for (qsizetype i = 0; i < parts.size() && joined.size() < kMaxStoreValueLength; ++i) {
            if (i) joined += QLatin1Char(',');
            joined += parts[i];
        }
        return joined.left(kMaxStoreValueLength);
    }
    return v.toString().left(kMaxStoreValueLength);
}

void QSettingsStore::Save(const QString& a, const QString& s, const QString& k, const QString& v) {
    File& f = For(a);
    f.saved.insert(s + QLatin1Char('/') + k, v);
    f.dirty = true;
}

}  // namespace yorimaru
