/*
 * Turns the fixed design table into each control's ratios of the client area and back into scaled
 * rectangles and font sizes; for the same client size, scale undoes ratiosOf. The table's order
 * matters: the first scaledCount rows are scaled, and Image1 follows them as the extra last row.
 */
#include "gui/main/mainlayout.h"

#include <cmath>

namespace MainLayout {

const std::array<Design::Control, scaledCount + 1>& designs()
{
    // Front to back: the first lies on top where controls overlap.
    static const std::array<Design::Control, scaledCount + 1> table{{
        {"说明", 11745, 1430, 975, 495, "楷体", 18, false},
        {"miao", 10560, 1440, 615, 495, "宋体", 18, false},
        {"重置", 10440, 6750, 2235, 800, "宋体", 24, false},
        {"zf", 6480, 1440, 1455, 480, "楷体", 18, false},
        {"cqms", 9360, 1440, 1095, 480, "楷体", 18, false},
        {"关闭", 7200, 6750, 2235, 800, "宋体", 24, false},
        {"清空", 3840, 6750, 2235, 800, "宋体", 24, false},
        {"开始", 600, 6750, 2235, 800, "宋体", 24, false},
        {"zb", 2040, 1440, 3015, 480, "楷体", 18, false},
        {"xsjg", 2760, 4920, 9975, 1455, "楷体", 21.75, false},
        // The marker's font was never chosen; it carries the toolkit's classic default.
        {"kqtq", 120, 7680, 255, 255, "宋体", 9, false},
        {"ksts", 600, 2880, 11895, 1095, "宋体", 42, false},
        {"xm", 480, 2790, 12135, 1485, "宋体", 60, false},
        {"bj", 360, 2280, 12375, 2175, "宋体", 99.75, false},
        {"秒", 11200, 1460, 615, 495, "楷体", 21.75, false},
        {"Label5", 5520, 1440, 1215, 375, "楷体", 18, false},
        {"Label4", 8400, 1440, 1095, 375, "楷体", 18, false},
        {"Label3", 360, 5400, 2415, 615, "宋体", 26.25, false},
        {"Label2", 360, 1440, 3015, 375, "楷体", 18, false},
        {"titlename", 360, 240, 12255, 855, "楷体", 38.25, true},
        {"Image1", 0, 0, 12735, 7920, nullptr, 0, false},
    }};
    return table;
}

const Design::Control& image1()
{
    // Image1 is the row just past the scaled ones: index 20 of the 21-row table.
    return designs()[scaledCount];
}

Ratios ratiosOf(const QRectF& twips, double points, const QSizeF& clientTwips)
{
    // The font divides by the client height only: 18 points over 7920 twips gives about 0.00227,
    // which a client 3960 twips high scales back to 9 points.
    return {twips.x() / clientTwips.width(), twips.y() / clientTwips.height(),
            twips.width() / clientTwips.width(), twips.height() / clientTwips.height(),
            points / clientTwips.height()};
}

Placement scale(const Ratios& r, const QSizeF& clientTwips)
{
    const double w = clientTwips.width();
    const double h = clientTwips.height();
    return {QRectF(r.left * w, r.top * h, r.width * w, r.height * h), r.font * h};
}

QRectF twipsOf(const Design::Control& row)
{
    return QRectF(row.left, row.top, row.width, row.height);
}

bool usablePoints(double points)
{
    // NaN, infinity, zero and negatives all fail, so a collapsed client area, where scale yields
    // 0, leaves the font as it was.
    return std::isfinite(points) && points > 0;
}

QRect placeWindow(const QSize& wanted, const QRect& available)
{
    // boundedTo cuts each side on its own: a 1400 x 900 window on a 1280 x 1000 area becomes 1280
    // x 900 before centring.
    QRect placed(QPoint(), wanted.boundedTo(available.size()));
    placed.moveCenter(available.center());
    return placed;
}

} // namespace MainLayout
