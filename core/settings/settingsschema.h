#pragma once

#include <QString>
#include <span>

// Every key of the settings store. Readers and writers name a key here, never by its text.
enum class SettingKey
{
    ProgramName,       // the main window's caption
    Title,             // the title above the display
    BackgroundPicture, // the main window's background picture (a JPEG file)
    TitleFont,         // font text of the title
    DisplayFont,       // font text of the display box
    ResultListFont,    // font text of the drawn list
    PresetList,        // the preset entries, "group:name" joined by ","
    ExcludeList,       // the excluded entries, in the same form
    PresetMode,        // the order the preset list is given in: 顺序抽选 or 随机抽选
};

// One row of the schema.
struct SettingSpec
{
    SettingKey key;
    const char16_t* name;     // the key's text in the store; stored files rely on it
    const char16_t* fallback; // what readers use while nothing is stored; null: see readers
    const char* readers;
};

// The schema: each key once, in the order above.
std::span<const SettingSpec> settingsSchema();
const SettingSpec& settingSpec(SettingKey key);

// The key's text in the store.
QString settingName(SettingKey key);
// The key's fallback as text: empty where the schema gives none.
QString settingFallback(SettingKey key);
