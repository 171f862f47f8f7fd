#include "gui/settings/settingswindow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// The window's own background: a pale sky with soft light spots and two waves along the bottom,
// quiet enough for black text on every part of it.
QPixmap SettingsWindow::builtInBackground()
{
    constexpr int w = 668, h = 448;
    QPixmap pixmap(w, h);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(0xdf, 0xee, 0xfb));
    sky.setColorAt(0.55, QColor(0xf4, 0xf9, 0xfe));
    sky.setColorAt(1.0, QColor(0xe6, 0xf1, 0xf8));
    p.fillRect(0, 0, w, h, sky);

    struct Spot
    {
        int x, y, r;
        QColor colour;
    };
    const Spot spots[] = {
        {600, 40, 120, QColor(255, 236, 190, 150)},
        {70, 330, 90, QColor(200, 228, 255, 140)},
        {430, 120, 60, QColor(255, 255, 255, 170)},
        {250, 60, 40, QColor(214, 236, 255, 150)},
    };
    for (const Spot& s : spots) {
        QRadialGradient g(s.x, s.y, s.r);
        g.setColorAt(0.0, s.colour);
        QColor edge = s.colour;
        edge.setAlpha(0);
        g.setColorAt(1.0, edge);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPoint(s.x, s.y), s.r, s.r);
    }

    // A light band behind the font rows.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(24, 152, w - 48, 208), 10, 10);

    const auto wave = [&](int base, int amplitude, const QColor& colour) {
        QPainterPath path(QPointF(0, base));
        for (int x = 0; x <= w; x += 167) {
            const int up = (x / 167) % 2 == 0 ? -amplitude : amplitude;
            path.quadTo(QPointF(x + 83.5, base + up), QPointF(x + 167, base));
        }
        path.lineTo(w, h);
        path.lineTo(0, h);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    wave(404, 10, QColor(150, 196, 232, 110));
    wave(420, 8, QColor(94, 156, 212, 120));

    // A thin rule under each heading.
    p.setPen(QPen(QColor(94, 156, 212, 160), 1.5));
    p.drawLine(QPointF(24, 45), QPointF(w - 24, 45));
    p.drawLine(QPointF(24, 189), QPointF(w - 24, 189));
    return pixmap;
}
