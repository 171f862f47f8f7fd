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
    Image1 = pageControl<ClickLabel>(this, kDesign, "Image1");
    Image2 = pageControl<ClickLabel>(this, kDesign, "Image2");
    Image3 = pageControl<ClickLabel>(this, kDesign, "Image3");
    ClickLabel* pictures[] = {Image1, Image2, Image3};
    for (int i = 0; i < 3; ++i) {
        pictures[i]->setPixmap(QPixmap::fromImage(InfoArt::noticePicture(i + 1)));
        pictures[i]->setScaledContents(true);
        pictures[i]->setCursor(Qt::PointingHandCursor);
        pictures[i]->setVisible(i == 0);
        connect(pictures[i], &ClickLabel::clicked, this, [this, i] { Image_Click(i + 1); });
    }
    Label1 = pageControl<ClickLabel>(this, kDesign, "Label1");
    Label3 = pageControl<ClickLabel>(this, kDesign, "Label3");
    Label2 = pageControl<ClickLabel>(this, kDesign, "Label2");
    for (ClickLabel* label : {Label1, Label3, Label2}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->setCursor(Qt::PointingHandCursor);
    }
    connect(Label1, &ClickLabel::clicked, this, &NoticeWindow::Label1_Click);
    connect(Label2, &ClickLabel::clicked, this, &NoticeWindow::Label2_Click);
    connect(Label3, &ClickLabel::clicked, this, &NoticeWindow::Label3_Click);

    // Timer1 is enabled as designed but has no interval, so it starts when the load gives it one.
    Timer1 = m_desktop.createTicker(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setEnabled(true);
    Timer3 = m_desktop.createTicker(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    m_fade = m_desktop.createTicker(this);
    m_fade->setObjectName(QStringLiteral("fadeTimer"));
    connect(Timer1, &Ticker::tick, this, &NoticeWindow::Timer1_Timer);
    connect(Timer3, &Ticker::tick, this, &NoticeWindow::Timer3_Timer);
    connect(m_fade, &Ticker::tick, this, &NoticeWindow::fade_Timer);

    load();
}

void NoticeWindow::load()
{
    RevealStep = 10;
    FadeDelay = 10;
    Timer1->setInterval(kRevealInterval);
    Timer3->setEnabled(true);
    Timer3->setInterval(kRotationInterval);

    // The lower right corner of the work area: above a taskbar, wherever the taskbar is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        move(area.x() + area.width() - width(), area.y() + area.height() - height());
    }

    RevealEdge = static_cast<qint16>(height() - 1);
    applyReveal();
}

void NoticeWindow::applyReveal()
{
    // Only the band from RevealEdge down to the bottom shows; the window rises from its bottom edge.
    const int top = qMax(0, static_cast<int>(RevealEdge));
    const QRegion before = mask();
    setMask(QRegion(0, top, width(), height() - top));
    // A top-level window does not repaint what a growing mask uncovers: without this the new
    // band shows whatever the screen had there.
    if (!before.isEmpty())
        update(mask() - before);
}

void NoticeWindow::Timer1_Timer()
{
    RevealEdge = static_cast<qint16>(RevealEdge - RevealStep);
    if (RevealEdge <= 0)
        Timer1->setEnabled(false);
    applyReveal();
}

void NoticeWindow::Timer3_Timer()
{
    ++RotationTicks;
    if (RotationTicks < kRotationSeconds)
        return;
    RotationTicks = 0;
    ++RotationIndex;
    if (RotationIndex == 1 || RotationIndex == 2) {
        showOnly(RotationIndex);
    } else {
        showOnly(3);
        RotationIndex = 0;
    }
}

int NoticeWindow::firstVisiblePicture() const
{
    // The pictures' own visibility, so that the answer holds before the window is shown as well.
    if (!Image1->isHidden())
        return 1;
    if (!Image2->isHidden())
        return 2;
    if (!Image3->isHidden())
        return 3;
    return 0;
}

void NoticeWindow::showOnly(int picture)
{
    Image1->setVisible(picture == 1);
    Image2->setVisible(picture == 2);
    Image3->setVisible(picture == 3);
}

// The arrows leave the rotation's counters alone: its next change follows its own order.
void NoticeWindow::Label2_Click()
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

void NoticeWindow::Label3_Click()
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

void NoticeWindow::Image_Click(int picture)
{
    // The program ends whether or not the desktop could open the page.
    m_desktop.openUrl(ContactInfo::noticePage(picture));
    m_desktop.exitNow(0);
}

void NoticeWindow::Label1_Click()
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
    if (m_fade->isEnabled())
        return;
    m_fadeAlpha = kFadeFirstAlpha;
    setWindowOpacity(m_fadeAlpha / 255.0);
    m_fade->setInterval(FadeDelay);
    m_fade->setEnabled(true);
}

void NoticeWindow::fade_Timer()
{
    // Each opacity stays for one pause; the pause after the last one ends the fade.
    if (const int next = m_fadeAlpha - kFadeStep; next >= kFadeLowest) {
        m_fadeAlpha = next;
        setWindowOpacity(m_fadeAlpha / 255.0);
        return;
    }
    m_fade->setEnabled(false);
    m_faded = true;
    close();
}
