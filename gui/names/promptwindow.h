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

    QLabel* titleLabel;
    QLabel* hintLabel;
    QPushButton* importButton;
    QPushButton* createButton;
    QPushButton* closeButton;

Q_SIGNALS:
    void importRequested();
    void templateRequested();

private:
    void onImportClicked();
    void onCreateClicked();
    void onCloseClicked();

    AppContext& m_ctx;
};
