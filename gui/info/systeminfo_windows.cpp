/*
 * Finds the system information program through the registry. readRegistryString reads one string
 * value into a fixed wide buffer. msinfoProgram tries the direct path value first, then the folder
 * value joined with the file name and checked on disk. programPath aims both lookups at
 * HKEY_LOCAL_MACHINE\SOFTWARE.
 */
#include "gui/info/systeminfo_windows.h"
#include "gui/info/systeminfo.h"

#include <QFileInfo>

namespace SystemInfo {

std::optional<QString> readRegistryString(HKEY root, const QString& key, const QString& name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, reinterpret_cast<const wchar_t*>(key.utf16()), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS)
        return std::nullopt;
    wchar_t buffer[1024];
    // The size is given in bytes, not characters; the query replaces it with the number of bytes
    // it wrote.
    DWORD bytes = sizeof buffer;
    const LONG result = RegQueryValueExW(opened, reinterpret_cast<const wchar_t*>(name.utf16()), nullptr,
                                         nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
    // The key is closed before the result is checked, so neither path leaves it open.
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    // For example, 12 bytes give 6 characters, or 5 when the sixth is the terminating NUL.
    qsizetype n = static_cast<qsizetype>(bytes / sizeof(wchar_t));
    if (n > 0 && buffer[n - 1] == L'\0')
        --n;
    return QString::fromWCharArray(buffer, n);
}

QString msinfoProgram(HKEY root, const QString& software)
{
    if (const std::optional<QString> path = readRegistryString(
            root, software + QStringLiteral("\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH")))
        return *path;
    if (const std::optional<QString> folder =
            readRegistryString(root, software + QStringLiteral("\\Microsoft\\Shared Tools Location"),
                               QStringLiteral("MSINFO"))) {
        const QString program = *folder + QStringLiteral("\\MSINFO32.EXE");
        if (QFileInfo(program).isFile())
            return program;
    }
    return {};
}

// Only the registry is consulted here; the desktop is not needed.
QString programPath(Desktop&)
{
    return msinfoProgram(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"));
}

} // namespace SystemInfo
