/*
 * Constructs the main window, keeping the shell and naming the widget "main".
 */
#include "app/mainwindow.h"

MainWindow::MainWindow(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("main"));
}
