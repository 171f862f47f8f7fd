#include "core/settings/userstore.h"

std::unique_ptr<QSettings> openUserSettings()
{
    // The key Windows programs of this kind have always kept their settings under, so a user's
    // existing settings carry over. QSettings writes a QString as REG_SZ.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\cqcx"),
        QSettings::NativeFormat);
}
