#pragma once

#include "core/draw/drawstate.h"
#include "gui/appcontext.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class MainWindow;
class ScopedNotice;

// Holds what lives for the whole run (the draw state and the services) and owns every window:
// only the shell creates, finds, shows and unloads them. Each window exists at most once: showing
// one that is open brings up the same one; one shown again after it was unloaded starts from its
// designed state.
class Shell final : public WindowRequests
{
public:
    Shell(Desktop& desktop, SettingsStore& settings, RandomSource& random);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    AppContext& context() { return m_context; }
    DrawState& state() { return m_state; }
    Desktop& desktop() { return m_desktop; }
    SettingsStore& settings() { return m_settings; }
    RandomSource& random() { return m_random; }
    SpreadsheetBinding& spreadsheet() { return *m_spreadsheet; }

    // The start-up sequence: splash, spreadsheet detection, then the main window.
    void startUp();

    // The open window under key, or null.
    QWidget* window(WindowKey key) const;
    // The main window, or null while it is unloaded.
    MainWindow* mainWindow() const override;
    // Shows the main window, loading it anew when it is not loaded.
    MainWindow* showMain();
    // Unloads the main window: its controls and their contents are gone; the draw state stays.
    void unloadMain();

    void bringUp(WindowKey key) override;
    void importNamePool(ImportWay way) override;
    void reloadNamePool() override;
    void exportTemplate(ImportWay way) override;
    void startPresetImport() override;
    void finishPresetImport(const PresetRange& range) override;
    void cancelPresetImport() override;
    void rebuildMain() override;
    void finishExit() override;

private:
    friend class ScopedNotice;

    // The window under key, created when it is not open.
    QWidget* load(WindowKey key);
    QWidget* create(WindowKey key);
    void unload(WindowKey key);
    void hidePresetImportWindows();
    void showPresetImportWindows();

    Desktop& m_desktop;
    SettingsStore& m_settings;
    RandomSource& m_random;
    DrawState m_state;
    std::unique_ptr<SpreadsheetBinding> m_spreadsheet;
    AppContext m_context;
    std::map<WindowKey, QPointer<QWidget>> m_windows;
};
