#pragma once

#include "core/settings/settingsschema.h"
#include "gui/appcontext.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

class MainWindow;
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
    // The fields start from the look of main, or from the store and the defaults without it.
    SettingsWindow(AppContext& context, const MainWindow* main, QWidget* parent = nullptr);

    // Designed client size in twips.
    static constexpr int kClientWidth = 9960;
    static constexpr int kClientHeight = 6660;
    // The built-in background, drawn by the program (668 x 448 pixels).
    static QPixmap builtInBackground();

    // Controls, named as the window's design names them.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* softtitle;
    QLineEdit* softname;
    QLineEdit* softico;
    QPushButton* 选择图片;

    QLabel* Label3;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLineEdit* bt_zt;
    QLineEdit* bt_zx;
    QLineEdit* bt_zh;
    QPushButton* btsz;
    QLabel* ztys1;
    QPushButton* ys1;
    QLineEdit* xsk_zt;
    QLineEdit* xsk_zx;
    QLineEdit* xsk_zh;
    QPushButton* xsksz;
    QLabel* ztys2;
    QPushButton* ys2;
    QLineEdit* czlb_zt;
    QLineEdit* czlb_zx;
    QLineEdit* czlb_zh;
    QPushButton* czlbsz;
    QLabel* ztys3;
    QPushButton* ys3;

    QPushButton* 确定;
    QPushButton* 关闭;
    QPushButton* lx;

    // What the pickers share while this window is open: each colour picker opens at the colour
    // last picked in the window (black at first). A font picker opens at its own row's font.
    struct CommonDialog
    {
        QColor colour = Qt::black;
    };
    const CommonDialog& zt() const { return m_zt; }

    void 选择图片_Click();
    void 确定_Click();
    void 关闭_Click();
    void lx_Click();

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
    void load(const MainWindow* main);
    void fillRow(const FontRow& row, const QWidget* control, SettingKey key);
    void pickFont(const FontRow& row);
    static QFont rowFont(const FontRow& row);
    void pickColour(QLabel* swatch);

    AppContext& m_ctx;
    CommonDialog m_zt;
    QPixmap m_background;
    FontRow m_title{};
    FontRow m_showk{};
    FontRow m_czlb{};
};
