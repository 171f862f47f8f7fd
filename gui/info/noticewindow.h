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

    // Tick handlers.
    void Timer1_Timer(); // one reveal step
    void Timer3_Timer(); // one rotation step
    void fade_Timer();   // one fade step

    // Click handlers.
    void Label2_Click(); // ">"
    void Label3_Click(); // "<"
    void Label1_Click(); // "X"
    void Image_Click(int picture);

    ClickLabel* Image1;
    ClickLabel* Image2;
    ClickLabel* Image3;
    ClickLabel* Label1;
    ClickLabel* Label3;
    ClickLabel* Label2;
    Ticker* Timer1;
    Ticker* Timer3;

protected:
    // Any close but "X" and the pictures fades the window out before it really closes.
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void applyReveal();
    void showOnly(int picture);
    int firstVisiblePicture() const;

    Desktop& m_desktop;
    Ticker* m_fade = nullptr;
    int m_fadeAlpha = 255;
    bool m_faded = false;

    qint16 RevealEdge = 0;
    qint16 RevealStep = 0;
    qint16 FadeDelay = 0;
    quint8 RotationTicks = 0;
    quint8 RotationIndex = 0;
};
