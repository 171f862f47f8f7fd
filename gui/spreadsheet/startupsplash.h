#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

// The splash "正在启动": up only while the start-up looks for the spreadsheet application.
class StartupSplash final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartupSplash)
public:
    explicit StartupSplash(QWidget* parent = nullptr);

    QLabel* messageLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
};

// The splash's built-in background, drawn by the program itself.
QPixmap startupBackground(const QSize& size);
