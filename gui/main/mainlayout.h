#pragma once

#include "gui/design.h"

#include <QRectF>
#include <QSizeF>
#include <array>

// The main window as designed: every control's rectangle in twips, relative to the client area
// of 13155 x 7920 twips, and its font. The window builds itself from this table and scales from
// it; nothing else holds a position.
namespace MainLayout {

inline constexpr double designWidth = 13155.0;
inline constexpr double designHeight = 7920.0;

// The scaled controls in the one enumeration order used at load and at every resize, followed
// by Image1, which is not scaled but stretched over the client area.
inline constexpr int scaledCount = 20;
const std::array<Design::Control, scaledCount + 1>& designs();
const Design::Control& image1();
// A row's rectangle in twips.
QRectF twipsOf(const Design::Control& row);

// One row of LayoutRatios: left and width over the client width, top, height and font size
// over the client height.
struct Ratios
{
    double left = 0, top = 0, width = 0, height = 0, font = 0;
    friend bool operator==(const Ratios&, const Ratios&) = default;
};

// A control's rectangle in twips and its font size in points.
struct Placement
{
    QRectF twips;
    double points = 0;
};

Ratios ratiosOf(const QRectF& twips, double points, const QSizeF& clientTwips);
// Horizontal quantities follow the client width; vertical ones and the font size its height.
Placement scale(const Ratios& ratios, const QSizeF& clientTwips);

// A font size the controls accept; a zero or negative size is refused and left as it was.
bool usablePoints(double points);

// Where a window of the wanted size goes on a screen with the given available area: at its own
// size, centred, when it fits; otherwise each side that does not fit cut to the available one,
// still centred, so that no part (title bar and menu least of all) is off the screen.
QRect placeWindow(const QSize& wanted, const QRect& available);

} // namespace MainLayout
