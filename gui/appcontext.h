#pragma once

#include <QStringList>

class Desktop;
class MainWindow;
class RandomSource;
class SettingsStore;
class SpreadsheetBinding;
struct DrawState;

// The windows of the program. The shell holds at most one of each.
enum class WindowKey
{
    Splash,      // 正在启动
    Main,        // main
    Prompt,      // 提示
    Privileged,  // 特权设置
    RangeImport, // 导入信息
    Loading,     // 启动页面
    Reloading,   // 重新加载
    Settings,    // 设置
    About,       // about
    Help,        // 使用教程
    Contact,     // lxzz
    Notice,      // 弹窗
};

// Where an import or the template was asked for: the main window's menu or the window 提示.
enum class ImportWay
{
    Menu,
    Prompt
};

// Where the preset list of 特权设置 starts in the workbook the user chose: the sheet and the first
// row and column, as checked by the window 导入信息.
struct PresetRange
{
    QString sheet;
    int row = 0;
    int column = 0;
};

// What a window may ask of the shell, the one owner of windows. No window creates, finds, shows,
// hides or writes another window: it asks here, and the shell or the window concerned does it.
class WindowRequests
{
public:
    // Shows the window, loading it when it is not loaded, and brings it to the front.
    virtual void bringUp(WindowKey key) = 0;

    virtual void importNamePool(ImportWay way) = 0;
    virtual void reloadNamePool() = 0;
    virtual void exportTemplate(ImportWay way) = 0;

    // 导 入 of 特权设置: the workbook choice, then 导入信息 with the workbook's sheets.
    virtual void startPresetImport() = 0;
    // 确 定 of 导入信息: the range is read into the preset list of 特权设置.
    virtual void finishPresetImport(const PresetRange& range) = 0;
    // 关 闭 of 导入信息: the workbook is closed and the hidden windows come back.
    virtual void cancelPresetImport() = 0;

    // The settings were stored: the main window is built anew from them.
    virtual void rebuildMain() = 0;
    // The exit countdown ran out: the notice window comes up and the main window goes.
    virtual void finishExit() = 0;

    // The main window as it stands, for reading its look; null while it is unloaded.
    virtual const MainWindow* mainWindow() const = 0;

protected:
    ~WindowRequests() = default;
};

// What every window is given: the draw state and the services of the run, and the way to ask for
// other windows.
struct AppContext
{
    DrawState& state;
    Desktop& desktop;
    SettingsStore& settings;
    RandomSource& random;
    SpreadsheetBinding& spreadsheet;
    WindowRequests& windows;
};
