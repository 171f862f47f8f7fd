/*
 * Keeps one append-only file per session, and every line is written, flushed and synced through
 * m_sync before record() or undo() returns. recover() scans the folder oldest first and locks each
 * file that no running copy holds. It sets damaged files aside, closes unended sessions that are
 * empty or superseded, and leaves the newest lock in m_recoveredLock for resume() or close().
 * openSession() creates the file lazily on the first appended line. release() drops the file, the
 * lock and the results together.
 */
#include "core/journal/journal.h"

#include "core/journal/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QString kSuffix = QStringLiteral(".jsonl");

std::unique_ptr<QLockFile> lockOf(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A lock left by a process that is gone is taken over at once; a live one is respected.
    lock->setStaleLockTime(0);
    // A live holder makes tryLock(0) fail at once. On nullptr recover() skips the file, and
    // openSession() carries on without a lock.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString unusedName(const QString& base, const QString& suffix)
{
    QString path = base + suffix;
    // Once base.jsonl exists, the loop tries base-2.jsonl, then base-3.jsonl, and so on until a
    // name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("-%1").arg(n) + suffix;
    return path;
}

} // namespace

Journal::Journal(QString folder, Sync sync) : m_folder(std::move(folder)), m_sync(std::move(sync))
{
    if (!m_sync)
        m_sync = FileSync::syncFile;
}

Journal::~Journal()
{
    // Without endSession() the session stays unfinished on purpose: only a normal end writes the end
    // line. The lock goes, so the next start can take the session up.
    release();
}

QString Journal::userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/journal");
}

Journal::Recovery Journal::recover(const QDateTime& now)
{
    Recovery recovery;
    const QDir dir(m_folder);
    if (!dir.exists())
        return recovery;
    if (!QFileInfo(m_folder).isReadable()) {
        recovery.problems
            << QStringLiteral("无法读取抽签记录文件夹“%1”。").arg(QDir::toNativeSeparators(m_folder));
        return recovery;
    }
    // Names begin with the session's start time, so name order is age order.
    const QStringList names = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    std::unique_ptr<QLockFile> newestLock;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        std::unique_ptr<QLockFile> lock = lockOf(path);
        if (!lock)
            continue; // a session of a copy of the program that is running now
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            recovery.problems
                << QStringLiteral("无法读取抽签记录文件“%1”，已跳过。").arg(QDir::toNativeSeparators(path));
            continue;
        }
        journalformat::Reading reading = journalformat::read(file.readAll());
        file.close();
        reading.session.path = path;
        if (reading.verdict == journalformat::Verdict::Damaged) {
            // The lock is released before the damaged file is renamed.
            lock.reset();
            setAside(path, recovery.problems);
            continue;
        }
        if (reading.session.ended)
            continue;
        // An unended session with no results has nothing to resume, so it only gets its end line.
        if (reading.session.results.empty()) {
            close(reading.session, now);
            continue;
        }
        // Files arrive oldest first, so a newer unfinished session with results replaces the
        // earlier one, which is closed. The earlier one's lock is held in newestLock and is
        // released when that is overwritten below.
        if (recovery.unfinished)
            close(*recovery.unfinished, now);
        recovery.unfinished = std::move(reading.session);
        newestLock = std::move(lock);
        lock.reset();
    }
    // Only the kept session's lock outlives the loop; every other lock went when its iteration
    // ended.
    m_recoveredLock = std::move(newestLock);
    return recovery;
}

void Journal::setAside(const QString& path, QStringList& problems)
{
    const QString aside = unusedName(path, QStringLiteral(".damaged"));
    if (FileSync::replaceFile(path, aside))
        problems << QStringLiteral("抽签记录文件“%1”已损坏，已改名为“%2”。")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
    else
        problems << QStringLiteral("抽签记录文件“%1”已损坏，已跳过。").arg(QDir::toNativeSeparators(path));
}

void Journal::beginSession(const QString& workbook, const QDateTime& now)
{
    // Ending first gives the previous session its end line and clears its path and results, so the
    // new session gets a fresh file name.
    endSession(now);
    m_active = true;
    m_workbook = workbook;
    m_started = now;
}

void Journal::resume(const JournalSession& session)
{
    release();
    m_results.clear();
    m_active = true;
    m_workbook = session.workbook;
    m_started = session.started;
    m_results = session.results;
    m_path = session.path;
    // Holding the recovered lock keeps a second running copy from treating this file as abandoned.
    m_lock = std::move(m_recoveredLock);
    // Cuts the file back to session.wholeBytes. m_file stays null, so the next line reopens the
    // existing file without a new session line.
    QFile::resize(m_path, session.wholeBytes);
}

void Journal::close(const JournalSession& session, const QDateTime& now)
{
    QFile::resize(session.path, session.wholeBytes);
    QFile file(session.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(journalformat::endLine(now));
        file.flush();
        m_sync(file.handle());
    }
    // Only a recovered lock that belongs to this file is dropped; any other stays for resume().
    if (m_recoveredLock && m_recoveredLock->fileName() == session.path + QStringLiteral(".lock"))
        m_recoveredLock.reset();
}

void Journal::endSession(const QDateTime& now)
{
    // A session without a file has written nothing, so no file is created just to end it.
    if (m_active && !m_path.isEmpty())
        appendLine(journalformat::endLine(now));
    release();
}

void Journal::release()
{
    m_file.reset();
    m_lock.reset();
    m_path.clear();
    m_results.clear();
    m_active = false;
}

bool Journal::record(const DrawRecord& record)
{
    m_active = true;
    m_results.push_back(record);
    return appendLine(journalformat::resultLine(record));
}

std::optional<DrawRecord> Journal::undo(const QDateTime& now)
{
    if (m_results.empty())
        return std::nullopt;
    DrawRecord undone = m_results.back();
    m_results.pop_back();
    // The undone record leaves m_results whether or not its line was written; lastError() tells
    // which.
    appendLine(journalformat::undoLine(undone, now));
    return undone;
}

bool Journal::openSession()
{
    if (m_path.isEmpty()) {
        if (!QDir().mkpath(m_folder)) {
            m_error = QStringLiteral("无法创建抽签记录文件夹“%1”。").arg(QDir::toNativeSeparators(m_folder));
            return false;
        }
        // The file is named after m_started as yyyyMMdd-HHmmss, and unusedName adds -2, -3 when
        // that second is taken.
        const QString base = QDir(m_folder).filePath(m_started.toString(QStringLiteral("yyyyMMdd-HHmmss")));
        m_path = unusedName(base, kSuffix);
        m_lock = lockOf(m_path);
    }
    // This is checked before open(), because append mode creates the file; an existing file, as
    // with a resumed session, already has its session line.
    const bool isNew = !QFileInfo::exists(m_path);
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_file.reset();
        return false;
    }
    if (isNew) {
        // A new file's name must reach the disk too, or a power cut can lose the whole file.
        FileSync::syncFolder(m_folder);
        if (m_file->write(journalformat::sessionLine(m_workbook, m_started)) < 0)
            return false;
    }
    return true;
}

bool Journal::appendLine(const QByteArray& line)
{
    m_error.clear();
    // This short-circuits: a failed open skips the write, and a short write, failed flush or
    // failed sync each count as failure. An error set by openSession is kept; otherwise the
    // message names the path, or the folder when no path exists yet.
    const bool written = (m_file || openSession()) && m_file->write(line) == line.size() && m_file->flush() &&
                         m_sync(m_file->handle());
    if (!written && m_error.isEmpty())
        m_error = QStringLiteral("无法写入抽签记录文件“%1”。")
                      .arg(QDir::toNativeSeparators(m_path.isEmpty() ? m_folder : m_path));
    return written;
}
