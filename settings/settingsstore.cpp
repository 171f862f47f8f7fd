/*
 * Wraps a QSettings INI file, either the per-user one or one at a given path, and keeps every key
 * under a single section prefix.
 */
#include "settings/settingsstore.h"

#include <QSettings>

namespace {
const QString kSection = QStringLiteral("zcxx/");
}

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("cqcx"),
                                             QStringLiteral("cqcx")))
{
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& key) const
{
    const QVariant v = m_settings->value(kSection + key);
    // A value that is not text (a hand-edited list, say) reads as unset.
    if (v.userType() != QMetaType::QString && v.userType() != QMetaType::QByteArray)
        return {};
    return v.toString();
}

void SettingsStore::save(const QString& key, const QString& value)
{
    m_settings->setValue(kSection + key, value);
    m_settings->sync();
    // The status after sync is kept rather than thrown. Each save overwrites the flag, so a later
    // successful save clears an earlier failure.
    m_saveFailed = m_settings->status() != QSettings::NoError;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
