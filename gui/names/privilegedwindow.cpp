#include "gui/names/privilegedwindow.h"

#include "core/names/entrylist.h"
#include "core/settings/settingsstore.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/desktop.h"
#include "gui/names/design.h"
#include "gui/names/presetimport.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kOrder = QStringLiteral("顺序抽选");
const QString kHint =
    QStringLiteral("可直接在文本框中输入名单(组别:名称）,用“逗号”隔开，如：组1:张华,组2:小李。"
                   "名单多的话可点【导入】进行导入");

template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

QLabel* hintLabel(QWidget* page, const char* name)
{
    auto* l = named(new QLabel(kHint, page), name);
    l->setWordWrap(true);
    return l;
}

QLabel* noteLabel(QWidget* page, const char* name)
{
    auto* l = named(new QLabel(QStringLiteral("说明："), page), name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    return l;
}

QPlainTextEdit* listBox(QWidget* page, const char* name)
{
    auto* box = named(new QPlainTextEdit(page), name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

PrivilegedWindow::PrivilegedWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("特权设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = named(new QLabel(QStringLiteral("请选择和输入特殊设置的的相关信息"), this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    SSTab1 = named(new QTabWidget(this), "SSTab1");

    auto* chosen = new QWidget;
    Label6 = named(new QLabel(QStringLiteral("请选择抽中模式"), chosen), "Label6");
    czms = named(new QComboBox(chosen), "czms");
    czms->addItems({kOrder, QStringLiteral("随机抽选")});
    cxmd = listBox(chosen, "cxmd");
    Label5 = noteLabel(chosen, "Label5");
    Label4 = hintLabel(chosen, "Label4");
    czmddr = named(new QPushButton(QStringLiteral("导 入"), chosen), "czmddr");

    auto* excluded = new QWidget;
    pcmd = listBox(excluded, "pcmd");
    Label3 = noteLabel(excluded, "Label3");
    Label2 = hintLabel(excluded, "Label2");
    pcmddr = named(new QPushButton(QStringLiteral("导 入"), excluded), "pcmddr");

    nameByLabel(Label6, czms, QStringLiteral("抽中模式"));
    cxmd->setAccessibleName(QStringLiteral("抽选名单"));
    pcmd->setAccessibleName(QStringLiteral("排除名单"));
    czmddr->setAccessibleName(QStringLiteral("导入抽选名单"));
    pcmddr->setAccessibleName(QStringLiteral("导入排除名单"));

    SSTab1->addTab(chosen, QStringLiteral("抽选名单"));
    SSTab1->addTab(excluded, QStringLiteral("排除名单"));
    SSTab1->setCurrentIndex(1);

    确定 = named(new QPushButton(QStringLiteral("确  定"), this), "确定");
    关闭 = named(new QPushButton(QStringLiteral("关 闭"), this), "关闭");
    lx = named(new QPushButton(QStringLiteral("联系作者"), this), "lx");

    Design::apply(this, Design::privileged);

    connect(确定, &QPushButton::clicked, this, &PrivilegedWindow::确定_Click);
    connect(关闭, &QPushButton::clicked, this, &PrivilegedWindow::关闭_Click);
    connect(czmddr, &QPushButton::clicked, this, &PrivilegedWindow::czmddr_Click);
    connect(pcmddr, &QPushButton::clicked, this, &PrivilegedWindow::pcmddr_Click);
    connect(lx, &QPushButton::clicked, this, &PrivilegedWindow::lx_Click);

    load();
}

void PrivilegedWindow::load()
{
    const SettingsStore& store = m_ctx.settings;
    cxmd->setPlainText(store.read(SettingKey::PresetList));
    pcmd->setPlainText(store.read(SettingKey::ExcludeList));
    const QString mode = store.read(SettingKey::PresetMode);
    czms->setCurrentText(mode.isEmpty() ? kOrder : mode);
    for (QPushButton* b : {确定, 关闭, lx})
        b->move(Design::designed(Design::privileged, b->objectName()).topLeft());
}

void PrivilegedWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeTabControls();
}

void PrivilegedWindow::placeTabControls()
{
    // The design places a tab's controls relative to the tab control; the pages start below its
    // tab bar, and only once the tab control is laid out (when it is shown) is it known where.
    for (QWidget* page : {SSTab1->widget(0), SSTab1->widget(1)}) {
        const QPoint origin = page->mapTo(SSTab1, QPoint(0, 0));
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = Design::designed(Design::privileged, control->objectName());
            if (!r.isEmpty())
                control->setGeometry(r.translated(-origin));
        }
    }
}

void PrivilegedWindow::确定_Click()
{
    SavePrivilegedSettings();
}

void PrivilegedWindow::SavePrivilegedSettings()
{
    const QString presetText = CleanEntryText(cxmd->toPlainText());
    const QString excludeText = CleanEntryText(pcmd->toPlainText());
    cxmd->setPlainText(presetText);
    pcmd->setPlainText(excludeText);

    const EntryList preset = presetText.isEmpty() ? EntryList{} : ParseEntryList(presetText);
    const EntryList exclude = excludeText.isEmpty() ? EntryList{} : ParseEntryList(excludeText);
    // An entry without ":" names no group; storing it would leave a list that means something
    // else than what was typed, so nothing is stored until it is put right.
    for (const auto& [list, tab, title] : {std::tuple{&preset, 0, QStringLiteral("抽选名单")},
                                           std::tuple{&exclude, 1, QStringLiteral("排除名单")}}) {
        if (!list->unsplit.isEmpty()) {
            SSTab1->setCurrentIndex(tab);
            m_ctx.desktop.message(
                this, QStringLiteral("%1中的“%2”没有“:”，请按“组别:名称”的格式输入，多个名单用“,”隔开！")
                          .arg(title, list->unsplit.first()));
            return;
        }
    }

    SettingsStore& store = m_ctx.settings;
    store.save(SettingKey::PresetList, presetText);
    store.save(SettingKey::ExcludeList, excludeText);
    store.save(SettingKey::PresetMode, czms->currentText());
    if (store.lastSaveFailed())
        m_ctx.desktop.message(
            this, QStringLiteral("设置无法保存到“%1”，本次设置只在程序关闭前有效！").arg(store.fileName()));

    DrawState& s = m_ctx.state;
    if (presetText.isEmpty()) {
        s.PresetCount = 0;
    } else {
        s.PresetList = preset.entries;
        s.PresetCount = static_cast<std::int32_t>(s.PresetList.size());
    }
    if (excludeText.isEmpty()) {
        s.ExcludeCount = 0;
    } else {
        s.ExcludeList = exclude.entries;
        s.ExcludeCount = static_cast<std::int32_t>(s.ExcludeList.size());
    }
    s.PresetMode = czms->currentText();
    QWidget::close();
}

void PrivilegedWindow::关闭_Click()
{
    QWidget::close();
}

void PrivilegedWindow::czmddr_Click()
{
    Q_EMIT presetImportRequested();
}

void PrivilegedWindow::pcmddr_Click()
{
    m_ctx.desktop.message(this, QStringLiteral("该功能还未开发，敬请期待！"));
}

void PrivilegedWindow::lx_Click()
{
    Q_EMIT windowRequested(WindowKey::Contact);
}

void PrivilegedWindow::setPresetList(const QString& entries)
{
    cxmd->setPlainText(entries);
}
