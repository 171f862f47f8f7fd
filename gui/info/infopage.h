#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <span>

// What the about, help and contact windows share: their designed layout in twips, one table per
// window, and a page background drawn at its natural size from the top-left corner.
namespace InfoLayout {

// 15 twips make one pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// One control as designed: name (the objectName), rectangle in twips, font and text.
struct Control
{
    const char* name;
    int left, top, width, height;
    const char* face = nullptr; // nullptr: the window's own font
    double points = 0;          // 0: the window's own size
    bool bold = false;
    bool centred = false;
    const char* text = nullptr; // nullptr: set at run time
};

// Twips to whole pixels, to the nearest.
int pixels(int twips);
QRect pixels(const Control& row);

// The row named name; the tables are fixed, so a missing row is a programming error.
const Control& row(std::span<const Control> table, const char* name);

// Gives control its name, rectangle, font, alignment and designed text.
void apply(QWidget* control, const Control& row);

template <class W> W* make(QWidget* window, std::span<const Control> table, const char* name)
{
    auto* w = new W(window);
    apply(w, row(table, name));
    return w;
}

} // namespace InfoLayout

// A fixed-size informational window. Closing it (its button, Esc or the window's close box)
// unloads it, so the next showing starts from the designed state.
class InfoPage : public QDialog
{
    Q_OBJECT
public:
    // Client size in twips; the window's own font for controls without one of their own.
    InfoPage(const QString& name, int widthTwips, int heightTwips, QWidget* parent = nullptr);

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
