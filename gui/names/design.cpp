/*
 * Holds the designed tables of the name-data windows and turns them into widget geometry. Each
 * table gives the window's caption and client size and every control's rectangle in twips. apply
 * finds each listed control by objectName under the window, sets its font when the table names a
 * face, and places it in pixels. designed returns one control's pixel rectangle for code that
 * places a control again later. The loading and reloading windows share one control table.
 */
#include "gui/names/design.h"

#include <QFont>
#include <QWidget>
#include <cmath>

namespace Design {

namespace {

// Controls with a null face keep the font they inherit, and their points and bold values go
// unused.
constexpr const char16_t* kai = u"楷体";

const Control promptControls[] = {
    {u"Label1", 720, 360, 7575, 615, kai, 21.75, true},
    {u"Label2", 240, 1200, 8415, 1815, kai, 21.75, false},
    {u"导入", 600, 3000, 1935, 615, kai, 21.75, false},
    {u"创建", 3480, 3000, 1935, 615, kai, 21.75, false},
    {u"close", 6240, 3000, 1935, 615, kai, 21.75, false},
};

const Control loadingControls[] = {
    {u"Label1", 240, 360, 5520, 615, kai, 15, false},
};

// The tab pages' controls are given relative to the tab control, and their owner moves them after
// apply.
const Control privilegedControls[] = {
    {u"Label1", 1080, 240, 7935, 615, kai, 24, false},
    {u"SSTab1", 360, 960, 9255, 3855, nullptr, 0, false},
    // Tab "抽选名单"; rectangles relative to the tab control.
    {u"Label6", 2160, 580, 2535, 375, nullptr, 0, false},
    {u"czms", 4800, 560, 1695, 420, nullptr, 0, false},
    {u"cxmd", 120, 1080, 9015, 2055, nullptr, 0, false},
    {u"Label5", 120, 3225, 855, 495, nullptr, 0, false},
    {u"Label4", 960, 3225, 6495, 495, nullptr, 0, false},
    {u"czmddr", 7560, 3240, 1455, 495, nullptr, 0, false},
    // Tab "排除名单".
    {u"pcmd", 120, 480, 9015, 2655, nullptr, 0, false},
    {u"Label3", 120, 3220, 855, 495, nullptr, 0, false},
    {u"Label2", 960, 3225, 6495, 495, nullptr, 0, false},
    {u"pcmddr", 7560, 3240, 1455, 495, nullptr, 0, false},
    // The load places the three buttons again at these lefts.
    {u"确定", 1680, 5760, 1695, 615, nullptr, 0, false},
    {u"关闭", 4560, 5760, 1695, 615, nullptr, 0, false},
    {u"lx", 7200, 5760, 1695, 615, nullptr, 0, false},
};

const Control rangeImportControls[] = {
    {u"Label1", 720, 240, 7095, 495, kai, 15, true},
    {u"Label2", 120, 1080, 3855, 495, nullptr, 0, false},
    {u"bm", 4080, 1080, 4095, 360, nullptr, 0, false},
    {u"Label4", 0, 1680, 3975, 495, nullptr, 0, false},
    {u"lh", 4080, 1680, 1215, 375, nullptr, 0, false},
    {u"Label3", 5520, 1680, 1575, 495, nullptr, 0, false},
    {u"hh", 7200, 1680, 975, 375, nullptr, 0, false},
    {u"Label5", 360, 2400, 855, 495, nullptr, 0, false},
    {u"Label6", 1080, 2400, 6855, 495, nullptr, 0, false},
    {u"Label7", 1080, 2760, 6855, 495, nullptr, 0, false},
    {u"qd", 1800, 3240, 1215, 495, nullptr, 0, false},
    {u"gb", 4920, 3240, 1215, 495, nullptr, 0, false},
};

// Builds a QString from a null-terminated UTF-16 literal of the tables.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

} // namespace

const Window prompt{u"请先导入基础数据", 9015, 4065, promptControls};
const Window loading{u"正在加载", 6000, 1335, loadingControls};
const Window reloading{u"重新加载", 6000, 1335, loadingControls};
const Window privileged{u"欢迎您进入程序设置页面", 9960, 6660, privilegedControls};
const Window rangeImport{u"导入名单", 8430, 4005, rangeImportControls};

int pixels(int twips)
{
    // Divides in floating point and rounds to the nearest pixel, e.g. 615 twips is 41 px and 580
    // twips is 38.67, which rounds to 39 px.
    return static_cast<int>(std::lround(twips / double(twipsPerPixel)));
}

QRect pixels(int left, int top, int width, int height)
{
    // Each of the four values is rounded on its own, so the right edge is the rounded left plus
    // the rounded width.
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

void apply(QWidget* window, const Window& design)
{
    window->setWindowTitle(text(design.caption));
    // The fixed size keeps the user from resizing the window.
    window->setFixedSize(pixels(design.width), pixels(design.height));
    for (const Control& c : design.controls) {
        auto* w = window->findChild<QWidget*>(text(c.name));
        // A name the window lacks is skipped, so one table can serve windows that do not have
        // every control.
        if (!w)
            continue;
        if (c.face) {
            QFont f(text(c.face));
            f.setPointSizeF(c.points);
            f.setBold(c.bold);
            w->setFont(f);
        }
        w->setGeometry(pixels(c.left, c.top, c.width, c.height));
    }
}

QRect designed(const Window& design, const QString& name)
{
    // A linear search by name in table order; the first match wins, and a missing name gives an
    // empty QRect.
    for (const Control& c : design.controls)
        if (name == text(c.name))
            return pixels(c.left, c.top, c.width, c.height);
    return {};
}

} // namespace Design
