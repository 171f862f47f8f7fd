/*
 * Sets up the shared frame of the informational dialogs and their labels, and shows, centres and
 * paints those dialogs. applyToPage lays the label-only settings over what Design::apply gives.
 * InfoPage makes itself a fixed-size dialog that Qt deletes when it closes. bringUp centres the
 * window only when it is first shown, and paintEvent draws the picture stored by setBackground
 * over the base colour.
 */
#include "gui/info/infopage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace InfoLayout {

void applyToPage(QWidget* control, const Design::Control& row)
{
    Design::apply(control, row);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setWordWrap(true);
        // Every label stands at the top; the centred flag chooses only between horizontal centring
        // and left alignment.
        label->setAlignment(row.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    }
}

} // namespace InfoLayout

InfoPage::InfoPage(const QString& name, const Design::Window& design, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Design::applyFrame(this, design);
    setFont(QFont(QStringLiteral("宋体"), 9));
}

void InfoPage::centreOnScreen()
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The frame is known once the window is shown; before that this centres the client area.
    QRect r(QPoint(0, 0), frameGeometry().size());
    r.moveCenter(s->geometry().center());
    move(r.topLeft());
}

void InfoPage::bringUp()
{
    const bool opening = !isVisible();
    if (opening)
        centreOnScreen();
    // Clears only the minimized bit, so a maximized or other state is kept while a minimized
    // window comes back.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Centring again after show() uses the real frame size; a window that was already open stays
    // where it is.
    if (opening)
        centreOnScreen();
    raise();
    activateWindow();
}

void InfoPage::setBackground(const QImage& picture, const QColor& base)
{
    m_background = picture;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, base);
    setPalette(pal);
    // Auto-fill paints the Window colour first, so whatever the picture does not cover shows base.
    setAutoFillBackground(true);
}

void InfoPage::paintEvent(QPaintEvent* event)
{
    // The picture goes on top of the base fill.
    QDialog::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}
