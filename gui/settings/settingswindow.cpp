/*
 * Builds the settings window, where the user edits the program title, program name, background
 * picture path, and the font and colour of three display areas, then writes them to the settings
 * store. The constructor lays out the controls from the kControls design table, centres the window
 * on the primary screen and fills it through load, which prefers the main window's live look over
 * stored text. Each font row groups a face, style and size box with a colour swatch. The row's
 * buttons open the desktop's font and colour pickers and write the result back into the row. OK
 * saves every value; if any write fails it reports the failure and stays open, otherwise it closes
 * the window and emits saved.
 */
#include "gui/settings/settingswindow.h"

#include "core/settings/fonttext.h"
#include "core/settings/settingsstore.h"
#include "gui/accessiblename.h"
#include "gui/appcontext.h"
#include "gui/design.h"
#include "gui/desktop.h"
#include "gui/settings/appearance.h"
#include "gui/spreadsheet/filedialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <limits>

namespace {

// The three swatches show "颜色"; their colour comes from the main window.
constexpr int kRow1 = 3540, kRow2 = 4140, kRow3 = 4740;

// clang-format off
const Design::Control kControls[] = {
    {"Label1",   360,  240, 5400, 420, "楷体", 15, true, false, "请输入程序页面的相关信息"},
    {"Label2",   600,  780, 1215, 375, "宋体", 12, false, false, "程序标题"},
    {"softtitle", 1920,  720, 7215, 420, "宋体", 12, false, false, nullptr},
    {"Label4",   600, 1320, 1215, 375, "宋体", 12, false, false, "程序名称"},
    {"softname", 1920, 1260, 7215, 420, "宋体", 12, false, false, nullptr},
    {"Label5",   600, 1860, 1215, 375, "宋体", 12, false, false, "程序背景"},
    {"softico",  1920, 1800, 5655, 420, "宋体", 10.5, false, false, nullptr},
    {"选择图片", 7680, 1770, 1455, 480, "宋体", 12, false, false, "选择图片"},

    {"Label3",   360, 2400, 2400, 420, "楷体", 15, true, false, "字体设置"},
    {"Label12",  600, 3000, 1215, 375, "宋体", 12, false, false, "字体位置"},
    {"Label13", 3720, 3000, 1695, 375, "宋体", 12, false, false, "字体属性"},
    {"Label14", 7380, 3000, 1215, 375, "宋体", 12, false, false, "字体颜色"},

    {"Label15",  600, kRow1 + 45, 1215, 375, "宋体", 12, false, false, "标    题"},
    {"bt_zt",   1920, kRow1, 1575, 420, "宋体", 10.5, false, false, nullptr},
    {"bt_zx",   3555, kRow1, 1095, 420, "宋体", 10.5, false, false, nullptr},
    {"bt_zh",   4710, kRow1,  795, 420, "宋体", 10.5, false, false, nullptr},
    {"btsz",    5580, kRow1 - 30, 855, 480, "宋体", 10.5, false, false, "设 置"},
    {"ztys1",   6630, kRow1,  960, 420, "宋体", 10.5, false, false, "颜色"},
    {"ys1",     7680, kRow1 - 30, 855, 480, "宋体", 10.5, false, false, "设置"},

    {"Label16",  600, kRow2 + 45, 1215, 375, "宋体", 12, false, false, "显 示 框"},
    {"xsk_zt",  1920, kRow2, 1575, 420, "宋体", 10.5, false, false, nullptr},
    {"xsk_zx",  3555, kRow2, 1095, 420, "宋体", 10.5, false, false, nullptr},
    {"xsk_zh",  4710, kRow2,  795, 420, "宋体", 10.5, false, false, nullptr},
    {"xsksz",   5580, kRow2 - 30, 855, 480, "宋体", 10.5, false, false, "设置"},
    {"ztys2",   6630, kRow2,  960, 420, "宋体", 10.5, false, false, "颜色"},
    {"ys2",     7680, kRow2 - 30, 855, 480, "宋体", 10.5, false, false, "设置"},

    {"Label17",  600, kRow3 + 45, 1215, 375, "宋体", 12, false, false, "抽中列表"},
    {"czlb_zt", 1920, kRow3, 1575, 420, "宋体", 10.5, false, false, nullptr},
    {"czlb_zx", 3555, kRow3, 1095, 420, "宋体", 10.5, false, false, nullptr},
    {"czlb_zh", 4710, kRow3,  795, 420, "宋体", 10.5, false, false, nullptr},
    {"czlbsz",  5580, kRow3 - 30, 855, 480, "宋体", 10.5, false, false, "设置"},
    {"ztys3",   6630, kRow3,  960, 420, "宋体", 10.5, false, false, "颜色"},
    {"ys3",     7680, kRow3 - 30, 855, 480, "宋体", 10.5, false, false, "设置"},

    // The load moves the three buttons to their final left positions (1680, 4560, 7200).
    {"确定",    1560, 5640, 1815, 600, "宋体", 14.25, false, false, "确  定"},
    {"关闭",    4440, 5640, 1815, 600, "宋体", 14.25, false, false, "关 闭"},
    {"lx",      7080, 5640, 1815, 600, "宋体", 14.25, false, false, "联系作者"},
};
// clang-format on

const Design::Window kDesign{"欢迎您进入程序设置页面", 9960, 6660, kControls};

// Binds every Design::make call in this file to kDesign, so callers pass only the parent and a
// control name taken from kControls.
template <class W> W* make(QWidget* parent, const char* name)
{
    return Design::make<W>(parent, kDesign, name);
}

} // namespace

// mainLook, when present, carries what the live main window shows; without it load falls back to
// the settings store. The background pixmap is painted once here and reused by every paint event.
SettingsWindow::SettingsWindow(AppContext& context, const std::optional<MainLook>& mainLook, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(context), m_background(builtInBackground())
{
    setObjectName(QStringLiteral("设置"));
    // Closing frees the window, which is why onOkClicked can still emit saved right after close:
    // the deletion waits for the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    Design::applyFrame(this, kDesign);
    // createControls must run before load, which writes into the boxes and the FontRow groups that
    // createControls sets up.
    createControls();

    // Centres the window in the primary screen's available area; with no primary screen the window
    // stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    load(mainLook);
}

// Order matters here: the row table, the FontRow groups and every connection below use member
// pointers assigned by the make calls above them.
void SettingsWindow::createControls()
{
    make<QLabel>(this, "Label1");
    make<QLabel>(this, "Label2");
    titleEdit = make<QLineEdit>(this, "softtitle");
    make<QLabel>(this, "Label4");
    programNameEdit = make<QLineEdit>(this, "softname");
    make<QLabel>(this, "Label5");
    pictureEdit = make<QLineEdit>(this, "softico");
    choosePictureButton = make<QPushButton>(this, "选择图片");

    make<QLabel>(this, "Label3");
    make<QLabel>(this, "Label12");
    make<QLabel>(this, "Label13");
    make<QLabel>(this, "Label14");

    make<QLabel>(this, "Label15");
    titleFontFaceEdit = make<QLineEdit>(this, "bt_zt");
    titleFontStyleEdit = make<QLineEdit>(this, "bt_zx");
    titleFontSizeEdit = make<QLineEdit>(this, "bt_zh");
    titleFontButton = make<QPushButton>(this, "btsz");
    titleColourSwatch = make<QLabel>(this, "ztys1");
    titleColourButton = make<QPushButton>(this, "ys1");

    make<QLabel>(this, "Label16");
    displayFontFaceEdit = make<QLineEdit>(this, "xsk_zt");
    displayFontStyleEdit = make<QLineEdit>(this, "xsk_zx");
    displayFontSizeEdit = make<QLineEdit>(this, "xsk_zh");
    displayFontButton = make<QPushButton>(this, "xsksz");
    displayColourSwatch = make<QLabel>(this, "ztys2");
    displayColourButton = make<QPushButton>(this, "ys2");

    make<QLabel>(this, "Label17");
    resultFontFaceEdit = make<QLineEdit>(this, "czlb_zt");
    resultFontStyleEdit = make<QLineEdit>(this, "czlb_zx");
    resultFontSizeEdit = make<QLineEdit>(this, "czlb_zh");
    resultFontButton = make<QPushButton>(this, "czlbsz");
    resultColourSwatch = make<QLabel>(this, "ztys3");
    resultColourButton = make<QPushButton>(this, "ys3");

    okButton = make<QPushButton>(this, "确定");
    closeButton = make<QPushButton>(this, "关闭");
    contactButton = make<QPushButton>(this, "lx");

    // A text box takes any length, as the store does; Qt would otherwise cut every text at 32767
    // characters and the save would store the cut text.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setMaxLength(std::numeric_limits<int>::max());

    // A white box with a plain black border: the border must not take the text colour.
    for (QLabel* swatch : {titleColourSwatch, displayColourSwatch, resultColourSwatch}) {
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid black; }"));
    }

    // Each box is read out by its label; the boxes and buttons of a font row by the row's name.
    const auto label = [this](const char* name) { return findChild<QLabel*>(QString::fromLatin1(name)); };
    nameByLabel(label("Label2"), titleEdit, QStringLiteral("程序标题"));
    nameByLabel(label("Label4"), programNameEdit, QStringLiteral("程序名称"));
    nameByLabel(label("Label5"), pictureEdit, QStringLiteral("程序背景"));
    const struct
    {
        QLabel* label;
        QString row;
        QWidget *face, *style, *size, *font, *colour;
    } rows[] = {{label("Label15"), QStringLiteral("标题"), titleFontFaceEdit, titleFontStyleEdit,
                 titleFontSizeEdit, titleFontButton, titleColourButton},
                {label("Label16"), QStringLiteral("显示框"), displayFontFaceEdit, displayFontStyleEdit,
                 displayFontSizeEdit, displayFontButton, displayColourButton},
                {label("Label17"), QStringLiteral("抽中列表"), resultFontFaceEdit, resultFontStyleEdit,
                 resultFontSizeEdit, resultFontButton, resultColourButton}};
    // Each box and button of a row is named by the row's word plus a suffix; for example, 标题 gives
    // 标题字体, 标题字形, 标题字号, 标题字体设置 and 标题颜色设置.
    for (const auto& r : rows) {
        nameByLabel(r.label, r.face, r.row + QStringLiteral("字体"));
        r.style->setAccessibleName(r.row + QStringLiteral("字形"));
        r.size->setAccessibleName(r.row + QStringLiteral("字号"));
        r.font->setAccessibleName(r.row + QStringLiteral("字体设置"));
        r.colour->setAccessibleName(r.row + QStringLiteral("颜色设置"));
    }

    // The FontRow groups are filled only after all member pointers are set, and the lambdas below
    // read them at click time.
    m_titleRow = {titleFontFaceEdit, titleFontStyleEdit, titleFontSizeEdit, titleColourSwatch};
    m_displayRow = {displayFontFaceEdit, displayFontStyleEdit, displayFontSizeEdit, displayColourSwatch};
    m_resultRow = {resultFontFaceEdit, resultFontStyleEdit, resultFontSizeEdit, resultColourSwatch};

    // Each lambda passes a member row by reference, so pickFont edits the same boxes that load
    // filled and that onOkClicked reads.
    connect(titleFontButton, &QPushButton::clicked, this, [this] { pickFont(m_titleRow); });
    connect(displayFontButton, &QPushButton::clicked, this, [this] { pickFont(m_displayRow); });
    connect(resultFontButton, &QPushButton::clicked, this, [this] { pickFont(m_resultRow); });
    // Colour buttons touch only their swatch; the font boxes of the row stay as they are.
    connect(titleColourButton, &QPushButton::clicked, this, [this] { pickColour(titleColourSwatch); });
    connect(displayColourButton, &QPushButton::clicked, this, [this] { pickColour(displayColourSwatch); });
    connect(resultColourButton, &QPushButton::clicked, this, [this] { pickColour(resultColourSwatch); });
    connect(choosePictureButton, &QPushButton::clicked, this, &SettingsWindow::onChoosePictureClicked);
    connect(okButton, &QPushButton::clicked, this, &SettingsWindow::onOkClicked);
    connect(closeButton, &QPushButton::clicked, this, &SettingsWindow::onCloseClicked);
    connect(contactButton, &QPushButton::clicked, this, &SettingsWindow::onContactClicked);
}

void SettingsWindow::load(const std::optional<MainLook>& mainLook)
{
    SettingsStore& store = m_ctx.settings;
    // Title and name as the live main window shows them; the picture path from the store.
    if (mainLook) {
        titleEdit->setText(mainLook->title);
        programNameEdit->setText(mainLook->programName);
    } else {
        titleEdit->setText(store.read(SettingKey::Title));
        programNameEdit->setText(store.read(SettingKey::ProgramName));
    }
    pictureEdit->setText(store.read(SettingKey::BackgroundPicture));

    fillRow(m_titleRow, mainLook ? &mainLook->titleFont : nullptr, SettingKey::TitleFont);
    fillRow(m_displayRow, mainLook ? &mainLook->displayFont : nullptr, SettingKey::DisplayFont);
    fillRow(m_resultRow, mainLook ? &mainLook->resultFont : nullptr, SettingKey::ResultListFont);

    // Only the x position changes, and each button keeps the y it got from kControls; for example,
    // 确定 moves from 1560 to 1680 in design units.
    okButton->move(Design::pixels(1680), okButton->y());
    closeButton->move(Design::pixels(4560), closeButton->y());
    contactButton->move(Design::pixels(7200), contactButton->y());
}

void SettingsWindow::fillRow(const FontRow& row, const MainLook::Font* shown, SettingKey key)
{
    if (shown) {
        row.face->setText(shown->font.family());
        row.style->setText(FontSpec::styleWord(shown->font.bold(), shown->font.italic()));
        // pointSizeF is narrowed to float to match the size type that FontSpec::sizeText takes for
        // stored specs.
        row.size->setText(FontSpec::sizeText(static_cast<float>(shown->font.pointSizeF())));
        Appearance::setColourValue(row.swatch, shown->colour);
        return;
    }
    // Only the main window's menu opens this window; should it be gone all the same, show what
    // its next load would apply.
    std::optional<FontSpec> fontSpec = FontSpec::parse(m_ctx.settings.read(key));
    // The dereferences below rely on the fallback text for the key parsing whenever the stored
    // text does not.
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
    // The boxes are composed and parsed back, with colour 0 since only the font matters, so the
    // picker starts from exactly what the save would store.
    const std::optional<FontSpec> parsed =
        FontSpec::parse(FontSpec::compose(row.face->text(), row.style->text(), row.size->text(), 0));
    if (!parsed) {
        // An empty or blank face keeps the default QFont family, so the picker opens on its own
        // default.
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
    // A font set only in pixels has pointSizeF at or below zero; it is converted at 96 pixels per
    // inch, for example 16 px gives 16 × 72 / 96 = 12 pt.
    double size = font->pointSizeF();
    if (size <= 0 && font->pixelSize() > 0)
        size = font->pixelSize() * 72.0 / 96.0;
    // The swatch is left alone, because font and colour are picked separately and stored together
    // only at save time.
    row.face->setText(font->family());
    row.style->setText(FontSpec::styleWord(font->bold(), font->italic()));
    row.size->setText(FontSpec::sizeText(static_cast<float>(size)));
}

void SettingsWindow::pickColour(QLabel* swatch)
{
    // The dialog starts from m_commonDialog.colour, the last colour picked in this window for any
    // row, not from this swatch's own colour.
    const std::optional<QColor> colour = m_ctx.desktop.pickColor(this, m_commonDialog.colour);
    if (!colour || !colour->isValid())
        return;
    m_commonDialog.colour = *colour;
    // The colour is stored as a plain RGB value, so a swatch that held a system colour stops
    // following the palette from here on.
    Appearance::setColourValue(swatch, Appearance::rgbValue(*colour));
}

void SettingsWindow::onChoosePictureClicked()
{
    const QString path = FileDialog(m_ctx.desktop, this, 0, QStringLiteral("请选择背景图片"),
                                    QStringLiteral("JPEG图片 (*.jpg)|*.jpg|"));
    // An empty path, as from a cancelled dialog, leaves the box unchanged and shows a notice
    // instead.
    if (!path.isEmpty())
        pictureEdit->setText(path);
    else
        m_ctx.desktop.message(this, QStringLiteral("您未选择背景图片！"));
}

void SettingsWindow::onOkClicked()
{
    SettingsStore& store = m_ctx.settings;
    bool allSaved = true;
    // Every key is saved even after a failure; allSaved only remembers whether any save failed,
    // checked through lastSaveFailed right after each save.
    const auto save = [&](SettingKey key, const QString& value) {
        store.save(key, value);
        allSaved = allSaved && !store.lastSaveFailed();
    };
    // The stored colour is the swatch's kept value, so a system colour is saved as the same system
    // colour rather than its current RGB.
    const auto fontText = [](const FontRow& row) {
        return FontSpec::compose(row.face->text(), row.style->text(), row.size->text(),
                                 Appearance::colourValue(row.swatch));
    };
    save(SettingKey::Title, titleEdit->text());
    save(SettingKey::ProgramName, programNameEdit->text());
    save(SettingKey::BackgroundPicture, pictureEdit->text());
    save(SettingKey::TitleFont, fontText(m_titleRow));
    save(SettingKey::DisplayFont, fontText(m_displayRow));
    save(SettingKey::ResultListFont, fontText(m_resultRow));

    Desktop& desktop = m_ctx.desktop;
    if (!allSaved) {
        // The file could not be written: say so instead of reporting success, and keep the window
        // open with what the user entered; the main window is left as it is.
        desktop.message(this, QStringLiteral("设置无法保存：") + store.fileName());
        return;
    }

    close(); // deletes this window once control returns to the event loop
    // saved is emitted only when every key was written, after close has queued the window's
    // deletion.
    Q_EMIT saved();
}

void SettingsWindow::onCloseClicked()
{
    close();
}

void SettingsWindow::onContactClicked()
{
    Q_EMIT windowRequested(WindowKey::Contact);
}

// Draws the built-in background at the top-left corner; the child controls paint over it.
void SettingsWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}
