#pragma once

#include "gui/design.h"

#include <QWidget>

class QLabel;

// The small notices "启动页面" and "重新加载" that stand while a workbook is read. They are shown
// without modality and closed by the code that showed them; nothing waits on them.
class LoadingNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingNotice)
public:
    LoadingNotice(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    // "启动页面" and "重新加载" differ in their caption only.
    static const Design::Window& design(const QString& objectName);

    QLabel* messageLabel;
};
