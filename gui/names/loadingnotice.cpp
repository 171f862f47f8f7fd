#include "gui/names/loadingnotice.h"

#include "gui/names/design.h"

#include <QLabel>

LoadingNotice::LoadingNotice(const QString& objectName, const QString& text, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      Label1(new QLabel(text, this))
{
    setObjectName(objectName);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Design::apply(this, objectName == QStringLiteral("重新加载") ? Design::reloading : Design::loading);
}
