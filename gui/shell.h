#pragma once

#include "core/draw/drawstate.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class Desktop;
class MainWindow;
class RandomSource;
class SettingsStore;
class SpreadsheetBinding;

// Holds what lives for the whole run (the draw state and the services) and knows every window.
// Each window exists at most once: showing one that is open brings up the same one; one shown
// again after it was unloaded starts from its designed state.
class Shell final
{
public:
    Shell(Desktop& desktop, SettingsStore& settings, RandomSource& random);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    DrawState& state() { return m_state; }
    Desktop& desktop() { return m_desktop; }
    SettingsStore& settings() { return m_settings; }
    RandomSource& random() { return m_random; }
    SpreadsheetBinding& spreadsheet() { return *m_spreadsheet; }

    // The start-up sequence: splash, spreadsheet detection, then the main window.
    void startUp();

    // The main window, or null while it is unloaded.
    MainWindow* mainWindow() const;
    // Shows the main window, loading it anew when it is not loaded.
    MainWindow* showMain();
    // Unloads the main window: its controls and their contents are gone; the draw state stays.
    void unloadMain();

    // Windows shown without modality.
    void showPrompt();     // 提示
    void showPrivileged(); // 特权设置
    void showSettings();   // 设置
    void showAbout();      // about
    void showHelp();       // 使用教程
    void showContact();    // lxzz
    void showNotice();     // 弹窗, the end of the exit sequence

    // Name data.
    enum class ImportWay
    {
        Menu,
        Prompt
    };
    void importNamePool(ImportWay way);
    void reloadNamePool();
    void exportTemplate(ImportWay way);

    // The one window registered under key, created by make() when it is not open.
    template <class W, class Make> W* single(const QString& key, Make make)
    {
        QPointer<QWidget>& slot = m_windows[key];
        if (auto* w = qobject_cast<W*>(slot.data()))
            return w;
        W* w = make();
        slot = w;
        return w;
    }
    // The open window registered under key, or null.
    QWidget* window(const QString& key) const { return m_windows.value(key).data(); }

private:
    Desktop& m_desktop;
    SettingsStore& m_settings;
    RandomSource& m_random;
    DrawState m_state;
    std::unique_ptr<SpreadsheetBinding> m_spreadsheet;
    QHash<QString, QPointer<QWidget>> m_windows;
};
