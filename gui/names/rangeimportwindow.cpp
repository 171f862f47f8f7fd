/*
 * Builds the window where the user names the sheet, the start column and the start row of a preset
 * list, and turns a valid choice into a PresetRange. The owner fills the sheet list through
 * setSheetNames. onOkClicked checks the positions with NameList::parsePosition and the sheet
 * against that list, then unloads and emits rangeChosen. m_finished links the two ways out: unload
 * sets it before closing, so closeEvent emits cancelled only for 关 闭 or a close from the frame.
 */
#include "gui/names/rangeimportwindow.h"

#include "core/names/namelist.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/design.h"
#include "gui/desktop.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {

const Design::Control kControls[] = {
    {"Label1", 720, 240, 7095, 495, "楷体", 15, true},
    {"Label2", 120, 1080, 3855, 495},
    {"bm", 4080, 1080, 4095, 360},
    {"Label4", 0, 1680, 3975, 495},
    {"lh", 4080, 1680, 1215, 375},
    {"Label3", 5520, 1680, 1575, 495},
    {"hh", 7200, 1680, 975, 375},
    {"Label5", 360, 2400, 855, 495},
    {"Label6", 1080, 2400, 6855, 495},
    {"Label7", 1080, 2760, 6855, 495},
    {"qd", 1800, 3240, 1215, 495},
    {"gb", 4920, 3240, 1215, 495},
};
const Design::Window kDesign{"导入名单", 8430, 4005, kControls};

template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}
} // namespace

const Design::Window& RangeImportWindow::design()
{
    return kDesign;
}

RangeImportWindow::RangeImportWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("导入信息"));
    setAttribute(Qt::WA_DeleteOnClose);
    titleLabel = named(new QLabel(QStringLiteral("请选择导入工作表的相关信息"), this), "Label1");
    titleLabel->setAlignment(Qt::AlignCenter);
    sheetCaption = named(new QLabel(QStringLiteral("请选择名单所在的工作表名称"), this), "Label2");
    sheetSelector = named(new QComboBox(this), "bm");
    // A combo box with its own text, as designed: the hint stands there until a sheet is picked.
    sheetSelector->setEditable(true);
    // NoInsert keeps typed text from becoming an item, so the list holds exactly the workbook's
    // sheets.
    sheetSelector->setInsertPolicy(QComboBox::NoInsert);
    sheetSelector->setEditText(QStringLiteral("请选择工作表名称"));
    columnCaption = named(new QLabel(QStringLiteral("名单信息从工作表第几列开始"), this), "Label4");
    columnEdit = named(new QLineEdit(this), "lh");
    rowCaption = named(new QLabel(QStringLiteral("开始的行数"), this), "Label3");
    rowEdit = named(new QLineEdit(this), "hh");
    noteLabel = named(new QLabel(QStringLiteral("说明："), this), "Label5");
    columnNoteLabel = named(new QLabel(QStringLiteral("1.名单信息开始列包括组别列"), this), "Label6");
    rowNoteLabel = named(new QLabel(QStringLiteral("2.开始行数从名单行开始，不包括标题行"), this), "Label7");
    nameByLabel(sheetCaption, sheetSelector, QStringLiteral("工作表名称"));
    nameByLabel(columnCaption, columnEdit, QStringLiteral("开始列"));
    nameByLabel(rowCaption, rowEdit, QStringLiteral("开始行"));
    okButton = named(new QPushButton(QStringLiteral("确 定"), this), "qd");
    closeButton = named(new QPushButton(QStringLiteral("关 闭"), this), "gb");
    Design::apply(this, kDesign);

    connect(okButton, &QPushButton::clicked, this, &RangeImportWindow::onOkClicked);
    connect(closeButton, &QPushButton::clicked, this, &RangeImportWindow::onCloseClicked);
}

void RangeImportWindow::setSheetNames(const QStringList& names)
{
    // This stored list, not the combo box items, is what onOkClicked checks a name against.
    m_sheetNames = names;
    // The hint text is kept before adding, so it can be put back once the selection is cleared.
    const QString text = sheetSelector->currentText();
    sheetSelector->addItems(names);
    // Adding items picks the first one; the text stays what it was until the user picks.
    sheetSelector->setCurrentIndex(-1);
    sheetSelector->setEditText(text);
}

// Entries that make no sense (a position that is not a whole number from 1 to 32766, a sheet the
// workbook lacks) get a message and leave the window open.
void RangeImportWindow::onOkClicked()
{
    // The edit text is read, so a name typed by hand passes when it matches a sheet exactly, while
    // the untouched hint fails the sheet check.
    const QString sheetName = sheetSelector->currentText();
    const std::optional<int> column = NameList::parsePosition(columnEdit->text());
    const std::optional<int> row = NameList::parsePosition(rowEdit->text());
    // Positions are checked first, so when both positions and the sheet are wrong only the
    // position message shows.
    if (!column || !row) {
        m_ctx.desktop.message(this,
                              QStringLiteral("名单开始的列数和行数须是1到32766之间的整数，请核对后再试！"));
        return;
    }
    if (!m_sheetNames.contains(sheetName)) {
        m_ctx.desktop.message(
            this, QStringLiteral("工作簿中没有名为“%1”的工作表，请从列表中选择！").arg(sheetName));
        return;
    }
    // Unloading comes first, so closeEvent emits no cancelled. With WA_DeleteOnClose the deletion
    // is deferred, so emitting after close still works.
    unload();
    Q_EMIT rangeChosen(PresetRange{sheetName, *row, *column});
}

void RangeImportWindow::unload()
{
    m_finished = true;
    close();
}

void RangeImportWindow::onCloseClicked()
{
    close();
}

void RangeImportWindow::closeEvent(QCloseEvent* event)
{
    // The flag makes cancelled fire at most once, however often close is requested.
    if (!m_finished) {
        m_finished = true;
        Q_EMIT cancelled();
    }
    event->accept();
}
