/*
 * Builds the contact window from its designed table and fills it from ContactInfo. The texts that
 * carry numbers or the account name are set in the constructor. qrImage makes each of the four QR
 * squares by encoding ContactInfo::qrText and rendering it at the square's pixel width. Only the
 * close button is wired, and it ends the dialog as Accepted.
 */
#include "gui/info/contactwindow.h"

#include "gui/info/contactinfo.h"
#include "gui/info/infoart.h"
#include "gui/info/qrcode.h"

#include <QLabel>
#include <QPushButton>

namespace {

using Design::Control;

constexpr const char* kFace = "楷体";

// The flag before the text is centred: only the title Label2 and the share caption Label10 set it.
// Label6, Label7 and Label8 have no text here because the constructor fills them. Each code square
// is 2295 twips, which is 153 pixels.
const Control kControls[] = {
    {"Label2", 2520, 240, 5535, 495, kFace, 21.75, true, true, "Tolvane随机抽签软件"},
    {"Label1", 240, 960, 10215, 615, kFace, 14.25, false, false,
     "    "
     "本软件为免费软件，如果觉得好用，请分享给你的亲朋好友；如发现有问题或是意见和建议，请联系作者，感谢你的"
     "支持！"},
    {"Label6", 240, 1680, 10335, 495, kFace, 14.25},
    {"Image1", 240, 2400, 2295, 2295},
    {"Image2", 2835, 2400, 2295, 2295},
    {"Image3", 5430, 2400, 2295, 2295},
    {"Image4", 8040, 2400, 2295, 2295},
    {"Label7", 360, 4800, 2295, 375, kFace, 12},
    {"Label8", 3180, 4800, 1935, 375, kFace, 12},
    {"Label9", 6000, 4800, 1695, 375, kFace, 12, false, false, "微信公众号"},
    {"Label10", 8235, 4800, 2055, 375, kFace, 12, false, true, "分享软件"},
    {"goback", 4200, 5280, 2055, 495, "宋体", 15.75, false, false, "关  闭"},
};

const Design::Window kDesign{"联系作者", 10800, 6060, kControls};

QLabel* qrImage(QWidget* window, const char* name, ContactInfo::Code code)
{
    auto* image = InfoLayout::pageControl<QLabel>(window, kDesign, name);
    const QString text = ContactInfo::qrText(code);
    // Drawn at the square's own size, so stretching it changes nothing and no module blurs.
    image->setPixmap(QPixmap::fromImage(QrCode::render(QrCode::encode(text), image->width())));
    image->setScaledContents(true);
    // The tooltip shows the encoded text, so the code's content can be read without scanning it.
    image->setToolTip(text);
    return image;
}

} // namespace

ContactWindow::ContactWindow(QWidget* parent) : InfoPage(QStringLiteral("lxzz"), kDesign, parent)
{
    setBackground(InfoArt::pageBackground(), InfoArt::pageBase());

    using InfoLayout::pageControl;
    titleLabel = pageControl<QLabel>(this, kDesign, "Label2");
    introLabel = pageControl<QLabel>(this, kDesign, "Label1");
    accountLabel = pageControl<QLabel>(this, kDesign, "Label6");
    wechatCode = qrImage(this, "Image1", ContactInfo::Code::Wechat);
    qqCode = qrImage(this, "Image2", ContactInfo::Code::Qq);
    accountCode = qrImage(this, "Image3", ContactInfo::Code::Account);
    shareCode = qrImage(this, "Image4", ContactInfo::Code::Share);
    wechatLabel = pageControl<QLabel>(this, kDesign, "Label7");
    qqLabel = pageControl<QLabel>(this, kDesign, "Label8");
    accountCaption = pageControl<QLabel>(this, kDesign, "Label9");
    shareCaption = pageControl<QLabel>(this, kDesign, "Label10");
    closeButton = pageControl<QPushButton>(this, kDesign, "goback");

    // The two-argument arg fills %1 and %2 in a single pass, so a % inside the account name is not
    // taken as a marker.
    accountLabel->setText(QStringLiteral("    欢迎关注作者的微信公众号“%1”（微信号：%2）")
                              .arg(ContactInfo::accountName(), ContactInfo::accountId()));
    wechatLabel->setText(QStringLiteral("微信：") + ContactInfo::wechatNumber());
    qqLabel->setText(QStringLiteral("QQ：") + ContactInfo::qqNumber());

    connect(closeButton, &QPushButton::clicked, this, &ContactWindow::onCloseClicked);
}

void ContactWindow::onCloseClicked()
{
    // Uses done, as the about window does, so the dialog's result is Accepted.
    done(QDialog::Accepted);
}
