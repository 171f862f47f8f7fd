#include "gui/main/mainart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cstdint>

namespace {

constexpr int kBackgroundWidth = 880;
constexpr int kBackgroundHeight = 533;
// The background's lattice: its lines lie this far apart across.
constexpr int kLatticeStep = 44;
static_assert(kBackgroundWidth == MainArt::backgroundPeriods * kLatticeStep);

// A small fixed sequence, so that the scattered dots look the same at every start.
class Dots
{
public:
    explicit Dots(std::uint32_t seed) : m_state(seed) {}
    double next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 16777216.0;
    }

private:
    std::uint32_t m_state;
};

void paintCup(QPainter& p, const QRectF& box)
{
    const double w = box.width();
    const double h = box.height();
    const auto at = [&](double x, double y) { return QPointF(box.x() + x * w, box.y() + y * h); };

    // Sticks first, so the cup's rim covers their feet.
    const struct
    {
        double x, top, tilt;
        QColor tip;
    } sticks[] = {
        {0.34, 0.10, -0.06, QColor(0xF5, 0xC5, 0x42)},
        {0.46, 0.04, -0.02, QColor(0xD3, 0x2F, 0x2F)},
        {0.56, 0.08, 0.03, QColor(0xF5, 0xC5, 0x42)},
        {0.66, 0.14, 0.07, QColor(0xF5, 0xC5, 0x42)},
    };
    for (const auto& s : sticks) {
        const QPointF top = at(s.x + s.tilt, s.top);
        const QPointF foot = at(s.x, 0.62);
        p.setPen(QPen(QColor(0xC8, 0x9B, 0x5C), w * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, foot);
        p.setPen(QPen(s.tip, w * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(top, top + (foot - top) * 0.22);
    }

    QPainterPath cup;
    cup.moveTo(at(0.22, 0.42));
    cup.lineTo(at(0.78, 0.42));
    cup.lineTo(at(0.72, 0.94));
    cup.quadTo(at(0.50, 1.00), at(0.28, 0.94));
    cup.closeSubpath();
    QLinearGradient body(at(0.22, 0.5), at(0.78, 0.5));
    body.setColorAt(0, QColor(0x9A, 0x1B, 0x1B));
    body.setColorAt(0.45, QColor(0xE5, 0x39, 0x35));
    body.setColorAt(1, QColor(0x8E, 0x18, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cup);
    p.setBrush(QColor(0xF5, 0xC5, 0x42));
    p.drawRect(QRectF(at(0.25, 0.62), at(0.75, 0.68)));
    p.setBrush(QColor(0x6D, 0x10, 0x10));
    p.drawEllipse(QRectF(at(0.22, 0.38), at(0.78, 0.46)));
}

} // namespace

namespace MainArt {

// The sky changes only downwards, and each family of lines is the same line moved on by whole
// steps: so one step's width of the background, with every line clipped to it, is the whole
// background's period.
QImage backgroundPeriod()
{
    QImage tile(kLatticeStep, kBackgroundHeight, QImage::Format_RGB32);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kBackgroundHeight);
    sky.setColorAt(0, QColor(0xFD, 0xF3, 0xE1));
    sky.setColorAt(1, QColor(0xF6, 0xD9, 0xA8));
    p.fillRect(tile.rect(), sky);
    // A quiet lattice of diamonds.
    p.setPen(QPen(QColor(0xE8, 0xC0, 0x7D, 90), 1));
    for (int x = -kBackgroundHeight; x < kBackgroundWidth; x += kLatticeStep) {
        p.drawLine(QPointF(x, 0), QPointF(x + kBackgroundHeight, kBackgroundHeight));
        p.drawLine(QPointF(x + kBackgroundHeight, 0), QPointF(x, kBackgroundHeight));
    }
    return tile;
}

QImage background()
{
    QImage img(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QBrush(backgroundPeriod()));
    return img;
}

QImage picture()
{
    QImage img(726, 506, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient base(0, 0, 0, 506);
    base.setColorAt(0, QColor(0xFF, 0xF8, 0xEC));
    base.setColorAt(0.55, QColor(0xFF, 0xEB, 0xCC));
    base.setColorAt(1, QColor(0xF9, 0xD2, 0x9A));
    p.fillRect(img.rect(), base);

    // A soft glow behind the display.
    QRadialGradient glow(QPointF(363, 230), 330);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);

    // Rings fanning out from the lower corners.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        p.setPen(QPen(QColor(0xD8, 0x43, 0x15, 60 - i * 7), 3));
        const double r = 60 + i * 38;
        p.drawEllipse(QPointF(0, 506), r, r);
        p.drawEllipse(QPointF(726, 506), r, r);
    }

    // A ribbon along the top edge with small lanterns on either side of the title.
    QLinearGradient ribbon(0, 0, 0, 26);
    ribbon.setColorAt(0, QColor(0xB7, 0x1C, 0x1C));
    ribbon.setColorAt(1, QColor(0xE5, 0x39, 0x35));
    p.fillRect(QRectF(0, 0, 726, 22), ribbon);
    p.setPen(Qt::NoPen);
    for (const double x : {30.0, 90.0, 150.0, 580.0, 640.0, 700.0}) {
        p.setBrush(QColor(0xF5, 0xC5, 0x42));
        p.drawRect(QRectF(x - 1, 22, 2, 12));
        p.setBrush(QColor(0xD3, 0x2F, 0x2F));
        p.drawEllipse(QPointF(x, 44), 12, 10);
        p.setBrush(QColor(0xF5, 0xC5, 0x42));
        p.drawRect(QRectF(x - 5, 53, 10, 3));
    }

    // Confetti.
    Dots dots(20240611u);
    const QColor colours[] = {QColor(0xE5, 0x39, 0x35, 150), QColor(0xF5, 0xC5, 0x42, 170),
                              QColor(0xFB, 0x8C, 0x00, 140), QColor(0xC6, 0x28, 0x28, 120)};
    for (int i = 0; i < 90; ++i) {
        const double x = dots.next() * 726;
        const double y = 70 + dots.next() * 430;
        const double r = 2 + dots.next() * 4;
        p.setBrush(colours[i % 4]);
        p.drawEllipse(QPointF(x, y), r, r);
    }

    // A small cup of lots below the caption of the drawn list.
    paintCup(p, QRectF(40, 386, 40, 42));
    return img;
}

QIcon icon()
{
    QIcon out;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF3, 0xE0));
        p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
        paintCup(p, QRectF(side * 0.05, side * 0.04, side * 0.9, side * 0.92));
        p.end();
        out.addPixmap(QPixmap::fromImage(img));
    }
    return out;
}

} // namespace MainArt
