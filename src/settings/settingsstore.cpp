#include "settings/settingsstore.h"

#include <QSettings>
#include <QStringList>

namespace yorimaru {

namespace {
QString FullKey(const QString& a, const QString& s, const QString& k) {
    return a + QLatin1Char('\n') + s + QLatin1Char('\n') + k;
}
}  // namespace

QString MemorySettingsStore::Get(const QString& a, const QString& s, const QString& k) {
    return values_.value(FullKey(a, s, k));
}

void MemorySettingsStore::Save(const QString& a, const QString& s, const QString& k, const QString& v) {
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

QSettingsStore::QSettingsStore() = default;
QSettingsStore::~QSettingsStore() { Sync(); }

QSettings& QSettingsStore::For(const QString& a) {
    auto& file = files_[a];
    if (!file) file = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, a);
    return *file;
}

void QSettingsStore::Sync() {
    for (auto& [name, file] : files_) file->sync();
}

QString QSettingsStore::Get(const QString& a, const QString& s, const QString& k) {
    QSettings& settings = For(a);
    const QVariant v = settings.value(s + QLatin1Char('/') + k);
    // A value edited by hand without quotes comes back as a list: join it again.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

void QSettingsStore::Save(const QString& a, const QString& s, const QString& k, const QString& v) {
    For(a).setValue(s + QLatin1Char('/') + k, v);
}

}  // namespace yorimaru
