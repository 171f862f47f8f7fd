#include "app/shell.h"

// The start-up sequence: splash, detection, main window.
void Shell::startUp()
{
    showMain();
}
