/*
 * Paints every picture of the information windows in code, as QImages: the about and page
 * backgrounds, the program emblem and icon, and the three notice pictures. Small helpers in the
 * anonymous namespace draw the shared motifs. rings, cloud, hills and pill restore the painter's
 * state afterwards, while headline leaves its font and pen set. The notice pictures share
 * noticeCanvas for their gradient, glow and rings. The sizes are fixed in pixels, except
 * programEmblem, which scales a 128-unit grid to the size it is asked for.
 */
#include "gui/info/infoart.h"

#include "gui/info/contactinfo.h"
#include "gui/info/qrcode.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace InfoArt {

namespace {

// The art is drawn with a face that every installation of the program has.
QFont artFont(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    // A pixel size rather than points, so the text keeps the same size in the image whatever the
    // screen's dots per inch.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QImage canvas(int w, int h, const QColor& fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // The fill covers every pixel, so the image has no undefined content before painting starts.
    img.fill(fill);
    return img;
}

// Soft rings, as a faint decoration in a corner.
void rings(QPainter& p, QPointF centre, double radius, int count, QColor colour)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // colour is changed in place, so each step subtracts from the alpha it already lowered.
        // Starting at 60 with six rings, the alphas are 60, 54, 42, 24, 8 and 8.
        colour.setAlpha(std::max(8, colour.alpha() - i * 6));
        p.setPen(QPen(colour, 1.5));
        // Rings are 14 pixels apart: a radius of 36 gives 36, 50, 64 and so on.
        const double r = radius + i * 14;
        p.drawEllipse(centre, r, r);
    }
    p.restore();
}

// A cloud scroll made of overlapping circles.
void cloud(QPainter& p, QPointF at, double scale, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath path;
    path.addEllipse(at, 26 * scale, 16 * scale);
    path.addEllipse(at + QPointF(22 * scale, -8 * scale), 20 * scale, 16 * scale);
    path.addEllipse(at + QPointF(44 * scale, 0), 24 * scale, 15 * scale);
    path.addEllipse(at + QPointF(-20 * scale, 4 * scale), 16 * scale, 11 * scale);
    // simplified merges the overlapping ellipses into one outline. Without it, the path's odd-even
    // fill would leave the overlaps empty.
    p.drawPath(path.simplified());
    p.restore();
}

// Far hills along the bottom edge, in washes of one colour.
void hills(QPainter& p, int w, int baseY, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int layer = 0; layer < 3; ++layer) {
        QColor c = colour;
        // Each layer is 10 alpha steps stronger, 14 pixels lower and has a smaller wave. Layer 0
        // has alpha 18 and amplitude 26; layer 2 has alpha 38 and amplitude 14.
        c.setAlpha(18 + layer * 10);
        QPainterPath path;
        path.moveTo(0, baseY + 40);
        const double amp = 26 - layer * 6;
        const double phase = layer * 1.7;
        for (int x = 0; x <= w; x += 6) {
            // Two sines of different wavelengths give an irregular ridge. The phase shifts each
            // layer's crests so the layers do not line up.
            const double y = baseY + layer * 14 - amp * std::sin(x / (90.0 + layer * 30) + phase) -
                             amp * 0.5 * std::sin(x / 37.0 + phase * 2);
            path.lineTo(x, y);
        }
        // The wash closes 200 pixels below baseY, which lies past the image's bottom edge, so it
        // fills down to that edge.
        path.lineTo(w, baseY + 200);
        path.lineTo(0, baseY + 200);
        path.closeSubpath();
        p.setBrush(c);
        p.drawPath(path);
    }
    p.restore();
}

// Fades the right and bottom edges into base so that the picture meets the window's own colour.
void fadeEdges(QPainter& p, int w, int h, const QColor& base, int band)
{
    QColor clear = base;
    // Only the alpha differs between the two ends, so the band keeps base's hue and just grows
    // opaque.
    clear.setAlpha(0);
    QLinearGradient right(w - band, 0, w, 0);
    right.setColorAt(0, clear);
    right.setColorAt(1, base);
    // The corner where both bands meet is painted twice, so it reaches base sooner there.
    p.fillRect(w - band, 0, band, h, right);
    QLinearGradient bottom(0, h - band, 0, h);
    bottom.setColorAt(0, clear);
    bottom.setColorAt(1, base);
    p.fillRect(0, h - band, w, band, bottom);
}

void headline(QPainter& p, const QRect& box, const QString& text, int px, const QColor& colour,
              bool bold = true)
{
    p.setFont(artFont(px, bold));
    p.setPen(colour);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A rounded "button" with a caption, as drawn on the notice pictures.
void pill(QPainter& p, const QRect& box, const QString& text, const QColor& fill, const QColor& ink)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height makes both ends full semicircles: a 32-pixel box gets a radius
    // of 16.
    p.drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
    p.setFont(artFont(13, true));
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

QImage noticeCanvas(const QColor& from, const QColor& to)
{
    // Every notice picture is 396 by 238 pixels.
    QImage img = canvas(396, 238, from);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 396, 238);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(img.rect(), g);
    // Light falling in from the upper left.
    QRadialGradient glow(QPointF(60, 20), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);
    // Centred near the bottom-right corner, so only the rings' upper-left arcs show.
    rings(p, QPointF(380, 230), 40, 5, QColor(255, 255, 255, 50));
    return img;
}

QImage toolsPicture()
{
    QImage img = noticeCanvas(QColor(0x1d, 0x5c, 0xa6), QColor(0x3b, 0x93, 0xdb));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    headline(p, QRect(36, 34, 240, 40), QStringLiteral("更多实用小工具"), 28, Qt::white);
    headline(p, QRect(36, 80, 240, 24), QStringLiteral("抽签 · 计时 · 点名 · 分组"), 15,
             QColor(230, 242, 255), false);
    headline(p, QRect(36, 106, 240, 24), QStringLiteral("办公与课堂的好帮手"), 15, QColor(230, 242, 255),
             false);
    pill(p, QRect(36, 160, 116, 32), QStringLiteral("点击查看 ›"), Qt::white, QColor(0x1d, 0x5c, 0xa6));

    // A small stack of tool tiles on the right.
    const QColor tiles[] = {QColor(255, 255, 255, 230), QColor(255, 214, 102), QColor(255, 255, 255, 160),
                            QColor(120, 220, 180)};
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows, 50 pixels apart: tiles 0 to 3 sit at (262, 52), (312, 52),
        // (262, 102) and (312, 102).
        const QRectF r(262 + (i % 2) * 50, 52 + (i / 2) * 50, 42, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(r, 9, 9);
    }
    // Marks on the tiles: a clock, a tick, a person and a die.
    p.setPen(QPen(QColor(0x1d, 0x5c, 0xa6), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The marks are placed by hand at tile centres: (283, 73) is tile 0's corner (262, 52) plus
    // half of 42.
    p.drawEllipse(QPointF(283, 73), 11, 11);
    p.drawLine(QPointF(283, 73), QPointF(283, 66));
    p.drawLine(QPointF(283, 73), QPointF(289, 76));
    p.drawPolyline(QPolygonF({QPointF(322, 74), QPointF(330, 82), QPointF(344, 64)}));
    p.drawEllipse(QPointF(283, 117), 5, 5);
    // drawArc takes angles in sixteenths of a degree, so 0 to 180·16 is the upper half of the
    // ellipse.
    p.drawArc(QRectF(273, 122, 20, 16), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x5c, 0xa6));
    for (const QPointF& d : {QPointF(325, 114), QPointF(333, 123), QPointF(341, 132)})
        p.drawEllipse(d, 3.2, 3.2);
    return img;
}

QImage accountPicture()
{
    QImage img = noticeCanvas(QColor(0x1c, 0x86, 0x57), QColor(0x4c, 0xb5, 0x7e));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    headline(p, QRect(36, 34, 220, 40), QStringLiteral("关注公众号"), 28, Qt::white);
    headline(p, QRect(36, 80, 220, 26),
             QStringLiteral("“") + ContactInfo::accountName() + QStringLiteral("”"), 18,
             QColor(255, 236, 150));
    headline(p, QRect(36, 110, 220, 24), QStringLiteral("软件更新 · 使用技巧"), 15, QColor(225, 248, 235),
             false);
    pill(p, QRect(36, 160, 116, 32), QStringLiteral("阅读文章 ›"), Qt::white, QColor(0x1c, 0x86, 0x57));

    // The account's code, made from the same data as the contact window's; its white quiet zone
    // is part of the card.
    const QImage code = QrCode::render(QrCode::encode(ContactInfo::qrText(ContactInfo::Code::Account)), 123);
    const QRect card(240, 36, 123, 123);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white card reaches 4 pixels beyond the code on each side.
    p.drawRoundedRect(card.adjusted(-4, -4, 4, 4), 10, 10);
    // If render returns a null image, the card stays blank.
    if (!code.isNull())
        p.drawImage(card.topLeft(), code);
    p.setFont(artFont(12));
    p.setPen(Qt::white);
    // card.bottom() is top + height − 1 = 158, so the caption box starts at y 168.
    p.drawText(QRect(card.left(), card.bottom() + 10, card.width(), 20), Qt::AlignCenter,
               QStringLiteral("扫码关注"));
    return img;
}

QImage sitePicture()
{
    QImage img = noticeCanvas(QColor(0xd0, 0x5a, 0x24), QColor(0xf0, 0xa4, 0x3e));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    headline(p, QRect(36, 34, 230, 40), QStringLiteral("访问作者网站"), 28, Qt::white);
    headline(p, QRect(36, 80, 230, 24), QStringLiteral("下载最新版本"), 15, QColor(255, 240, 225), false);
    headline(p, QRect(36, 106, 230, 24), QStringLiteral("反馈问题与建议"), 15, QColor(255, 240, 225), false);
    pill(p, QRect(36, 160, 116, 32), QStringLiteral("打开网站 ›"), Qt::white, QColor(0xd0, 0x5a, 0x24));

    // A globe.
    const QPointF c(310, 100);
    const double r = 52;
    p.setBrush(QColor(255, 255, 255, 40));
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // An ellipse 0.45 times as wide as it is tall gives the meridian. Together with the two
    // straight lines, it forms the globe's grid.
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    for (double k : {-0.55, 0.55}) {
        const double y = c.y() + k * r;
        // The half-width of the chord at height k·r is sqrt(r² − (k·r)²). For r = 52 and k = 0.55
        // that is about 43.4, so each latitude line ends on the outline.
        const double half = std::sqrt(r * r - (k * r) * (k * r));
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }
    return img;
}

} // namespace

QImage aboutBackground()
{
    const QColor base(0xf3, 0xf7, 0xfb);
    QImage img = canvas(390, 245, base);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 245);
    g.setColorAt(0, QColor(0xfa, 0xfc, 0xfe));
    g.setColorAt(1, QColor(0xe6, 0xef, 0xf8));
    p.fillRect(img.rect(), g);
    // Centred on the top-right and bottom-left corners, so each set of rings shows as quarter
    // arcs.
    rings(p, QPointF(390, 0), 36, 6, QColor(0x6a, 0x9c, 0xd0, 60));
    rings(p, QPointF(0, 245), 24, 4, QColor(0x6a, 0x9c, 0xd0, 45));
    // A thin rule under the title area.
    QLinearGradient rule(70, 0, 360, 0);
    rule.setColorAt(0, QColor(0x6a, 0x9c, 0xd0, 0));
    rule.setColorAt(0.3, QColor(0x6a, 0x9c, 0xd0, 90));
    rule.setColorAt(1, QColor(0x6a, 0x9c, 0xd0, 0));
    // A 1.5-pixel rule from x 70 to 360 at y 70. It fades in over the first 30 % of its length and
    // then out towards the right.
    p.fillRect(QRectF(70, 70, 290, 1.5), rule);
    return img;
}

QColor pageBase()
{
    return QColor(0xfb, 0xf7, 0xee);
}

QImage pageBackground()
{
    const int w = 726, h = 506;
    const QColor base = pageBase();
    QImage img = canvas(w, h, base);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Warm light centred near the upper left, fading to base at a radius of 520 pixels.
    QRadialGradient warm(QPointF(120, 60), 520);
    warm.setColorAt(0, QColor(0xff, 0xfc, 0xf5));
    warm.setColorAt(1, base);
    p.fillRect(img.rect(), warm);
    cloud(p, QPointF(70, 48), 1.3, QColor(0xd9, 0x8c, 0x5f, 26));
    cloud(p, QPointF(590, 80), 1.0, QColor(0xd9, 0x8c, 0x5f, 20));
    cloud(p, QPointF(420, 30), 0.7, QColor(0x7a, 0xa6, 0xc2, 20));
    rings(p, QPointF(w, 0), 60, 5, QColor(0xc8, 0x9a, 0x6a, 40));
    // The hills start 70 pixels above the bottom edge: baseY is 436 in the 506-pixel image.
    hills(p, w, h - 70, QColor(0x6f, 0x9a, 0x8a));
    // Faded last, so the clouds, rings and hills also blend into base over the last 48 pixels at
    // the right and bottom.
    fadeEdges(p, w, h, base, 48);
    return img;
}

QImage programEmblem(int size)
{
    // The same drawing as the desktop entry's icon (resources/desktop/io.github.cqcx.Cqcx.svg),
    // on its 128-unit grid, so that the about window shows the icon the desktop shows.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // After this scale every coordinate below is on the 128-unit grid; at size 48, one unit is
    // 0.375 pixels.
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);

    QLinearGradient face(0, 6, 0, 122);
    face.setColorAt(0, QColor(0xe0, 0x49, 0x3a));
    face.setColorAt(1, QColor(0xa8, 0x23, 0x1b));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(6, 6, 116, 116), 24, 24);

    // Two sticks leaning out of the cup and, between them, the one drawn out, with its red tip.
    const auto stick = [&p](QPointF pivot, double angle, const QRectF& r, const QColor& colour) {
        p.save();
        // Moving the pivot to the origin, rotating and moving back tilts the stick about (49, 80),
        // its bottom centre, instead of about the image corner.
        p.translate(pivot);
        p.rotate(angle);
        p.translate(-pivot);
        p.setBrush(colour);
        p.drawRoundedRect(r, 3, 3);
        p.restore();
    };
    // Drawn before the middle stick and the cup, so those cover the leaning sticks' lower ends.
    stick(QPointF(49, 80), -12, QRectF(44, 18, 10, 62), QColor(0xf7, 0xd7, 0x74));
    stick(QPointF(79, 80), 12, QRectF(74, 18, 10, 62), QColor(0xf7, 0xd7, 0x74));
    p.setBrush(QColor(0xff, 0xf3, 0xc4));
    p.drawRoundedRect(QRectF(59, 8, 10, 64), 3, 3);
    p.setBrush(QColor(0xe0, 0x49, 0x3a));
    // The red tip is a shorter rounded rectangle laid over the top 14 units of the middle stick.
    p.drawRoundedRect(QRectF(59, 8, 10, 14), 3, 3);

    // The cup, its rim and two bands.
    p.setBrush(QColor(0xf2, 0xb5, 0x3a));
    // A trapezoid that narrows from 60 units at the rim to 48 at the base.
    p.drawPolygon(QPolygonF({QPointF(34, 62), QPointF(94, 62), QPointF(88, 112), QPointF(40, 112)}));
    p.setBrush(QColor(0xff, 0xd7, 0x66));
    p.drawRoundedRect(QRectF(34, 60, 60, 8), 3, 3);
    p.setPen(QPen(QColor(0xa8, 0x23, 0x1b), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(44, 82), QPointF(84, 82));
    p.drawLine(QPointF(46, 96), QPointF(82, 96));
    return img;
}

QIcon programIcon()
{
    QIcon icon;
    // Adds one pixmap per size, so QIcon can pick a drawn size close to each place the icon
    // appears.
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(programEmblem(s)));
    return icon;
}

QImage noticePicture(int picture)
{
    switch (picture) {
    case 1:
        return toolsPicture();
    case 2:
        return accountPicture();
    case 3:
        return sitePicture();
    default:
        // Any number other than 1 to 3 gives a null QImage, the same range that
        // ContactInfo::noticePage accepts.
        return {};
    }
}

} // namespace InfoArt
