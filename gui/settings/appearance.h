#pragma once

#include "core/settings/fonttext.h"

#include <QColor>
#include <cstdint>

class QWidget;

// Fonts and colours as the windows apply them.
//
// Colour values follow the 0x00BBGGRR convention; a value with bit 31 set is system colour n
// (the low byte). Every control keeps the value it was given (colourValue), so that a system
// colour reads back as the same system colour.
namespace Appearance {

// The two functions below depend on the system (appearance_windows.cpp, appearance_posix.cpp).
//
// The faces the program names (楷体, 宋体, 华文彩云, 华文仿宋) are Windows fonts. On Windows
// nothing is registered and Windows' own fallback applies; elsewhere installed substitutes are
// registered so that 楷体 and 宋体 really look different. Names shown and stored stay the
// Chinese ones.
void registerFontSubstitutes();
// System colour n: Windows' own (GetSysColor); elsewhere the matching role of the application's
// palette.
QColor systemColour(int index);

QColor resolveColour(std::int32_t value);
// The RGB value of a colour (system colours are never produced here).
std::int32_t rgbValue(const QColor& colour);

// The control's foreground colour as a value; a control never given one reads as its palette's
// text colour in RGB.
std::int32_t colourValue(const QWidget* control);
void setColourValue(QWidget* control, std::int32_t value);

// Applies name, bold, italic, size and colour in that order.
void applyFontSpec(QWidget* control, const FontSpec& fontSpec);

} // namespace Appearance
