/*
 * Builds the privileged-settings window: a title, a two-tab control with the preset list and its
 * mode on one page and the exclusion list on the other, and OK, close and contact buttons. Each
 * control gets the object name of its kDesign entry before the design is applied, and load fills
 * the boxes from the settings store. Tab pages are laid out only when shown, so showEvent places
 * their controls again. OK cleans, checks, saves and applies both lists. The import and contact
 * buttons only emit signals, or show a message.
 */
#include "gui/names/privilegedwindow.h"

#include "core/names/entrylist.h"
#include "core/settings/settingsstore.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/design.h"
#include "gui/desktop.h"
#include "gui/names/presetimport.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const Design::Control kControls[] = {
    {"Label1", 1080, 240, 7935, 615, "楷体", 24},
    {"SSTab1", 360, 960, 9255, 3855},
    // Tab "抽选名单"; rectangles relative to the tab control.
    {"Label6", 2160, 580, 2535, 375},
    {"czms", 4800, 560, 1695, 420},
    {"cxmd", 120, 1080, 9015, 2055},
    {"Label5", 120, 3225, 855, 495},
    {"Label4", 960, 3225, 6495, 495},
    {"czmddr", 7560, 3240, 1455, 495},
    // Tab "排除名单".
    {"pcmd", 120, 480, 9015, 2655},
    {"Label3", 120, 3220, 855, 495},
    {"Label2", 960, 3225, 6495, 495},
    {"pcmddr", 7560, 3240, 1455, 495},
    // The load places the three buttons again at these lefts.
    {"确定", 1680, 5760, 1695, 615},
    {"关闭", 4560, 5760, 1695, 615},
    {"lx", 7200, 5760, 1695, 615},
};
const Design::Window kDesign{"欢迎您进入程序设置页面", 9960, 6660, kControls};

const QString kOrder = QStringLiteral("顺序抽选");
const QString kHint =
    QStringLiteral("可直接在文本框中输入名单(组别:名称）,用“逗号”隔开，如：组1:张华,组2:小李。"
                   "名单多的话可点【导入】进行导入");

// Sets the object name that design lookups key on and returns the same pointer, so a control is
// created and named in one expression.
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

// Tab moves the focus out of the box instead of typing a tab character, so the keyboard can reach
// the other controls.
QPlainTextEdit* listBox(QWidget* page, const char* name)
{
    auto* box = named(new QPlainTextEdit(page), name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

const Design::Window& PrivilegedWindow::design()
{
    return kDesign;
}

PrivilegedWindow::PrivilegedWindow(AppContext& context, QWidget* parent) : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("特权设置"));
    setAttribute(Qt::WA_DeleteOnClose);

    titleLabel = named(new QLabel(QStringLiteral("请选择和输入特殊设置的的相关信息"), this), "Label1");
    titleLabel->setAlignment(Qt::AlignCenter);
    listTabs = named(new QTabWidget(this), "SSTab1");

    // Pages start without a parent; addTab below puts them into the tab control.
    auto* chosen = new QWidget;
    presetModeCaption = named(new QLabel(QStringLiteral("请选择抽中模式"), chosen), "Label6");
    presetModeSelector = named(new QComboBox(chosen), "czms");
    presetModeSelector->addItems({kOrder, QStringLiteral("随机抽选")});
    presetListEdit = listBox(chosen, "cxmd");
    presetNoteLabel = noteLabel(chosen, "Label5");
    presetHintLabel = hintLabel(chosen, "Label4");
    presetImportButton = named(new QPushButton(QStringLiteral("导 入"), chosen), "czmddr");

    auto* excluded = new QWidget;
    excludeListEdit = listBox(excluded, "pcmd");
    excludeNoteLabel = noteLabel(excluded, "Label3");
    excludeHintLabel = hintLabel(excluded, "Label2");
    excludeImportButton = named(new QPushButton(QStringLiteral("导 入"), excluded), "pcmddr");

    nameByLabel(presetModeCaption, presetModeSelector, QStringLiteral("抽中模式"));
    presetListEdit->setAccessibleName(QStringLiteral("抽选名单"));
    excludeListEdit->setAccessibleName(QStringLiteral("排除名单"));
    presetImportButton->setAccessibleName(QStringLiteral("导入抽选名单"));
    excludeImportButton->setAccessibleName(QStringLiteral("导入排除名单"));

    listTabs->addTab(chosen, QStringLiteral("抽选名单"));
    listTabs->addTab(excluded, QStringLiteral("排除名单"));
    listTabs->setCurrentIndex(1);

    okButton = named(new QPushButton(QStringLiteral("确  定"), this), "确定");
    closeButton = named(new QPushButton(QStringLiteral("关 闭"), this), "关闭");
    contactButton = named(new QPushButton(QStringLiteral("联系作者"), this), "lx");

    // Applied once every named control exists. The controls on the tab pages are placed again in
    // placeTabControls once their origin is known.
    Design::apply(this, kDesign);

    connect(okButton, &QPushButton::clicked, this, &PrivilegedWindow::onOkClicked);
    connect(closeButton, &QPushButton::clicked, this, &PrivilegedWindow::onCloseClicked);
    connect(presetImportButton, &QPushButton::clicked, this, &PrivilegedWindow::onPresetImportClicked);
    connect(excludeImportButton, &QPushButton::clicked, this, &PrivilegedWindow::onExcludeImportClicked);
    connect(contactButton, &QPushButton::clicked, this, &PrivilegedWindow::onContactClicked);

    load();
}

void PrivilegedWindow::load()
{
    const SettingsStore& store = m_ctx.settings;
    presetListEdit->setPlainText(store.read(SettingKey::PresetList));
    excludeListEdit->setPlainText(store.read(SettingKey::ExcludeList));
    const QString mode = store.read(SettingKey::PresetMode);
    // An empty stored mode selects 顺序抽选. A stored text that matches no item leaves the current
    // item unchanged, since the combo box is not editable.
    presetModeSelector->setCurrentText(mode.isEmpty() ? kOrder : mode);
    // Only the top-left comes from the design, so each button keeps the size it was given by
    // apply.
    for (QPushButton* b : {okButton, closeButton, contactButton})
        b->move(Design::designed(kDesign, b->objectName()).topLeft());
}

void PrivilegedWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs after the base handler, so the tab control has been shown and its page origin is final.
    placeTabControls();
}

void PrivilegedWindow::placeTabControls()
{
    // The design places a tab's controls relative to the tab control; the pages start below its
    // tab bar, and only once the tab control is laid out (when it is shown) is it known where.
    for (QWidget* page : {listTabs->widget(0), listTabs->widget(1)}) {
        // For example, with a page at (2, 25) inside the tab control, a control designed at (10,
        // 40) lands at (8, 15) on the page.
        const QPoint origin = page->mapTo(listTabs, QPoint(0, 0));
        // Direct children only, so the inner widgets of a combo box or a text box are not moved.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect r = Design::designed(kDesign, control->objectName());
            // A control whose design rectangle is empty keeps its current geometry instead of
            // being collapsed.
            if (!r.isEmpty())
                control->setGeometry(r.translated(-origin));
        }
    }
}

void PrivilegedWindow::onOkClicked()
{
    savePrivilegedSettings();
}

void PrivilegedWindow::savePrivilegedSettings()
{
    // The cleaned text goes back into the boxes, so the user sees it even when the check below
    // stops the save.
    const QString presetText = CleanEntryText(presetListEdit->toPlainText());
    const QString excludeText = CleanEntryText(excludeListEdit->toPlainText());
    presetListEdit->setPlainText(presetText);
    excludeListEdit->setPlainText(excludeText);

    // An empty text skips parsing and so can never report an unsplit entry.
    const EntryList preset = presetText.isEmpty() ? EntryList{} : ParseEntryList(presetText);
    const EntryList exclude = excludeText.isEmpty() ? EntryList{} : ParseEntryList(excludeText);
    // An entry without ":" names no group; storing it would leave a list that means something
    // else than what was typed, so nothing is stored until it is put right.
    for (const auto& [list, tab, title] : {std::tuple{&preset, 0, QStringLiteral("抽选名单")},
                                           std::tuple{&exclude, 1, QStringLiteral("排除名单")}}) {
        // The preset list is checked before the exclusion list, and only the first bad entry of
        // the first bad list is named. Its tab is brought forward so the entry can be seen.
        if (!list->unsplit.isEmpty()) {
            listTabs->setCurrentIndex(tab);
            m_ctx.desktop.message(
                this, QStringLiteral("%1中的“%2”没有“:”，请按“组别:名称”的格式输入，多个名单用“,”隔开！")
                          .arg(title, list->unsplit.first()));
            return;
        }
    }

    SettingsStore& store = m_ctx.settings;
    store.save(SettingKey::PresetList, presetText);
    store.save(SettingKey::ExcludeList, excludeText);
    store.save(SettingKey::PresetMode, presetModeSelector->currentText());
    // A failed write is reported but does not stop the step: the lists still go into the draw
    // state below.
    if (store.lastSaveFailed())
        m_ctx.desktop.message(
            this, QStringLiteral("设置无法保存到“%1”，本次设置只在程序关闭前有效！").arg(store.fileName()));

    DrawState& s = m_ctx.state;
    // A changed list (or mode) starts its order afresh; the same list goes on where it stood.
    s.ConfirmPresets(presetText.isEmpty() ? std::vector<Entry>{} : preset.entries,
                     presetModeSelector->currentText());
    // With an empty exclusion list only the count is zeroed; the previous ExcludeList is left as
    // it was.
    if (excludeText.isEmpty()) {
        s.ExcludeCount = 0;
    } else {
        s.ExcludeList = exclude.entries;
        s.ExcludeCount = static_cast<std::int32_t>(s.ExcludeList.size());
    }
    // Because of WA_DeleteOnClose, this close also deletes the window.
    QWidget::close();
}

void PrivilegedWindow::onCloseClicked()
{
    QWidget::close();
}

void PrivilegedWindow::onPresetImportClicked()
{
    // Only signals. Reading the workbook is left to the receiver, and setPresetList is the way the
    // result comes back.
    Q_EMIT presetImportRequested();
}

void PrivilegedWindow::onExcludeImportClicked()
{
    m_ctx.desktop.message(this, QStringLiteral("该功能还未开发，敬请期待！"));
}

void PrivilegedWindow::onContactClicked()
{
    Q_EMIT windowRequested(WindowKey::Contact);
}

void PrivilegedWindow::setPresetList(const QString& entries)
{
    // Replaces the box text only; nothing is saved until 确定.
    presetListEdit->setPlainText(entries);
}
