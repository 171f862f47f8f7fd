#include "gui/settings/settingswindow.h"

#include "core/settings/fonttext.h"
#include "core/settings/settingsstore.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/desktop.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "gui/spreadsheet/filedialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <limits>
#include <string_view>

namespace {

constexpr int kTwipsPerPixel = 15;

// The designed window: every control's rectangle (twips: left, top, width, height), its font and
// its designed text. The three swatches show "颜色"; their colour comes from the main window.
struct Design
{
    std::string_view name;
    int left, top, width, height;
    const char* face; // UTF-8
    float size;       // points
    bool bold;
    const char* text; // UTF-8
};

constexpr int kRow1 = 3540, kRow2 = 4140, kRow3 = 4740;

// clang-format off
constexpr std::array kDesign = {
    Design{"Label1",   360,  240, 5400, 420, "楷体", 15,    true,  "请输入程序页面的相关信息"},
    Design{"Label2",   600,  780, 1215, 375, "宋体", 12,    false, "程序标题"},
    Design{"softtitle",1920,  720, 7215, 420, "宋体", 12,    false, ""},
    Design{"Label4",   600, 1320, 1215, 375, "宋体", 12,    false, "程序名称"},
    Design{"softname", 1920, 1260, 7215, 420, "宋体", 12,    false, ""},
    Design{"Label5",   600, 1860, 1215, 375, "宋体", 12,    false, "程序背景"},
    Design{"softico",  1920, 1800, 5655, 420, "宋体", 10.5f, false, ""},
    Design{"选择图片", 7680, 1770, 1455, 480, "宋体", 12,    false, "选择图片"},

    Design{"Label3",   360, 2400, 2400, 420, "楷体", 15,    true,  "字体设置"},
    Design{"Label12",  600, 3000, 1215, 375, "宋体", 12,    false, "字体位置"},
    Design{"Label13", 3720, 3000, 1695, 375, "宋体", 12,    false, "字体属性"},
    Design{"Label14", 7380, 3000, 1215, 375, "宋体", 12,    false, "字体颜色"},

    Design{"Label15",  600, kRow1 + 45, 1215, 375, "宋体", 12, false, "标    题"},
    Design{"bt_zt",   1920, kRow1, 1575, 420, "宋体", 10.5f, false, ""},
    Design{"bt_zx",   3555, kRow1, 1095, 420, "宋体", 10.5f, false, ""},
    Design{"bt_zh",   4710, kRow1,  795, 420, "宋体", 10.5f, false, ""},
    Design{"btsz",    5580, kRow1 - 30, 855, 480, "宋体", 10.5f, false, "设 置"},
    Design{"ztys1",   6630, kRow1,  960, 420, "宋体", 10.5f, false, "颜色"},
    Design{"ys1",     7680, kRow1 - 30, 855, 480, "宋体", 10.5f, false, "设置"},

    Design{"Label16",  600, kRow2 + 45, 1215, 375, "宋体", 12, false, "显 示 框"},
    Design{"xsk_zt",  1920, kRow2, 1575, 420, "宋体", 10.5f, false, ""},
    Design{"xsk_zx",  3555, kRow2, 1095, 420, "宋体", 10.5f, false, ""},
    Design{"xsk_zh",  4710, kRow2,  795, 420, "宋体", 10.5f, false, ""},
    Design{"xsksz",   5580, kRow2 - 30, 855, 480, "宋体", 10.5f, false, "设置"},
    Design{"ztys2",   6630, kRow2,  960, 420, "宋体", 10.5f, false, "颜色"},
    Design{"ys2",     7680, kRow2 - 30, 855, 480, "宋体", 10.5f, false, "设置"},

    Design{"Label17",  600, kRow3 + 45, 1215, 375, "宋体", 12, false, "抽中列表"},
    Design{"czlb_zt", 1920, kRow3, 1575, 420, "宋体", 10.5f, false, ""},
    Design{"czlb_zx", 3555, kRow3, 1095, 420, "宋体", 10.5f, false, ""},
    Design{"czlb_zh", 4710, kRow3,  795, 420, "宋体", 10.5f, false, ""},
    Design{"czlbsz",  5580, kRow3 - 30, 855, 480, "宋体", 10.5f, false, "设置"},
    Design{"ztys3",   6630, kRow3,  960, 420, "宋体", 10.5f, false, "颜色"},
    Design{"ys3",     7680, kRow3 - 30, 855, 480, "宋体", 10.5f, false, "设置"},

    // The load moves the three buttons to their final left positions (1680, 4560, 7200).
    Design{"确定",    1560, 5640, 1815, 600, "宋体", 14.25f, false, "确  定"},
    Design{"关闭",    4440, 5640, 1815, 600, "宋体", 14.25f, false, "关 闭"},
    Design{"lx",      7080, 5640, 1815, 600, "宋体", 14.25f, false, "联系作者"},
};
// clang-format on

const Design& designOf(std::string_view name)
{
    for (const Design& d : kDesign)
        if (d.name == name)
            return d;
    Q_UNREACHABLE();
}

int px(int twips)
{
    return twips / kTwipsPerPixel;
}

template <class W> W* make(QWidget* parent, std::string_view name)
{
    const Design& d = designOf(name);
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(d.name.data(), static_cast<qsizetype>(d.name.size())));
    w->setGeometry(px(d.left), px(d.top), px(d.width), px(d.height));
    QFont font(QString::fromUtf8(d.face));
    font.setPointSizeF(d.size);
    font.setBold(d.bold);
    w->setFont(font);
    w->setText(QString::fromUtf8(d.text));
    return w;
}

} // namespace

SettingsWindow::SettingsWindow(AppContext& context, const MainWindow* main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(context), m_background(builtInBackground())
{
    setObjectName(QStringLiteral("设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("欢迎您进入程序设置页面"));
    setFixedSize(px(kClientWidth), px(kClientHeight));
    createControls();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    load(main);
}

void SettingsWindow::createControls()
{
    Label1 = make<QLabel>(this, "Label1");
    Label2 = make<QLabel>(this, "Label2");
    softtitle = make<QLineEdit>(this, "softtitle");
    Label4 = make<QLabel>(this, "Label4");
    softname = make<QLineEdit>(this, "softname");
    Label5 = make<QLabel>(this, "Label5");
    softico = make<QLineEdit>(this, "softico");
    选择图片 = make<QPushButton>(this, "选择图片");

    Label3 = make<QLabel>(this, "Label3");
    Label12 = make<QLabel>(this, "Label12");
    Label13 = make<QLabel>(this, "Label13");
    Label14 = make<QLabel>(this, "Label14");

    Label15 = make<QLabel>(this, "Label15");
    bt_zt = make<QLineEdit>(this, "bt_zt");
    bt_zx = make<QLineEdit>(this, "bt_zx");
    bt_zh = make<QLineEdit>(this, "bt_zh");
    btsz = make<QPushButton>(this, "btsz");
    ztys1 = make<QLabel>(this, "ztys1");
    ys1 = make<QPushButton>(this, "ys1");

    Label16 = make<QLabel>(this, "Label16");
    xsk_zt = make<QLineEdit>(this, "xsk_zt");
    xsk_zx = make<QLineEdit>(this, "xsk_zx");
    xsk_zh = make<QLineEdit>(this, "xsk_zh");
    xsksz = make<QPushButton>(this, "xsksz");
    ztys2 = make<QLabel>(this, "ztys2");
    ys2 = make<QPushButton>(this, "ys2");

    Label17 = make<QLabel>(this, "Label17");
    czlb_zt = make<QLineEdit>(this, "czlb_zt");
    czlb_zx = make<QLineEdit>(this, "czlb_zx");
    czlb_zh = make<QLineEdit>(this, "czlb_zh");
    czlbsz = make<QPushButton>(this, "czlbsz");
    ztys3 = make<QLabel>(this, "ztys3");
    ys3 = make<QPushButton>(this, "ys3");

    确定 = make<QPushButton>(this, "确定");
    关闭 = make<QPushButton>(this, "关闭");
    lx = make<QPushButton>(this, "lx");

    // A text box takes any length, as the store does; Qt would otherwise cut every text at 32767
    // characters and the save would store the cut text.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setMaxLength(std::numeric_limits<int>::max());

    // A white box with a plain black border: the border must not take the text colour.
    for (QLabel* swatch : {ztys1, ztys2, ztys3}) {
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid black; }"));
    }

    // Each box is read out by its label; the boxes and buttons of a font row by the row's name.
    nameByLabel(Label2, softtitle, QStringLiteral("程序标题"));
    nameByLabel(Label4, softname, QStringLiteral("程序名称"));
    nameByLabel(Label5, softico, QStringLiteral("程序背景"));
    const struct
    {
        QLabel* label;
        QString row;
        QWidget *face, *style, *size, *font, *colour;
    } rows[] = {{Label15, QStringLiteral("标题"), bt_zt, bt_zx, bt_zh, btsz, ys1},
                {Label16, QStringLiteral("显示框"), xsk_zt, xsk_zx, xsk_zh, xsksz, ys2},
                {Label17, QStringLiteral("抽中列表"), czlb_zt, czlb_zx, czlb_zh, czlbsz, ys3}};
    for (const auto& r : rows) {
        nameByLabel(r.label, r.face, r.row + QStringLiteral("字体"));
        r.style->setAccessibleName(r.row + QStringLiteral("字形"));
        r.size->setAccessibleName(r.row + QStringLiteral("字号"));
        r.font->setAccessibleName(r.row + QStringLiteral("字体设置"));
        r.colour->setAccessibleName(r.row + QStringLiteral("颜色设置"));
    }

    m_title = {bt_zt, bt_zx, bt_zh, ztys1};
    m_showk = {xsk_zt, xsk_zx, xsk_zh, ztys2};
    m_czlb = {czlb_zt, czlb_zx, czlb_zh, ztys3};

    connect(btsz, &QPushButton::clicked, this, [this] { pickFont(m_title); });
    connect(xsksz, &QPushButton::clicked, this, [this] { pickFont(m_showk); });
    connect(czlbsz, &QPushButton::clicked, this, [this] { pickFont(m_czlb); });
    connect(ys1, &QPushButton::clicked, this, [this] { pickColour(ztys1); });
    connect(ys2, &QPushButton::clicked, this, [this] { pickColour(ztys2); });
    connect(ys3, &QPushButton::clicked, this, [this] { pickColour(ztys3); });
    connect(选择图片, &QPushButton::clicked, this, &SettingsWindow::选择图片_Click);
    connect(确定, &QPushButton::clicked, this, &SettingsWindow::确定_Click);
    connect(关闭, &QPushButton::clicked, this, &SettingsWindow::关闭_Click);
    connect(lx, &QPushButton::clicked, this, &SettingsWindow::lx_Click);
}

void SettingsWindow::load(const MainWindow* main)
{
    SettingsStore& store = m_ctx.settings;
    // Title and name as the live main window shows them; the picture path from the store.
    if (main) {
        softtitle->setText(main->titleLabel->text());
        softname->setText(main->windowTitle());
    } else {
        softtitle->setText(store.read(SettingKey::Title));
        softname->setText(store.read(SettingKey::ProgramName));
    }
    softico->setText(store.read(SettingKey::BackgroundPicture));

    fillRow(m_title, main ? main->titleLabel : nullptr, SettingKey::TitleFont);
    fillRow(m_showk, main ? main->nameDisplay : nullptr, SettingKey::DisplayFont);
    fillRow(m_czlb, main ? main->resultList : nullptr, SettingKey::ResultListFont);

    确定->move(px(1680), 确定->y());
    关闭->move(px(4560), 关闭->y());
    lx->move(px(7200), lx->y());
}

void SettingsWindow::fillRow(const FontRow& row, const QWidget* control, SettingKey key)
{
    if (control) {
        const QFont font = control->font();
        row.face->setText(font.family());
        row.style->setText(FontSpec::styleWord(font.bold(), font.italic()));
        row.size->setText(FontSpec::sizeText(static_cast<float>(font.pointSizeF())));
        Appearance::setColourValue(row.swatch, Appearance::colourValue(control));
        return;
    }
    // Only the main window's menu opens this window; should it be gone all the same, show what
    // its next load would apply.
    std::optional<FontSpec> fontSpec = FontSpec::parse(m_ctx.settings.read(key));
    if (!fontSpec)
        fontSpec = FontSpec::parse(settingFallback(key));
    row.face->setText(fontSpec->name);
    row.style->setText(FontSpec::styleWord(fontSpec->bold, fontSpec->italic));
    row.size->setText(FontSpec::sizeText(fontSpec->size));
    Appearance::setColourValue(row.swatch, fontSpec->colour);
}

QFont SettingsWindow::rowFont(const FontRow& row)
{
    // The three boxes as the save would store them; what a load could not apply keeps the face
    // alone, at the picker's own size.
    QFont font;
    const std::optional<FontSpec> parsed =
        FontSpec::parse(FontSpec::compose(row.face->text(), row.style->text(), row.size->text(), 0));
    if (!parsed) {
        if (!row.face->text().trimmed().isEmpty())
            font.setFamily(row.face->text().trimmed());
        return font;
    }
    font.setFamily(parsed->name);
    font.setBold(parsed->bold);
    font.setItalic(parsed->italic);
    font.setPointSizeF(parsed->size);
    return font;
}

void SettingsWindow::pickFont(const FontRow& row)
{
    const std::optional<QFont> font = m_ctx.desktop.pickFont(this, rowFont(row));
    if (!font)
        return;
    double size = font->pointSizeF();
    if (size <= 0 && font->pixelSize() > 0)
        size = font->pixelSize() * 72.0 / 96.0;
    row.face->setText(font->family());
    row.style->setText(FontSpec::styleWord(font->bold(), font->italic()));
    row.size->setText(FontSpec::sizeText(static_cast<float>(size)));
}

void SettingsWindow::pickColour(QLabel* swatch)
{
    const std::optional<QColor> colour = m_ctx.desktop.pickColor(this, m_zt.colour);
    if (!colour || !colour->isValid())
        return;
    m_zt.colour = *colour;
    Appearance::setColourValue(swatch, Appearance::rgbValue(*colour));
}

void SettingsWindow::选择图片_Click()
{
    const QString path = FileDialog(m_ctx.desktop, this, 0, QStringLiteral("请选择背景图片"),
                                    QStringLiteral("JPEG图片 (*.jpg)|*.jpg|"));
    if (!path.isEmpty())
        softico->setText(path);
    else
        m_ctx.desktop.message(this, QStringLiteral("您未选择背景图片！"));
}

void SettingsWindow::确定_Click()
{
    SettingsStore& store = m_ctx.settings;
    bool allSaved = true;
    const auto save = [&](SettingKey key, const QString& value) {
        store.save(key, value);
        allSaved = allSaved && !store.lastSaveFailed();
    };
    const auto fontText = [](const FontRow& row) {
        return FontSpec::compose(row.face->text(), row.style->text(), row.size->text(),
                                 Appearance::colourValue(row.swatch));
    };
    save(SettingKey::Title, softtitle->text());
    save(SettingKey::ProgramName, softname->text());
    save(SettingKey::BackgroundPicture, softico->text());
    save(SettingKey::TitleFont, fontText(m_title));
    save(SettingKey::DisplayFont, fontText(m_showk));
    save(SettingKey::ResultListFont, fontText(m_czlb));

    Desktop& desktop = m_ctx.desktop;
    if (!allSaved) {
        // The file could not be written: say so instead of reporting success, and keep the window
        // open with what the user entered; the main window is left as it is.
        desktop.message(this, QStringLiteral("设置无法保存：") + store.fileName());
        return;
    }

    close(); // deletes this window once control returns to the event loop
    Q_EMIT saved();
}

void SettingsWindow::关闭_Click()
{
    close();
}

void SettingsWindow::lx_Click()
{
    Q_EMIT windowRequested(WindowKey::Contact);
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}
