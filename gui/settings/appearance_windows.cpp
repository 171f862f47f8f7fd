#include "gui/settings/appearance.h"

#include <windows.h>

namespace Appearance {

void registerFontSubstitutes()
{
    // 楷体, 宋体, 华文彩云 and 华文仿宋 are Windows' own faces; where one is missing, Windows' font
    // fallback chooses, as it does for every other program.
}

QColor systemColour(int index)
{
    const DWORD rgb = GetSysColor(index);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

} // namespace Appearance
