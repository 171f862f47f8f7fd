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
    : QWidget(parent), Label1(new QLabel(QStringLiteral("您未导入基础数据，请先导入数据"), this)),
      Label2(new QLabel(this)), 导入(new QPushButton(QStringLiteral("导 入"), this)),
      创建(new QPushButton(QStringLiteral("创 建"), this)),
      close(new QPushButton(QStringLiteral("关 闭"), this)), m_ctx(context)
{
    setObjectName(QStringLiteral("提示"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    导入->setObjectName(QStringLiteral("导入"));
    创建->setObjectName(QStringLiteral("创建"));
    close->setObjectName(QStringLiteral("close"));
    Design::apply(this, kDesign);

    Label2->setText(QStringList{QStringLiteral("【导入】此按钮用于导入已有的基础数据"),
                                QStringLiteral("【创建】此按钮用于创建基础数据模板"),
                                QStringLiteral("【关闭】点击此按钮即可关闭此对话框")}
                        .join(u'\n'));

    connect(导入, &QPushButton::clicked, this, &PromptWindow::导入_Click);
    connect(创建, &QPushButton::clicked, this, &PromptWindow::创建_Click);
    connect(close, &QPushButton::clicked, this, &PromptWindow::close_Click);
}

void PromptWindow::导入_Click()
{
    Q_EMIT importRequested();
}

void PromptWindow::创建_Click()
{
    Q_EMIT templateRequested();
}

void PromptWindow::close_Click()
{
    QWidget::close();
}
