#pragma once

#include "core/draw/drawengine.h"
#include "gui/main/mainlayout.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Shell;
class Ticker;

// The main window "main": title, display, drawn list, selectors, buttons and the menu bar.
// The central widget is the client area that all designed positions are relative to. The window
// only reads its controls, calls the draw engine and writes the controls back.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    explicit MainWindow(Shell& shell, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Controls, named as designed, front to back.
    Ticker* Timer2 = nullptr;
    QPushButton* 说明 = nullptr;
    QLineEdit* miao = nullptr;
    QPushButton* 重置 = nullptr;
    QComboBox* zf = nullptr;
    Ticker* Timer1 = nullptr;
    QComboBox* cqms = nullptr;
    QPushButton* 关闭 = nullptr;
    QPushButton* 清空 = nullptr;
    QPushButton* 开始 = nullptr;
    QComboBox* zb = nullptr;
    QPlainTextEdit* xsjg = nullptr;
    QLabel* kqtq = nullptr;
    QLabel* ksts = nullptr;
    QLabel* xm = nullptr;
    QLabel* bj = nullptr;
    QLabel* 秒 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* titlename = nullptr;
    QLabel* Image1 = nullptr;

    // The menu bar's six commands.
    QAction* 导入数据 = nullptr;
    QAction* 导出模板 = nullptr;
    QAction* 使用说明 = nullptr;
    QAction* 联系作者 = nullptr;
    QAction* 程序设置 = nullptr;
    QAction* 关于 = nullptr;

    // The roll's pace: one pick every ~15 ms while a draw runs (objectName "roll").
    Ticker* rollTicker() const { return m_roll; }

    // The client area; designed positions are relative to it.
    QWidget* client() const { return m_client; }
    // The scaled controls in their one enumeration order; row i of LayoutRatios is control i.
    const std::array<QWidget*, MainLayout::scaledCount>& scaledControls() const { return m_scaled; }
    std::array<MainLayout::Ratios, MainLayout::scaledCount> LayoutRatios{};

    // Seconds left before the notice window comes up, once 关闭 was clicked.
    std::uint8_t ExitCountdown = 0;

    // A draw is running: the caption of 开始 is the flag.
    bool drawing() const;
    // The group selector's text: the item shown, or "全部" while no item is selected.
    QString zbText() const;

    // Handlers, named after their control and event.
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int keyCode);
    void 开始_Click();
    void 清空_Click();
    void 说明_Click();
    void 关闭_Click();
    void 重置_Click();
    void zb_Click();
    void cqms_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void roll_Timer();

    // Ends a running draw without a result: the window goes away while it rolls.
    void abandonDraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void placeDesigned();
    bool loadAppearance(bool lastPass);
    void recordLayout();
    DrawSelection selection() const;
    void stopDraw();
    void present(const DrawResult& result);
    void appendLine(const QString& line, bool alwaysBreak);
    void endRoll();
    void setIdleCaption();

    Shell& m_shell;
    DrawEngine m_engine;
    QWidget* m_client = nullptr;
    Ticker* m_roll = nullptr;
    std::array<QWidget*, MainLayout::scaledCount> m_scaled{};
    // The key press already handled on its way up from the focused control.
    const QEvent* m_keyInFlight = nullptr;
    QPointer<QWidget> m_keyReceiver;
};
