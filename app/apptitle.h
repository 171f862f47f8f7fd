#pragma once

#include <QString>

// The application title: the title of every message box that gives none of its own.
inline QString appTitle()
{
    return QStringLiteral("Tolvane抽签程序");
}

// The main window's caption when no program name is stored (and its designed caption).
inline QString defaultCaption()
{
    return appTitle() + QStringLiteral(" （By Tolvane工作室 联系QQ：10001000）");
}
