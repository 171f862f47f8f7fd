#pragma once

#include "core/settings/settingsschema.h"

#include <QString>
#include <memory>

class QSettings;

// The per-user text settings of application "cqcx", section "zcxx". Reading a key that was never
// written gives the empty text; every reader substitutes its own default for it. Each save is
// written through to the file at once.
class SettingsStore
{
public:
    // The user's own store (core/settings/userstore.h says where it lives on each system).
    SettingsStore();
    // A store over the given INI file; tests pass a file in a temporary folder.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString read(SettingKey key) const { return read(settingName(key)); }
    void save(SettingKey key, const QString& value) { save(settingName(key), value); }
    // By the key's text, for tests of the stored file.
    QString read(const QString& key) const;
    void save(const QString& key, const QString& value);

    // True when the last save could not be written to the file (folder not writable, disk
    // full); the value stays in memory for the rest of the run. The window that saved tells
    // the user once.
    bool lastSaveFailed() const { return m_saveFailed; }
    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
    bool m_saveFailed = false;
};
