#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

// The pictures of the about, help, contact and notice windows, drawn by the program at run time.
namespace InfoArt {

// The pale backdrop of the about window, 390 × 245 pixels.
QImage aboutBackground();
// The pale backdrop of the help and the contact window, 726 × 506 pixels. Its right and bottom
// edges fade into pageBase(), which fills whatever part of a larger window it leaves open.
QImage pageBackground();
QColor pageBase();

// The program's emblem (a cup of lot sticks) in a square of size pixels.
QImage programEmblem(int size);
QIcon programIcon();

// The three pictures of the notice window (1..3), 396 × 238 pixels each; a null image otherwise.
QImage noticePicture(int picture);

} // namespace InfoArt
