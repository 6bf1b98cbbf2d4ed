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
};

// A store that lives in memory only; for tests and tools.
class MemorySettingsStore final : public SettingsStore {
public:
    QString Get(const QString& application, const QString& section, const QString& key) override;
    void Save(const QString& application, const QString& section, const QString& key,
              const QString& value) override;

    // Keys of one section, for tests that look at what was written.
    QMap<QString, QString> Section(const QString& application, const QString& section) const;
    int SaveCount() const { return saves_; }

private:
    QMap<QString, QString> values_;  // "application\nsection\nkey" -> value
    int saves_ = 0;
};

// The store of the platform: QSettings in INI form, per user. On Linux the file is
// $XDG_CONFIG_HOME/<application>.ini (by default ~/.config/Yorimaru for Win.ini), group <section>.
// Writes reach the file when the event loop runs, at Sync() and when the store is destroyed.
class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore();
    ~QSettingsStore() override;
    QString Get(const QString& application, const QString& section, const QString& key) override;
    void Save(const QString& application, const QString& section, const QString& key,
              const QString& value) override;
    void Sync();

private:
    QSettings& For(const QString& application);
    std::map<QString, std::unique_ptr<QSettings>> files_;
};

}  // namespace yorimaru
