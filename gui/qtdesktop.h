#pragma once

#include "gui/desktop.h"

// The production desktop: Qt's dialogs, QDesktopServices, QProcess and QTimer.
class QtDesktop final : public Desktop
{
public:
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    QString findProgram(const QString& name) override;
    bool startProgram(const QString& path) override;
    [[noreturn]] void exitNow(int code) override;
    void quit() override;
    Ticker* createTicker(QObject* parent) override;
    qint64 msecsSinceMidnight() override;

    // The font the picker starts from: initial, with the installed family that really draws it
    // (a face known by another name, like 楷体, is not in the picker's list under that name).
    static QFont pickerStart(const QFont& initial);
    QDateTime now() override;
};
