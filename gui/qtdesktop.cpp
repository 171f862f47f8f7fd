#include "gui/qtdesktop.h"

#include "gui/apptitle.h"
#include "gui/ticker.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace {

class QtTicker final : public Ticker
{
public:
    explicit QtTicker(QObject* parent) : Ticker(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, &Ticker::fire);
    }

protected:
    void update() override
    {
        if (isRunning()) {
            // Like the classic timer control: changing the interval of a running timer restarts it.
            m_timer.start(interval());
        } else {
            m_timer.stop();
        }
    }

private:
    QTimer m_timer;
};

} // namespace

void QtDesktop::message(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtDesktop::question(QWidget* parent, const QString& text, const QString& title)
{
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? appTitle() : title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    return box.exec() == QMessageBox::Yes;
}

QString QtDesktop::openFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                                const QString& initialPath)
{
    return QFileDialog::getOpenFileName(parent, title, initialPath, nameFilters);
}

QString QtDesktop::saveFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                                const QString& initialPath)
{
    return QFileDialog::getSaveFileName(parent, title, initialPath, nameFilters);
}

std::optional<QFont> QtDesktop::pickFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtDesktop::pickColor(QWidget* parent, const QColor& initial)
{
    QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

bool QtDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString QtDesktop::findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

bool QtDesktop::startProgram(const QString& path)
{
    return QProcess::startDetached(path, {});
}

void QtDesktop::exitNow(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

Ticker* QtDesktop::createTicker(QObject* parent)
{
    return new QtTicker(parent);
}

qint64 QtDesktop::msecsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

QDateTime QtDesktop::now()
{
    return QDateTime::currentDateTime();
}
