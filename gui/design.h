#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <span>

class QWidget;

// Every window as designed: its caption, its client size and each control's rectangle in twips
// (the unit of the definition), font and text. The windows build their controls from these tables,
// and this is the one place where twips become pixels.
namespace Design {

// At 96 dots per inch.
inline constexpr int twipsPerPixel = 15;

struct Control
{
    const char* name; // the control's objectName and its key in the table
    int left, top, width, height;
    const char* face = nullptr; // nullptr: the control keeps the font it inherits
    double points = 0;          // 0: the size of that font
    bool bold = false;
    bool centred = false;       // a page label's text stands centred (see InfoLayout)
    const char* text = nullptr; // nullptr: set at run time
};

struct Window
{
    const char* caption;
    int width, height; // client area
    std::span<const Control> controls;
};

// To the nearest whole pixel.
int pixels(double twips);
QRect pixels(const QRectF& twips);
QRect pixels(const Control& control);
QSize clientPixels(const Window& window);
QSizeF twips(const QSize& pixels);

// The row named name; the tables are fixed, so a missing row is a programming error.
const Control& row(const Window& window, const char* name);
// The designed rectangle of a control in pixels; an empty rectangle for a name not in the table.
QRect designed(const Window& window, const QString& name);

// Gives control the row's name, rectangle, font and designed text.
void apply(QWidget* control, const Control& row);

template <class W> W* make(QWidget* parent, const Window& window, const char* name)
{
    auto* w = new W(parent);
    apply(w, row(window, name));
    return w;
}

// Sets the caption and fixes the client size.
void applyFrame(QWidget* window, const Window& design);
// The frame, then each control of the table found by objectName among the window's descendants.
// A rectangle is taken relative to the control's parent widget; the owner of a tab control moves
// its pages' controls afterwards.
void apply(QWidget* window, const Window& design);

} // namespace Design
