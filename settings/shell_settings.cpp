#include "app/shell.h"

// The settings window.
void Shell::showSettings() {}
