#pragma once

#include "gui/desktop.h"
#include "gui/ticker.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <variant>

// The desktop double of the window tests. Answers are queued before the call that needs them;
// every call is recorded. A call that finds no queued answer, or an answer left unused when the
// test ends (verifyDone()), fails the test: that catches a missing dialog as well as a stray one.
class FakeDesktop final : public Desktop
{
public:
    struct Message
    {
        QString text;
        QString title;
        Icon icon;
    };
    struct FileCall
    {
        bool save;
        QString title;
        QString filters;
        QString initialPath;
    };

    // Queue answers. An empty path is a cancelled dialog; nullopt a cancelled picker.
    void answerFile(const QString& path) { m_files.push_back(path); }
    void answerFont(std::optional<QFont> font) { m_fonts.push_back(font); }
    void answerColor(std::optional<QColor> color) { m_colors.push_back(color); }
    void answerQuestion(bool yes) { m_questions.push_back(yes); }
    // Messages need no answer; this runs when the next message box would be shown
    // (to act "while it is open").
    std::function<void(const Message&)> onMessage;
    // Runs when a file dialog is answered, with the answer, before the program sees it (to change
    // the file "while the dialog closes").
    std::function<void(const QString&)> onFileAnswer;

    QList<Message> messages;
    QList<FileCall> fileCalls;
    QList<QUrl> openedUrls;
    QStringList openedFiles;
    QStringList startedPrograms;
    int fontCalls = 0, colorCalls = 0;
    QList<QColor> colorInitials;
    QList<QFont> fontInitials;
    // Programs "found on PATH": name -> full path.
    QHash<QString, QString> programsOnPath;
    bool openUrlResult = true;
    bool openFileResult = true;
    bool startProgramResult = true;
    qint64 clock = 0;
    // The local date and time the program sees.
    QDateTime time{QDate(2026, 12, 13), QTime(9, 0, 0)};
    // The texts of the yes/no questions, in order.
    QStringList questions;
    int exitCalls = 0;
    int quitCalls = 0;

    // The tickers the windows created, in creation order.
    QList<QPointer<Ticker>> tickers;
    Ticker* ticker(const QString& objectName) const;

    // Fails the running test if an answer was never used. Returns false in that case.
    bool verifyDone() const;
    QStringList messageTexts() const;

    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) override;
    std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) override;
    bool openUrl(const QUrl& url) override;
    bool openFile(const QString& path) override;
    QString findProgram(const QString& name) override;
    bool startProgram(const QString& path) override;
    // Throws ExitCalled so that "the program ends at once" stops the code under test.
    [[noreturn]] void exitNow(int code) override;
    void quit() override { ++quitCalls; }
    Ticker* createTicker(QObject* parent) override;
    qint64 msecsSinceMidnight() override { return clock; }
    QDateTime now() override { return time; }

    struct ExitCalled
    {
        int code;
    };

private:
    std::deque<QString> m_files;
    std::deque<std::optional<QFont>> m_fonts;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<bool> m_questions;
};
