#include "gui/info/systeminfo.h"

#include "gui/desktop.h"

#include <QStringList>

namespace SystemInfo {

QString programPath(Desktop& desktop)
{
    // Only the fixed names of the list are looked up, never a path from outside.
    static const QStringList kPrograms = {QStringLiteral("gnome-system-monitor"), QStringLiteral("hardinfo"),
                                          QStringLiteral("kinfocenter"), QStringLiteral("xfce4-taskmanager"),
                                          QStringLiteral("lxtask")};
    for (const QString& name : kPrograms) {
        const QString path = desktop.findProgram(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace SystemInfo
