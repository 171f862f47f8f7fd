#include "gui/info/infopage.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <cstring>
#include <stdexcept>

namespace InfoLayout {

int pixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QRect pixels(const Control& row)
{
    return QRect(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height));
}

const Control& row(std::span<const Control> table, const char* name)
{
    for (const Control& c : table)
        if (std::strcmp(c.name, name) == 0)
            return c;
    throw std::logic_error(std::string("no designed control named ") + name);
}

void apply(QWidget* control, const Control& row)
{
    control->setObjectName(QString::fromUtf8(row.name));
    control->setGeometry(pixels(row));
    if (row.face || row.points > 0 || row.bold) {
        QFont f = control->font();
        if (row.face)
            f.setFamily(QString::fromUtf8(row.face));
        if (row.points > 0)
            f.setPointSizeF(row.points);
        f.setBold(row.bold);
        control->setFont(f);
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Labels of the designed pages wrap at their width and start at the top left.
        label->setWordWrap(true);
        label->setAlignment(row.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        if (row.text)
            label->setText(QString::fromUtf8(row.text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (row.text)
            button->setText(QString::fromUtf8(row.text));
    }
}

} // namespace InfoLayout

InfoPage::InfoPage(const QString& name, int widthTwips, int heightTwips, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(InfoLayout::pixels(widthTwips), InfoLayout::pixels(heightTwips));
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
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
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
    setAutoFillBackground(true);
}

void InfoPage::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_background);
}
