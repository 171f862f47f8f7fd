#pragma once

#include "gui/design.h"

#include <QDialog>
#include <QImage>

// What the about, help, contact and notice windows share: their labels wrap at their width and
// stand at the top, left or centred as designed; a page background drawn at its natural size from
// the top-left corner.
namespace InfoLayout {

// Gives control its designed name, rectangle, font and text; a label also its wrapping and
// alignment.
void applyToPage(QWidget* control, const Design::Control& row);

template <class W> W* pageControl(QWidget* parent, const Design::Window& window, const char* name)
{
    auto* w = new W(parent);
    applyToPage(w, Design::row(window, name));
    return w;
}

} // namespace InfoLayout

// A fixed-size informational window. Closing it (its button, Esc or the window's close box)
// unloads it, so the next showing starts from the designed state.
class InfoPage : public QDialog
{
    Q_OBJECT
public:
    // Caption and client size as designed; the window's own font for controls without one of
    // their own.
    InfoPage(const QString& name, const Design::Window& design, QWidget* parent = nullptr);

    // Places the window in the middle of the screen it is on.
    void centreOnScreen();
    // Shows the window, or brings up the open one, without modality.
    void bringUp();

protected:
    // The picture is drawn at its natural size; the rest of the client area takes base.
    void setBackground(const QImage& picture, const QColor& base);
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
};
