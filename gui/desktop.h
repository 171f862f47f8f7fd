#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <optional>

class QObject;
class QWidget;
class Ticker;

// Everything that reaches the desktop or would block a headless test goes through here:
// message boxes, file dialogs, the font and colour pickers, opening a file or a web page,
// starting a program, ending the process at once, and timers. Production forwards to Qt
// (QtDesktop); tests hand every window a scripted double (tests/support/fakedesktop.h).
class Desktop
{
public:
    enum class Icon
    {
        None,
        Information,
        Exclamation,
        Critical
    };

    virtual ~Desktop() = default;

    // A modal message with an OK button only. An empty title means the application title.
    virtual void message(QWidget* parent, const QString& text, const QString& title = {},
                         Icon icon = Icon::None) = 0;

    // A yes/no question; true for yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title = {}) = 0;

    // File choice. nameFilters is in Qt's form ("Excel (*.xls *.xlsx);;All (*)").
    // Returns the chosen full path, or the empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                                 const QString& initialPath) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& nameFilters,
                                 const QString& initialPath) = 0;

    // Pickers: nothing when cancelled.
    virtual std::optional<QFont> pickFont(QWidget* parent, const QFont& initial) = 0;
    virtual std::optional<QColor> pickColor(QWidget* parent, const QColor& initial) = 0;

    // Hands a web address to the desktop's browser. False when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;

    // Opens a local file in the desktop's program for its type and waits, a few seconds at most,
    // for the desktop's answer. False when no program is set up for the type or the opener
    // reported a failure; true when the program took the file (or was still starting).
    virtual bool openFile(const QString& path) = 0;

    // Full path of a program found on PATH, or empty. Only fixed program names are passed.
    virtual QString findProgram(const QString& name) = 0;
    // Starts a program detached, without arguments. False when it could not be started.
    virtual bool startProgram(const QString& path) = 0;

    // Ends the process at once: no window's unload steps run.
    [[noreturn]] virtual void exitNow(int code = 0) = 0;
    // Ends the program the ordinary way, once the running handler has returned to the event loop.
    virtual void quit() = 0;

    // A new, disabled timer owned by parent.
    virtual Ticker* createTicker(QObject* parent) = 0;

    // Milliseconds since midnight, local time: the seed source of the random generator.
    virtual qint64 msecsSinceMidnight() = 0;
    // The local date and time: the time of a result in the results journal.
    virtual QDateTime now() = 0;
};
