#pragma once

#include "core/draw/drawengine.h"
#include "gui/appcontext.h"
#include "gui/main/backgroundpicture.h"
#include "gui/main/mainlayout.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>

class QAction;
class QMenu;
struct DrawRecord;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Ticker;

// The main window "main": title, display, drawn list, selectors, buttons and the menu bar.
// The central widget is the client area that all designed positions are relative to. The window
// only reads its controls, calls the draw engine and writes the controls back.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The controls, front to back; each keeps its designed name as its objectName.
    Ticker* exitTimer = nullptr;
    QPushButton* secondsHelpButton = nullptr;
    QLineEdit* secondsEdit = nullptr;
    QPushButton* resetButton = nullptr;
    QComboBox* repeatSelector = nullptr;
    Ticker* autoStopTimer = nullptr;
    QComboBox* modeSelector = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* startButton = nullptr;
    QComboBox* groupSelector = nullptr;
    QPlainTextEdit* resultList = nullptr;
    QLabel* presetMarker = nullptr;
    QLabel* startHint = nullptr;
    QLabel* nameDisplay = nullptr;
    QLabel* displayFrame = nullptr;
    QLabel* secondsLabel = nullptr;
    QLabel* repeatLabel = nullptr;
    QLabel* modeLabel = nullptr;
    QLabel* resultListLabel = nullptr;
    QLabel* groupLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* backgroundImage = nullptr;

    // The menu bar's six commands.
    QAction* importAction = nullptr;
    QAction* templateAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* contactAction = nullptr;
    QAction* settingsAction = nullptr;
    QAction* aboutAction = nullptr;
    // The menu 抽签记录, the last of the menu bar, and its commands.
    QMenu* recordMenu = nullptr;
    QAction* exportAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* fullScreenAction = nullptr;

    // The roll's pace: one pick every ~15 ms while a draw runs (objectName "roll").
    Ticker* rollTicker() const { return m_roll; }

    // The client area; designed positions are relative to it.
    QWidget* client() const { return m_client; }
    // The scaled controls in their one enumeration order; row i of LayoutRatios is control i.
    const std::array<QWidget*, MainLayout::scaledCount>& scaledControls() const { return m_scaled; }
    // Each scaled control's rectangle and font size over the client size, taken at load.
    const std::array<MainLayout::Ratios, MainLayout::scaledCount>& layoutRatios() const
    {
        return m_layoutRatios;
    }

    // Seconds left before the notice window comes up, once 关闭 was clicked.
    std::uint8_t exitCountdown() const { return m_exitCountdown; }

    // A draw is running: the caption of 开始 is the flag.
    bool drawing() const;
    // The group selector's text: the item shown, or "全部" while no item is selected.
    QString groupText() const;

    void onLoad();
    void onResize();
    void onKeyDown(int keyCode);
    void onStartClicked();
    void onClearClicked();
    void onSecondsHelpClicked();
    void onCloseClicked();
    void onResetClicked();
    void onGroupPicked();
    void onModePicked();
    void onAutoStopTick();
    void onExitTick();
    void onRollTick();
    void onExportClicked();
    void onUndoClicked();
    void onFullScreenToggled(bool on);

    // Ends a running draw without a result: the window goes away while it rolls.
    void abandonDraw();

    // How the name pool changed under the window.
    enum class PoolChange
    {
        Imported,          // a new workbook: the group selector starts again at 全部
        Reloaded,          // the same workbook read again, with the same groups
        ReloadedNewGroups, // the same workbook read again, and its groups changed
    };
    // Shows a new name pool with the given groups: the draw can start again.
    void applyNamePool(PoolChange change, const QStringList& groups);
    // Shows the results of a resumed session in the drawn list, in draw order.
    void restoreResults(const std::vector<DrawRecord>& results);

Q_SIGNALS:
    void windowRequested(WindowKey key);
    void importRequested();   // 导入数据
    void templateRequested(); // 导出模板
    void reloadRequested();   // 重置
    // The exit countdown ran out: the notice window comes up and this window goes.
    void exitCountdownEnded();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void placeDesigned();
    bool loadAppearance(bool lastPass);
    void recordLayout();
    DrawSelection selection() const;
    void stopDraw();
    void present(const DrawSelection& sel, const DrawResult& result);
    void appendLine(const QString& line, bool alwaysBreak);
    void endRoll();
    void setIdleCaption();
    void fillGroupSelector(const QStringList& groups);
    void buildRecordMenu();
    bool presenterKey(QWidget* receiver, const QKeyEvent& key);
    void paintBackground();
    void keepFocusOffDisabled(QWidget* focused);
    void record(const DrawSelection& sel, const QString& line, const QString& name, std::int32_t row,
                bool tookOut);
    void removeLastLine(const QString& line);
    void updateUndo();

    AppContext& m_ctx;
    DrawEngine m_engine;
    QWidget* m_client = nullptr;
    Ticker* m_roll = nullptr;
    std::array<QWidget*, MainLayout::scaledCount> m_scaled{};
    std::array<MainLayout::Ratios, MainLayout::scaledCount> m_layoutRatios{};
    BackgroundPicture m_background;
    // Image1 starts with the built-in picture, but only a stored picture that cannot be loaded
    // ever lets it show: no picture clears the image area, a loaded one replaces it. So it is
    // painted by the first resize that finds it kept, not at load.
    bool m_builtInPictureDue = true;
    bool m_placedWithFrame = false;
    std::uint8_t m_exitCountdown = 0;
    // The key press already handled on its way up from the focused control.
    const QEvent* m_keyInFlight = nullptr;
    QPointer<QWidget> m_keyReceiver;
    Qt::WindowStates m_stateBeforeFullScreen = Qt::WindowNoState;
    QImage m_scaledBackground;
    // A journal that cannot be written is reported once, not at every result.
    bool m_journalFailureShown = false;
};
