#pragma once

#include "core/settings/settingsschema.h"
#include "gui/appcontext.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The settings window "设置": program name, title, background picture and the three fonts with
// their colours. It reads what the main window shows at the moment it opens; 确定 stores
// everything and rebuilds the main window from the store.
class SettingsWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)
public:
    // What the main window shows as this window opens: its title, its caption, and the font and
    // colour value of the title, the display and the drawn list.
    struct MainLook
    {
        struct Font
        {
            QFont font;
            std::int32_t colour = 0;
        };
        QString title;
        QString programName;
        Font titleFont;
        Font displayFont;
        Font resultFont;
    };

    // The fields start from the main window's look, or from the store and the defaults without it.
    SettingsWindow(AppContext& context, const std::optional<MainLook>& mainLook, QWidget* parent = nullptr);

    // The built-in background, drawn by the program (668 x 448 pixels).
    static QPixmap builtInBackground();

    QLineEdit* titleEdit;
    QLineEdit* programNameEdit;
    QLineEdit* pictureEdit;
    QPushButton* choosePictureButton;

    QLineEdit* titleFontFaceEdit;
    QLineEdit* titleFontStyleEdit;
    QLineEdit* titleFontSizeEdit;
    QPushButton* titleFontButton;
    QLabel* titleColourSwatch;
    QPushButton* titleColourButton;
    QLineEdit* displayFontFaceEdit;
    QLineEdit* displayFontStyleEdit;
    QLineEdit* displayFontSizeEdit;
    QPushButton* displayFontButton;
    QLabel* displayColourSwatch;
    QPushButton* displayColourButton;
    QLineEdit* resultFontFaceEdit;
    QLineEdit* resultFontStyleEdit;
    QLineEdit* resultFontSizeEdit;
    QPushButton* resultFontButton;
    QLabel* resultColourSwatch;
    QPushButton* resultColourButton;

    QPushButton* okButton;
    QPushButton* closeButton;
    QPushButton* contactButton;

    // What the pickers share while this window is open: each colour picker opens at the colour
    // last picked in the window (black at first). A font picker opens at its own row's font.
    struct CommonDialog
    {
        QColor colour = Qt::black;
    };
    const CommonDialog& commonDialog() const { return m_commonDialog; }

    void onChoosePictureClicked();
    void onOkClicked();
    void onCloseClicked();
    void onContactClicked();

Q_SIGNALS:
    // The settings were stored: the main window is to be built anew from them.
    void saved();
    void windowRequested(WindowKey key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct FontRow
    {
        QLineEdit* face;
        QLineEdit* style;
        QLineEdit* size;
        QLabel* swatch;
    };

    void createControls();
    void load(const std::optional<MainLook>& mainLook);
    void fillRow(const FontRow& row, const MainLook::Font* shown, SettingKey key);
    void pickFont(const FontRow& row);
    static QFont rowFont(const FontRow& row);
    void pickColour(QLabel* swatch);

    AppContext& m_ctx;
    CommonDialog m_commonDialog;
    QPixmap m_background;
    FontRow m_titleRow{};
    FontRow m_displayRow{};
    FontRow m_resultRow{};
};
