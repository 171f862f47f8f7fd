#include "gui/qtdesktop.h"

#include "gui/apptitle.h"
#include "gui/ticker.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace {

// How long the desktop may take to say whether a program takes a file.
constexpr int kOpenerWaitMs = 4000;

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

QFont QtDesktop::pickerStart(const QFont& initial)
{
    QFont start = initial;
    start.setFamily(QFontInfo(initial).family());
    return start;
}

std::optional<QFont> QtDesktop::pickFont(QWidget* parent, const QFont& initial)
{
    // A face known by another name is selected by the family that draws it, and keeps its own
    // name when the user leaves it so.
    const QFont start = pickerStart(initial);
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, start, parent);
    if (!ok)
        return std::nullopt;
    if (font.family() == start.family())
        font.setFamily(initial.family());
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

bool QtDesktop::openFile(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // QDesktopServices counts the start of the opener as success, whatever the opener finds
    // afterwards. Ask which program the desktop has for the type, then run the opener and wait
    // for its exit status. No shell: every argument is passed as it is.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!mime.isEmpty()) {
        QProcess query;
        query.setStandardInputFile(QProcess::nullDevice());
        query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                           QMimeDatabase().mimeTypeForFile(path).name()});
        if (query.waitForFinished(kOpenerWaitMs) && query.exitStatus() == QProcess::NormalExit &&
            query.exitCode() == 0 && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
        if (query.state() != QProcess::NotRunning) {
            query.kill();
            query.waitForFinished();
        }
    }
    // Outlives this call: on a desktop without a launcher of its own the opener runs the program
    // in its place and ends only with it.
    auto* run = new QProcess;
    run->setStandardInputFile(QProcess::nullDevice());
    run->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(run, &QProcess::finished, run, &QObject::deleteLater);
    QObject::connect(run, &QProcess::errorOccurred, run, [run](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            run->deleteLater();
    });
    run->start(opener, {path});
    if (!run->waitForStarted(kOpenerWaitMs))
        return false;
    if (!run->waitForFinished(kOpenerWaitMs))
        return run->state() != QProcess::NotRunning;
    return run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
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

void QtDesktop::quit()
{
    QCoreApplication::quit();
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
