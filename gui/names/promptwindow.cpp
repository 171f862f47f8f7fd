/*
 * Builds the prompt window shown when no base data has been imported: a title, a three-line help
 * label, and buttons to import, to create a template or to close. Each widget is named before
 * Design::apply so that its design entry can be found. The import and create buttons only emit
 * importRequested and templateRequested, leaving the work to the receiver. Close deletes the
 * window through WA_DeleteOnClose.
 */
#include "gui/names/promptwindow.h"

#include "gui/appcontext.h"
#include "gui/design.h"

#include <QLabel>
#include <QPushButton>

namespace {

// clang-format off
const Design::Control kControls[] = {
    {"Label1", 720, 360, 7575, 615, "楷体", 21.75, true},
    {"Label2", 240, 1200, 8415, 1815, "楷体", 21.75},
    {"导入", 600, 3000, 1935, 615, "楷体", 21.75},
    {"创建", 3480, 3000, 1935, 615, "楷体", 21.75},
    {"close", 6240, 3000, 1935, 615, "楷体", 21.75},
};
// clang-format on
const Design::Window kDesign{"请先导入基础数据", 9015, 4065, kControls};

} // namespace

const Design::Window& PromptWindow::design()
{
    return kDesign;
}

PromptWindow::PromptWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), titleLabel(new QLabel(QStringLiteral("您未导入基础数据，请先导入数据"), this)),
      hintLabel(new QLabel(this)), importButton(new QPushButton(QStringLiteral("导 入"), this)),
      createButton(new QPushButton(QStringLiteral("创 建"), this)),
      closeButton(new QPushButton(QStringLiteral("关 闭"), this)), m_ctx(context)
{
    setObjectName(QStringLiteral("提示"));
    setAttribute(Qt::WA_DeleteOnClose);
    titleLabel->setObjectName(QStringLiteral("Label1"));
    titleLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setObjectName(QStringLiteral("Label2"));
    // Top-left alignment keeps the three help lines at the top edge of the label's tall design
    // rectangle.
    hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    importButton->setObjectName(QStringLiteral("导入"));
    createButton->setObjectName(QStringLiteral("创建"));
    closeButton->setObjectName(QStringLiteral("close"));
    Design::apply(this, kDesign);

    // The help text is set after the design is applied, one line per button, joined with newlines.
    hintLabel->setText(QStringList{QStringLiteral("【导入】此按钮用于导入已有的基础数据"),
                                   QStringLiteral("【创建】此按钮用于创建基础数据模板"),
                                   QStringLiteral("【关闭】点击此按钮即可关闭此对话框")}
                           .join(u'\n'));

    connect(importButton, &QPushButton::clicked, this, &PromptWindow::onImportClicked);
    connect(createButton, &QPushButton::clicked, this, &PromptWindow::onCreateClicked);
    connect(closeButton, &QPushButton::clicked, this, &PromptWindow::onCloseClicked);
}

void PromptWindow::onImportClicked()
{
    Q_EMIT importRequested();
}

void PromptWindow::onCreateClicked()
{
    Q_EMIT templateRequested();
}

void PromptWindow::onCloseClicked()
{
    close();
}
