#pragma once

#include <QMap>
#include <QString>

#include <map>
#include <memory>

class QSettings;

namespace yorimaru {

inline const QString kSettingsSection = QStringLiteral("Settings");

// The per-user store of strings, addressed by application, section and key.
// A key that was never written reads as the empty string.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString Get(const QString& application, const QString& section, const QString& key) = 0;
    virtual void Save(const QString& application, const QString& section, const QString& key,
                      const QString& value) = 0;
    // Makes what Save changed lasting. False when it could not be written: the stored settings
    // are then as they were, FailureText says why, and the next Flush tries again.
    virtual bool Flush() { return true; }
    // The file that could not be written and the system's reason, for the last failed Flush.
    virtual QString FailureText() const { return {}; }

    // Whether the user was told this session that the store could not be written.
    bool FailureReported() const { return failureReported_; }
    void SetFailureReported() { failureReported_ = true; }

private:
    bool failureReported_ = false;
};

// A store that lives in memory only; for tests and tools.
class MemorySettingsStore final : public SettingsStore {
public:
    QString Get(const QString& application, const QString& section, const QString& key) override;
    void Save(const QString& application, const QString& section, const QString& key,
              const QString& value) override;
    bool Flush() override;
    QString FailureText() const override { return failure_; }

    // Keys of one section, for tests that look at what was written.
    QMap<QString, QString> Section(const QString& application, const QString& section) const;
    int SaveCount() const { return saves_; }
    int FlushCount() const { return flushes_; }
    // From now on every Flush fails with this text (empty: succeeds again), as a store on a full
    // disk or in a read-only folder does; the values stay readable in memory.
    void FailFlushes(const QString& failureText) { failure_ = failureText; }

private:
    QMap<QString, QString> values_;  // "application\nsection\nkey" -> value
    int saves_ = 0;
    int flushes_ = 0;
    QString failure_;
};

// Writes `text` as the whole file at `path` through a save file, checking every write: on a full
// disk or in a folder that cannot be written the old file stays whole, and `failure` is set to
// the file's name, a blank line and the system's reason. The folder is made when it is missing.
bool WriteFileChecked(const QString& path, const QByteArray& text, QString* failure);

// The store of the platform: an INI file per user in the form QSettings (IniFormat) reads and
// writes. On Linux the file is $XDG_CONFIG_HOME/<application>.ini (by default
// ~/.config/Yorimaru for Win.ini), group <section>; the folder follows QSettings::setPath.
//
// Values are read through QSettings. Saves stay in memory until Flush, which writes the whole file
// anew (the keys it holds now and every value saved) through a save file, checking every write:
// a full disk or a folder that cannot be written leaves the old file whole.
//
// A store file larger than kMaxStoreBytes is no file this program wrote: it is read from a copy
// that leaves out lines longer than kMaxStoreLineBytes and stops at kMaxStoreBytes, so that a
// damaged file costs no more memory than a sound one. Values are cut at kMaxStoreValueLength.
class QSettingsStore final : public SettingsStore {
public:
    static constexpr qint64 kMaxStoreBytes = 1024 * 1024;
    static constexpr qint64 kMaxStoreLineBytes = 64 * 1024;
    static constexpr qsizetype kMaxStoreValueLength = 64 * 1024;

    QSettingsStore();
    ~QSettingsStore() override;  // flushes; a failure is not reported any more
    QString Get(const QString& application, const QString& section, const QString& key) override;
    void Save(const QString& application, const QString& section, const QString& key,
              const QString& value) override;
    bool Flush() override;
    QString FailureText() const override { return failure_; }
    // The INI file of an application.
    static QString FilePath(const QString& application);

private:
    struct File;
    File& For(const QString& application);
    bool Write(File& file);

    std::map<QString, std::unique_ptr<File>> files_;
    QString failure_;
};

}  // namespace yorimaru
