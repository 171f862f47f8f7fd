#pragma once

#include "gui/info/infopage.h"

class QPushButton;

// The help window "使用教程": one page of headings and their texts over a pale picture.
class HelpWindow final : public InfoPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void onCloseClicked();

    QPushButton* closeButton;
};
