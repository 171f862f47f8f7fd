#pragma once

#include <QRect>
#include <QString>
#include <span>

class QWidget;

// The designed look of the name-data windows: client size, caption and every control's
// rectangle in twips (15 twips make one pixel at 96 dots per inch) with its font. The windows
// are not resizable; their controls stand where the design puts them.
namespace Design {

struct Control
{
    const char16_t* name; // the control's objectName
    int left, top, width, height;
    const char16_t* face; // null: the window's font
    double points;
    bool bold;
};

struct Window
{
    const char16_t* caption;
    int width, height; // client area
    std::span<const Control> controls;
};

extern const Window prompt;      // 提示
extern const Window loading;     // 启动页面
extern const Window reloading;   // 重新加载
extern const Window privileged;  // 特权设置
extern const Window rangeImport; // 导入信息

constexpr int twipsPerPixel = 15;
QRect pixels(int left, int top, int width, int height);
int pixels(int twips);

// Fixes the client size, sets the caption and places and styles each control of the table,
// found by objectName among the window's descendants. A rectangle is taken relative to the
// control's parent widget; the owner of a tab control moves its pages' controls afterwards.
void apply(QWidget* window, const Window& design);

// The designed rectangle of a control, in pixels; an empty rectangle for a name not in the table.
QRect designed(const Window& design, const QString& name);

} // namespace Design
