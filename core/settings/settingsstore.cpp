#include "core/settings/settingsstore.h"
#include "core/settings/userstore.h"

#include <QSettings>
#include <QStringList>

namespace {
const QString kSection = QStringLiteral("zcxx/");

std::unique_ptr<QSettings> openIni(const QString& path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// The same store opened afresh, whatever its format.
std::unique_ptr<QSettings> reopen(const QSettings& settings)
{
    return std::make_unique<QSettings>(settings.fileName(), settings.format());
}
} // namespace

SettingsStore::SettingsStore() : m_settings(openUserSettings()) {}

SettingsStore::SettingsStore(const QString& iniPath) : m_settings(openIni(iniPath)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& key) const
{
    const QVariant v = m_settings->value(kSection + key);
    switch (v.userType()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return v.toString();
    case QMetaType::QStringList:
        // A hand-edited line such as titlefont=宋体,粗体,24,255 (no quotes) comes back split at
        // the commas: the text meant is the joined one.
        return v.toStringList().join(QLatin1Char(','));
    default:
        // Anything else (a serialised rectangle, say) is no text of ours: unset.
        return {};
    }
}

void SettingsStore::save(const QString& key, const QString& value)
{
    m_settings->setValue(kSection + key, value);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError) {
        m_saveFailed = false;
        return;
    }
    // QSettings keeps the first error it met, and a file that was damaged when first read
    // reports FormatError for good even after the write replaced it with a sound one. Whether
    // this save reached the disk is settled by reading the store again.
    std::unique_ptr<QSettings> reread = reopen(*m_settings);
    if (reread->value(kSection + key).toString() == value && reread->status() == QSettings::NoError) {
        m_settings = std::move(reread);
        m_saveFailed = false;
        return;
    }
    // Keep the unsaved values in memory: the rest of this run still sees what was set.
    m_saveFailed = true;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
