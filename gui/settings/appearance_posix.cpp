/*
 * Implements the non-Windows side of the two system-dependent Appearance functions. It registers
 * installed substitute faces for the four Chinese font names the program uses. It also answers a
 * Windows system colour index with a colour from the application palette. systemColour maps the
 * index to a palette role and group through roleOf, then reads the current application palette, so
 * the same index can give a different colour after the palette changes.
 */
#include "gui/settings/appearance.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace {

// Windows system colour index -> the closest palette role.
QPalette::ColorRole roleOf(int index, QPalette::ColorGroup* group)
{
    *group = QPalette::Active;
    // Indices not listed below, such as 0, 10 to 12, 25, anything above 26 and negatives, fall to
    // the default and read as the window colour.
    switch (index) {
    case 1:
        return QPalette::Window; // desktop
    case 2:
    case 3:
        return QPalette::Highlight; // caption bars
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    // Grey text is the only index read from the Disabled group; every other index keeps the Active
    // group set above.
    case 17:
        *group = QPalette::Disabled;
        return QPalette::Text; // grey text
    case 18:
        return QPalette::ButtonText;
    case 19:
        return QPalette::WindowText; // inactive caption text
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link; // hot light
    default:
        return QPalette::Window;
    }
}

} // namespace

namespace Appearance {

void registerFontSubstitutes()
{
    // Qt tries substitutes in the order listed, so the CN face is preferred and the TW face is
    // used only when the first is not installed.
    QFont::insertSubstitutions(QStringLiteral("楷体"),
                               {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")});
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
    QFont::insertSubstitutions(QStringLiteral("华文彩云"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UKai CN")});
    QFont::insertSubstitutions(QStringLiteral("华文仿宋"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
}

QColor systemColour(int index)
{
    QPalette::ColorGroup group;
    // roleOf writes the group on every path before returning, so the colour below is read from the
    // group it chose: Active, or Disabled for index 17.
    const QPalette::ColorRole role = roleOf(index, &group);
    return QApplication::palette().color(group, role);
}

} // namespace Appearance
