/*
 * Builds the help window entirely from its designed table. Every label takes its font, rectangle
 * and text from a row. The constructor only decides the order in which the labels are created and
 * wires the close button, which ends the dialog as Accepted. The texts describe the main window's
 * import menu, group choice, repeat and draw modes, and its four buttons.
 */
#include "gui/info/helpwindow.h"

#include "gui/info/infoart.h"

#include <QLabel>
#include <QPushButton>

namespace {

using Design::Control;

// One face serves every label on the page; only the button uses another.
constexpr const char* kFace = "楷体";
// The point size of every heading and text below the title.
constexpr double kText = 14.25;

// Each heading in 【】 stands at the left of its text; some texts reach past the right edge, as
// designed, and are cut off there.
const Control kControls[] = {
    {"Label1", 1080, 240, 11415, 975, kFace, 26.25, false, true, "Tolvane随机抽签程序使用说明"},
    {"Label2", 360, 1080, 14535, 375, kFace, kText, false, false,
     "    本程序是一款通用抽签程序，只要按照基础数据模板填写相应的信息，就能导入程序进行抽签。"},
    {"Label7", 240, 1560, 2055, 495, kFace, kText, false, false, "【导入数据】"},
    {"Label3", 2040, 1560, 11775, 495, kFace, kText, false, false,
     "菜单按钮，可以在运行后，重新选择要导入的数据文件进行抽签。"},
    {"Label8", 240, 2040, 2055, 495, kFace, kText, false, false, "【选择组别】"},
    {"Label4", 2040, 2040, 13575, 495, kFace, kText, false, false,
     "导入基础数据后自动根据数据里输入的组别自动生成，供根据不同需要进行选择抽签。"},
    {"Label9", 240, 2520, 2055, 495, kFace, kText, false, false, "【重复模式】"},
    {"Label5", 2040, 2520, 11535, 855, kFace, kText, false, false,
     "指是否进行重复抽选。“不重复”是指抽中的数据不再放入下一轮的抽选中，“重复”是指可循环抽签，即使抽中了，也"
     "放入下一轮的抽选名单中，有多次被抽中的可能"},
    {"Label10", 240, 3240, 2055, 495, kFace, kText, false, false, "【抽签模式】"},
    {"Label6", 2040, 3240, 11295, 1695, kFace, kText, false, false,
     "自动：指的是手动点击“开始”按钮后，在设置的时间内随机自动停止（时间以秒为单位），如：在设置时间文本框内"
     "输入5，那自动停止的随机时间为1-"
     "5秒；手动：指的是手动点击“开始”按钮后，需进行手动点击停止，否则会一直处于抽选状态"},
    {"Label11", 480, 4320, 1335, 495, kFace, kText, false, false, "【开始】"},
    {"Label15", 2040, 4245, 11175, 855, kFace, kText, false, false,
     "此按钮是根据选择好相应的设置后开始抽签，点击“开始”后，显示为“停止”，再次点击，完成一轮抽签。"},
    {"Label14", 480, 5040, 1455, 495, kFace, kText, false, false, "【清空】"},
    {"Label16", 2040, 5000, 11175, 495, kFace, kText, false, false,
     "每次抽中的名单会存放在抽中名单列表中，此按钮用于清空显示在列表中的名单。"},
    {"Label13", 480, 5520, 1575, 495, kFace, kText, false, false, "【关闭】"},
    {"Label17", 2040, 5470, 11775, 495, kFace, kText, false, false, "此按钮是在抽签完后，退出程序的按钮。"},
    {"Label12", 480, 6000, 1455, 495, kFace, kText, false, false, "【重置】"},
    {"Label18", 2040, 5950, 11175, 735, kFace, kText, false, false,
     "此按钮用于重新加载已经选择过的基础数据名单，重新抽签，免去重新去选择基础数据文件这个步骤。"},
    {"okclick", 5640, 6840, 1815, 495, "宋体", 15.75, false, false, "关 闭"},
};

// 13605 by 7590 twips give a client area of 907 by 506 pixels. Rows overlap in places: the 【重复模式】
// text spans 2520 to 3375 twips and so covers the top of the 【抽签模式】 heading at 3240. This is why
// the constructor creates headings last.
const Design::Window kDesign{"使用说明", 13605, 7590, kControls};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : InfoPage(QStringLiteral("使用教程"), kDesign, parent)
{
    // The same picture and base colour as the contact window. pageBackground fades its right and
    // bottom edges into that base.
    setBackground(InfoArt::pageBackground(), InfoArt::pageBase());

    using InfoLayout::pageControl;
    // Texts first and headings after them: a heading lies on top where the two rectangles overlap.
    // Nothing reads them after this, so they are children only.
    for (const char* name :
         {"Label2", "Label3", "Label4", "Label5", "Label6", "Label15", "Label16", "Label17", "Label18",
          "Label1", "Label7", "Label8", "Label9", "Label10", "Label11", "Label12", "Label13", "Label14"})
        pageControl<QLabel>(this, kDesign, name);
    // The only control kept in a member, since it is the only one with a connected signal.
    closeButton = pageControl<QPushButton>(this, kDesign, "okclick");

    connect(closeButton, &QPushButton::clicked, this, &HelpWindow::onCloseClicked);
}

void HelpWindow::onCloseClicked()
{
    // done rather than close, so the result is Accepted however the button was reached.
    done(QDialog::Accepted);
}
