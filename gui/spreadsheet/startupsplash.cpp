/*
 * Builds the start-up splash, a window with only a title bar that is sized from the design table.
 * startupBackground paints its background once into a pixmap, which paintEvent then copies on
 * every paint. A transparent, centred message label lies over the right part of the window. The
 * constructor finally centres the window on the primary screen's available area.
 */
#include "gui/spreadsheet/startupsplash.h"

#include "gui/design.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

namespace {
// The label is placed in proportion to the window, not by the table.
const Design::Window kDesign{"正在启动……", 6300, 2700, {}};
} // namespace

// Every shape is placed in fractions of the given size, so the picture scales with the window. The
// gradient fills the whole pixmap first, so its uninitialised contents never show.
QPixmap startupBackground(const QSize& size)
{
    QPixmap pixmap(size);
    const qreal w = size.width();
    const qreal h = size.height();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(0xFF, 0xF4, 0xE0));
    sky.setColorAt(1, QColor(0xF6, 0xC9, 0x8E));
    p.fillRect(pixmap.rect(), sky);

    // A round draw box with paper slips fanned out of its top, like lots waiting to be drawn.
    const QPointF centre(w * 0.17, h * 0.64);
    const qreal r = h * 0.27;
    p.setPen(QPen(QColor(0xB0, 0x6A, 0x2C, 0x90), 1.2));
    // Five slips are rotated from -36 to +36 degrees in 18-degree steps, each a little more
    // transparent than the last. They are drawn before the ball so that the ball covers their
    // lower ends.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(-36 + i * 18);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0xE0 - i * 10));
        p.drawRoundedRect(QRectF(-r * 0.22, -r * 2.0, r * 0.44, r * 1.4), 3, 3);
        p.restore();
    }
    QRadialGradient ball(centre - QPointF(r * 0.3, r * 0.3), r * 1.3);
    ball.setColorAt(0, QColor(0xFF, 0x8A, 0x65));
    ball.setColorAt(1, QColor(0xC6, 0x28, 0x28));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(0x5D, 0x1A, 0x12));
    p.drawRoundedRect(QRectF(centre.x() - r * 0.5, centre.y() - r * 0.12, r, r * 0.24), 3, 3);

    // Sparkles over the box.
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    for (const QPointF& s :
         {QPointF(w * 0.33, h * 0.2), QPointF(w * 0.05, h * 0.25), QPointF(w * 0.31, h * 0.62)}) {
        QPainterPath star;
        // Each sparkle is four quadratic curves bent through its centre point, which gives a
        // concave four-pointed star with arms of length a.
        const qreal a = h * 0.045;
        star.moveTo(s + QPointF(0, -a));
        star.quadTo(s, s + QPointF(a, 0));
        star.quadTo(s, s + QPointF(0, a));
        star.quadTo(s, s + QPointF(-a, 0));
        star.quadTo(s, s + QPointF(0, -a));
        p.drawPath(star);
    }

    // A thin frame so the splash stands out against any desktop.
    p.setPen(QPen(QColor(0xB0, 0x6A, 0x2C), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    return pixmap;
}

StartupSplash::StartupSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("正在启动"));
    Design::applyFrame(this, kDesign);
    // The pixmap is drawn after applyFrame, so size() is already the designed size.
    m_background = startupBackground(size());

    messageLabel = new QLabel(QStringLiteral("正在启动中，请稍等……"), this);
    messageLabel->setObjectName(QStringLiteral("Label1"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("楷体"));
    font.setPointSizeF(15.75);
    font.setBold(true);
    messageLabel->setFont(font);
    messageLabel->setStyleSheet(QStringLiteral("color: #5D1A12; background: transparent;"));
    // The label starts at 36% of the width and spans 62%, leaving the left part for the drawn box.
    // For example, a 420-pixel-wide window puts it at x 151 with width 260.
    messageLabel->setGeometry(width() * 36 / 100, 0, width() * 62 / 100, height());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void StartupSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}
