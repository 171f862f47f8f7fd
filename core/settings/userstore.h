#pragma once

#include <QSettings>
#include <memory>

// Where the user's own settings live, by system: the per-user store of application "cqcx" that
// the system's programs use (userstore_registry.cpp on Windows: the registry key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\cqcx, values as strings;
// userstore_ini.cpp elsewhere: an INI file under the user's configuration folder). The section
// "zcxx" is a group of it.
std::unique_ptr<QSettings> openUserSettings();
