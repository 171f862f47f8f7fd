#include "gui/main/mainwindow.h"

#include "core/journal/journal.h"
#include "core/journal/resultexport.h"
#include "core/settings/fonttext.h"
#include "core/settings/settingsstore.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/apptitle.h"
#include "gui/desktop.h"
#include "gui/info/contactinfo.h"
#include "gui/main/displaylabel.h"
#include "gui/main/mainart.h"
#include "gui/main/presenterkeys.h"
#include "gui/settings/appearance.h"
#include "gui/ticker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTextBlock>
#include <QTextCursor>
#include <exception>
#include <utility>

namespace {

const QString kIdle = QStringLiteral("开 始");
const QString kRunning = QStringLiteral("停 止");
constexpr int kRollMs = 15;
constexpr std::int32_t kSystemColour20 = static_cast<std::int32_t>(0x80000014u);

template <class W> W* make(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

QLabel* designedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = make<QLabel>(parent, name);
    // Titles and names come from the user and the workbook: shown as typed, never as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QPushButton* designedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = make<QPushButton>(parent, name);
    b->setText(text);
    return b;
}

void opaque(QLabel* l, const QColor& background)
{
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, background);
    l->setPalette(pal);
}

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_ctx(context), m_engine(context.state, context.random)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(ContactInfo::defaultCaption());
    setWindowIcon(MainArt::icon());

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    buildControls();
    buildMenu();
    placeDesigned();
    // A line edit lays its text out again at every change of font: the seconds get their text
    // once the box has its designed font.
    secondsEdit->setText(QStringLiteral("3"));

    // Key preview: the window sees every key before the focused control does.
    installEventFilter(this);
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all)
        w->installEventFilter(this);

    onLoad();

    const QSize clientPx =
        Design::pixels(QRectF(0, 0, MainLayout::designWidth, MainLayout::designHeight)).size();
    // The designed size, centred; on a screen too small for it (a high scale factor on a small
    // screen) the available size instead, so that title bar and menu stay on the screen. The
    // layout then scales as on any resize.
    const QSize designed(clientPx.width(), clientPx.height() + menuBar()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(MainLayout::placeWindow(designed, screen->availableGeometry()));
    else
        resize(designed);
}

bool MainWindow::event(QEvent* event)
{
    // The frame of the window manager is known once the window is shown: the whole frame, title
    // bar included, goes inside the available area.
    if (event->type() == QEvent::Show && !m_placedWithFrame) {
        m_placedWithFrame = true;
        if (QScreen* s = screen()) {
            const QRect available = s->availableGeometry();
            const QRect frame = frameGeometry();
            if (!available.contains(frame)) {
                const QSize margins = frame.size() - size();
                const QRect placed = MainLayout::placeWindow(frame.size(), available);
                setGeometry(QRect(placed.topLeft() + (geometry().topLeft() - frame.topLeft()),
                                  placed.size() - margins));
            }
        }
    }
    return QMainWindow::event(event);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    QWidget* c = m_client;
    Desktop& desktop = m_ctx.desktop;

    exitTimer = desktop.createTicker(this);
    exitTimer->setObjectName(QStringLiteral("Timer2"));
    secondsHelpButton = designedButton(c, "说明", QStringLiteral("说明"));
    secondsHelpButton->hide();
    secondsEdit = make<QLineEdit>(c, "miao");
    secondsEdit->hide();
    resetButton = designedButton(c, "重置", QStringLiteral("重 置"));
    repeatSelector = make<QComboBox>(c, "zf");
    repeatSelector->addItems({QStringLiteral("不重复"), QStringLiteral("重  复")});
    repeatSelector->setCurrentIndex(0);
    autoStopTimer = desktop.createTicker(this);
    autoStopTimer->setObjectName(QStringLiteral("Timer1"));
    modeSelector = make<QComboBox>(c, "cqms");
    modeSelector->addItems({QStringLiteral("自动"), QStringLiteral("手动")});
    modeSelector->setCurrentIndex(1);
    closeButton = designedButton(c, "关闭", QStringLiteral("关 闭"));
    clearButton = designedButton(c, "清空", QStringLiteral("清 空"));
    startButton = designedButton(c, "开始", kIdle);
    groupSelector = make<QComboBox>(c, "zb");
    // No items until an import; the selector still reads "全部".
    groupSelector->setPlaceholderText(DrawEngine::wholePoolText());
    QPalette plain = groupSelector->palette();
    plain.setColor(QPalette::PlaceholderText, plain.color(QPalette::ButtonText));
    groupSelector->setPalette(plain);
    resultList = make<QPlainTextEdit>(c, "xsjg");
    resultList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    presetMarker = designedLabel(c, "kqtq", QStringLiteral("*"));
    Appearance::setColourValue(presetMarker, 0x00FF80FF);
    presetMarker->hide();
    startHint = designedLabel(c, "ksts", QStringLiteral("请点击开始按钮开始抽签……"));
    startHint->setAlignment(Qt::AlignCenter);
    opaque(startHint, Appearance::resolveColour(kSystemColour20));
    nameDisplay = make<DisplayLabel>(c, "xm");
    nameDisplay->setAlignment(Qt::AlignCenter);
    opaque(nameDisplay, Appearance::resolveColour(kSystemColour20));
    displayFrame = designedLabel(c, "bj", QString());
    opaque(displayFrame, Qt::white);
    displayFrame->setFrameShape(QFrame::Box);
    displayFrame->setLineWidth(1);
    secondsLabel = designedLabel(c, "秒", QStringLiteral("秒"));
    secondsLabel->hide();
    repeatLabel = designedLabel(c, "Label5", QStringLiteral("重复："));
    modeLabel = designedLabel(c, "Label4", QStringLiteral("模式："));
    resultListLabel = designedLabel(c, "Label3", QStringLiteral("抽中名单"));
    groupLabel = designedLabel(c, "Label2", QStringLiteral("选择组别："));
    nameByLabel(groupLabel, groupSelector, QStringLiteral("选择组别"));
    nameByLabel(repeatLabel, repeatSelector, QStringLiteral("重复"));
    nameByLabel(modeLabel, modeSelector, QStringLiteral("模式"));
    nameByLabel(resultListLabel, resultList, QStringLiteral("抽中名单"));
    nameByLabel(secondsLabel, secondsEdit, QStringLiteral("自动停止秒数"));
    nameDisplay->setAccessibleName(QStringLiteral("抽签显示框"));
    titleLabel = designedLabel(c, "titlename", settingFallback(SettingKey::Title));
    titleLabel->setAlignment(Qt::AlignCenter);
    Appearance::setColourValue(titleLabel, 0x00404040);
    backgroundImage = make<QLabel>(c, "Image1");
    // The built-in picture is painted by the first resize that keeps it (see onResize).
    backgroundImage->setScaledContents(true);

    m_roll = desktop.createTicker(this);
    m_roll->setObjectName(QStringLiteral("roll"));
    m_roll->setInterval(kRollMs);

    connect(startButton, &QPushButton::clicked, this, [this] { onStartClicked(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { onClearClicked(); });
    connect(secondsHelpButton, &QPushButton::clicked, this, [this] { onSecondsHelpClicked(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { onCloseClicked(); });
    connect(resetButton, &QPushButton::clicked, this, [this] { onResetClicked(); });
    // Only the user's picks count: the import refills zb from outside.
    connect(groupSelector, &QComboBox::activated, this, [this] { onGroupPicked(); });
    connect(modeSelector, &QComboBox::activated, this, [this] { onModePicked(); });
    connect(autoStopTimer, &Ticker::tick, this, [this] { onAutoStopTick(); });
    connect(exitTimer, &Ticker::tick, this, [this] { onExitTick(); });
    connect(m_roll, &Ticker::tick, this, [this] { onRollTick(); });
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    const auto command = [bar](const QString& text) {
        QAction* a = bar->addAction(text);
        a->setObjectName(text);
        return a;
    };
    importAction = command(QStringLiteral("导入数据"));
    templateAction = command(QStringLiteral("导出模板"));
    helpAction = command(QStringLiteral("使用说明"));
    contactAction = command(QStringLiteral("联系作者"));
    settingsAction = command(QStringLiteral("程序设置"));
    aboutAction = command(QStringLiteral("关于"));

    connect(importAction, &QAction::triggered, this, [this] { Q_EMIT importRequested(); });
    connect(templateAction, &QAction::triggered, this, [this] { Q_EMIT templateRequested(); });
    connect(helpAction, &QAction::triggered, this, [this] { Q_EMIT windowRequested(WindowKey::Help); });
    connect(contactAction, &QAction::triggered, this, [this] { Q_EMIT windowRequested(WindowKey::Contact); });
    connect(settingsAction, &QAction::triggered, this,
            [this] { Q_EMIT windowRequested(WindowKey::Settings); });
    connect(aboutAction, &QAction::triggered, this, [this] { Q_EMIT windowRequested(WindowKey::About); });
    buildRecordMenu();
}

// The one menu beside the six commands, at the end of the menu bar, so that they keep their places.
void MainWindow::buildRecordMenu()
{
    recordMenu = menuBar()->addMenu(QStringLiteral("抽签记录"));
    recordMenu->setObjectName(QStringLiteral("抽签记录"));
    const auto command = [this](const QString& name, const QString& text) {
        QAction* a = recordMenu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    exportAction = command(QStringLiteral("导出结果"), QStringLiteral("导出结果…"));
    undoAction = command(QStringLiteral("撤销上一个结果"), QStringLiteral("撤销上一个结果"));
    fullScreenAction = command(QStringLiteral("全屏显示"), QStringLiteral("全屏显示"));
    fullScreenAction->setCheckable(true);
    fullScreenAction->setShortcut(QKeySequence(Qt::Key_F11));
    // The key works while the menu is closed, too.
    addAction(fullScreenAction);
    connect(exportAction, &QAction::triggered, this, [this] { onExportClicked(); });
    connect(undoAction, &QAction::triggered, this, [this] { onUndoClicked(); });
    connect(fullScreenAction, &QAction::toggled, this, [this](bool on) { onFullScreenToggled(on); });
    connect(recordMenu, &QMenu::aboutToShow, this, [this] { updateUndo(); });
    updateUndo();
}

void MainWindow::placeDesigned()
{
    const auto& table = MainLayout::designs();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Design::Control& d = table[i];
        auto* w = m_client->findChild<QWidget*>(QString::fromUtf8(d.name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(w);
        if (i < m_scaled.size())
            m_scaled[i] = w;
        Design::apply(w, d);
    }
    // Front to back: raising from the back leaves the first control on top.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        m_client->findChild<QWidget*>(QString::fromUtf8(it->name), Qt::FindDirectChildrenOnly)->raise();
}

void MainWindow::onLoad()
{
    m_ctx.state.GroupDrawCount.clear();
    // A stored font that cannot be applied sends the sequence round once more; the second pass
    // gives that font its default instead, so the window always comes up.
    if (!loadAppearance(false))
        loadAppearance(true);
}

bool MainWindow::loadAppearance(bool lastPass)
{
    SettingsStore& store = m_ctx.settings;
    DrawState& state = m_ctx.state;
    const QString title = store.read(SettingKey::Title);
    const QString name = store.read(SettingKey::ProgramName);
    state.PresetMode = store.read(SettingKey::PresetMode);

    titleLabel->setText(title.isEmpty() ? settingFallback(SettingKey::Title) : title);
    setWindowTitle(name.isEmpty() ? ContactInfo::defaultCaption() : name);

    struct FontKey
    {
        SettingKey key;
        QWidget* control;
    };
    const FontKey keys[] = {{SettingKey::TitleFont, titleLabel},
                            {SettingKey::DisplayFont, nameDisplay},
                            {SettingKey::ResultListFont, resultList}};
    for (const FontKey& k : keys) {
        const QString fallback = settingFallback(k.key);
        QString text = store.read(k.key);
        if (text.isEmpty())
            text = fallback;
        std::optional<FontSpec> parsed = FontSpec::parse(text);
        if (!parsed) {
            if (!lastPass)
                return false;
            parsed = FontSpec::parse(fallback);
        }
        Appearance::applyFontSpec(k.control, *parsed);
        if (k.control == nameDisplay)
            Appearance::setColourValue(startHint, parsed->colour);
    }
    QFont hint = startHint->font();
    hint.setPointSizeF(43);
    startHint->setFont(hint);

    startButton->setText(kIdle);
    resultList->clear();
    nameDisplay->clear();
    state.AutoStopSeconds = DrawEngine::parseSeconds(secondsEdit->text()).value_or(3);

    recordLayout();
    return true;
}

void MainWindow::recordLayout()
{
    const QSizeF designed(MainLayout::designWidth, MainLayout::designHeight);
    const auto& table = MainLayout::designs();
    for (int i = 0; i < MainLayout::scaledCount; ++i) {
        m_layoutRatios[static_cast<std::size_t>(i)] =
            MainLayout::ratiosOf(MainLayout::twipsOf(table[static_cast<std::size_t>(i)]),
                                 m_scaled[static_cast<std::size_t>(i)]->font().pointSizeF(), designed);
    }
}

void MainWindow::onResize()
{
    const QString picture = m_ctx.settings.read(SettingKey::BackgroundPicture);
    backgroundImage->setScaledContents(true);
    const QRect whole = m_client->rect();
    if (picture.isEmpty()) {
        m_builtInPictureDue = false;
        backgroundImage->clear();
        backgroundImage->setGeometry(whole);
    } else {
        // A picture that cannot be loaded leaves the image area exactly as it was. The file is
        // decoded again only when it changed, and no larger than the screen can show it.
        QSize bound = whole.size();
        if (const QScreen* s = screen())
            bound = bound.expandedTo(s->virtualSize());
        bound *= devicePixelRatioF();
        if (m_background.load(picture, bound) != BackgroundPicture::Outcome::Failed) {
            m_builtInPictureDue = false;
            if (backgroundImage->pixmap().cacheKey() != m_background.pixmap().cacheKey())
                backgroundImage->setPixmap(m_background.pixmap());
            backgroundImage->setGeometry(whole);
        } else if (std::exchange(m_builtInPictureDue, false)) {
            backgroundImage->setPixmap(QPixmap::fromImage(MainArt::picture()));
        }
    }

    const QSizeF clientTwips = Design::twips(m_client->size());
    for (int i = 0; i < MainLayout::scaledCount; ++i) {
        QWidget* w = m_scaled[static_cast<std::size_t>(i)];
        const MainLayout::Placement p =
            MainLayout::scale(m_layoutRatios[static_cast<std::size_t>(i)], clientTwips);
        w->setGeometry(Design::pixels(p.twips));
        if (MainLayout::usablePoints(p.points)) {
            QFont f = w->font();
            f.setPointSizeF(p.points);
            w->setFont(f);
        }
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::Resize) {
            onResize();
        } else if (event->type() == QEvent::Paint) {
            paintBackground();
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The same press climbs from the focused control to the window; handle it once.
        auto* w = qobject_cast<QWidget*>(watched);
        if (event == m_keyInFlight && w && w->isAncestorOf(m_keyReceiver))
            return false;
        m_keyInFlight = event;
        m_keyReceiver = w;
        const auto* key = static_cast<QKeyEvent*>(event);
        onKeyDown(key->key());
        return presenterKey(w, *key);
    }
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
        m_keyInFlight = nullptr;
        m_keyReceiver = nullptr;
        return false;
    default:
        return false;
    }
}

bool MainWindow::drawing() const
{
    return startButton->text() != kIdle;
}

QString MainWindow::groupText() const
{
    return groupSelector->currentIndex() < 0 ? DrawEngine::wholePoolText() : groupSelector->currentText();
}

DrawSelection MainWindow::selection() const
{
    DrawSelection s;
    s.item = groupSelector->currentIndex();
    s.text = groupText();
    s.noRepeat = repeatSelector->currentText() == DrawEngine::noRepeatText();
    s.automatic = modeSelector->currentText() == DrawEngine::automaticText();
    s.privileged = !presetMarker->isHidden();
    return s;
}

void MainWindow::setIdleCaption()
{
    startButton->setText(kIdle);
}

void MainWindow::onStartClicked()
{
    if (!m_engine.canStart()) {
        Q_EMIT windowRequested(WindowKey::Prompt);
        return;
    }
    DrawState& state = m_ctx.state;
    const std::optional<std::uint8_t> seconds = DrawEngine::parseSeconds(secondsEdit->text());
    if (drawing()) {
        startHint->hide();
        if (seconds)
            state.AutoStopSeconds = *seconds;
        stopDraw();
        return;
    }
    if (!seconds) {
        m_ctx.desktop.message(this, DrawEngine::secondsRefusal(secondsEdit->text()));
        return;
    }
    startHint->hide();
    state.AutoStopSeconds = *seconds;

    startButton->setText(kRunning);
    const DrawSelection sel = selection();
    const DrawStart start = m_engine.start(sel);
    switch (start.kind) {
    case DrawStart::Kind::Refused:
        setIdleCaption();
        startButton->setEnabled(!start.exhausted);
        m_ctx.desktop.message(this, start.message);
        return;
    case DrawStart::Kind::SingleName: {
        record(sel, start.line, start.display, start.row, start.tookOut);
        QWidget* focused = QApplication::focusWidget();
        m_ctx.desktop.message(this, start.message);
        startButton->setEnabled(false);
        keepFocusOffDisabled(focused);
        setIdleCaption();
        nameDisplay->setText(start.display);
        appendLine(start.line, true);
        endRoll();
        return;
    }
    case DrawStart::Kind::Rolling:
        break;
    }
    // The group cannot change under a rolling draw, so the stop's position fits the selection.
    QWidget* focused = QApplication::focusWidget();
    groupSelector->setEnabled(false);
    if (start.armTimer) {
        startButton->setEnabled(false);
        autoStopTimer->setInterval(1000);
        autoStopTimer->setEnabled(true);
    }
    keepFocusOffDisabled(focused);
    updateUndo();
    nameDisplay->setText(start.display);
    nameDisplay->repaint();
    m_roll->setEnabled(true);
}

void MainWindow::onRollTick()
{
    if (!drawing()) {
        endRoll();
        return;
    }
    nameDisplay->setText(m_engine.roll(selection()));
    nameDisplay->repaint();
}

void MainWindow::stopDraw()
{
    setIdleCaption();
    // No countdown may finish this draw a second time.
    autoStopTimer->setEnabled(false);
    const DrawSelection sel = selection();
    present(sel, m_engine.stop(sel));
    endRoll();
}

void MainWindow::onAutoStopTick()
{
    if (!autoStopTimer->isEnabled() || !drawing())
        return;
    if (!m_engine.countdownTick()) {
        startButton->setText(kRunning);
        return;
    }
    setIdleCaption();
    startButton->setEnabled(true);
    const DrawSelection sel = selection();
    present(sel, m_engine.autoStop(sel));
    autoStopTimer->setEnabled(false);
    endRoll();
}

void MainWindow::present(const DrawSelection& sel, const DrawResult& result)
{
    // On the disk before anyone sees it.
    if (!result.line.isEmpty() && result.display)
        record(sel, result.line, *result.display, result.row, result.tookOut);
    if (result.display)
        nameDisplay->setText(*result.display);
    if (!result.line.isEmpty())
        appendLine(result.line, false);
    if (result.exhausted) {
        setIdleCaption();
        startButton->setEnabled(false);
    }
    if (!result.message.isEmpty())
        m_ctx.desktop.message(this, result.message);
}

void MainWindow::appendLine(const QString& line, bool alwaysBreak)
{
    QTextCursor cursor(resultList->document());
    cursor.movePosition(QTextCursor::End);
    if (alwaysBreak || !resultList->document()->isEmpty())
        cursor.insertText(QStringLiteral("\n") + line);
    else
        cursor.insertText(line);
}

void MainWindow::endRoll()
{
    m_roll->setEnabled(false);
    groupSelector->setEnabled(true);
    // The newest line in view.
    QTextCursor cursor = resultList->textCursor();
    cursor.movePosition(QTextCursor::End);
    resultList->setTextCursor(cursor);
    updateUndo();
}

void MainWindow::abandonDraw()
{
    if (!drawing())
        return;
    setIdleCaption();
    autoStopTimer->setEnabled(false);
    startButton->setEnabled(!m_engine.exhausted(selection()));
    endRoll();
}

void MainWindow::onGroupPicked()
{
    if (const std::optional<QString> message = m_engine.exhaustedPick(selection())) {
        m_ctx.desktop.message(this, *message);
        startButton->setEnabled(false);
    } else {
        startButton->setEnabled(true);
    }
}

void MainWindow::onModePicked()
{
    const bool automatic = modeSelector->currentText() != QStringLiteral("手动");
    secondsEdit->setVisible(automatic);
    secondsLabel->setVisible(automatic);
    secondsHelpButton->setVisible(automatic);
}

void MainWindow::onKeyDown(int keyCode)
{
    if (keyCode == Qt::Key_M)
        Q_EMIT windowRequested(WindowKey::Privileged);
    else if (keyCode == Qt::Key_N)
        presetMarker->setVisible(presetMarker->isHidden());
}

void MainWindow::onClearClicked()
{
    resultList->clear();
    nameDisplay->clear();
    startHint->show();
}

void MainWindow::applyNamePool(PoolChange change, const QStringList& groups)
{
    if (change != PoolChange::Reloaded)
        fillGroupSelector(groups);
    if (change != PoolChange::Imported) {
        nameDisplay->clear();
        resultList->clear();
        startHint->setVisible(true);
    }
    startButton->setEnabled(true);
    updateUndo();
}

// Item k of the group selector is group k; item 0 is the whole pool. All items go in at once, as
// one list model: a sheet with a group on every row gives tens of thousands of items, which one
// by one would cost more than reading the sheet.
void MainWindow::fillGroupSelector(const QStringList& groups)
{
    const QSignalBlocker quiet(groupSelector);
    QStringList items;
    items.reserve(groups.size() + 1);
    items << DrawEngine::wholePoolText() << groups;
    QAbstractItemModel* old = groupSelector->model();
    if (old && old->parent() == groupSelector)
        old->setParent(nullptr);
    groupSelector->setModel(new QStringListModel(items, groupSelector));
    if (old && !old->parent())
        old->deleteLater();
    groupSelector->setCurrentIndex(0);
}

void MainWindow::onSecondsHelpClicked()
{
    m_ctx.desktop.message(
        this,
        QStringLiteral("     请在文本框中输入一个正整数值，这是在抽签模式为自动模式下自动停止的最大秒数，"
                       "如输入5，那代表在点击开始按钮后，在1-5秒之间随机停止！"));
}

void MainWindow::onResetClicked()
{
    Q_EMIT reloadRequested();
}

void MainWindow::onCloseClicked()
{
    abandonDraw();
    hide();
    m_exitCountdown = 60;
    exitTimer->setInterval(1000);
    exitTimer->setEnabled(true);
}

void MainWindow::onExitTick()
{
    if (m_exitCountdown > 0)
        --m_exitCountdown;
    if (m_exitCountdown >= 1)
        return;
    exitTimer->setEnabled(false);
    Q_EMIT exitCountdownEnded(); // the shell unloads this window: nothing may follow
}

// A result goes to the journal before the window shows it. The journal keeps the selection, the
// group label and the name of the line, never what decided the result.
void MainWindow::record(const DrawSelection& sel, const QString& line, const QString& name, std::int32_t row,
                        bool tookOut)
{
    DrawRecord r;
    r.time = m_ctx.desktop.now();
    r.selection = sel.text;
    r.group = line.left(line.size() - name.size() - 1); // the line is the label, ":" and the name
    r.name = name;
    r.row = row;
    r.noRepeat = tookOut;
    if (m_ctx.journal.record(r)) {
        m_journalFailureShown = false;
        return;
    }
    if (std::exchange(m_journalFailureShown, true))
        return;
    m_ctx.desktop.message(this,
                          m_ctx.journal.lastError() + QStringLiteral("抽签照常进行，但结果不会被记录。"));
}

void MainWindow::updateUndo()
{
    if (undoAction)
        undoAction->setEnabled(!drawing() && !m_ctx.journal.results().empty());
}

// The last result is taken back: back into every pool it left, out of the drawn list. The stop
// counters and the preset list stay as they are, so the preset order goes on where it stood.
void MainWindow::onUndoClicked()
{
    if (drawing())
        return;
    const std::optional<DrawRecord> undone = m_ctx.journal.undo(m_ctx.desktop.now());
    if (!undone)
        return;
    if (undone->noRepeat && undone->row >= 1)
        m_ctx.state.PutBackRow(undone->row);
    removeLastLine(undone->group + u':' + undone->name);
    if (nameDisplay->text() == undone->name)
        nameDisplay->clear();
    startButton->setEnabled(!m_engine.exhausted(selection()));
    updateUndo();
}

// Only the list's own last line goes: after 清空 the list no longer shows it.
void MainWindow::removeLastLine(const QString& line)
{
    QTextCursor cursor(resultList->document());
    cursor.movePosition(QTextCursor::End);
    if (cursor.block().text() != line)
        return;
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
}

void MainWindow::restoreResults(const std::vector<DrawRecord>& results)
{
    resultList->clear();
    for (const DrawRecord& r : results)
        appendLine(r.group + u':' + r.name, false);
    if (!results.empty())
        startHint->hide();
    startButton->setEnabled(!m_engine.canStart() || !m_engine.exhausted(selection()));
    endRoll();
}

void MainWindow::onExportClicked()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString offered = QDir(documents).filePath(defaultExportName(m_ctx.desktop.now()));
    QString path = m_ctx.desktop.saveFileName(
        this, QStringLiteral("导出结果"), QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"), offered);
    if (path.isEmpty()) {
        m_ctx.desktop.message(this, QStringLiteral("您未选择保存位置，抽签结果未导出！"));
        return;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    const std::vector<DrawRecord>& results = m_ctx.journal.results();
    const QString error = exportResults(path, results);
    if (!error.isEmpty()) {
        m_ctx.desktop.message(
            this, QStringLiteral("无法导出抽签结果到“%1”：%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    m_ctx.desktop.message(this, QStringLiteral("已导出 %1 个抽签结果到“%2”。")
                                    .arg(results.size())
                                    .arg(QDir::toNativeSeparators(path)));
}

void MainWindow::onFullScreenToggled(bool on)
{
    if (on == isFullScreen())
        return;
    if (on) {
        m_stateBeforeFullScreen = windowState();
        showFullScreen();
    } else if (m_stateBeforeFullScreen & Qt::WindowMaximized) {
        showMaximized();
    } else {
        showNormal();
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !fullScreenAction)
        return;
    // The window manager can end full screen too; the menu follows.
    const QSignalBlocker quiet(fullScreenAction);
    fullScreenAction->setChecked(isFullScreen());
    m_client->update();
}

// The built-in background keeps its designed size in a window; in full screen it covers the
// whole screen, scaled, so that no bare band shows on a projector.
void MainWindow::paintBackground()
{
    QPainter p(m_client);
    if (!isFullScreen()) {
        // At its natural size the background is its period tiled across; no whole copy of it is
        // kept, the whole one is only made to be scaled.
        static const QImage period = MainArt::backgroundPeriod();
        p.fillRect(QRect(0, 0, period.width() * MainArt::backgroundPeriods, period.height()), QBrush(period));
        return;
    }
    if (m_scaledBackground.size() != m_client->size())
        m_scaledBackground =
            MainArt::background().scaled(m_client->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(0, 0, m_scaledBackground);
}

// A presenter's key is a click on 开始/停止 from anywhere in the window: the click refuses, starts
// or stops exactly as a mouse click would. Esc leaves full screen.
bool MainWindow::presenterKey(QWidget* receiver, const QKeyEvent& key)
{
    if (!receiver || receiver->window() != this) // a menu or a list that drops down
        return false;
    if (key.key() == Qt::Key_Escape && isFullScreen()) {
        fullScreenAction->setChecked(false);
        return true;
    }
    const bool inText =
        receiver == resultList || receiver == secondsEdit || resultList->isAncestorOf(receiver);
    if (!PresenterKeys::startsOrStops(key.key(), key.modifiers(), key.isAutoRepeat(),
                                      inText ? PresenterKeys::Focus::Text : PresenterKeys::Focus::Elsewhere))
        return false;
    startButton->click();
    return true;
}

// A start or stop that disables the control with the focus hands the focus to 开始/停止, or to
// the window itself while 开始 is disabled, never on to a text box: the next key stops the draw.
void MainWindow::keepFocusOffDisabled(QWidget* focused)
{
    if (!focused || focused->isEnabled() || focused->window() != this)
        return;
    if (startButton->isEnabled())
        startButton->setFocus(Qt::OtherFocusReason);
    else
        m_client->setFocus(Qt::OtherFocusReason);
}
