/*
 * Declares the main window widget, which holds a reference to its shell.
 */
#pragma once

#include <QWidget>

class Shell;

// The main window "main".
class MainWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(Shell& shell, QWidget* parent = nullptr);

private:
    Shell& m_shell;
};
