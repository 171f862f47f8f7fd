#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class Shell;

// The small notices "启动页面" and "重新加载" that stand while a workbook is read. They are shown
// without modality and closed by the code that showed them; nothing waits on them.
class LoadingNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingNotice)
public:
    LoadingNotice(const QString& objectName, const QString& text, QWidget* parent = nullptr);

    QLabel* Label1;
};

// Shows a notice for as long as it lives.
class ScopedNotice final
{
    Q_DISABLE_COPY_MOVE(ScopedNotice)
public:
    ScopedNotice() = default;
    ~ScopedNotice() { close(); }
    // "启动页面" while a workbook is imported, "重新加载" while it is reloaded.
    void showLoading(Shell& shell);
    void showReloading(Shell& shell);
    void close();
    bool isShown() const { return m_window != nullptr; }

private:
    void show(Shell& shell, const QString& key, const QString& text);
    QPointer<LoadingNotice> m_window;
};
