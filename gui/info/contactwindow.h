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

    void goback_Click();

    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label6;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QPushButton* goback;
};
