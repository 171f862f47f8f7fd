#include "gui/names/loadingnotice.h"

#include "gui/names/design.h"
#include "gui/shell.h"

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

void ScopedNotice::showLoading(Shell& shell)
{
    show(shell, QStringLiteral("启动页面"), QStringLiteral("正在加载数据，请稍等……"));
}

void ScopedNotice::showReloading(Shell& shell)
{
    show(shell, QStringLiteral("重新加载"), QStringLiteral("数据重新加载中，请稍等……"));
}

void ScopedNotice::show(Shell& shell, const QString& key, const QString& text)
{
    if (m_window)
        return;
    m_window = shell.single<LoadingNotice>(key, [&] { return new LoadingNotice(key, text); });
    m_window->show();
    m_window->raise();
}

void ScopedNotice::close()
{
    // The notice has no handler that could be running, so it goes at once.
    delete m_window.data();
    m_window = nullptr;
}
