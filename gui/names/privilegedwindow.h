#pragma once

#include "gui/design.h"

#include <QWidget>

#include "gui/appcontext.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct AppContext;

// The window "特权设置": the preset list with its mode and the exclusion list.
class PrivilegedWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrivilegedWindow)
public:
    explicit PrivilegedWindow(AppContext& context, QWidget* parent = nullptr);

    static const Design::Window& design();

    QLabel* Label1;
    QTabWidget* SSTab1;
    // Tab "抽选名单".
    QLabel* Label6;
    QComboBox* czms;
    QPlainTextEdit* cxmd;
    QLabel* Label5;
    QLabel* Label4;
    QPushButton* czmddr;
    // Tab "排除名单".
    QPlainTextEdit* pcmd;
    QLabel* Label3;
    QLabel* Label2;
    QPushButton* pcmddr;
    QPushButton* 确定;
    QPushButton* 关闭;
    QPushButton* lx;

    // The preset list read from a workbook range takes the place of what the box holds.
    void setPresetList(const QString& entries);

Q_SIGNALS:
    // 导 入: the preset list is to be read from a range of a workbook.
    void presetImportRequested();
    void windowRequested(WindowKey key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void 确定_Click();
    // Cleans, checks and stores both lists and the mode, puts them in force, unloads the window.
    void SavePrivilegedSettings();
    void 关闭_Click();
    void czmddr_Click();
    void pcmddr_Click();
    void lx_Click();
    void placeTabControls();

    AppContext& m_ctx;
};
