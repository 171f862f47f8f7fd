#include "app/shell.h"

// The about, help and contact windows and the notice window at the end of the exit sequence.
void Shell::showAbout() {}
void Shell::showHelp() {}
void Shell::showContact() {}
void Shell::showNotice() {}
