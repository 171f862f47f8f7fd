/*
 * Turns the Design tables into Qt geometry: twips are divided by twipsPerPixel and rounded. The
 * apply functions give a widget its object name, pixel rectangle, font and designed text from one
 * table row. row and designed find a row by name with a linear scan. make creates a widget and
 * applies its row at once, while the window-level apply sets the frame and then matches each row
 * against children that already exist.
 */
#include "gui/design.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Design {

int pixels(double twips)
{
    // lround rounds to the nearest pixel: 22 twips are 1.47 pixels and give 1, and 23 twips are
    // 1.53 pixels and give 2.
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

QRect pixels(const QRectF& twips)
{
    return QRect(pixels(twips.x()), pixels(twips.y()), pixels(twips.width()), pixels(twips.height()));
}

QRect pixels(const Control& control)
{
    return QRect(pixels(control.left), pixels(control.top), pixels(control.width), pixels(control.height));
}

QSize clientPixels(const Window& window)
{
    return QSize(pixels(window.width), pixels(window.height));
}

QSizeF twips(const QSize& pixels)
{
    return QSizeF(pixels.width() * double(twipsPerPixel), pixels.height() * double(twipsPerPixel));
}

const Control& row(const Window& window, const char* name)
{
    for (const Control& c : window.controls)
        if (std::strcmp(c.name, name) == 0)
            return c;
    // Throws instead of returning some row, so a misspelt name fails the first time that window is
    // built.
    throw std::logic_error(std::string("no designed control named ") + name);
}

QRect designed(const Window& window, const QString& name)
{
    for (const Control& c : window.controls)
        if (name == QString::fromUtf8(c.name))
            return pixels(c);
    // A default QRect, which isEmpty() reports as empty.
    return {};
}

void apply(QWidget* control, const Control& row)
{
    control->setObjectName(QString::fromUtf8(row.name));
    control->setGeometry(pixels(row));
    // The font is touched only when the row sets something, so otherwise the widget keeps
    // following its parent's font. Once touched, bold always comes from the row, so a row that
    // sets only a face also clears an inherited bold.
    if (row.face || row.points > 0 || row.bold) {
        QFont f = control->font();
        if (row.face)
            f.setFamily(QString::fromUtf8(row.face));
        if (row.points > 0)
            f.setPointSizeF(row.points);
        f.setBold(row.bold);
        control->setFont(f);
    }
    if (!row.text)
        return;
    const QString text = QString::fromUtf8(row.text);
    // Only labels, buttons and line edits take the designed text. Any other widget type ignores
    // it.
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}

void applyFrame(QWidget* window, const Window& design)
{
    window->setWindowTitle(QString::fromUtf8(design.caption));
    window->setFixedSize(clientPixels(design));
}

void apply(QWidget* window, const Window& design)
{
    applyFrame(window, design);
    // Rows without a matching child are skipped. findChild searches recursively, so controls
    // placed inside tab pages are found too.
    for (const Control& c : design.controls)
        if (auto* w = window->findChild<QWidget*>(QString::fromUtf8(c.name)))
            apply(w, c);
}

} // namespace Design
