#include "gui/info/noticewindow.h"

#include "gui/desktop.h"
#include "gui/info/contactinfo.h"
#include "gui/info/infoart.h"
#include "gui/info/infopage.h"
#include "gui/ticker.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

using Design::Control;

// The three pictures lie on top of each other and fill the window.
const Control kControls[] = {
    {"Image1", 0, 0, 5940, 3570},
    {"Image2", 0, 0, 5940, 3570},
    {"Image3", 0, 0, 5940, 3570},
    {"Label1", 5580, 100, 255, 255, "华文彩云", 10.5, false, true, "X"},
    {"Label3", 0, 1440, 375, 615, "华文仿宋", 26.25, false, true, "<"},
    {"Label2", 5520, 1560, 375, 615, "华文仿宋", 26.25, false, true, ">"},
};
const Design::Window kDesign{"Form1", 5955, 3585, kControls};

constexpr int kRevealInterval = 10;
constexpr int kRotationInterval = 1000;
constexpr int kRotationSeconds = 5;
constexpr int kFadeFirstAlpha = 255;
constexpr int kFadeStep = 10;
// The opacity goes down by kFadeStep while it stays at least this: 255, 245, ..., 15 (25 steps).
constexpr int kFadeLowest = 10;

} // namespace

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

NoticeWindow::NoticeWindow(Desktop& desktop, QWidget* parent) : QWidget(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("弹窗"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Design::applyFrame(this, kDesign);
    setPalette(QPalette(QColor(0x1d, 0x5c, 0xa6)));
    setAutoFillBackground(true);

    using InfoLayout::pageControl;
    picture1 = pageControl<ClickLabel>(this, kDesign, "Image1");
    picture2 = pageControl<ClickLabel>(this, kDesign, "Image2");
    picture3 = pageControl<ClickLabel>(this, kDesign, "Image3");
    ClickLabel* pictures[] = {picture1, picture2, picture3};
    for (int i = 0; i < 3; ++i) {
        pictures[i]->setPixmap(QPixmap::fromImage(InfoArt::noticePicture(i + 1)));
        pictures[i]->setScaledContents(true);
        pictures[i]->setCursor(Qt::PointingHandCursor);
        pictures[i]->setVisible(i == 0);
        connect(pictures[i], &ClickLabel::clicked, this, [this, i] { onPictureClicked(i + 1); });
    }
    closeMark = pageControl<ClickLabel>(this, kDesign, "Label1");
    previousArrow = pageControl<ClickLabel>(this, kDesign, "Label3");
    nextArrow = pageControl<ClickLabel>(this, kDesign, "Label2");
    for (ClickLabel* label : {closeMark, previousArrow, nextArrow}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setCursor(Qt::PointingHandCursor);
    }
    connect(closeMark, &ClickLabel::clicked, this, &NoticeWindow::onCloseMarkClicked);
    connect(nextArrow, &ClickLabel::clicked, this, &NoticeWindow::onNextClicked);
    connect(previousArrow, &ClickLabel::clicked, this, &NoticeWindow::onPreviousClicked);

    // The reveal is enabled as designed but has no interval, so it starts when the load gives it one.
    revealTicker = m_desktop.createTicker(this);
    revealTicker->setObjectName(QStringLiteral("Timer1"));
    revealTicker->setEnabled(true);
    rotationTicker = m_desktop.createTicker(this);
    rotationTicker->setObjectName(QStringLiteral("Timer3"));
    m_fadeTicker = m_desktop.createTicker(this);
    m_fadeTicker->setObjectName(QStringLiteral("fadeTimer"));
    connect(revealTicker, &Ticker::tick, this, &NoticeWindow::onRevealTick);
    connect(rotationTicker, &Ticker::tick, this, &NoticeWindow::onRotationTick);
    connect(m_fadeTicker, &Ticker::tick, this, &NoticeWindow::onFadeTick);

    load();
}

void NoticeWindow::load()
{
    m_revealStep = 10;
    m_fadeDelay = 10;
    revealTicker->setInterval(kRevealInterval);
    rotationTicker->setEnabled(true);
    rotationTicker->setInterval(kRotationInterval);

    // The lower right corner of the work area: above a taskbar, wherever the taskbar is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + area.width() - width(), area.y() + area.height() - height());
    }

    m_revealEdge = static_cast<qint16>(height() - 1);
    applyReveal();
}

void NoticeWindow::applyReveal()
{
    // Only the band from RevealEdge down to the bottom shows; the window rises from its bottom edge.
    const int top = qMax(0, static_cast<int>(m_revealEdge));
    const QRegion before = mask();
    setMask(QRegion(0, top, width(), height() - top));
    // A top-level window does not repaint what a growing mask uncovers: without this the new
    // band shows whatever the screen had there.
    if (!before.isEmpty())
        update(mask() - before);
}

void NoticeWindow::onRevealTick()
{
    m_revealEdge = static_cast<qint16>(m_revealEdge - m_revealStep);
    if (m_revealEdge <= 0)
        revealTicker->setEnabled(false);
    applyReveal();
}

void NoticeWindow::onRotationTick()
{
    ++m_rotationTicks;
    if (m_rotationTicks < kRotationSeconds)
        return;
    m_rotationTicks = 0;
    ++m_rotationIndex;
    if (m_rotationIndex == 1 || m_rotationIndex == 2) {
        showOnly(m_rotationIndex);
    } else {
        showOnly(3);
        m_rotationIndex = 0;
    }
}

int NoticeWindow::firstVisiblePicture() const
{
    // The pictures' own visibility, so that the answer holds before the window is shown as well.
    if (!picture1->isHidden())
        return 1;
    if (!picture2->isHidden())
        return 2;
    if (!picture3->isHidden())
        return 3;
    return 0;
}

void NoticeWindow::showOnly(int picture)
{
    picture1->setVisible(picture == 1);
    picture2->setVisible(picture == 2);
    picture3->setVisible(picture == 3);
}

// The arrows leave the rotation's counters alone: its next change follows its own order.
void NoticeWindow::onNextClicked()
{
    switch (firstVisiblePicture()) {
    case 1:
        showOnly(2);
        break;
    case 2:
        showOnly(3);
        break;
    default:
        showOnly(1);
        break;
    }
}

void NoticeWindow::onPreviousClicked()
{
    switch (firstVisiblePicture()) {
    case 1:
        showOnly(3);
        break;
    case 2:
        showOnly(1);
        break;
    default:
        showOnly(2);
        break;
    }
}

void NoticeWindow::onPictureClicked(int picture)
{
    // The program ends whether or not the desktop could open the page.
    m_desktop.openUrl(ContactInfo::noticePage(picture));
    m_desktop.exitNow(0);
}

void NoticeWindow::onCloseMarkClicked()
{
    m_desktop.exitNow(0);
}

void NoticeWindow::closeEvent(QCloseEvent* event)
{
    if (m_faded) {
        event->accept();
        return;
    }
    // The fade runs on a timer, so the desktop stays responsive while the window fades out.
    event->ignore();
    if (m_fadeTicker->isEnabled())
        return;
    m_fadeAlpha = kFadeFirstAlpha;
    setWindowOpacity(m_fadeAlpha / 255.0);
    m_fadeTicker->setInterval(m_fadeDelay);
    m_fadeTicker->setEnabled(true);
}

void NoticeWindow::onFadeTick()
{
    // Each opacity stays for one pause; the pause after the last one ends the fade.
    if (const int next = m_fadeAlpha - kFadeStep; next >= kFadeLowest) {
        m_fadeAlpha = next;
        setWindowOpacity(m_fadeAlpha / 255.0);
        return;
    }
    m_fadeTicker->setEnabled(false);
    m_faded = true;
    close();
}
