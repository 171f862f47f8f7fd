/*
 * Opens the user's settings as a per-user INI file for application "cqcx".
 */
#include "core/settings/userstore.h"

std::unique_ptr<QSettings> openUserSettings()
{
    // Organization and application are both "cqcx", so Qt names the file cqcx/cqcx.ini in the
    // user's configuration folder.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("cqcx"),
                                       QStringLiteral("cqcx"));
}
