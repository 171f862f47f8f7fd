#include "fakedesktop.h"

#include <QTest>

namespace {
[[noreturn]] void unexpected(const char* what, const QString& detail)
{
    const QByteArray msg = QByteArray("FakeDesktop: no answer queued for ") + what + ": " + detail.toUtf8();
    QTest::qFail(msg.constData(), __FILE__, __LINE__);
    throw std::logic_error(msg.constData());
}
} // namespace

Ticker* FakeDesktop::ticker(const QString& objectName) const
{
    for (auto it = tickers.crbegin(); it != tickers.crend(); ++it)
        if (*it && (*it)->objectName() == objectName)
            return it->data();
    return nullptr;
}

bool FakeDesktop::verifyDone() const
{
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
    messages.append(m);
    if (onMessage)
        onMessage(m);
}

bool FakeDesktop::question(QWidget*, const QString& text, const QString&)
{
    questions.append(text);
    if (m_questions.empty())
        unexpected("question", text);
    const bool yes = m_questions.front();
    m_questions.pop_front();
    return yes;
}

QString FakeDesktop::openFileName(QWidget*, const QString& title, const QString& nameFilters,
                                  const QString& initialPath)
{
    fileCalls.append({false, title, nameFilters, initialPath});
    if (m_files.empty())
        unexpected("open dialog", title);
    const QString path = m_files.front();
    m_files.pop_front();
    if (onFileAnswer)
        onFileAnswer(path);
    return path;
}

QString FakeDesktop::saveFileName(QWidget*, const QString& title, const QString& nameFilters,
                                  const QString& initialPath)
{
    fileCalls.append({true, title, nameFilters, initialPath});
    if (m_files.empty())
        unexpected("save dialog", title);
    const QString path = m_files.front();
    m_files.pop_front();
    if (onFileAnswer)
        onFileAnswer(path);
    return path;
}

std::optional<QFont> FakeDesktop::pickFont(QWidget*, const QFont& initial)
{
    ++fontCalls;
    fontInitials.append(initial);
    if (m_fonts.empty())
        unexpected("font picker", initial.family());
    auto f = m_fonts.front();
    m_fonts.pop_front();
    return f;
}

std::optional<QColor> FakeDesktop::pickColor(QWidget*, const QColor& initial)
{
    ++colorCalls;
    colorInitials.append(initial);
    if (m_colors.empty())
        unexpected("colour picker", initial.name());
    auto c = m_colors.front();
    m_colors.pop_front();
    return c;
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
    return programsOnPath.value(name);
}

bool FakeDesktop::startProgram(const QString& path)
{
    startedPrograms.append(path);
    return startProgramResult;
}

void FakeDesktop::exitNow(int code)
{
    ++exitCalls;
    throw ExitCalled{code};
}

Ticker* FakeDesktop::createTicker(QObject* parent)
{
    auto* t = new Ticker(parent);
    tickers.append(t);
    return t;
}
