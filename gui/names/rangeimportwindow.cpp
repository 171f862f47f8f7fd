#include "gui/names/rangeimportwindow.h"

#include "core/names/namelist.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/desktop.h"
#include "gui/names/design.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}
} // namespace

RangeImportWindow::RangeImportWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("导入信息"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = named(new QLabel(QStringLiteral("请选择导入工作表的相关信息"), this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = named(new QLabel(QStringLiteral("请选择名单所在的工作表名称"), this), "Label2");
    bm = named(new QComboBox(this), "bm");
    // A combo box with its own text, as designed: the hint stands there until a sheet is picked.
    bm->setEditable(true);
    bm->setInsertPolicy(QComboBox::NoInsert);
    bm->setEditText(QStringLiteral("请选择工作表名称"));
    Label4 = named(new QLabel(QStringLiteral("名单信息从工作表第几列开始"), this), "Label4");
    lh = named(new QLineEdit(this), "lh");
    Label3 = named(new QLabel(QStringLiteral("开始的行数"), this), "Label3");
    hh = named(new QLineEdit(this), "hh");
    Label5 = named(new QLabel(QStringLiteral("说明："), this), "Label5");
    Label6 = named(new QLabel(QStringLiteral("1.名单信息开始列包括组别列"), this), "Label6");
    Label7 = named(new QLabel(QStringLiteral("2.开始行数从名单行开始，不包括标题行"), this), "Label7");
    nameByLabel(Label2, bm, QStringLiteral("工作表名称"));
    nameByLabel(Label4, lh, QStringLiteral("开始列"));
    nameByLabel(Label3, hh, QStringLiteral("开始行"));
    qd = named(new QPushButton(QStringLiteral("确 定"), this), "qd");
    gb = named(new QPushButton(QStringLiteral("关 闭"), this), "gb");
    Design::apply(this, Design::rangeImport);

    connect(qd, &QPushButton::clicked, this, &RangeImportWindow::qd_Click);
    connect(gb, &QPushButton::clicked, this, &RangeImportWindow::gb_Click);
}

void RangeImportWindow::setSheetNames(const QStringList& names)
{
    m_sheetNames = names;
    const QString text = bm->currentText();
    bm->addItems(names);
    // Adding items picks the first one; the text stays what it was until the user picks.
    bm->setCurrentIndex(-1);
    bm->setEditText(text);
}

// Entries that make no sense (a position that is not a whole number from 1 to 32766, a sheet the
// workbook lacks) get a message and leave the window open.
void RangeImportWindow::qd_Click()
{
    const QString sheetName = bm->currentText();
    const std::optional<int> column = NameList::parsePosition(lh->text());
    const std::optional<int> row = NameList::parsePosition(hh->text());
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
    unload();
    Q_EMIT rangeChosen(PresetRange{sheetName, *row, *column});
}

void RangeImportWindow::unload()
{
    m_finished = true;
    close();
}

void RangeImportWindow::gb_Click()
{
    close();
}

void RangeImportWindow::closeEvent(QCloseEvent* event)
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT cancelled();
    }
    event->accept();
}
