#pragma once

#include "core/draw/drawstate.h"
#include "core/journal/journal.h"
#include "gui/appcontext.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class MainWindow;
class ScopedNotice;
struct NameImportResult;

// Holds what lives for the whole run (the draw state and the services) and owns every window:
// only the shell creates, finds, shows and unloads them. Each window exists at most once: showing
// one that is open brings up the same one; one shown again after it was unloaded starts from its
// designed state.
class Shell final
{
public:
    // journalFolder: where the results journal lives; the user's data folder when empty.
    Shell(Desktop& desktop, SettingsStore& settings, RandomSource& random, const QString& journalFolder = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    AppContext& context() { return m_context; }
    DrawState& drawState() { return m_state; }
    Desktop& desktop() { return m_desktop; }
    SettingsStore& settings() { return m_settings; }
    RandomSource& random() { return m_random; }
    SpreadsheetBinding& spreadsheet() { return *m_spreadsheet; }
    Journal& journal() { return m_journal; }

    // The start-up sequence: splash, spreadsheet detection, then the main window; once it shows,
    // the offer to resume a draw session that did not end normally.
    void startUp();

    // The open window under key, or null.
    QWidget* findWindow(WindowKey key) const;
    // The main window, or null while it is unloaded.
    MainWindow* mainWindow() const;
    // Shows the main window, loading it anew when it is not loaded.
    MainWindow* showMain();
    // Unloads the main window: its controls and their contents are gone; the draw state stays.
    void unloadMain();

    // Ends the program when nothing of it is left on the screen: no window shown and no exit
    // countdown running. Checked each time one of its windows is hidden or closed, once the
    // handler that did it has returned.
    void endWhenNothingIsLeft();

    // Shows the window, loading it when it is not loaded, and brings it to the front.
    void bringUp(WindowKey key);

    void importNamePool(ImportWay way);
    void reloadNamePool();
    void exportTemplate(ImportWay way);

    // 导 入 of 特权设置: the workbook choice, then 导入信息 with the workbook's sheets.
    void startPresetImport();
    // 确 定 of 导入信息: the range is read into the preset list of 特权设置.
    void finishPresetImport(const PresetRange& range);
    // 关 闭 of 导入信息: the workbook is closed and the hidden windows come back.
    void cancelPresetImport();

    // The settings were stored: the main window is built anew from them.
    void rebuildMain();
    // The exit countdown ran out: the notice window comes up and the main window goes.
    void finishExit();

private:
    friend class ScopedNotice;

    // The window under key, created when it is not open.
    QWidget* loadWindow(WindowKey key);
    QWidget* createWindow(WindowKey key);
    void unloadWindow(WindowKey key);
    void hidePresetImportWindows();
    void centreOnMain(QWidget* w) const;
    void applyImport(const QString& path, NameImportResult read, ImportWay way);
    void offerResume();
    void resume(const JournalSession& session);
    void showPresetImportWindows();

    Desktop& m_desktop;
    SettingsStore& m_settings;
    RandomSource& m_random;
    DrawState m_state;
    // The workbook of the preset-list range import while 导入信息 is open.
    QString m_presetWorkbook;
    std::unique_ptr<SpreadsheetBinding> m_spreadsheet;
    Journal m_journal;
    AppContext m_context;
    std::map<WindowKey, QPointer<QWidget>> m_windows;
    std::unique_ptr<QObject> m_windowWatch; // sees every window of the shell go out of sight
};
