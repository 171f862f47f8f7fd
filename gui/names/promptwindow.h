#pragma once

#include "gui/design.h"

#include <QWidget>

class QLabel;
class QPushButton;
struct AppContext;

// The window "提示": asks for a workbook before the first draw, with the ways to import one or
// to create an empty template.
class PromptWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PromptWindow)
public:
    explicit PromptWindow(AppContext& context, QWidget* parent = nullptr);

    static const Design::Window& design();

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* 导入;
    QPushButton* 创建;
    // Named after the control; QWidget::close() is reached explicitly.
    QPushButton* close;

Q_SIGNALS:
    void importRequested();
    void templateRequested();

private:
    void 导入_Click();
    void 创建_Click();
    void close_Click();

    AppContext& m_ctx;
};
