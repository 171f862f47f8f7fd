#include "app/shell.h"

// Import, reload, template and the privileged settings.
void Shell::showPrompt() {}
void Shell::showPrivileged() {}
void Shell::importNamePool(ImportWay) {}
void Shell::reloadNamePool() {}
void Shell::exportTemplate(ImportWay) {}
