/*
 * Builds a captioned notice window holding one centred label. The label is named "Label1" before
 * Design::apply, so the one control entry that both designs share can be matched to it.
 */
#include "gui/names/loadingnotice.h"

#include "gui/design.h"

#include <QLabel>

namespace {

const Design::Control kControls[] = {
    {"Label1", 240, 360, 5520, 615, "楷体", 15},
};
const Design::Window kLoading{"正在加载", 6000, 1335, kControls};
const Design::Window kReloading{"重新加载", 6000, 1335, kControls};

} // namespace

const Design::Window& LoadingNotice::design(const QString& objectName)
{
    // Only the exact name "重新加载" gets kReloading. Any other name, an empty one included, gets
    // kLoading.
    return objectName == QStringLiteral("重新加载") ? kReloading : kLoading;
}

LoadingNotice::LoadingNotice(const QString& objectName, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      messageLabel(new QLabel(text, this))
{
    setObjectName(objectName);
    messageLabel->setObjectName(QStringLiteral("Label1"));
    messageLabel->setAlignment(Qt::AlignCenter);
    Design::apply(this, design(objectName));
}
