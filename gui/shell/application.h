#pragma once

class QApplication;
class QCoreApplication;

// Sets up the application (fonts, icon, services) and runs the start-up sequence and the event loop.
int runApplication(int argc, char* argv[]);

// What runApplication sets up before the first window: names, font substitutes, Qt's Chinese texts.
void prepareApplication(QApplication& app);

// Qt's own texts (standard buttons, file dialogs, the font and colour pickers, the context menus
// of text boxes) in Simplified Chinese, like every text of the program: loads qtbase_zh_CN from
// the first folder that has it, Qt's installed translations or a "translations" folder beside
// the executable, and installs it in app. False when no folder has it; Qt's texts stay English.
bool installQtTranslation(QCoreApplication& app);
