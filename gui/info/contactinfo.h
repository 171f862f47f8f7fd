#pragma once

#include <QString>
#include <QUrl>

// The maker's contact data, in this one place: the credit of the default caption, the contact
// window's numbers and QR codes, and the pages the notice window opens. The values are neutral
// placeholders that reach nobody (numbers no messenger hands out, addresses under example.org);
// whoever distributes the program puts its own here.
namespace ContactInfo {

// The maker as the credit names it.
QString makerName();
// Shown after "微信：" and "QQ：".
QString wechatNumber();
QString qqNumber();
// The public account the contact window invites the user to follow.
QString accountName();
QString accountId();

// "By ", the maker and a messenger number: the credit of the default caption.
QString credit();
// The main window's caption when no program name is stored: the application title, one space
// and the credit in full-width brackets.
QString defaultCaption();

// The pages behind the three pictures of the notice window (1..3); an invalid URL otherwise.
QUrl noticePage(int picture);

// What the four QR codes of the contact window hold, in the order of the window.
enum class Code
{
    Wechat,
    Qq,
    Account,
    Share
};
QString qrText(Code code);

} // namespace ContactInfo
