#pragma once

#include "gui/info/infopage.h"

class QLabel;
class QPushButton;

// The contact window "lxzz": the maker's numbers, public account and four QR codes, all made
// from the contact data of ContactInfo.
class ContactWindow final : public InfoPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactWindow)
public:
    explicit ContactWindow(QWidget* parent = nullptr);

    void onCloseClicked();

    QLabel* titleLabel;
    QLabel* introLabel;
    QLabel* accountLabel;
    QLabel* wechatCode;
    QLabel* qqCode;
    QLabel* accountCode;
    QLabel* shareCode;
    QLabel* wechatLabel;
    QLabel* qqLabel;
    QLabel* accountCaption;
    QLabel* shareCaption;
    QPushButton* closeButton;
};
