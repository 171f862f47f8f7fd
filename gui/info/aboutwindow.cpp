/*
 * Builds the about window from its designed table. The constructor sets the background picture,
 * creates each control through InfoLayout::pageControl, draws the emblem at the picture's pixel
 * width, wires both buttons and then fills the texts in load. OK, Esc and the close box all end
 * the dialog as Accepted. The system-information button asks Desktop for the tool's path and
 * starts it, and shows a message when either step fails.
 */
#include "gui/info/aboutwindow.h"

#include "gui/apptitle.h"
#include "gui/desktop.h"
#include "gui/info/infoart.h"
#include "gui/info/systeminfo.h"

#include <QLabel>
#include <QPushButton>
#include <QVersionNumber>

namespace {

using Design::Control;

// Rows without text get theirs at run time, in load.
const Control kControls[] = {
    {"picIcon", 120, 120, 720, 720},
    {"lblTitle", 1050, 240, 3885, 480},
    {"lblVersion", 1050, 780, 3885, 225},
    {"lblDescription", 1050, 1125, 4365, 1170, "楷体", 12},
    {"Label1", 240, 2520, 855, 300, nullptr, 0, false, false, "警告："},
    {"lblDisclaimer", 255, 2775, 3630, 660, nullptr, 0, false, false,
     "    本程序只能用于个人或单位抽签活动用，不能用于赌博等目的的活动，如有违反，本作者不承担任何责任！"},
    {"cmdOK", 4125, 2625, 1500, 345, nullptr, 0, false, false, "确定"},
    {"cmdSysInfo", 4140, 3075, 1485, 345, nullptr, 0, false, false, "系统信息(&S)..."},
};

const Design::Window kDesign{"关于我的应用程序", 5730, 3555, kControls};

} // namespace

AboutWindow::AboutWindow(Desktop& desktop, QWidget* parent)
    : InfoPage(QStringLiteral("about"), kDesign, parent), m_desktop(desktop)
{
    // The base colour is the one aboutBackground fills its canvas with.
    setBackground(InfoArt::aboutBackground(), QColor(0xf3, 0xf7, 0xfb));

    using InfoLayout::pageControl;
    emblemImage = pageControl<QLabel>(this, kDesign, "picIcon");
    titleLabel = pageControl<QLabel>(this, kDesign, "lblTitle");
    versionLabel = pageControl<QLabel>(this, kDesign, "lblVersion");
    descriptionLabel = pageControl<QLabel>(this, kDesign, "lblDescription");
    warningLabel = pageControl<QLabel>(this, kDesign, "Label1");
    disclaimerLabel = pageControl<QLabel>(this, kDesign, "lblDisclaimer");
    okButton = pageControl<QPushButton>(this, kDesign, "cmdOK");
    systemInfoButton = pageControl<QPushButton>(this, kDesign, "cmdSysInfo");

    // 720 twips give a 48-pixel square, and the emblem is drawn at exactly that width, so the
    // label shows it unscaled.
    emblemImage->setPixmap(QPixmap::fromImage(InfoArt::programEmblem(emblemImage->width())));
    // Default and focused, so Enter closes the window straight away.
    okButton->setDefault(true);
    okButton->setFocus();

    connect(okButton, &QPushButton::clicked, this, &AboutWindow::onOkClicked);
    connect(systemInfoButton, &QPushButton::clicked, this, &AboutWindow::onSystemInfoClicked);

    load();
}

QString AboutWindow::versionText(const QString& version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    const int revision = v.segmentCount() >= 4 ? v.segmentAt(3) : v.segmentAt(2);
    return QStringLiteral("版本 %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(revision);
}

void AboutWindow::load()
{
    setWindowTitle(QStringLiteral("关于 ") + appTitle());
    // CQCX_VERSION is pasted into QStringLiteral, so it has to expand to a string literal.
    versionLabel->setText(versionText(QStringLiteral(CQCX_VERSION)));
    titleLabel->setText(appTitle());
    descriptionLabel->setText(QStringLiteral(
        "    "
        "Tolvane随机抽签程序是一款使用简单、操作方便的随机抽签软件。适用于各种随机抽签活动，如活动抽签！"));
}

void AboutWindow::onOkClicked()
{
    // done() rather than close(): it also ends a close that the close box began.
    done(QDialog::Accepted);
}

void AboutWindow::reject()
{
    // Esc and the close box take the same done(Accepted) path as the button, so the caller sees
    // Accepted however the window was closed.
    onOkClicked();
}

void AboutWindow::onSystemInfoClicked()
{
    const QString path = SystemInfo::programPath(m_desktop);
    // An empty path skips the start. Both that case and a start that fails end in the same
    // message.
    if (!path.isEmpty() && m_desktop.startProgram(path))
        return;
    m_desktop.message(this, QStringLiteral("此时系统信息不可用"));
}
