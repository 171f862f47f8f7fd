#pragma once

#include <QStringList>

class Desktop;
class Journal;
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

// What every window is given: the draw state and the services of the run. A window never creates,
// finds, shows or writes another window: it asks for one through its signals, which the shell, the
// one owner of windows, answers.
struct AppContext
{
    DrawState& state;
    Desktop& desktop;
    SettingsStore& settings;
    RandomSource& random;
    SpreadsheetBinding& spreadsheet;
    Journal& journal;
};
