#include "core/settings/settingsschema.h"

#include <array>

namespace {

// Who reads each key: the main window at every load (the appearance and the preset mode), at every
// resize (the picture); the settings window fills its fields from them; the privileged settings
// read and write the lists and the mode; an import from the menu puts the stored preset list in
// force again.
constexpr std::array<SettingSpec, 9> kSchema{{
    {SettingKey::ProgramName, u"softname", nullptr,
     "main window load (empty: the caption of the contact data); settings window"},
    {SettingKey::Title, u"softtitle", u"通用随机抽签程序", "main window load; settings window"},
    {SettingKey::BackgroundPicture, u"softpic", nullptr,
     "main window resize (empty: the built-in picture); settings window"},
    {SettingKey::TitleFont, u"titlefont", u"楷体,常规,38,0", "main window load; settings window"},
    {SettingKey::DisplayFont, u"showkfont", u"楷体,常规,60,-2147483630", "main window load; settings window"},
    {SettingKey::ResultListFont, u"czlbfont", u"楷体,常规,21.75,-2147483640",
     "main window load; settings window"},
    {SettingKey::PresetList, u"cxmd", nullptr, "privileged settings; import from the menu"},
    {SettingKey::ExcludeList, u"pcmd", nullptr, "privileged settings"},
    {SettingKey::PresetMode, u"czms", nullptr,
     "main window load (the draw's preset mode); privileged settings"},
}};

} // namespace

std::span<const SettingSpec> settingsSchema()
{
    return kSchema;
}

const SettingSpec& settingSpec(SettingKey key)
{
    return kSchema[static_cast<std::size_t>(key)];
}

QString settingName(SettingKey key)
{
    return QString::fromUtf16(settingSpec(key).name);
}

QString settingFallback(SettingKey key)
{
    const char16_t* fallback = settingSpec(key).fallback;
    return fallback ? QString::fromUtf16(fallback) : QString();
}
