#include "gui/main/mainwindow.h"

#include "core/settings/fonttext.h"
#include "core/settings/settingsstore.h"
#include "gui/apptitle.h"
#include "gui/desktop.h"
#include "gui/info/contactinfo.h"
#include "gui/main/mainart.h"
#include "gui/settings/appearance.h"
#include "gui/shell.h"
#include "gui/ticker.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <exception>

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

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = make<QLabel>(parent, name);
    l->setText(text);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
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

MainWindow::MainWindow(Shell& shell, QWidget* parent)
    : QMainWindow(parent), m_shell(shell), m_engine(shell.state(), shell.random())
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

    // Key preview: the window sees every key before the focused control does.
    installEventFilter(this);
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all)
        w->installEventFilter(this);

    Form_Load();

    const QSize clientPx =
        MainLayout::toPixels(QRectF(0, 0, MainLayout::designWidth, MainLayout::designHeight)).size();
    resize(clientPx.width(), clientPx.height() + menuBar()->sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    QWidget* c = m_client;
    Desktop& desktop = m_shell.desktop();

    Timer2 = desktop.createTicker(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    说明 = button(c, "说明", QStringLiteral("说明"));
    说明->hide();
    miao = make<QLineEdit>(c, "miao");
    miao->setText(QStringLiteral("3"));
    miao->hide();
    重置 = button(c, "重置", QStringLiteral("重 置"));
    zf = make<QComboBox>(c, "zf");
    zf->addItems({QStringLiteral("不重复"), QStringLiteral("重  复")});
    zf->setCurrentIndex(0);
    Timer1 = desktop.createTicker(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    cqms = make<QComboBox>(c, "cqms");
    cqms->addItems({QStringLiteral("自动"), QStringLiteral("手动")});
    cqms->setCurrentIndex(1);
    关闭 = button(c, "关闭", QStringLiteral("关 闭"));
    清空 = button(c, "清空", QStringLiteral("清 空"));
    开始 = button(c, "开始", kIdle);
    zb = make<QComboBox>(c, "zb");
    // No items until an import; the selector still reads "全部".
    zb->setPlaceholderText(DrawEngine::wholePoolText());
    QPalette plain = zb->palette();
    plain.setColor(QPalette::PlaceholderText, plain.color(QPalette::ButtonText));
    zb->setPalette(plain);
    xsjg = make<QPlainTextEdit>(c, "xsjg");
    xsjg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kqtq = label(c, "kqtq", QStringLiteral("*"));
    Appearance::setColourValue(kqtq, 0x00FF80FF);
    kqtq->hide();
    ksts = label(c, "ksts", QStringLiteral("请点击开始按钮开始抽签……"));
    ksts->setAlignment(Qt::AlignCenter);
    opaque(ksts, Appearance::resolveColour(kSystemColour20));
    xm = label(c, "xm", QString());
    xm->setAlignment(Qt::AlignCenter);
    opaque(xm, Appearance::resolveColour(kSystemColour20));
    bj = label(c, "bj", QString());
    opaque(bj, Qt::white);
    bj->setFrameShape(QFrame::Box);
    bj->setLineWidth(1);
    秒 = label(c, "秒", QStringLiteral("秒"));
    秒->hide();
    Label5 = label(c, "Label5", QStringLiteral("重复："));
    Label4 = label(c, "Label4", QStringLiteral("模式："));
    Label3 = label(c, "Label3", QStringLiteral("抽中名单"));
    Label2 = label(c, "Label2", QStringLiteral("选择组别："));
    titlename = label(c, "titlename", Defaults::title);
    titlename->setAlignment(Qt::AlignCenter);
    Appearance::setColourValue(titlename, 0x00404040);
    Image1 = make<QLabel>(c, "Image1");
    Image1->setPixmap(QPixmap::fromImage(MainArt::picture()));
    Image1->setScaledContents(true);

    m_roll = desktop.createTicker(this);
    m_roll->setObjectName(QStringLiteral("roll"));
    m_roll->setInterval(kRollMs);

    connect(开始, &QPushButton::clicked, this, [this] { 开始_Click(); });
    connect(清空, &QPushButton::clicked, this, [this] { 清空_Click(); });
    connect(说明, &QPushButton::clicked, this, [this] { 说明_Click(); });
    connect(关闭, &QPushButton::clicked, this, [this] { 关闭_Click(); });
    connect(重置, &QPushButton::clicked, this, [this] { 重置_Click(); });
    // Only the user's picks count: the import refills zb from outside.
    connect(zb, &QComboBox::activated, this, [this] { zb_Click(); });
    connect(cqms, &QComboBox::activated, this, [this] { cqms_Click(); });
    connect(Timer1, &Ticker::tick, this, [this] { Timer1_Timer(); });
    connect(Timer2, &Ticker::tick, this, [this] { Timer2_Timer(); });
    connect(m_roll, &Ticker::tick, this, [this] { roll_Timer(); });
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    const auto command = [bar](const QString& text) {
        QAction* a = bar->addAction(text);
        a->setObjectName(text);
        return a;
    };
    导入数据 = command(QStringLiteral("导入数据"));
    导出模板 = command(QStringLiteral("导出模板"));
    使用说明 = command(QStringLiteral("使用说明"));
    联系作者 = command(QStringLiteral("联系作者"));
    程序设置 = command(QStringLiteral("程序设置"));
    关于 = command(QStringLiteral("关于"));

    Shell* shell = &m_shell;
    connect(导入数据, &QAction::triggered, this, [shell] { shell->importNamePool(Shell::ImportWay::Menu); });
    connect(导出模板, &QAction::triggered, this, [shell] { shell->exportTemplate(Shell::ImportWay::Menu); });
    connect(使用说明, &QAction::triggered, this, [shell] { shell->showHelp(); });
    connect(联系作者, &QAction::triggered, this, [shell] { shell->showContact(); });
    connect(程序设置, &QAction::triggered, this, [shell] { shell->showSettings(); });
    connect(关于, &QAction::triggered, this, [shell] { shell->showAbout(); });
}

void MainWindow::placeDesigned()
{
    const auto& table = MainLayout::designs();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const MainLayout::Design& d = table[i];
        auto* w = m_client->findChild<QWidget*>(QString::fromUtf8(d.name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(w);
        if (i < m_scaled.size())
            m_scaled[i] = w;
        w->setGeometry(MainLayout::toPixels(QRectF(d.left, d.top, d.width, d.height)));
        if (d.face) {
            QFont f(QString::fromUtf8(d.face));
            f.setPointSizeF(d.points);
            f.setBold(d.bold);
            w->setFont(f);
        }
    }
    // Front to back: raising from the back leaves the first control on top.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        m_client->findChild<QWidget*>(QString::fromUtf8(it->name), Qt::FindDirectChildrenOnly)->raise();
}

// ---- load and resize ------------------------------------------------------------------------

void MainWindow::Form_Load()
{
    m_shell.state().GroupDrawCount.clear();
    // A stored font that cannot be applied sends the sequence round once more; the second pass
    // gives that font its default instead, so the window always comes up.
    if (!loadAppearance(false))
        loadAppearance(true);
}

bool MainWindow::loadAppearance(bool lastPass)
{
    SettingsStore& store = m_shell.settings();
    DrawState& state = m_shell.state();
    const QString title = store.read(QStringLiteral("softtitle"));
    const QString name = store.read(QStringLiteral("softname"));
    state.PresetMode = store.read(QStringLiteral("czms"));

    titlename->setText(title.isEmpty() ? Defaults::title : title);
    setWindowTitle(name.isEmpty() ? ContactInfo::defaultCaption() : name);

    struct Key
    {
        const char* key;
        const QString& fallback;
        QWidget* control;
    };
    const Key keys[] = {{"titlefont", Defaults::titleFont, titlename},
                        {"showkfont", Defaults::showkFont, xm},
                        {"czlbfont", Defaults::czlbFont, xsjg}};
    for (const Key& k : keys) {
        QString text = store.read(QString::fromLatin1(k.key));
        if (text.isEmpty())
            text = k.fallback;
        std::optional<FontSpec> parsed = FontSpec::parse(text);
        if (!parsed) {
            if (!lastPass)
                return false;
            parsed = FontSpec::parse(k.fallback);
        }
        Appearance::applyFontSpec(k.control, *parsed);
        if (k.control == xm)
            Appearance::setColourValue(ksts, parsed->colour);
    }
    QFont hint = ksts->font();
    hint.setPointSizeF(43);
    ksts->setFont(hint);

    开始->setText(kIdle);
    xsjg->clear();
    xm->clear();
    state.AutoStopSeconds = DrawEngine::parseSeconds(miao->text()).value_or(3);

    recordLayout();
    return true;
}

void MainWindow::recordLayout()
{
    const QSizeF designed(MainLayout::designWidth, MainLayout::designHeight);
    const auto& table = MainLayout::designs();
    for (int i = 0; i < MainLayout::scaledCount; ++i) {
        const MainLayout::Design& d = table[static_cast<std::size_t>(i)];
        LayoutRatios[static_cast<std::size_t>(i)] =
            MainLayout::ratiosOf(QRectF(d.left, d.top, d.width, d.height),
                                 m_scaled[static_cast<std::size_t>(i)]->font().pointSizeF(), designed);
    }
}

void MainWindow::Form_Resize()
{
    const QString picture = m_shell.settings().read(QStringLiteral("softpic"));
    Image1->setScaledContents(true);
    const QRect whole = m_client->rect();
    if (picture.isEmpty()) {
        Image1->clear();
        Image1->setGeometry(whole);
    } else {
        QImage image;
        // A picture that cannot be loaded leaves the image area exactly as it was. Only a
        // regular file can hold one: opening a named pipe would wait for a writer for ever.
        if (QFileInfo(picture).isFile() && image.load(picture)) {
            Image1->setPixmap(QPixmap::fromImage(image));
            Image1->setGeometry(whole);
        }
    }

    const QSizeF clientTwips = MainLayout::toTwips(m_client->size());
    for (int i = 0; i < MainLayout::scaledCount; ++i) {
        QWidget* w = m_scaled[static_cast<std::size_t>(i)];
        const MainLayout::Placement p =
            MainLayout::scale(LayoutRatios[static_cast<std::size_t>(i)], clientTwips);
        w->setGeometry(MainLayout::toPixels(p.twips));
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
            Form_Resize();
        } else if (event->type() == QEvent::Paint) {
            static const QImage background = MainArt::background();
            QPainter p(m_client);
            p.drawImage(0, 0, background);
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
        Form_KeyDown(static_cast<QKeyEvent*>(event)->key());
        return false;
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

// ---- draw -----------------------------------------------------------------------------------

bool MainWindow::drawing() const
{
    return 开始->text() != kIdle;
}

QString MainWindow::zbText() const
{
    return zb->currentIndex() < 0 ? DrawEngine::wholePoolText() : zb->currentText();
}

DrawSelection MainWindow::selection() const
{
    DrawSelection s;
    s.item = zb->currentIndex();
    s.text = zbText();
    s.noRepeat = zf->currentText() == DrawEngine::noRepeatText();
    s.automatic = cqms->currentText() == DrawEngine::automaticText();
    s.privileged = !kqtq->isHidden();
    return s;
}

void MainWindow::setIdleCaption()
{
    开始->setText(kIdle);
}

void MainWindow::开始_Click()
{
    if (!m_engine.canStart()) {
        m_shell.showPrompt();
        return;
    }
    DrawState& state = m_shell.state();
    const std::optional<std::uint8_t> seconds = DrawEngine::parseSeconds(miao->text());
    if (drawing()) {
        ksts->hide();
        if (seconds)
            state.AutoStopSeconds = *seconds;
        stopDraw();
        return;
    }
    if (!seconds) {
        m_shell.desktop().message(this, DrawEngine::secondsRefusal(miao->text()));
        return;
    }
    ksts->hide();
    state.AutoStopSeconds = *seconds;

    开始->setText(kRunning);
    const DrawSelection sel = selection();
    const DrawStart start = m_engine.start(sel);
    switch (start.kind) {
    case DrawStart::Kind::Refused:
        setIdleCaption();
        开始->setEnabled(!start.exhausted);
        m_shell.desktop().message(this, start.message);
        return;
    case DrawStart::Kind::SingleName:
        m_shell.desktop().message(this, start.message);
        开始->setEnabled(false);
        setIdleCaption();
        xm->setText(start.display);
        appendLine(start.line, true);
        endRoll();
        return;
    case DrawStart::Kind::Rolling:
        break;
    }
    // The group cannot change under a rolling draw, so the stop's position fits the selection.
    zb->setEnabled(false);
    if (start.armTimer) {
        开始->setEnabled(false);
        Timer1->setInterval(1000);
        Timer1->setEnabled(true);
    }
    xm->setText(start.display);
    xm->repaint();
    m_roll->setEnabled(true);
}

void MainWindow::roll_Timer()
{
    if (!drawing()) {
        endRoll();
        return;
    }
    xm->setText(m_engine.roll(selection()));
    xm->repaint();
}

void MainWindow::stopDraw()
{
    setIdleCaption();
    // No countdown may finish this draw a second time.
    Timer1->setEnabled(false);
    present(m_engine.stop(selection()));
    endRoll();
}

void MainWindow::Timer1_Timer()
{
    if (!Timer1->isEnabled() || !drawing())
        return;
    if (!m_engine.countdownTick()) {
        开始->setText(kRunning);
        return;
    }
    setIdleCaption();
    开始->setEnabled(true);
    present(m_engine.autoStop(selection()));
    Timer1->setEnabled(false);
    endRoll();
}

void MainWindow::present(const DrawResult& result)
{
    if (result.display)
        xm->setText(*result.display);
    if (!result.line.isEmpty())
        appendLine(result.line, false);
    if (result.exhausted) {
        setIdleCaption();
        开始->setEnabled(false);
    }
    if (!result.message.isEmpty())
        m_shell.desktop().message(this, result.message);
}

void MainWindow::appendLine(const QString& line, bool alwaysBreak)
{
    QTextCursor cursor(xsjg->document());
    cursor.movePosition(QTextCursor::End);
    if (alwaysBreak || !xsjg->document()->isEmpty())
        cursor.insertText(QStringLiteral("\n") + line);
    else
        cursor.insertText(line);
}

void MainWindow::endRoll()
{
    m_roll->setEnabled(false);
    zb->setEnabled(true);
    // The newest line in view.
    QTextCursor cursor = xsjg->textCursor();
    cursor.movePosition(QTextCursor::End);
    xsjg->setTextCursor(cursor);
}

void MainWindow::abandonDraw()
{
    if (!drawing())
        return;
    setIdleCaption();
    Timer1->setEnabled(false);
    开始->setEnabled(!m_engine.exhausted(selection()));
    endRoll();
}

// ---- selectors, keys and small commands -----------------------------------------------------

void MainWindow::zb_Click()
{
    if (const std::optional<QString> message = m_engine.exhaustedPick(selection())) {
        m_shell.desktop().message(this, *message);
        开始->setEnabled(false);
    } else {
        开始->setEnabled(true);
    }
}

void MainWindow::cqms_Click()
{
    const bool automatic = cqms->currentText() != QStringLiteral("手动");
    miao->setVisible(automatic);
    秒->setVisible(automatic);
    说明->setVisible(automatic);
}

void MainWindow::Form_KeyDown(int keyCode)
{
    if (keyCode == Qt::Key_M)
        m_shell.showPrivileged();
    else if (keyCode == Qt::Key_N)
        kqtq->setVisible(kqtq->isHidden());
}

void MainWindow::清空_Click()
{
    xsjg->clear();
    xm->clear();
    ksts->show();
}

void MainWindow::说明_Click()
{
    m_shell.desktop().message(
        this,
        QStringLiteral("     请在文本框中输入一个正整数值，这是在抽签模式为自动模式下自动停止的最大秒数，"
                       "如输入5，那代表在点击开始按钮后，在1-5秒之间随机停止！"));
}

void MainWindow::重置_Click()
{
    m_shell.reloadNamePool();
}

// ---- exit sequence --------------------------------------------------------------------------

void MainWindow::关闭_Click()
{
    abandonDraw();
    hide();
    ExitCountdown = 60;
    Timer2->setInterval(1000);
    Timer2->setEnabled(true);
}

void MainWindow::Timer2_Timer()
{
    if (ExitCountdown > 0)
        --ExitCountdown;
    if (ExitCountdown >= 1)
        return;
    Timer2->setEnabled(false);
    // The main window goes even when the notice cannot be shown.
    try {
        m_shell.showNotice();
    } catch (const std::exception&) {
    }
    m_shell.unloadMain(); // deletes this window: nothing may follow
}
