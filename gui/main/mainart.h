#pragma once

#include <QIcon>
#include <QImage>

// The main window's built-in pictures and icon, painted by the program itself.
namespace MainArt {

// The window's own background, 880 x 533 pixels, drawn at its natural size from the top left.
QImage background();
// The background repeats across: it is backgroundPeriod(), 44 x 533 pixels, backgroundPeriods
// times side by side.
inline constexpr int backgroundPeriods = 20;
QImage backgroundPeriod();
// The picture of the image area Image1, 726 x 506 pixels, stretched over its control.
QImage picture();
// The window icon: a cup of drawing lots.
QIcon icon();

} // namespace MainArt
