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

// The desktop double of the window tests. Answers are queued before the call that needs them
// (answer...); every call is recorded. A call that finds no queued answer, or an answer left
// unused when the test ends (verifyDone()), fails the test: that catches a missing dialog as well
// as a stray one. Each call of the desktop stands with its answers and its records.
class FakeDesktop final : public Desktop
{
public:
    // Fails the running test if an answer was never used. Returns false in that case.
    bool verifyDone() const;

    struct Message
    {
        QString text;
        QString title;
        Icon icon;
    };
    // Messages need no answer; this runs when the next message box would be shown
    // (to act "while it is open").
    std::function<void(const Message&)> onMessage;
    QList<Message> messages;
    QStringList messageTexts() const;
    void message(QWidget* parent, const QString& text, const QString& title, Icon icon) override;

    void answerQuestion(bool yes) { m_questions.push_back(yes); }
    // The texts of the yes/no questions, in order.
    QStringList questions;
    bool question(QWidget* parent, const QString& text, const QString& title) override;

    struct FileCall
    {
        bool save;
        QString title;
        QString filters;
        QString initialPath;
    };
    // An empty path is a cancelled dialog.
    void answerFile(const QString& path) { m_files.push_back(path); }
    // Runs when a file dialog is answered, with the answer, before the program sees it (to change
    // the file "while the dialog closes").
    std::function<void(const QString&)> onFileAnswer;
    QList<FileCall> fileCalls;
    QString openFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                         const QString& initialPath) override;

    // nullopt is a cancelled picker.
    void answerFont(std::optional<QFont> font) { m_fonts.push_back(font); }
    int fontCalls = 0;
    QList<QFont> fontInitials;
    std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) override;

    void answerColor(std::optional<QColor> color) { m_colors.push_back(color); }
    int colorCalls = 0;
    QList<QColor> colorInitials;
    std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) override;

    QList<QUrl> openedUrls;
    bool openUrlResult = true;
    bool openUrl(const QUrl& url) override;

    QStringList openedFiles;
    bool openFileResult = true;
    bool openFile(const QString& path) override;

    // Programs "found on PATH": name -> full path.
    QHash<QString, QString> programsOnPath;
    QString findProgram(const QString& name) override;

    QStringList startedPrograms;
    bool startProgramResult = true;
    bool startProgram(const QString& path) override;

    struct ExitCalled
    {
        int code;
    };
    int exitCalls = 0;
    // Throws ExitCalled so that "the program ends at once" stops the code under test.
    [[noreturn]] void exitNow(int code) override;

    int quitCalls = 0;
    void quit() override { ++quitCalls; }

    // The tickers the windows created, in creation order.
    QList<QPointer<Ticker>> tickers;
    Ticker* ticker(const QString& objectName) const;
    Ticker* createTicker(QObject* parent) override;

    qint64 clock = 0;
    qint64 msecsSinceMidnight() override { return clock; }
    // The local date and time the program sees.
    QDateTime time{QDate(2026, 12, 13), QTime(9, 0, 0)};
    QDateTime now() override { return time; }

private:
    QString fileAnswer(const FileCall& call);

    std::deque<QString> m_files;
    std::deque<std::optional<QFont>> m_fonts;
    std::deque<std::optional<QColor>> m_colors;
    std::deque<bool> m_questions;
};
