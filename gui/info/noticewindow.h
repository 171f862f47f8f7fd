#pragma once

#include <QLabel>
#include <QtGlobal>

class Desktop;
class Ticker;

// A label that reports a click: press and release of the left button over it.
class ClickLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// The notice window "弹窗" that ends the exit sequence: a borderless, topmost window in the
// lower right corner of the work area that rises from its bottom edge, shows three pictures in
// turn, opens a picture's page when it is clicked, and fades out when it is closed.
class NoticeWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticeWindow)
public:
    explicit NoticeWindow(Desktop& desktop, QWidget* parent = nullptr);

    void onRevealTick();
    void onRotationTick();
    void onFadeTick();
    void onNextClicked();
    void onPreviousClicked();
    void onCloseMarkClicked();
    // picture: 1 to 3.
    void onPictureClicked(int picture);

    ClickLabel* picture1;
    ClickLabel* picture2;
    ClickLabel* picture3;
    ClickLabel* closeMark;
    ClickLabel* previousArrow;
    ClickLabel* nextArrow;
    Ticker* revealTicker;
    Ticker* rotationTicker;

protected:
    // Any close but "X" and the pictures fades the window out before it really closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void applyReveal();
    void showOnly(int picture);
    int firstVisiblePicture() const;

    Desktop& m_desktop;
    Ticker* m_fadeTicker = nullptr;
    int m_fadeAlpha = 255;
    bool m_faded = false;

    qint16 m_revealEdge = 0;
    qint16 m_revealStep = 0;
    qint16 m_fadeDelay = 0;
    quint8 m_rotationTicks = 0;
    quint8 m_rotationIndex = 0;
};
