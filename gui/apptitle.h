#pragma once

#include <QString>

// The application title: the title of every message box that gives none of its own.
inline QString appTitle()
{
    return QStringLiteral("Tolvane抽签程序");
}
