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
    QString findProgram(const QString& name) override;
    bool startProgram(const QString& path) override;
    [[noreturn]] void exitNow(int code) override;
    Ticker* createTicker(QObject* parent) override;
    qint64 msecsSinceMidnight() override;
    QDateTime now() override;
};
