/*
 * Implements the desktop double. Each dialog call records its arguments and then takes the oldest
 * queued answer of its kind; if that queue is empty, the running test fails and the call throws,
 * so the code under test stops. The other calls only record and return a result field the test
 * sets. verifyDone afterwards reports any answers left in the four queues.
 */
#include "fakedesktop.h"

#include <QTest>

namespace {
// qFail marks the test failed but returns, so the throw is what keeps the caller from going on
// without an answer.
[[noreturn]] void unexpected(const char* what, const QString& detail)
{
    const QByteArray msg = QByteArray("FakeDesktop: no answer queued for ") + what + ": " + detail.toUtf8();
    QTest::qFail(msg.constData(), __FILE__, __LINE__);
    throw std::logic_error(msg.constData());
}

// The next queued answer; a call with none fails the test.
template <class T> T takeAnswer(std::deque<T>& answers, const char* what, const QString& detail)
{
    if (answers.empty())
        unexpected(what, detail);
    // Answers come out in the order they were queued (first in, first out).
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
} // namespace

Ticker* FakeDesktop::ticker(const QString& objectName) const
{
    // Walks from the newest ticker back, so the latest of two with the same objectName wins.
    // Entries whose ticker was deleted are null QPointers and are skipped.
    for (auto it = tickers.crbegin(); it != tickers.crend(); ++it)
        if (*it && (*it)->objectName() == objectName)
            return it->data();
    return nullptr;
}

bool FakeDesktop::verifyDone() const
{
    // Builds one part per queue that is not empty; for example, two file answers and one font
    // answer give "unused 2 file answer(s), 1 font answer(s)".
    QStringList left;
    if (!m_files.empty())
        left << QStringLiteral("%1 file answer(s)").arg(m_files.size());
    if (!m_fonts.empty())
        left << QStringLiteral("%1 font answer(s)").arg(m_fonts.size());
    if (!m_colors.empty())
        left << QStringLiteral("%1 colour answer(s)").arg(m_colors.size());
    if (!m_questions.empty())
        left << QStringLiteral("%1 question answer(s)").arg(m_questions.size());
    if (left.isEmpty())
        return true;
    QTest::qFail(("FakeDesktop: unused " + left.join(", ")).toUtf8().constData(), __FILE__, __LINE__);
    return false;
}

QStringList FakeDesktop::messageTexts() const
{
    QStringList out;
    for (const Message& m : messages)
        out << m.text;
    return out;
}

void FakeDesktop::message(QWidget*, const QString& text, const QString& title, Icon icon)
{
    Message m{text, title, icon};
    // The message is recorded before onMessage runs, so the hook already finds it in messages.
    messages.append(m);
    if (onMessage)
        onMessage(m);
}

bool FakeDesktop::question(QWidget*, const QString& text, const QString&)
{
    // The question is recorded before the answer is taken, so it appears in questions even when
    // the missing answer fails the test.
    questions.append(text);
    return takeAnswer(m_questions, "question", text);
}

QString FakeDesktop::openFileName(QWidget*, const QString& title, const QString& nameFilters,
                                  const QString& initialPath)
{
    return fileAnswer({false, title, nameFilters, initialPath});
}

QString FakeDesktop::saveFileName(QWidget*, const QString& title, const QString& nameFilters,
                                  const QString& initialPath)
{
    return fileAnswer({true, title, nameFilters, initialPath});
}

QString FakeDesktop::fileAnswer(const FileCall& call)
{
    fileCalls.append(call);
    const QString path = takeAnswer(m_files, call.save ? "save dialog" : "open dialog", call.title);
    // onFileAnswer sees the path only after it has left the queue and before the caller gets it.
    if (onFileAnswer)
        onFileAnswer(path);
    return path;
}

std::optional<QFont> FakeDesktop::pickFont(QWidget*, const QFont& initial)
{
    ++fontCalls;
    fontInitials.append(initial);
    return takeAnswer(m_fonts, "font picker", initial.family());
}

std::optional<QColor> FakeDesktop::pickColor(QWidget*, const QColor& initial)
{
    ++colorCalls;
    colorInitials.append(initial);
    return takeAnswer(m_colors, "colour picker", initial.name());
}

bool FakeDesktop::openUrl(const QUrl& url)
{
    openedUrls.append(url);
    return openUrlResult;
}

bool FakeDesktop::openFile(const QString& path)
{
    openedFiles.append(path);
    return openFileResult;
}

QString FakeDesktop::findProgram(const QString& name)
{
    // An unknown name gives an empty QString, which means the program was not found.
    return programsOnPath.value(name);
}

bool FakeDesktop::startProgram(const QString& path)
{
    startedPrograms.append(path);
    return startProgramResult;
}

void FakeDesktop::exitNow(int code)
{
    // The counter goes up before the throw, so a caught exit still counts.
    ++exitCalls;
    throw ExitCalled{code};
}

Ticker* FakeDesktop::createTicker(QObject* parent)
{
    // The parent deletes the ticker as a QObject child; the list's QPointer then turns null.
    auto* t = new Ticker(parent);
    tickers.append(t);
    return t;
}
