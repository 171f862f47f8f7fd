#pragma once

#include "core/journal/journalformat.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class QLockFile;

// The record of every result of the draw sessions, one file per session in a folder of the
// user's data folder, so that nothing drawn is lost to 清空, 重置, a crash or a power cut.
//
// A session begins at an import or a reload and ends when the program ends normally. Each
// result is appended and flushed to the disk before the caller shows it; an undo is a line of
// its own. A session left without its end line (the program was killed, the power went) is
// found at the next start. While a session is open its file carries a lock, so a second copy
// of the program running at the same time does not take it for an abandoned one.
//
// No failure of the journal stops the program: a file that cannot be read or is damaged is set
// aside, a write that fails is reported, and the draw goes on either way.
class Journal final
{
public:
    // Makes what was written reach the disk; true on success. Production:
    // FileSync::syncFile.
    using Sync = std::function<bool(int fd)>;

    explicit Journal(QString folder, Sync sync = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // The folder in the user's data folder (QStandardPaths::AppDataLocation) + "/journal".
    static QString userFolder();
    QString folder() const { return m_folder; }

    struct Recovery
    {
        // The newest session that did not end normally and holds results; its file is locked
        // until resume() or close() takes it over.
        std::optional<JournalSession> unfinished;
        // One message per file that was set aside or could not be read, naming the file.
        QStringList problems;
    };
    // Looks through the folder once at start. Unfinished sessions without results, and any
    // older unfinished ones, are closed.
    Recovery recover(const QDateTime& now);

    // Begins a new session for a workbook; the open one (if any) ends. The file is created
    // with the first result, so a session without results leaves nothing behind.
    void beginSession(const QString& workbook, const QDateTime& now);
    // Continues a session that recover() found: its results stand, new lines go to its file.
    void resume(const JournalSession& session);
    // Ends a session that recover() found without continuing it.
    void close(const JournalSession& session, const QDateTime& now);
    // The normal end of the program: the open session gets its end line.
    void endSession(const QDateTime& now);

    // Appends a result and makes it reach the disk before returning. False when that failed
    // (lastError() names the file); the result still counts for this run.
    bool record(const DrawRecord& record);
    // Takes back the last standing result: nothing when there is none.
    std::optional<DrawRecord> undo(const QDateTime& now);

    bool active() const { return m_active; }
    QString workbook() const { return m_workbook; }
    // The standing results of the open session, in draw order.
    const std::vector<DrawRecord>& results() const { return m_results; }
    // The file of the open session (empty until its first result).
    QString sessionPath() const { return m_path; }
    QString lastError() const { return m_error; }

private:
    bool appendLine(const QByteArray& line);
    bool openSession();
    void release();
    void setAside(const QString& path, QStringList& problems);

    QString m_folder;
    Sync m_sync;
    bool m_active = false;
    QString m_workbook;
    QDateTime m_started;
    std::vector<DrawRecord> m_results;
    QString m_path;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QLockFile> m_lock;
    // The lock of the session recover() found, held until resume() or close().
    std::unique_ptr<QLockFile> m_recoveredLock;
    QString m_error;
};
