#pragma once

#include "gui/design.h"

#include <QWidget>

#include "gui/appcontext.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct AppContext;

// The window "特权设置": the preset list with its mode and the exclusion list.
class PrivilegedWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrivilegedWindow)
public:
    explicit PrivilegedWindow(AppContext& context, QWidget* parent = nullptr);

    static const Design::Window& design();

    QLabel* titleLabel;
    QTabWidget* listTabs;
    // Tab "抽选名单".
    QLabel* presetModeCaption;
    QComboBox* presetModeSelector;
    QPlainTextEdit* presetListEdit;
    QLabel* presetNoteLabel;
    QLabel* presetHintLabel;
    QPushButton* presetImportButton;
    // Tab "排除名单".
    QPlainTextEdit* excludeListEdit;
    QLabel* excludeNoteLabel;
    QLabel* excludeHintLabel;
    QPushButton* excludeImportButton;
    QPushButton* okButton;
    QPushButton* closeButton;
    QPushButton* contactButton;

    // The preset list read from a workbook range takes the place of what the box holds.
    void setPresetList(const QString& entries);

Q_SIGNALS:
    // 导 入: the preset list is to be read from a range of a workbook.
    void presetImportRequested();
    void windowRequested(WindowKey key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void onOkClicked();
    // Cleans, checks and stores both lists and the mode, puts them in force, unloads the window.
    void savePrivilegedSettings();
    void onCloseClicked();
    void onPresetImportClicked();
    void onExcludeImportClicked();
    void onContactClicked();
    void placeTabControls();

    AppContext& m_ctx;
};
